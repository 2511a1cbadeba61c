// log: the "Write to log." button. Writes the results into the search log in
// the documents folder, replacing any earlier log, and confirms.
#include <cerrno>
#include <cstring>
#include <ctime>

#include <wx/msgdlg.h>
#include <wx/utils.h>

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
    auto fail = [&](const std::string& why) {
        diagnostic("cannot write the search log " + file + ": " + why);
        return false;
    };
    const auto write = [&] {
        // A million results take a moment to write: the busy cursor says so.
        const wxBusyCursor busy;
        auto created = platform::create_file(file);
        if (!created) return fail(created.error().reason);
        platform::OutputFile out = std::move(*created);
        const std::time_t now = std::time(nullptr);
        const std::tm local = platform::local_time(now);
        const std::string head = log_head(local);
        if (std::fwrite(head.data(), 1, head.size(), out.get()) != head.size())
            return fail(std::string("writing its head failed: ") + std::strerror(errno));
        if (auto written = write_log_body(out.get(), wxg::g.results); !written) return fail(written.error().reason);
        if (std::fclose(out.release()) != 0) return fail(std::string("closing it failed: ") + std::strerror(errno));
        return true;
    };
    if (!write()) return;
    wxMessageBox("Log written successfully! Find it in your documents with the name Tilvo file Search log.txt",
                 "Success.", wxOK | wxICON_INFORMATION, nullptr);
}

}  // namespace program
