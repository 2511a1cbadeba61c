// The scan screen and the scan ticks: the controls, Tab between the gauge and
// the count, the count and gauge after each file, and the summary.
#include <filesystem>

#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "desktop_stand_ins.h"
#include "harness.h"
#include "scanning/scan_file.h"
#include "window/wxg.h"
#include "support/temp_dir.h"
#include "support/printers.h"
#include "support/stand_in_files.h"
#include "support/step_clock.h"

namespace gui_test {
namespace {

using program::testing_support::TempDir;

class ScanScreenTest : public WindowTest {
protected:
    std::vector<std::string> empty_files(TempDir& t, int n)
    {
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) files.push_back(t.write(std::to_string(i) + ".txt", ""));
        return files;
    }
};

TEST_F(ScanScreenTest, BuildsTheScreenAndResetsErrors)
{
    TempDir t;
    wxg::g.errors = 5;
    {
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.files = program::PathList(empty_files(t, 2));
        wxg::g.filepos = 0;
    }
    win->wait_for_complete();
    win->timer->Stop();
    win->searchscreen();
    EXPECT_EQ(win->GetChildren().size(), 2u);  // the form and this screen: the waiting screen is gone
    EXPECT_EQ(wxg::g.errors, 0);
    const auto& children = win->panel2->GetChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->GetLabel(), "Searching.");
    EXPECT_EQ(children[1], win->progress);
    EXPECT_EQ(win->progress->GetName(), "Search Progress.");
    EXPECT_EQ(win->progress->GetRange(), 100);
    EXPECT_EQ(children[2]->GetLabel(), "Progress");
    EXPECT_EQ(children[3], win->t4);
    EXPECT_EQ(win->t4->GetName(), "File count.");
    EXPECT_EQ(wxWindow::FindFocus(), win->progress);
    EXPECT_EQ(win->progress->GetValue(), 0);
    EXPECT_TRUE(win->t4->IsEmpty());
    EXPECT_TRUE(win->timer->IsRunning());
    EXPECT_EQ(win->timer->GetInterval(), 250);
    EXPECT_FALSE(win->timer->IsOneShot());
}

TEST_F(ScanScreenTest, TabMovesBetweenGaugeAndCount)
{
    TempDir t;
    open_scan_screen(empty_files(t, 2));
    win->timer->Stop();
    win->Raise();
    win->progress->SetFocus();
    wxUIActionSimulator keys;
    auto press = [&](int modifiers, wxWindow* expected) {
        keys.Char(WXK_TAB, modifiers);
        return wait_for("the focus to move", [&] { return wxWindow::FindFocus() == expected; });
    };
    EXPECT_TRUE(press(wxMOD_NONE, win->t4));
    EXPECT_TRUE(press(wxMOD_NONE, win->progress));
    EXPECT_TRUE(press(wxMOD_SHIFT, win->t4));
    EXPECT_TRUE(press(wxMOD_SHIFT, win->progress));
    EXPECT_TRUE(win->t4->IsEmpty());  // no Tab was typed into the count

    // Ctrl+Tab, Alt+Tab and other keys go on to the toolkit untouched.
    for (const auto& [code, ctrl, alt] :
         {std::tuple{int(WXK_TAB), true, false}, std::tuple{int(WXK_TAB), false, true},
          std::tuple{int('a'), false, false}, std::tuple{int(WXK_RIGHT), false, false}}) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetControlDown(ctrl);
        key.SetAltDown(alt);
        key.SetEventObject(win->progress);
        win->ppress(key);
        EXPECT_TRUE(key.GetSkipped()) << code;
    }
}

// The gauge is computed division first and truncated: files, ticks run,
// the gauge and the count after them.
TEST_F(ScanScreenTest, GaugeAndCountAfterTicks)
{
    struct Case {
        int files, ticks, gauge;
    };
    for (const Case c : {Case{100, 29, 28}, Case{100, 57, 56}, Case{50, 29, 57}, Case{3, 1, 33}, Case{3, 2, 66}}) {
        TempDir t;
        open_scan_screen(empty_files(t, c.files));
        for (int i = 0; i < c.ticks; ++i) tick();
        EXPECT_EQ(win->progress->GetValue(), c.gauge) << c.ticks << " of " << c.files;
        EXPECT_EQ(win->t4->GetValue(), wxString::Format("%d of %d", c.ticks, c.files));
    }
}

