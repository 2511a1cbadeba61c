// The layout every screen shares: a white panel with one row of controls,
// each stretched alike with a 5-pixel border, flowing onto lines on a narrow screen.
#pragma once

#include <string_view>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/string.h>

namespace program {

// A screen's row of controls. Given at least the width it asks for, it is a
// plain horizontal box sizer: every control alike. Given less, it lays the
// controls out as flow_row does: one line while every best width fits, else
// the controls in their order on as few lines as keep every best width, each
// line filling the row's width and the lines sharing its height.
class ScreenRow : public wxBoxSizer {
public:
    ScreenRow() : wxBoxSizer(wxHORIZONTAL) {}

    // Holds the row to `width` pixels (0 lets it go): narrower than it asks
    // for, its minimum is then that width and the height of its lines.
    void hold_to_width(int width);

    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minimum) override;

private:
    struct Line {
        std::vector<wxSizerItem*> items;
        std::vector<int> widths;  // each item's width, borders left out
        int height = 0;           // the tallest item's, borders included
        int least_height = 0;     // the least it serves at (lists shown a few rows high)
    };
    // The shown items on lines `width` pixels wide.
    std::vector<Line> lines_at(int width) const;

    int held_width_ = 0;
    wxSize natural_;  // the plain box sizer's minimum
};

// Holds the screen's row to `width` pixels (0 lets it go), for a window held
// to a narrow screen; the panel then asks for the height of the row's lines.
void hold_screen_to_width(wxPanel* panel, int width);

// Whether the theme's label and check box text reads on the specified white
// panel (a dark or high-contrast theme's light text does not).
bool theme_text_reads_on_white();

// A new screen panel: a fresh identifier, wxWANTS_CHARS only, a white
// background where the theme's text reads on it (else the theme's own),
// placed in the parent's sizer when it has one.
wxPanel* new_screen_panel(wxWindow* parent);

// Adds a control to the row with proportion 1, wxEXPAND | wxALIGN_LEFT | wxALL, border 5.
void add_to_row(ScreenRow* row, wxWindow* control);

// A label for the row, cut with an ellipsis, not wrapped, when its row has
// less room than it wants; a screen reader does not take it for the name of
// the control after it.
wxStaticText* new_label(wxWindow* parent, const wxString& text);

// Gives the panel its sizer: one column holding the row, which fills it.
void set_screen_row(wxPanel* panel, ScreenRow* row);

// Shows UTF-8 bytes as the text they encode (see display_text).
wxString to_display(std::string_view utf8);

}  // namespace program
