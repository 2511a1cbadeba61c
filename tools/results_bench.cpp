// tilvo-results-bench: times the results screen coming up with N results
// beside the bare toolkit filling two report lists with the same labels, in
// alternating rounds, and prints both medians in milliseconds. Needs a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "results/log_format.h"
#include "shell/app.h"
#include "shell/mywin.h"
#include "shell/screen_layout.h"
#include "shell/wxg.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double bare_toolkit(const std::vector<wxString>& files, const std::vector<wxString>& lines)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare");
    const auto start = Clock::now();
    auto* panel = new wxPanel(frame);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* a = new wxListView(panel, -1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    auto* b = new wxListView(panel, -1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    a->InsertColumn(0, "File.");
    b->InsertColumn(0, "Result.");
    row->Add(a, 1, wxEXPAND);
    row->Add(b, 1, wxEXPAND);
    {
        wxWindowUpdateLocker freeze_a(a), freeze_b(b);
        for (std::size_t i = 0; i < files.size(); ++i) {
            a->InsertItem(static_cast<long>(i), files[i]);
            b->InsertItem(static_cast<long>(i), lines[i]);
        }
    }
    panel->SetSizer(row);
    frame->Show();
    frame->Fit();
    frame->Update();
    const double ms = since(start);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return ms;
}

double results_screen()
{
    auto* win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    win->wait_for_complete();  // the screen that the results replace
    win->timer->Stop();
    const auto start = Clock::now();
    win->display_results();
    win->Update();
    const double ms = since(start);
    win->Destroy();
    wxTheApp->ProcessIdle();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    wxg::g.dc = wxg::punctuation_set();
    wxApp::SetInstance(new program::App);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 1;
    for (long i = 0; i < n; ++i)
        wxg::g.results.push_back({"/home/user/notes/chapter" + std::to_string(i % 97) + ".txt", i + 1,
                                  "the line that matched, number " + std::to_string(i) + "\n"});
    std::vector<wxString> files, lines;
    for (const auto& e : wxg::g.results) {
        files.push_back(program::to_display(program::base_name(e.path)));
        lines.push_back(program::to_display(program::result_label(e)));
    }
    std::vector<double> bare, screen;
    for (int r = 0; r < rounds; ++r) {
        bare.push_back(bare_toolkit(files, lines));
        screen.push_back(results_screen());
    }
    std::printf("results_screen_ms=%.1f bare_toolkit_ms=%.1f\n", median(screen), median(bare));
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
