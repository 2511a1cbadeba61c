// tilvo-screenshot: opens the main window and saves a picture of the search
// form, or with --results of the results screen of a small search, as a PNG
// for the README. Run it in a display (see scripts/screenshot).
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "core/punctuation.h"
#include "window/app.h"
#include "window/mywin.h"
#include "window/wxg.h"

// Starts wxWidgets by hand, without wxEntry, fills the window with sample data and runs a short
// event loop in which a one-shot timer copies the window's pixels from the screen to a PNG. The
// timer handler both sets the saved flag and ends the loop, and that flag decides the exit code: 0
// when written, 1 for no display or a failed save, 2 for bad arguments.
int main(int argc, char** argv)
{
    const bool results = argc == 3 && std::string_view(argv[1]) == "--results";
    if (argc != 2 && !results) {
        std::cerr << "usage: tilvo-screenshot [--results] OUT.png\n";
        return 2;
    }
    const wxString out = argv[argc - 1];
    wxg::g.dc = program::punctuation_set();
    wxApp::SetInstance(new program::App);
    // wxWidgets sees just the program name, so it never tries to parse --results or the output
    // path as its own options.
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::cerr << "tilvo-screenshot: no display\n";
        return 1;
    }
    wxInitAllImageHandlers();
    auto* win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    win->t2->SetValue("buy milk");
    win->t1->SetValue("/home/user/notes");
    win->t2->SetFocus();
    if (results) {
        const char* notes = "/home/user/notes/";
        const std::vector<program::ResultEntry> found{
            {std::string(notes) + "shopping.txt", 2, "buy milk and bread on the way home\n"},
            {std::string(notes) + "shopping.txt", 5, "milk again, the oat one this time\n"},
            {std::string(notes) + "week/monday.txt", 14, "Remember to buy milk before the shop closes at eight\n"},
            {std::string(notes) + "week/thursday.txt", 3, "No milk needed: the fridge is full until Saturday\n"},
            {std::string(notes) + "recipes/pancakes.txt", 7, "300 ml milk, 2 eggs, 120 g flour, a pinch of salt"},
        };
        wxg::g.results = program::ResultList(found);
        win->t2->SetValue("milk");
        win->wait_for_complete();  // the screen that the results replace
        // A stopped timer cannot fire during the loop below and change the screen before the
        // picture is taken.
        win->timer->Stop();
        win->display_results();
    }
    wxGUIEventLoop loop;
    wxTimer wait;
    bool saved = false;
    wait.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // These are screen coordinates, as the copy reads from the display itself; a window lying
        // on top would be in the picture too.
        const wxRect r = win->GetScreenRect();
        wxBitmap picture(r.width, r.height);
        wxMemoryDC memory(picture);
        wxScreenDC screen;
        memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        // Deselecting the bitmap releases it from the memory DC before it is saved.
        memory.SelectObject(wxNullBitmap);
        saved = picture.SaveFile(out, wxBITMAP_TYPE_PNG);
        loop.Exit();
    });
    // The 700 ms count while the loop runs, leaving time for pending paint events to be handled
    // before the copy.
    wait.StartOnce(700);
    loop.Run();
    win->Destroy();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return saved ? 0 : 1;
}
