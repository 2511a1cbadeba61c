// handle_search: one tick of the scan timer scans one file, updates the
// count and the gauge, and after the last file shows the summary and results.

#include <wx/msgdlg.h>

#include "core/diagnostic.h"
#include "scanning/scan_file.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {

void Mywin::handle_search(wxTimerEvent&)
{
    timer->Stop();
    auto& g = wxg::g;
    const auto total = static_cast<std::int64_t>(g.files.size());
    if (g.filepos < 0 || g.filepos >= total) return;  // no scan is running

    if (!scanner) scanner = std::make_unique<Scanner>(pattern, system_scan_options(case_, punctuation, one), g.dc);
    const std::string path(g.files[static_cast<std::size_t>(g.filepos)]);
    if (const auto scanned = scanner->scan(path, g.results); !scanned) {
        ++g.errors;
        diagnostic("cannot scan " + path + ": " + scanned.error().reason);
    }
    ++g.filepos;
    t4->Clear();
    t4->WriteText(wxString::Format("%lld of %lld", static_cast<long long>(g.filepos), static_cast<long long>(total)));

    if (g.filepos >= total) {
        const wxString summary = wxString::Format("Search complete! %lld scanned, %lld errors and %lld results.",
                                                  static_cast<long long>(total), static_cast<long long>(g.errors),
                                                  static_cast<long long>(g.results.size()));
        wxMessageBox(summary, "Search complete.", wxOK | wxICON_INFORMATION);
        display_results();
        return;
    }
    timer->Start(250);
    progress->SetValue(static_cast<int>(static_cast<double>(g.filepos) / static_cast<double>(total) * 100.0));
}

}  // namespace program
