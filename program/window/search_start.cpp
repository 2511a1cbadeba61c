// search: the "Search." button. Validates the form, prepares the pattern,
// starts the file collection and shows the waiting screen.
#include <iostream>
#include <system_error>

#include <wx/msgdlg.h>

#include "core/diagnostic.h"
#include "core/make.h"
#include "platform/files.h"
#include "window/collector.h"
#include "setup/pattern.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {
namespace {

// A press of the button passes two checks, first the search string and then the directory, and a
// failed check puts the focus on its field and ends there. Past them, the shared state is reset,
// the worker is started, the options are stored and the waiting screen takes over.
bool names_a_directory(const wxString& text)
{
    try {
        return platform::is_directory(make({Text{text.ToStdWstring()}}));
    } catch (const std::invalid_argument&) {
        return false;  // no UTF-8 form, so no such directory
    }
}

}  // namespace

void Mywin::search(wxCommandEvent&)
{
    // Trimming comes before the check, so a string of spaces alone counts as empty.
    const std::string trimmed = trim_spaces(make({Text{t2->GetValue().ToStdWstring()}}));
    if (trimmed.empty()) {
        t2->SetFocus();
        wxMessageBox("Search is a required field.", "Error.", wxOK | wxICON_INFORMATION);
        return;
    }
    const std::string prepared = prepare_pattern(trimmed);
    std::cout << printable(prepared) << std::endl;

    const wxString directory = t1->GetValue();
    if (!names_a_directory(directory)) {
        t1->SetFocus();
        wxMessageBox("A valid directory must be provided to search.", "Error.", wxOK | wxICON_INFORMATION);
        return;
    }
    const bool subdirectories = cb5->GetValue();
    {
        // The reset must precede the worker's start, or it would wipe what the worker had stored.
        // A filepos of 0 left behind would make handle_wait take the collection as finished.
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.files = {};
        wxg::g.filepos = -1;
    }
    try {
        start_collection(directory.ToStdWstring(), subdirectories);
    } catch (const std::system_error& e) {
        diagnostic(std::string("cannot start the file collection: ") + e.what());
        // The settings of the last search are still in place here, and the form stays up.
        return;
    }
    settings = {.pattern = prepared,
                .options = with_system_encoding({.matching = {.ignore_case = cb7->GetValue()},
                                                 .ignore_punctuation = cb8->GetValue(),
                                                 .one = cb6->GetValue()})};
    wait_for_complete();
}

}  // namespace program
