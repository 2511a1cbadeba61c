// The waiting screen: shows the directory being collected and polls g every
// 250 ms until the worker publishes the end of the collection.
#include <wx/msgdlg.h>

#include "window/mywin.h"
#include "window/screen_layout.h"
#include "window/wxg.h"

namespace program {

void Mywin::wait_for_complete()
{
    wxPanel* p = open_secondary_screen();
    auto* row = new ScreenRow();
    t3 = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    t3->SetName("Currently compiling.");
    t3->WriteText("Compiling files...");
    add_to_row(row, t3);
    show_screen(p, row, t3);
    replace_timer(&Mywin::handle_wait);
    timer->Start(250);
}

void Mywin::handle_wait(wxTimerEvent&)
{
    std::optional<std::string> currently;
    std::int64_t filepos;
    {
        std::lock_guard lock(wxg::g.mutex);
        currently = wxg::g.currently;
        filepos = wxg::g.filepos;
    }
    t3->Clear();
    if (currently) t3->WriteText(wxString::FromUTF8(currently->data(), currently->size()));  // empty if not UTF-8
    if (filepos != 0) return;

    timer->Stop();
    bool nothing_found;
    {
        std::lock_guard lock(wxg::g.mutex);
        nothing_found = wxg::g.files.empty();
    }
    if (!nothing_found) {
        searchscreen();
        return;
    }
    wxMessageBox("No files found.", "Error.", wxOK | wxICON_INFORMATION);
    back_to_form();
}

}  // namespace program
