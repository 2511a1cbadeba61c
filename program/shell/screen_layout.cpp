// Shared screen building blocks and byte-string display.
#include "shell/screen_layout.h"

#include <wx/colour.h>

#include "shell/make.h"

namespace program {

wxPanel* new_screen_panel(wxWindow* parent)
{
    auto* p = new wxPanel(parent, wxWindow::NewControlId(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    p->SetBackgroundColour(wxColour("white"));
    if (wxSizer* screens = parent->GetSizer()) screens->Add(p, 1, wxEXPAND);
    return p;
}

void add_to_row(wxBoxSizer* row, wxWindow* control)
{
    row->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
}

wxString to_display(std::string_view utf8)
{
    wxString shown = wxString::FromUTF8(utf8.data(), utf8.size());
    if (!shown.empty() || utf8.empty()) return shown;
    // Not valid UTF-8 (a file name on a POSIX file system can be any bytes).
    std::wstring text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        const wxString piece = len && i + len <= utf8.size() ? wxString::FromUTF8(utf8.data() + i, len) : wxString();
        if (piece.empty() && c != 0) {
            text.push_back(L'\uFFFD');
            ++i;
        } else {
            text += piece.ToStdWstring();
            i += len;
        }
    }
    return wxString(text);
}

}  // namespace program
