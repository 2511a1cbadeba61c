// Shared screen building blocks and byte-string display.
#include "shell/screen_layout.h"

#include <wx/colour.h>

#include "results/display_text.h"

namespace program {

wxPanel* new_screen_panel(wxWindow* parent)
{
    // The explicit style replaces wxPanel's default wxTAB_TRAVERSAL.
    auto* p = new wxPanel(parent, wxWindow::NewControlId(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    p->SetBackgroundColour(wxColour("white"));
    // A sizer gives hidden windows no space, so several screens can share it and the shown one
    // fills it.
    if (wxSizer* screens = parent->GetSizer()) screens->Add(p, 1, wxEXPAND);
    return p;
}

void add_to_row(wxBoxSizer* row, wxWindow* control)
{
    // Appends at the row's end, so the order of calls is the order on screen.
    row->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
}

wxString to_display(std::string_view utf8)
{
    return wxString(display_text(utf8));
}

}  // namespace program
