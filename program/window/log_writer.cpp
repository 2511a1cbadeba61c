// log: the "Write to log." button. Writes the results into the search log in
// the documents folder, replacing any earlier log, and confirms.
#include <ctime>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "core/diagnostic.h"
#include "core/make.h"
#include "log/log_file.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {

void Mywin::log(wxCommandEvent&)
{
    const std::string file =
        make({Bytes{platform::documents_dir()}, Text{platform::path_separator()}, Bytes{log_file_name}});
    {
        // A million results take a moment to write: the busy cursor says so.
        const wxBusyCursor busy;
        const auto written = write_log_file(file, wxg::g.results, platform::local_time(std::time(nullptr)));
        if (!written) {
            diagnostic("cannot write the search log " + file + ": " + written.error().reason);
            return;
        }
    }
    wxMessageBox(wxString::FromUTF8("Log written successfully! Find it in your documents with the name " +
                                    std::string(log_file_name)),
                 "Success.", wxOK | wxICON_INFORMATION, nullptr);
}

}  // namespace program
