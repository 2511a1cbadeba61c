// The GTK directory chooser's "response": wxWidgets' own handler is blocked
// and replaced by one that hands an accept on only when a folder is chosen.
// Its "Create Folder" is turned off: random keys found GTK 3.24 crashing in
// that popover (a segmentation fault in its name entry's "changed" handler,
// on the way to saying that a folder name ends in a space), and choosing a
// folder to search needs no new one.
//
// The GTK criticals seen while a path is typed into the chooser
// ("gtk_tree_model_get_iter_first: assertion 'GTK_IS_TREE_MODEL
// (tree_model)' failed", "gtk_widget_event: assertion
// 'WIDGET_REALIZED_FOR_EVENT (widget, event)' failed") are GTK's own: a
// plain GTK 3 program that runs gtk_file_chooser_dialog_new(...,
// GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, ...) alone prints both for the same
// keys (a path typed into the location entry, Return, Ctrl+L, BackSpace,
// Return), so nothing here can mend them.
#include <gtk/gtk.h>

#include <wx/dirdlg.h>

#include "platform/chooser.h"

namespace program::platform {
namespace {

extern "C" void on_response(GtkWidget* widget, gint response, gpointer data)
{
    auto* chooser = static_cast<wxDirDialog*>(data);
    if (response != GTK_RESPONSE_ACCEPT) {
        chooser->GTKOnCancel();
        return;
    }
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(widget));
    const bool chosen = names != nullptr;
    g_slist_free_full(names, g_free);
    if (chosen) chooser->GTKOnAccept();  // otherwise the chooser stays open, nothing chosen yet
}

}  // namespace

void guard_directory_chooser(wxDirDialog& chooser)
{
    GtkWidget* widget = chooser.GetHandle();
    if (!widget) return;
    // wxWidgets connected its handler with the dialog as its data.
    g_signal_handlers_block_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &chooser);
    g_signal_connect(widget, "response", G_CALLBACK(on_response), &chooser);
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(widget), FALSE);
}

}  // namespace program::platform
