// The scan screen and the scan ticks: the controls, Tab between the gauge and
// the count, the count and gauge after each file, and the summary.
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "desktop_stand_ins.h"
#include "harness.h"
#include "window/wxg.h"
#include "support/temp_dir.h"
#include "support/printers.h"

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
        return wait_for(
            "the focus to move", [&] { return wxWindow::FindFocus() == expected; }, std::chrono::seconds(2));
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

TEST_F(ScanScreenTest, OnlyTheNewestTimerReachesTheScan)
{
    TempDir t;
    open_scan_screen(empty_files(t, 200));
    tick();
    open_scan_screen(empty_files(t, 200));  // a second scan screen with a new timer
    const std::int64_t before = wxg::g.filepos;
    run_for(std::chrono::milliseconds(1000));
    const std::int64_t ticks = wxg::g.filepos - before;
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, 5);  // two timers would tick about eight times
}

}  // namespace
}  // namespace gui_test
