// GTK: a check button asks for its whole label as its narrowest width and
// complains when given less; an ellipsized label asks only for the ellipsis.
#include <gtk/gtk.h>

#include <wx/checkbox.h>

#include "platform/labels.h"

namespace program::platform {

void let_label_shrink(wxCheckBox* box)
{
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(box->GetHandle()));
    if (label && GTK_IS_LABEL(label)) gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
}

}  // namespace program::platform
