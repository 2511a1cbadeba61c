// The layout every screen shares: a white panel with one row of controls,
// each stretched alike with a 5-pixel border.
#pragma once

#include <string_view>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/string.h>

namespace program {

// A new screen panel: a fresh identifier, wxWANTS_CHARS only, white background,
// placed in the parent's sizer when it has one.
wxPanel* new_screen_panel(wxWindow* parent);

// Adds a control to the row with proportion 1, wxEXPAND | wxALIGN_LEFT | wxALL, border 5.
void add_to_row(wxBoxSizer* row, wxWindow* control);

// Shows UTF-8 bytes as the text they encode (see display_text).
wxString to_display(std::string_view utf8);

}  // namespace program
