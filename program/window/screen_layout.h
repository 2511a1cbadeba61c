// The layout every screen shares: a white panel with one row of controls
// (ScreenRow), each stretched alike with a 5-pixel border.
#pragma once

#include <string_view>

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/string.h>

#include "window/screen_row.h"

namespace program {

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
