// tilvo-screenshot: opens the main window and saves a picture of the search
// form as a PNG, for the README. Run it in a display (see scripts/screenshot).
#include <iostream>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "shell/app.h"
#include "shell/mywin.h"
#include "shell/wxg.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tilvo-screenshot OUT.png\n";
        return 2;
    }
    const wxString out = argv[1];
    wxg::g.dc = wxg::punctuation_set();
    wxApp::SetInstance(new program::App);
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
    wxGUIEventLoop loop;
    wxTimer wait;
    bool saved = false;
    wait.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const wxRect r = win->GetScreenRect();
        wxBitmap picture(r.width, r.height);
        wxMemoryDC memory(picture);
        wxScreenDC screen;
        memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        memory.SelectObject(wxNullBitmap);
        saved = picture.SaveFile(out, wxBITMAP_TYPE_PNG);
        loop.Exit();
    });
    wait.StartOnce(700);
    loop.Run();
    win->Destroy();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return saved ? 0 : 1;
}