TEST_F(ScanScreenTest, LastTickUpdatesTheCountButNotTheGauge)
{
    for (const int n : {12, 1}) {
        TempDir t;
        dialogs().reset();
        open_scan_screen(empty_files(t, n));
        wxString count;
        int gauge = -1;
        dialogs().on_message = [&](const Shown&) {
            count = win->t4->GetValue();
            gauge = win->progress->GetValue();
        };
        for (int i = 0; i < n; ++i) tick();
        ASSERT_EQ(dialogs().shown.size(), 1u);
        EXPECT_EQ(count, wxString::Format("%d of %d", n, n));
        EXPECT_EQ(gauge, n == 12 ? 91 : 0);
        EXPECT_TRUE(message_box_shown(0, "Search complete.", summary(n, 0, 0)));
        EXPECT_FALSE(win->timer->IsRunning());
    }
}

TEST_F(ScanScreenTest, RealTicksScanEveryFileThenSummariseAndShowResults)
{
    TempDir t;
    const std::vector<std::string> files{t.write("a.txt", "hello\nno\nhello, again\n"), t.write("b.txt", "nothing\n"),
                                         t / "removed.txt", t.write("c.txt", "caf\xe9 hello\n"), t.write("d.txt", "")};
    std::vector<program::ResultEntry> expected{{files[0], 1, "hello\n"}, {files[0], 3, "hello again\n"}};
    std::size_t errors = 1;  // the removed file
    if (default_encoding_reads_latin1())
        expected.push_back({files[3], 1, "caf\xc3\xa9 hello\n"});
    else
        ++errors;
    open_scan_screen(files);
    ASSERT_TRUE(wait_for("the summary box", [&] { return !dialogs().shown.empty(); }));
    EXPECT_TRUE(message_box_shown(0, "Search complete.", summary(5, errors, expected.size())));
    EXPECT_EQ(wxg::g.filepos, 5);
    EXPECT_EQ(wxg::g.results, expected);
    ASSERT_NE(win->info1, nullptr);
    EXPECT_EQ(win->info1->GetParent(), win->panel2);
}

// A file of `lines` lines, every seventh of which holds "hello".
std::string big_file(TempDir& t, const std::string& name, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) text += (i % 7 == 0 ? "hello, line " : "line ") + std::to_string(i) + "\n";
    return t.write(name, text);
}

// A file too big for one tick goes on over the next ticks, which follow at
// once; the count and the gauge move only when it is done, and its entries
// are those of a scan in one go.
TEST_F(ScanScreenTest, FileTooBigForOneTickGoesOnAtOnceOverSeveral)
{
    TempDir t;
    const std::string big = big_file(t, "big.txt", 200000);  // about 2.6 MB: ten reads and more
    const std::string small = t.write("small.txt", "hello\n");
    const program::testing_support::StepClock time(std::chrono::milliseconds(10));
    win->scan_clock = time.clock();
    open_scan_screen({big, small});
    int ticks = 0;
    while (wxg::g.filepos == 0 && ticks < 1000) {
        tick();
        ++ticks;
        if (wxg::g.filepos > 0) break;
        EXPECT_EQ(win->t4->GetValue(), "") << ticks;
        EXPECT_EQ(win->progress->GetValue(), 0) << ticks;
        EXPECT_TRUE(win->timer->IsOneShot()) << ticks;
        EXPECT_LT(win->timer->GetInterval(), 250) << ticks;
    }
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(wxg::g.filepos, 1);
    EXPECT_EQ(win->t4->GetValue(), "1 of 2");
    EXPECT_EQ(win->progress->GetValue(), 50);
    EXPECT_EQ(win->timer->GetInterval(), 250);  // the next file after the specified pause
    EXPECT_FALSE(win->timer->IsOneShot());

    // The same file read in one go, for the entries it must give.
    program::Scanner whole("hello", program::ScanOptions{}, wxg::g.dc);
    program::ResultList expected(1 << 16);
    ASSERT_TRUE(whole.scan(big, expected).has_value());
    EXPECT_EQ(wxg::g.results.size(), expected.size());
    EXPECT_EQ(wxg::g.results.to_vector(), expected.to_vector());

    for (int more = 0; dialogs().shown.empty() && more < 100; ++more) tick();
    EXPECT_TRUE(message_box_shown(0, "Search complete.", summary(2, 0, expected.size() + 1)));
}

