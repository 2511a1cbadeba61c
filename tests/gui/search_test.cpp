// The search start and the waiting screen: validation messages and focus,
// the pattern line, the stored settings, and the end of a collection.
#include <wx/app.h>
#include <wx/eventfilter.h>

#include "harness.h"
#include "window/wxg.h"
#include "support/temp_dir.h"

namespace gui_test {
namespace {

using program::Mywin;
using program::testing_support::TempDir;
using SearchTest = WindowTest;

void mark_g()
{
    std::lock_guard lock(wxg::g.mutex);
    wxg::g.files = {"untouched"};
    wxg::g.filepos = 7;
}

void expect_g_untouched()
{
    EXPECT_EQ(wxg::g.files, std::vector<std::string>{"untouched"});
    EXPECT_EQ(wxg::g.filepos, 7);
}

// A form that cannot be searched says why, puts the focus where the fault is
// and changes nothing: an empty search string first (no pattern line then),
// then a directory that is not one (after the pattern line).
TEST_F(SearchTest, RejectedFormsSayWhyAndChangeNothing)
{
    TempDir t;
    const std::string file = t.write("file.txt", "x");
    using TextField = wxTextCtrl* Mywin::*;
    struct Case {
        std::string typed, directory, printed, message;
        TextField focus;
    };
    const std::string pattern_line = "\\x09file\\\\.txt \\\\$\n";
    const std::string no_directory = "A valid directory must be provided to search.";
    const std::vector<Case> cases{
        {"   ", "", "", "Search is a required field.", &Mywin::t2},  // both wrong: only the first message
        {"\tfile.txt $ ", "", pattern_line, no_directory, &Mywin::t1},
        {"\tfile.txt $ ", t / "missing", pattern_line, no_directory, &Mywin::t1},
        {"\tfile.txt $ ", file, pattern_line, no_directory, &Mywin::t1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "' in '" + c.directory + "'");
        dialogs().reset();
        mark_g();
        win->t2->SetValue(wxString::FromUTF8(c.typed));
        win->t1->SetValue(wxString::FromUTF8(c.directory));
        (c.focus == &Mywin::t2 ? win->t1 : win->t2)->SetFocus();  // the focus starts elsewhere
        testing::internal::CaptureStdout();
        click("Search.");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        ASSERT_EQ(dialogs().shown.size(), 1u);
        EXPECT_TRUE(message_box_shown(0, "Error.", c.message));
        EXPECT_EQ(wxWindow::FindFocus(), win->*c.focus);
        expect_g_untouched();
        EXPECT_TRUE(win->panel->IsShown());
        EXPECT_EQ(win->panel2, nullptr);
    }
}

TEST_F(SearchTest, NothingFoundReturnsToTheFormWithItsValues)
{
    TempDir t;
    std::filesystem::create_directories(t / "sub/deeper");
    wxg::g.currently = "from before";
    win->t2->SetValue("needle");
    win->t1->SetValue(wxString::FromUTF8(t.path()));
    win->cb5->SetValue(true);
    win->cb7->SetValue(true);
    wxString shown_while_reporting;
    dialogs().on_message = [&](const Shown&) { shown_while_reporting = win->t3->GetValue(); };
    click("Search.");

    // The waiting screen, before its first tick.
    ASSERT_NE(win->panel2, nullptr);
    EXPECT_FALSE(win->panel->IsShown());
    EXPECT_EQ(win->t3->GetName(), "Currently compiling.");
    EXPECT_EQ(win->t3->GetValue(), "Compiling files...");
    EXPECT_FALSE(win->t3->IsEditable());
    EXPECT_EQ(wxWindow::FindFocus(), win->t3);
    EXPECT_EQ(win->settings.pattern, "needle");
    EXPECT_FALSE(win->settings.options.one);
    EXPECT_TRUE(win->settings.options.matching.ignore_case);
    EXPECT_TRUE(win->settings.options.ignore_punctuation);
    EXPECT_EQ(win->GetClientSize(), win->panel2->GetSize());  // fitted to this screen

    ASSERT_TRUE(wait_for("a message box", [] { return !dialogs().shown.empty(); }));
    EXPECT_TRUE(message_box_shown(0, "Error.", "No files found."));
    EXPECT_EQ(shown_while_reporting, wxString::FromUTF8(t / "sub/deeper"));  // the last directory entered
    EXPECT_EQ(win->panel2, nullptr);
    EXPECT_TRUE(win->panel->IsShown());
    EXPECT_EQ(wxWindow::FindFocus(), win->t2);
    EXPECT_EQ(win->t2->GetValue(), "needle");
    EXPECT_EQ(win->t1->GetValue(), wxString::FromUTF8(t.path()));
    EXPECT_TRUE(win->cb5->GetValue() && win->cb7->GetValue() && win->cb8->GetValue() && !win->cb6->GetValue());
    EXPECT_EQ(win->GetClientSize(), win->panel->GetSize());  // fitted to the form again
    EXPECT_EQ(wxg::g.filepos, 0);
    EXPECT_TRUE(wxg::g.files.empty());
}

TEST_F(SearchTest, WithoutSubdirectoriesTheFieldShowsTheEarlierDirectory)
{
    TempDir t;
    wxg::g.currently = "/from/an/earlier/walk";
    win->t2->SetValue("x");
    win->t1->SetValue(wxString::FromUTF8(t.path()));
    wxString shown_while_reporting;
    dialogs().on_message = [&](const Shown&) { shown_while_reporting = win->t3->GetValue(); };
    click("Search.");
    ASSERT_TRUE(wait_for("a message box", [] { return !dialogs().shown.empty(); }));
    EXPECT_EQ(shown_while_reporting, "/from/an/earlier/walk");
}

// Counts the ticks the window's timer gives while the waiting screen is up.
class WaitingTicks : public wxEventFilter {
public:
    explicit WaitingTicks(program::Mywin* win) : win_(win) { wxEvtHandler::AddFilter(this); }
    ~WaitingTicks() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        // A tick's object is the timer's owner; the test's own timers own themselves.
        if (event.GetEventType() == wxEVT_TIMER && event.GetEventObject() == win_ && win_->progress == nullptr) ++count;
        return Event_Skip;
    }

    int count = 0;

private:
    program::Mywin* win_;
};

TEST_F(SearchTest, CollectionEndedBeforeTheFirstTickGoesOnAtOnce)
{
    TempDir t;
    t.write("a.txt", "hello\n");
    win->t2->SetValue("hello");
    win->t1->SetValue(wxString::FromUTF8(t.path()));
    WaitingTicks ticks(win);
    click("Search.");
    ASSERT_TRUE(wait_for("the scan screen", [&] { return win->progress != nullptr; }));
    // The first tick of the 250 ms poll moves on; no second tick is needed.
    EXPECT_EQ(ticks.count, 1);
    EXPECT_EQ(wxg::g.files, std::vector<std::string>{t / "a.txt"});
}

}  // namespace
}  // namespace gui_test
