// tilvo-responsive-bench DIR STRING: runs the search of STRING in DIR from the
// form, as a user would, moves through both result lists as the keys do
// (Down, Page Down, Page Up, End, Home, and Tab to the other list), copies
// the longest line's result (Ctrl+C), then "Write to log." and "Back.", and
// prints when each
// step began and ended on the monotonic clock, so that a pinger outside the
// process can tell how long the window went without answering in each; also
// the summary and the scan's time. Writes the log under $HOME. Needs a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/punctuation.h"
#include "window/app.h"
#include "window/mywin.h"
#include "window/wxg.h"
#include "window_driver.h"

namespace {

using bench::Clock;

// Moves the focused row of each list in turn, as Down, Page Down, Page Up,
// End and Home do, the other list following; a moment of events after each
// move, so that its rows are drawn and the pings answered.
void browse(program::Mywin* win)
{
    for (wxListView* list : {win->info1, win->info2}) {
        list->SetFocus();  // Tab
        const long last = list->GetItemCount() - 1;
        const long page = std::max(list->GetCountPerPage(), 1);
        long row = std::max(list->GetFocusedItem(), 0L);
        for (const long step : {1L, 1L, 1L, page, page, -page, last, -last}) {
            row = std::clamp(row + step, 0L, std::max(last, 0L));
            list->Focus(row);
            list->Select(row);
            const auto moved = Clock::now();
            bench::run_until([&] { return Clock::now() - moved > std::chrono::milliseconds(60); });
        }
    }
}

double seconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

void phase(const char* name, Clock::time_point from, Clock::time_point to)
{
    std::printf("phase %s %.6f %.6f\n", name, seconds(from), seconds(to));
}

int drive(const char* directory, const char* text)
{
    bench::AnswerEveryBox boxes;
    boxes.Register();
    auto* win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    win->Raise();
    // A moment for the pinger to find the window before anything is timed.
    const auto up = Clock::now();
    bench::run_until([&] { return Clock::now() - up > std::chrono::seconds(2); });
    win->t2->SetValue(wxString::FromUTF8(text));
    win->t1->SetValue(wxString::FromUTF8(directory));
    bench::press(win->panel, "Search.");
    // Looked at every millisecond: the scan screen, and then the results screen.
    if (!bench::run_until([&] { return win->progress != nullptr; }, 1)) return 1;
    const auto scan_start = Clock::now();
    if (!bench::run_until([&] { return win->info1 != nullptr; }, 1)) return 1;
    const auto results_shown = Clock::now();
    phase("scan", scan_start, boxes.shown);
    phase("results", boxes.answered, results_shown);
    std::printf("# summary: %s\n", static_cast<const char*>(boxes.last.utf8_str()));
    std::printf("scan_ms=%.1f files=%zu\n", std::chrono::duration<double, std::milli>(boxes.shown - scan_start).count(),
                wxg::g.files.size());
    bench::run_until([&] { return Clock::now() - results_shown > std::chrono::milliseconds(300); });
    const auto browse_start = Clock::now();
    browse(win);
    phase("browse", browse_start, Clock::now());

    // Ctrl+C on the longest line's row: the whole line to the clipboard.
    const long longest = wxg::g.results.empty() ? -1 : static_cast<long>(wxg::g.results.longest_line());
    const auto copy_start = Clock::now();
    if (longest >= 0) {
        win->info2->Focus(longest);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'C';
        key.m_controlDown = true;
        key.SetEventObject(win->info2);
        win->info2->GetEventHandler()->ProcessEvent(key);
    }
    phase("copy", copy_start, Clock::now());
    bench::run_until([&] { return Clock::now() - copy_start > std::chrono::milliseconds(300); });

    const auto log_start = Clock::now();
    bench::press(win->panel2, "Write to log.");
    phase("log", log_start, Clock::now());
    std::printf("# log: %s\n", static_cast<const char*>(boxes.last.utf8_str()));
    bench::run_until([&] { return Clock::now() - log_start > std::chrono::milliseconds(300); });

    const auto back_start = Clock::now();
    bench::press(win->panel2, "Back.");
    bench::run_until([&] { return win->panel2 == nullptr; }, 1);
    phase("back", back_start, Clock::now());
    bench::run_until([&] { return Clock::now() - back_start > std::chrono::milliseconds(300); });
    std::fflush(stdout);
    win->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilvo-responsive-bench DIR STRING\n");
        return 2;
    }
    wxg::g.dc = program::punctuation_set();
    wxApp::SetInstance(new program::App);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) return 1;
    const int status = drive(argv[1], argv[2]);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
