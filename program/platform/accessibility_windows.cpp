// Accessible names on Windows through MSAA. A window name (SetName) is no
// accessible name there, so each named control gets an accessible object of
// its own that answers its name and leaves every other question (role,
// state, value, a list's rows) to the system's object for that control.
#include <wx/access.h>
#include <wx/window.h>

#include "platform/accessibility.h"

namespace program::platform {
namespace {

// Answers the window's name, or `name` where one is given; nothing else.
class NameOnly : public wxAccessible {
public:
    NameOnly(wxWindow* window, wxString name) : wxAccessible(window), name_(std::move(name)) {}

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        *name = name_;
        return wxACC_OK;
    }

private:
    wxString name_;
};

void give_name(wxWindow* window, const wxString& name)
{
    window->SetAccessible(new NameOnly(window, name));  // the window owns it
}

}  // namespace

void name_for_screen_readers(wxWindow* screen)
{
    for (wxWindow* child : screen->GetChildren()) {
        const wxString name = child->GetName();
        if (name.EndsWith(".")) give_name(child, name);
    }
    // A screen's panel is no place to announce (its window text would read "panel").
    if (!screen->GetName().EndsWith(".")) give_name(screen, wxString());
    // The window around the screens answers its own name ("Tilvo File Searcher.").
    if (wxWindow* top = wxGetTopLevelParent(screen); top && top != screen && !top->GetAccessible())
        give_name(top, top->GetName());
}

}  // namespace program::platform
