// The scan screen: a gauge and a file count, with Tab moving between the two;
// the search's scan is built here, and the 250 ms timer that ticks it started.
#include <wx/stattext.h>

#include "scanning/scan_file.h"
#include "window/mywin.h"
#include "window/screen_layout.h"
#include "window/wxg.h"

namespace program {

void Mywin::searchscreen()
{
    wxPanel* p = open_secondary_screen();  // in place of the waiting screen
    wxg::g.errors = 0;
    ScanOptions options = settings.options;
    if (scan_clock) options.clock = scan_clock;
    scanner = std::make_unique<Scanner>(settings.pattern, std::move(options), wxg::g.dc);
    auto* row = new ScreenRow();

    add_to_row(row, new_label(p, "Searching."));
    progress = new wxGauge(p, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL, wxDefaultValidator,
                           "Search Progress.");
    progress->SetCanFocus(true);  // a GTK gauge takes no keyboard focus otherwise
    add_to_row(row, progress);
    add_to_row(row, new_label(p, "Progress"));
    t4 = new wxTextCtrl(p, wxID_ANY);
    t4->SetName("File count.");
    add_to_row(row, t4);
    progress->Bind(wxEVT_KEY_DOWN, &Mywin::ppress, this);
    t4->Bind(wxEVT_CHAR_HOOK, &Mywin::ppress, this);

    show_screen(p, row, progress);
    replace_timer(&Mywin::handle_search);
    timer->Start(250);
}

void Mywin::ppress(wxKeyEvent& event)
{
    if (!event.AltDown() && !event.ControlDown() && event.GetKeyCode() == WXK_TAB) {
        if (wxWindow::FindFocus() == progress)
            t4->SetFocus();
        else
            progress->SetFocus();
        return;  // this Tab goes no further
    }
    event.Skip();
}

}  // namespace program
