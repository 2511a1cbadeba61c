// Shared screen building blocks: a screen's panel, its labels, its row of
// controls held to a narrow screen, and byte-string display.
#include "window/screen_layout.h"

#include <wx/checkbox.h>
#include <wx/colour.h>

#include "core/contrast.h"
#include "log/display_text.h"
#include "platform/accessibility.h"

namespace program {

// Every screen has the same shape: a panel whose sizer is a column with the ScreenRow as its first
// item. new_screen_panel makes the parent for the controls, add_to_row fills the row, and
// set_screen_row then builds that shape. hold_screen_to_width later relies on it to find the row
// again from the panel alone.
void hold_screen_to_width(wxPanel* panel, int width)
{
    wxSizer* column = panel->GetSizer();
    if (!column || column->GetItemCount() == 0) return;
    // The cast gives null when the first item is not a ScreenRow, and the panel then stays as it
    // is.
    if (auto* row = dynamic_cast<ScreenRow*>(column->GetItem(std::size_t{0})->GetSizer())) {
        row->hold_to_width(width);
        // The panel caches its best size, so without this it would go on asking for the height
        // that suited the old width.
        panel->InvalidateBestSize();
    }
}

bool theme_text_reads_on_white()
{
    for (const wxColour& text :
         {wxStaticText::GetClassDefaultAttributes().colFg, wxCheckBox::GetClassDefaultAttributes().colFg}) {
        if (text.IsOk() && !reads_on_white({text.Red(), text.Green(), text.Blue()})) return false;
    }
    return true;
}

wxPanel* new_screen_panel(wxWindow* parent)
{
    auto* p = new wxPanel(parent, wxWindow::NewControlId(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    if (theme_text_reads_on_white()) p->SetBackgroundColour(wxColour("white"));
    if (wxSizer* screens = parent->GetSizer()) screens->Add(p, 1, wxEXPAND);
    return p;
}

void add_to_row(ScreenRow* row, wxWindow* control)
{
    row->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
}

wxStaticText* new_label(wxWindow* parent, const wxString& text)
{
    return platform::new_label_for_screen_readers(parent, text, wxST_ELLIPSIZE_END);
}

void set_screen_row(wxPanel* panel, ScreenRow* row)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    panel->SetSizer(column);
}

wxString to_display(std::string_view utf8)
{
    return wxString(display_text(utf8));
}

}  // namespace program