// A folder whose middle file never answers (a share that stopped): the
// window goes on answering, that file fails at the bound by the scan's
// clock with one error, and every other file's results are there.
TEST_F(ScanScreenTest, AFileThatNeverAnswersFailsAndTheScanGoesOn)
{
    TempDir t;
    const program::testing_support::StandInFiles files;
    const program::testing_support::StepClock time(std::chrono::seconds(1));
    win->scan_clock = time.clock();
    const std::vector<std::string> paths{t.write("a.txt", "hello\n"), t.write("stuck-read.txt", "hello\nhello\n"),
                                         t.write("c.txt", "hello there\n")};
    open_scan_screen(paths, "hello", files.opener());
    for (int ticks = 0; dialogs().shown.empty() && ticks < 1000; ++ticks) tick();
    EXPECT_TRUE(message_box_shown(0, "Search complete.", summary(3, 1, 2)));
    EXPECT_EQ(wxg::g.results.to_vector(),
              (std::vector<program::ResultEntry>{{paths[0], 1, "hello\n"}, {paths[2], 1, "hello there\n"}}));
}

// Closing the window while a read never answers leaves the read to its
// thread: the window goes at once, and the scan with it.
TEST_F(ScanScreenTest, ClosingTheWindowDuringAReadThatNeverAnswersEndsAtOnce)
{
    TempDir t;
    const program::testing_support::StandInFiles files;
    const program::testing_support::StepClock time(std::chrono::milliseconds(10));
    win->scan_clock = time.clock();
    open_scan_screen({t.write("stuck-read.txt", "hello\nhello\n")}, "hello", files.opener());
    tick();
    tick();
    ASSERT_TRUE(win->scanner && win->scanner->in_file());  // waiting on its second read
    win->Close();
    ASSERT_TRUE(wait_for("the window to go", [] { return wxTopLevelWindows.empty(); }));
    win = nullptr;
    EXPECT_EQ(wxg::g.results.size(), 0u);
}

#ifndef _WIN32
// The files this process holds open, the listing's own among them (one in
// every count, so that two counts compare).
std::size_t open_files()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}
#endif

// Closing the window in the middle of a file ends the scan with it: the
// window goes, no timer is left to tick, the file is closed and its entries
// taken back.
TEST_F(ScanScreenTest, ClosingTheWindowInTheMiddleOfAFileEndsTheScan)
{
    TempDir t;
    const std::string big = big_file(t, "big.txt", 200000);
    const program::testing_support::StepClock time(std::chrono::milliseconds(10));
    win->scan_clock = time.clock();
    open_scan_screen({big});
#ifndef _WIN32
    const std::size_t before = open_files();
#endif
    tick();
    ASSERT_TRUE(win->scanner && win->scanner->in_file());
    EXPECT_GT(wxg::g.results.size(), 0u);
#ifndef _WIN32
    EXPECT_EQ(open_files(), before + 1);
#endif
    win->timer->StartOnce(1);  // as the tick left it
    win->Close();
    ASSERT_TRUE(wait_for("the window to go", [] { return wxTopLevelWindows.empty(); }));
    win = nullptr;
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);  // the application's loop ends with it
    EXPECT_EQ(wxg::g.filepos, 0);
    EXPECT_EQ(wxg::g.results.size(), 0u);
#ifndef _WIN32
    EXPECT_EQ(open_files(), before);
#endif
}

// Events sent by id: the newest scan screen's timer reaches the scan once,
// and neither an earlier timer's id nor the waiting screen's handler does.
TEST_F(ScanScreenTest, OnlyTheNewestTimerReachesTheScan)
{
    TempDir t;
    open_scan_screen(empty_files(t, 200));
    const int first_id = win->timer->GetId();
    tick();
    open_scan_screen(empty_files(t, 200));  // a second scan screen with a new timer
    const auto send = [&](int id) {
        wxTimerEvent event(*win->timer);
        event.SetId(id);
        win->ProcessWindowEvent(event);
        if (win->timer) win->timer->Stop();  // no real tick joins in
    };
    const std::int64_t before = wxg::g.filepos;
    send(win->timer->GetId());
    EXPECT_EQ(wxg::g.filepos, before + 1);
    if (first_id != win->timer->GetId()) {
        send(first_id);
        EXPECT_EQ(wxg::g.filepos, before + 1);
    }
}

}  // namespace
}  // namespace gui_test
