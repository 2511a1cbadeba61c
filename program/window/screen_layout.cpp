// Shared screen building blocks, the row that shares a narrow width, and
// byte-string display.
#include "window/screen_layout.h"

#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "core/contrast.h"
#include "core/row_widths.h"
#include "log/display_text.h"
#include "platform/accessibility.h"

namespace program {
namespace {

// The text metrics a row measures its controls by: those of the window the
// row is in. Asking each control for its own is far slower on GTK (each asks
// the theme afresh) and, with the toolkit's one default font, no different.
struct TextMetrics {
    int char_width = 0;
    int char_height = 0;
};

// How narrow a control of the row may become. Text fields still serve showing
// eight characters and lists twenty; the others need their best width to
// show their labels whole. None is drawn narrower than three lines of its
// text are tall: below that a button or check box has no room for its frame
// or its mark (GTK then complains on standard error).
RowControl row_control(const wxWindow* control, int best, TextMetrics text)
{
    int characters = 0;
    if (dynamic_cast<const wxTextCtrl*>(control)) characters = 8;
    if (dynamic_cast<const wxListCtrl*>(control)) characters = 20;
    const int usable = characters > 0 ? std::min(best, characters * text.char_width) : best;
    return {best, usable, std::min(usable, 3 * text.char_height)};
}

}  // namespace

void ScreenRow::RepositionChildren(const wxSize& minimum)
{
    if (m_size.x >= minimum.x) {
        wxBoxSizer::RepositionChildren(minimum);
        return;
    }
    const wxWindow* window = GetContainingWindow();
    if (!window && !m_children.empty()) window = m_children.front()->GetWindow();
    const TextMetrics text = window ? TextMetrics{window->GetCharWidth(), window->GetCharHeight()} : TextMetrics{};
    std::vector<wxSizerItem*> items;
    std::vector<RowControl> controls;
    int borders = 0;
    for (wxSizerItem* item : m_children) {
        if (!item->IsShown()) continue;
        const int best = item->GetMinSize().x;
        borders += item->GetMinSizeWithBorder().x - best;
        controls.push_back(item->GetWindow() ? row_control(item->GetWindow(), best, text)
                                             : RowControl{best, best, best});
        items.push_back(item);
    }
    const std::vector<int> widths = share_row_width(controls, m_size.x - borders);
    int x = m_position.x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int outer = widths[i] + items[i]->GetMinSizeWithBorder().x - items[i]->GetMinSize().x;
        const int height = items[i]->GetFlag() & wxEXPAND ? m_size.y : items[i]->GetMinSizeWithBorder().y;
        items[i]->SetDimension(wxPoint(x, m_position.y), wxSize(outer, height));
        x += outer;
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
