// handle_search: one tick of the scan timer scans one file, or a slice of a
// file too big for one tick, updates the count and the gauge once the file is
// done, and after the last file shows the summary and the results.

#include <wx/msgdlg.h>

#include "core/diagnostic.h"
#include "log/result_text.h"
#include "scanning/scan_file.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {
namespace {

// A tick works on its file for about this long by the scan's clock, then lets
// the window answer; the file goes on at the next tick, which follows at once.
constexpr auto scan_slice = std::chrono::milliseconds(30);

}  // namespace

void Mywin::handle_search(wxTimerEvent&)
{
    timer->Stop();
    auto& g = wxg::g;
    const auto total = static_cast<std::int64_t>(g.files.size());
    if (g.filepos < 0 || g.filepos >= total) return;  // no scan is running

    const std::string path(g.files[static_cast<std::size_t>(g.filepos)]);
    if (!scanner->in_file()) {
        scanner->begin(path, g.results);
        // The next file's folder is looked at while this one is scanned.
        if (g.filepos + 1 < total) scanner->ahead(std::string(g.files[static_cast<std::size_t>(g.filepos) + 1]));
    }
    const auto scanned = scanner->resume(scan_slice);
    if (!scanned) {
        timer->StartOnce(1);  // the rest of this file, once the window has answered
        return;
    }
    if (!*scanned) {
        ++g.errors;
        diagnostic("cannot scan " + path + ": " + scanned->error().reason);
    }
    ++g.filepos;
    t4->Clear();
    t4->WriteText(wxString::Format("%lld of %lld", static_cast<long long>(g.filepos), static_cast<long long>(total)));

    if (g.filepos >= total) {
        const std::string summary = search_summary(total, g.errors, static_cast<std::int64_t>(g.results.size()));
        wxMessageBox(wxString::FromUTF8(summary), "Search complete.", wxOK | wxICON_INFORMATION);
        display_results();
        return;
    }
    timer->Start(250);
    progress->SetValue(static_cast<int>(static_cast<double>(g.filepos) / static_cast<double>(total) * 100.0));
}

}  // namespace program
