// Accessible names on Windows through MSAA. A window name (SetName) is no
// accessible name there, so each named control gets an accessible object of
// its own that answers its name and leaves every other question (role,
// state, value) to the system's object for that control.
#include <wx/access.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "platform/accessibility.h"

namespace program::platform {
namespace {

// Answers the window's name, or `name` where one is given, and for a list
// the names of its rows as `speech` says; nothing else.
class NameOnly : public wxAccessible {
public:
    NameOnly(wxWindow* window, wxString name, RowSpeech speech = {})
        : wxAccessible(window), name_(std::move(name)), speech_(std::move(speech))
    {
    }

    wxAccStatus GetName(int child, wxString* name) override
    {
        if (child == wxACC_SELF) {
            *name = name_;
            return wxACC_OK;
        }
        auto* list = dynamic_cast<wxListCtrl*>(GetWindow());
        if (!speech_ || !list || child < 1 || child > list->GetItemCount()) return wxACC_NOT_IMPLEMENTED;
        *name = speech_(*list, child - 1);  // a list view's rows are its children from 1
        return wxACC_OK;
    }

private:
    wxString name_;
    RowSpeech speech_;
};

void give_name(wxWindow* window, const wxString& name, const RowSpeech& speech = {})
{
    window->SetAccessible(new NameOnly(window, name, speech));  // the window owns it
}

}  // namespace

wxStaticText* new_label_for_screen_readers(wxWindow* parent, const wxString& text, long style)
{
    // Each named control answers its own name (above), whatever label comes before it.
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
}

void name_message_boxes_by_caption() {}  // the system's message box is heard by its caption

void name_for_screen_readers(wxWindow* screen, const RowSpeech& speech)
{
    for (wxWindow* child : screen->GetChildren()) {
        const wxString name = child->GetName();
        if (name.EndsWith(".")) give_name(child, name, dynamic_cast<wxListCtrl*>(child) ? speech : RowSpeech{});
    }
    // A screen's panel is no place to announce (its window text would read "panel").
    if (!screen->GetName().EndsWith(".")) give_name(screen, wxString());
    // The window around the screens answers its own name ("Tilvo File Searcher.").
    if (wxWindow* top = wxGetTopLevelParent(screen); top && top != screen && !top->GetAccessible())
        give_name(top, top->GetName());
}

}  // namespace program::platform
