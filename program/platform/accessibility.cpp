// Accessible names on GTK through ATK; Windows reads the native controls.
#include "platform/accessibility.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace program {

void name_for_screen_readers(wxWindow* screen)
{
#ifdef __WXGTK__
    for (wxWindow* child : screen->GetChildren()) {
        const wxString name = child->GetName();
        if (!name.EndsWith(".")) continue;
        GtkWidget* widget = child->GetConnectWidget();
        if (!widget) continue;
        if (AtkObject* accessible = gtk_widget_get_accessible(widget))
            atk_object_set_name(accessible, name.utf8_str());
    }
#else
    (void)screen;
#endif
}

}  // namespace program
