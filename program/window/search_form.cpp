// The search form screen (mainscreen) and its directory chooser (browse), which
// changes nothing when it fails and says why on standard error.
#include <exception>
#include <string>

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/stattext.h>

#include "core/diagnostic.h"
#include "platform/chooser.h"
#include "platform/labels.h"
#include "window/mywin.h"
#include "window/screen_layout.h"

namespace program {

// Builds the form and leaves its fields in members, through which the button handlers read and
// fill them later. Controls are created in the order they join the row, so moving with the Tab key
// follows what is seen. The Browse button runs a modal chooser whose result goes back into the
// directory field, and only once the chooser has closed.
void Mywin::mainscreen()
{
    panel = new_screen_panel(this);
    auto* row = new ScreenRow();

    add_to_row(row, new_label(panel, "Search string."));
    t2 = new wxTextCtrl(panel, wxID_ANY);
    t2->SetName("Search String.");
    add_to_row(row, t2);
    add_to_row(row, new_label(panel, "Directory to search."));
    t1 = new wxTextCtrl(panel, wxID_ANY);
    t1->SetName("Directory to search.");
    add_to_row(row, t1);
    auto* browse_button = new wxButton(panel, wxID_ANY, "Browse.");
    browse_button->Bind(wxEVT_BUTTON, &Mywin::browse, this);
    add_to_row(row, browse_button);

    // Label and accessible name are passed apart because they can differ, as the case of one
    // letter does for cb7. The box is returned so that the caller can keep it in a member.
    auto check_box = [&](const char* label, const char* name) {
        auto* box =
            new wxCheckBox(panel, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
        platform::let_label_shrink(box);  // on a narrow screen
        add_to_row(row, box);
        return box;
    };
    cb5 = check_box("Search in subdirectories.", "Search in subdirectories.");
    cb6 = check_box("One result per file.", "One result per file.");
    cb7 = check_box("Ignore Case.", "Ignore case.");
    cb8 = check_box("Ignore Punctuation.", "Ignore Punctuation.");
    cb8->SetValue(true);

    auto* search_button = new wxButton(panel, wxID_ANY, "Search.");
    search_button->Bind(wxEVT_BUTTON, &Mywin::search, this);
    add_to_row(row, search_button);
    auto* exit_button = new wxButton(panel, wxID_ANY, "Exit.");
    exit_button->Bind(wxEVT_BUTTON, &Mywin::endit, this);
    add_to_row(row, exit_button);

    show_screen(panel, row, t2);
}

void Mywin::browse(wxCommandEvent&)
{
    // Declared outside the try block so that the choice outlives the dialog; the form is touched
    // only after a path has been obtained.
    wxString path;
    try {
        wxDirDialog chooser(this, "Please choose a directory to search.");  // destroyed on every way out
        platform::guard_directory_chooser(chooser);
        if (chooser.ShowModal() == wxID_CANCEL) return;
        path = chooser.GetPath();
    } catch (const std::exception& e) {
        // A chooser that fails changes nothing; it is told, not hidden.
        diagnostic(std::string("the directory chooser failed: ") + e.what());
        return;
    }
    // WriteText inserts at the cursor, so without clearing first the chosen path would be mixed
    // with what the field held.
    t1->Clear();
    t1->WriteText(path);
    Refresh();
    t1->SetFocus();
}

}  // namespace program
