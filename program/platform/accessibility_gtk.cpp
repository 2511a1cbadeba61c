// Accessible names on GTK through ATK. GTK exports a control's visible label
// but not its window name, and the generic report list exposes no rows, so
// the focused row is given to the screen reader as the list's active
// descendant and its description. GTK names a message box after its icon
// ("Information"), so each is renamed after its caption when it is mapped.
#include <gtk/gtk.h>

#include <memory>

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "platform/accessibility.h"

namespace program::platform {
namespace {

AtkObject* accessible_of(wxWindow* window)
{
    GtkWidget* widget = window->GetConnectWidget();
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// The window inside a report list that takes the keyboard focus.
wxWindow* focus_window(wxListCtrl* list)
{
    for (wxWindow* child : list->GetChildren())
        if (child->AcceptsFocus()) return child;
    return list;
}

// What the screen reader reads of a report list's focused row.
struct RowVoice {
    AtkObject* list = nullptr;  // the list's accessible object (GTK owns it)
    AtkObject* row = nullptr;   // the focused row, owned here

    ~RowVoice()
    {
        if (row) g_object_unref(row);
    }

    void say(const wxString& label)
    {
        wxString text = label;
        while (text.EndsWith("\n") || text.EndsWith("\r")) text.RemoveLast();
        const auto utf8 = text.utf8_str();
        atk_object_set_name(row, utf8);
        atk_object_set_description(list, utf8);
        g_signal_emit_by_name(list, "active-descendant-changed", row);
    }
};

void voice_rows(wxListCtrl* list, AtkObject* accessible, const RowSpeech& speech)
{
    auto heard = [list, speech](long row) { return speech ? speech(*list, row) : list->GetItemText(row); };
    auto voice = std::make_shared<RowVoice>();
    voice->list = accessible;
    voice->row = ATK_OBJECT(g_object_new(ATK_TYPE_OBJECT, nullptr));
    atk_object_set_role(voice->row, ATK_ROLE_LIST_ITEM);
    atk_object_set_parent(voice->row, accessible);
    // The binding, and with it the row, lives as long as the list.
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, [list, voice, heard](wxListEvent& event) {
        event.Skip();
        if (event.GetIndex() >= 0 && event.GetIndex() < list->GetItemCount()) voice->say(heard(event.GetIndex()));
    });
    if (const long focused = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); focused >= 0)
        voice->say(heard(focused));
}

// A label that wxGTK does not make the mnemonic label of the control after
// it: GTK would then give that control the label's text as its accessible
// label, which a screen reader prefers to the control's own name.
class UnlinkedLabel : public wxStaticText {
public:
    using wxStaticText::wxStaticText;

protected:
    bool GTKWidgetNeedsMnemonic() const override { return false; }
};

// Names a message box after its caption as it is mapped.
gboolean name_by_caption(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (object && GTK_IS_MESSAGE_DIALOG(object)) {
        const char* caption = gtk_window_get_title(GTK_WINDOW(object));
        if (caption && *caption) atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(object)), caption);
    }
    return TRUE;  // stay for the next box
}

}  // namespace

wxStaticText* new_label_for_screen_readers(wxWindow* parent, const wxString& text, long style)
{
    return new UnlinkedLabel(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
}

void name_message_boxes_by_caption()
{
    static const gulong hook =
        g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, name_by_caption, nullptr, nullptr);
    (void)hook;
}

void name_for_screen_readers(wxWindow* screen, const RowSpeech& speech)
{
    for (wxWindow* child : screen->GetChildren()) {
        const wxString name = child->GetName();
        if (!name.EndsWith(".")) continue;
        if (auto* list = dynamic_cast<wxListCtrl*>(child)) {
            AtkObject* accessible = accessible_of(focus_window(list));
            if (!accessible) continue;
            atk_object_set_name(accessible, name.utf8_str());
            atk_object_set_role(accessible, ATK_ROLE_LIST);
            voice_rows(list, accessible, speech);
        } else if (AtkObject* accessible = accessible_of(child)) {
            atk_object_set_name(accessible, name.utf8_str());
        }
    }
}

}  // namespace program::platform
