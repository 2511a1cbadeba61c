// tilvo-results-bench: times the results screen coming up with N results and
// measures the memory it takes beyond the results themselves; with --bare,
// also times the bare toolkit filling two plain report lists with the same
// labels; with --line BYTES, each result's line is that long, a minified
// script's, with its match somewhere past its middle. Rounds alternate;
// medians are printed. With --back DIR STRING, runs
// the search of STRING in DIR from the form twice, going "Back." after each,
// and prints the resident memory on the form before and after, both searches'
// times and their summaries. Needs a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "core/punctuation.h"
#include "log/result_text.h"
#include "scanning/scan_file.h"
#include "window/app.h"
#include "window/mywin.h"
#include "window/screen_layout.h"
#include "window/wxg.h"
#include "window_driver.h"

namespace {

using bench::Clock;
using bench::press;
using bench::run_until;

// A field of /proc/self/status in bytes (VmRSS, VmHWM); 0 where there is none.
long long status_bytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field) + 1) * 1024;
    return 0;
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
    const double ms = bench::ms_since(start);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return ms;
}

double results_screen()
{
    auto* win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    win->wait_for_complete();  // the screen that the results replace
    win->timer->Stop();
    // The scan's matcher, which finds the match of a row too long to show whole.
    win->scanner = std::make_unique<program::Scanner>("needle", program::ScanOptions{}, wxg::g.dc);
    const auto start = Clock::now();
    win->display_results();
    win->Update();
    const double ms = bench::ms_since(start);
    win->Destroy();
    wxTheApp->ProcessIdle();
    return ms;
}

// The resident memory once the window has settled: a second of events.
long long settled_rss()
{
    const auto start = Clock::now();
    run_until([&] { return Clock::now() - start > std::chrono::seconds(1); });
    return status_bytes("VmRSS:");
}

int back_to_the_form(const char* directory, const char* text)
{
    bench::AnswerEveryBox boxes;
    boxes.Register();
    auto* win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    const long long before = settled_rss();
    std::vector<double> ms;
    for (int round = 0; round < 2; ++round) {
        win->t2->SetValue(wxString::FromUTF8(text));
        win->t1->SetValue(wxString::FromUTF8(directory));
        const auto start = Clock::now();
        press(win->panel, "Search.");
        if (!run_until([&] { return win->info1 != nullptr; })) return 1;
        ms.push_back(bench::ms_since(start));
        std::printf("# summary %d: %s\n", round + 1, static_cast<const char*>(boxes.last.utf8_str()));
        press(win->panel2, "Back.");
        if (!run_until([&] { return win->panel2 == nullptr; })) return 1;
    }
    const long long after = settled_rss();
    std::printf("form_rss_before=%lld form_rss_after_back=%lld first_search_ms=%.1f second_search_ms=%.1f\n", before,
                after, ms[0], ms[1]);
    win->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

// A line of a minified script, `bytes` long with its line feed, that holds
// "needle" once, somewhere in its second half.
std::string minified_line(std::size_t bytes, std::size_t i)
{
    std::string line;
    line.reserve(bytes);
    const std::string piece = "var a=function(b){return b+1};";
    const std::size_t at = bytes / 2 + (i * 7919) % (bytes / 2 - 16);
    while (line.size() < at) line += piece;
    line.resize(at);
    line += "needle";
    while (line.size() < bytes) line += piece;
    line.resize(bytes - 1);
    return line + "\n";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const bool back = argc == 4 && std::strcmp(argv[1], "--back") == 0;
    const long n = argc > 1 && !back ? std::atol(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool bare = argc > 3 && std::strcmp(argv[3], "--bare") == 0;
    const std::size_t line_bytes = argc > 4 && std::strcmp(argv[3], "--line") == 0 ? std::atol(argv[4]) : 0;
    wxg::g.dc = program::punctuation_set();
    wxApp::SetInstance(new program::App);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 1;
    if (back) {
        const int status = back_to_the_form(argv[2], argv[3]);
        wxTheApp->OnExit();
        wxEntryCleanup();
        return status;
    }
    results_screen();  // the toolkit's own start-up costs, before anything is measured
    const long long before = status_bytes("VmRSS:");

    long long own_bytes = 0;  // the results as the list keeps them: lines, entries, paths once
    for (long i = 0; i < n; ++i) {
        const std::string path = "/home/user/notes/chapter" + std::to_string(i / 1000) + ".txt";
        std::string line = "the line that matched, number " + std::to_string(i) + "\n";
        if (line_bytes > 0) line = minified_line(line_bytes, static_cast<std::size_t>(i));
        if (i % 1000 == 0) own_bytes += static_cast<long long>(path.size());
        own_bytes += static_cast<long long>(line.size()) + 16;
        wxg::g.results.append(path, i + 1, line);
    }
    std::vector<double> screen, bare_ms;
    std::vector<wxString> files, lines;
    if (bare) {
        for (const auto e : wxg::g.results) {
            files.push_back(program::to_display(program::base_name(e.path)));
            lines.push_back(program::to_display(program::result_label(e)));
        }
    }
    for (int r = 0; r < rounds; ++r) {
        if (bare) bare_ms.push_back(bare_toolkit(files, lines));
        screen.push_back(results_screen());
    }
    const long long peak = status_bytes("VmHWM:");
    std::printf("results_screen_ms=%.1f", median(screen));
    if (bare) std::printf(" bare_toolkit_ms=%.1f", median(bare_ms));
    std::printf(" memory_beyond_start=%lld results_bytes=%lld\n", peak - before, own_bytes);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
