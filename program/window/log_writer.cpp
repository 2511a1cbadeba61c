// log: the "Write to log." button. Writes the results into the search log in
// the documents folder, replacing any earlier log, and confirms.
#include <cerrno>
#include <cstring>
#include <ctime>

#include <wx/msgdlg.h>

#include "core/diagnostic.h"
#include "core/make.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "log/log_format.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {

void Mywin::log(wxCommandEvent&)
{
    const std::string folder = platform::documents_dir();
    const std::string file =
        make({Bytes{folder}, Text{platform::path_separator()}, Text{L"Tilvo file Search log.txt"}});
    auto created = platform::create_file(file);
    if (!created) {
        diagnostic("cannot write the search log " + file + ": " + created.error().reason);
        return;
    }
    platform::OutputFile out = std::move(*created);
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::local_time(now);
    const std::string head = log_head(local);
    auto fail = [&](const std::string& why) { diagnostic("cannot write the search log " + file + ": " + why); };
    if (std::fwrite(head.data(), 1, head.size(), out.get()) != head.size()) {
        fail(std::string("writing its head failed: ") + std::strerror(errno));
        return;
    }
    if (auto written = write_log_body(out.get(), wxg::g.results); !written) {
        fail(written.error().reason);
        return;
    }
    if (std::fclose(out.release()) != 0) {
        fail(std::string("closing it failed: ") + std::strerror(errno));
        return;
    }
    wxMessageBox("Log written successfully! Find it in your documents with the name Tilvo file Search log.txt",
                 "Success.", wxOK | wxICON_INFORMATION, nullptr);
}

}  // namespace program
