// The search form: start-up state, the eleven controls, the layout, the
// directory chooser and its guard, toolkit assertions, and leaving the application.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <wx/dirdlg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "harness.h"
#include "platform/chooser.h"
#include "window/app.h"
#include "support/temp_dir.h"

namespace gui_test {
namespace {

using FormTest = WindowTest;

// Checks the search form on a fresh window per test, calling its buttons' handlers directly and
// reading back the controls, the focus and the recorded modal boxes. Directory choosers opened by
// Browse are answered from a queue filled before the click, while the GTK tests build choosers
// themselves and send them responses. The assertion test swaps both standard error and the
// assertion handler for a moment and must put both back. The last test destroys the window itself
// and so takes over its ownership from the fixture.
TEST_F(FormTest, StartsFittedCentredWithFocusInTheSearchField)
{
    EXPECT_EQ(win->GetTitle(), "Tilvo File Searcher.");
    EXPECT_EQ(win->GetName(), "Tilvo File Searcher.");
    EXPECT_EQ(win->frame, win);
    EXPECT_TRUE(win->IsShown());
    // 350 x 250 stands for the size before fitting. The geometry below is read only after the size
    // has changed, or it would describe the unfitted window.
    EXPECT_TRUE(wait_for("the window fitted to the form", [&] { return win->GetSize() != wxSize(350, 250); }));
    EXPECT_EQ(win->GetClientSize(), win->panel->GetSize());  // fitted to the form
    const wxRect screen = wxDisplay(win).GetGeometry();
    const wxRect frame = win->GetRect();
    // Halving whole pixels loses up to one on each side, so the centres may differ by 2.
    EXPECT_NEAR(frame.x + frame.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(frame.y + frame.height / 2, screen.y + screen.height / 2, 2);
    EXPECT_EQ(wxWindow::FindFocus(), win->t2);
    EXPECT_TRUE(win->t2->IsEmpty());
    EXPECT_TRUE(win->t1->IsEmpty());
    EXPECT_FALSE(win->cb5->GetValue());
    EXPECT_FALSE(win->cb6->GetValue());
    EXPECT_FALSE(win->cb7->GetValue());
    EXPECT_TRUE(win->cb8->GetValue());
}

TEST_F(FormTest, WindowCarriesTheApplicationIconAtEverySize)
{
    // The title bar's sizes come with the window, the larger ones once it is up.
    for (const int size : {16, 24, 32, 48, 64})
        EXPECT_TRUE(win->GetIcons().GetIconOfExactSize(wxSize(size, size)).IsOk()) << size << " pixels";
    // Waiting for the count of 7, the five sizes above plus 128 and 256, keeps the copy of the
    // bundle below from being taken too early.
    EXPECT_TRUE(wait_for("the icon's larger sizes", [&] { return win->GetIcons().GetIconCount() == 7; }));
    const wxIconBundle icons = win->GetIcons();
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icons.GetIconOfExactSize(wxSize(size, size)).IsOk()) << size << " pixels";
}

TEST_F(FormTest, ElevenControlsInOneRowWithTheirLabelsAndNames)
{
    struct Expected {
        wxClassInfo* kind;
        const char* label;
        const char* name;  // nullptr: the toolkit's default name
        wxWindow* member;
    };
    // The order matters: entry i is compared with the panel's i-th child, so a control added or
    // moved in the form needs the same change here.
    const std::vector<Expected> expected{
        {wxCLASSINFO(wxStaticText), "Search string.", nullptr, nullptr},
        {wxCLASSINFO(wxTextCtrl), "", "Search String.", win->t2},
        {wxCLASSINFO(wxStaticText), "Directory to search.", nullptr, nullptr},
        {wxCLASSINFO(wxTextCtrl), "", "Directory to search.", win->t1},
        {wxCLASSINFO(wxButton), "Browse.", nullptr, nullptr},
        {wxCLASSINFO(wxCheckBox), "Search in subdirectories.", "Search in subdirectories.", win->cb5},
        {wxCLASSINFO(wxCheckBox), "One result per file.", "One result per file.", win->cb6},
        {wxCLASSINFO(wxCheckBox), "Ignore Case.", "Ignore case.", win->cb7},
        {wxCLASSINFO(wxCheckBox), "Ignore Punctuation.", "Ignore Punctuation.", win->cb8},
        {wxCLASSINFO(wxButton), "Search.", nullptr, nullptr},
        {wxCLASSINFO(wxButton), "Exit.", nullptr, nullptr},
    };
    const auto& children = win->panel->GetChildren();
    ASSERT_EQ(children.size(), expected.size());
    // Starting at -1 lets the first control sit at x = 0 and still count as being to the right.
    int previous_right = -1;
    int row_y = -1;
    std::size_t i = 0;
    for (wxWindow* child : children) {
        const Expected& e = expected[i++];
        SCOPED_TRACE(e.label);
        EXPECT_TRUE(child->IsKindOf(e.kind));
        // A text field's content is not a label to compare, so its empty label here serves only
        // the table.
        if (e.kind != wxCLASSINFO(wxTextCtrl)) {
            EXPECT_EQ(child->GetLabel(), e.label);
        }
        if (e.name) {
            EXPECT_EQ(child->GetName(), e.name);
        }
        if (e.member) {
            EXPECT_EQ(child, e.member);
        }
        const wxRect r = child->GetRect();
        // GetRight is the last pixel inside the rectangle: a control at x 10 with width 50 ends at
        // 59, so the next may start at 60 but not overlap.
        EXPECT_GT(r.x, previous_right);  // left to right, one row
        previous_right = r.GetRight();
        // The first control sets the row's y, and the rest must share it exactly.
        if (row_y < 0) row_y = r.y;
        EXPECT_EQ(r.y, row_y);
    }
    EXPECT_TRUE(win->panel->HasFlag(wxWANTS_CHARS));
    EXPECT_EQ(win->panel->GetBackgroundColour(), wxColour("white"));
    EXPECT_FALSE(win->t1->HasFlag(wxTE_READONLY));
}

TEST_F(FormTest, BrowseCancelledChangesNothing)
{
    win->t1->SetValue("typed by hand");
    // The focus is put in the search field first, so the last check can show that cancelling does
    // not move it to the directory field.
    win->t2->SetFocus();
    dialogs().chooser_answers.push_back(std::nullopt);
    click("Browse.");
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_EQ(dialogs().shown[0].kind, "directory");
    EXPECT_EQ(dialogs().shown[0].message, "Please choose a directory to search.");
    EXPECT_EQ(win->t1->GetValue(), "typed by hand");
    EXPECT_EQ(wxWindow::FindFocus(), win->t2);
}

TEST_F(FormTest, BrowseChosenReplacesTheDirectoryAndFocusesIt)
{
    win->t1->SetValue("old text");
    // Answers are taken from the front, one for each chooser: the first click gets /tmp, the
    // second /usr/share.
    dialogs().chooser_answers = {std::string("/tmp"), std::string("/usr/share")};
    click("Browse.");
    EXPECT_EQ(win->t1->GetValue(), "/tmp");
    EXPECT_EQ(wxWindow::FindFocus(), win->t1);
    click("Browse.");  // each use has a chooser of its own
    EXPECT_EQ(win->t1->GetValue(), "/usr/share");
    EXPECT_EQ(dialogs().shown.size(), 2u);
}

#ifdef __WXGTK__
// "Open" with nothing chosen (a new chooser has no folder yet) leaves the
// chooser open: the toolkit's accept code, which takes the last of an empty
// list and asserts, is not reached. Cancel still ends it.
TEST_F(FormTest, ChooserOpenWithNothingChosenKeepsItOpen)
{
    wxDirDialog chooser(win, "Please choose a directory to search.");
    program::platform::guard_directory_chooser(chooser);
    // The signal stands in for a press of the button, so no user or display interaction is needed.
    g_signal_emit_by_name(chooser.GetHandle(), "response", GTK_RESPONSE_ACCEPT);
    EXPECT_TRUE(chooser.GetPath().empty());
    // Shown first, so that the hidden state checked below is the work of Cancel and not simply how
    // the chooser began.
    chooser.Show();
    g_signal_emit_by_name(chooser.GetHandle(), "response", GTK_RESPONSE_CANCEL);
    EXPECT_FALSE(chooser.IsShown());
}

// The guarded chooser has no "Create Folder", whose popover GTK can crash in;
// the toolkit's own chooser has one.
TEST_F(FormTest, ChooserOffersNoNewFolder)
{
    wxDirDialog plain(win, "Please choose a directory to search.");
    // The unguarded chooser is the control case: without it, the check below could pass on a
    // toolkit that never offers the button.
    EXPECT_TRUE(gtk_file_chooser_get_create_folders(GTK_FILE_CHOOSER(plain.GetHandle())));
    wxDirDialog chooser(win, "Please choose a directory to search.");
    program::platform::guard_directory_chooser(chooser);
    EXPECT_FALSE(gtk_file_chooser_get_create_folders(GTK_FILE_CHOOSER(chooser.GetHandle())));
}
#endif

#ifndef _WIN32
// The application's assertion handler writes one line on standard error and
// lets the program go on (the tests' own handler fails them instead).
TEST_F(FormTest, ToolkitAssertionIsOneLineOnStandardError)
{
    // Text still buffered must go to the real standard error before the descriptor is switched, or
    // it would be counted in the file.
    std::fflush(stderr);
    // The process id keeps test programs running at the same time from writing to one another's
    // file.
    const std::string file = std::filesystem::temp_directory_path() / ("tilvo-assert-" + std::to_string(::getpid()));
    // A duplicate keeps the real standard error reachable while descriptor 2 points to the file;
    // it is the way back afterwards.
    const int saved = ::dup(2);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(into, 2);
    ::close(into);
    // The test's own handler would report a failure here, so the application's takes its place for
    // just one assertion.
    const wxAssertHandler_t tests_own = wxSetAssertHandler(program::report_assertion);
    wxFAIL_MSG("a test's own assertion");
    wxSetAssertHandler(tests_own);
    // Flushed before descriptor 2 is restored, so what the handler wrote lands in the file and not
    // on the console.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    const std::string said = program::testing_support::read_file(file);
    std::filesystem::remove(file);
    // One line end in all, so a message split over two lines would fail even if its text were
    // right.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // rfind from position 0 can match only at the start, so 0 means that the line begins with this
    // text.
    EXPECT_EQ(said.rfind("Tilvo File Searcher: toolkit assertion", 0), 0u) << said;
    EXPECT_NE(said.find("a test's own assertion"), std::string::npos) << said;
}
#endif

TEST_F(FormTest, ExitAndCloseBoxDestroyTheWindowWithoutAQuestion)
{
    click("Exit.");
    // A top-level window is not deleted at once but put on a list and removed when the event loop
    // is idle. It therefore still exists here, and the next line runs the loop until it is gone.
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(win));
    EXPECT_TRUE(wait_for("the window to go", [] { return wxTopLevelWindows.empty(); }));
    EXPECT_TRUE(dialogs().shown.empty());

    // The first window is deleted by now, so the close box needs one of its own. Close returns
    // true only when the close was not vetoed.
    win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    EXPECT_TRUE(win->Close());
    EXPECT_TRUE(wait_for("the window to go", [] { return wxTopLevelWindows.empty(); }));
    EXPECT_TRUE(dialogs().shown.empty());
    // This window is gone too; with a null pointer TearDown does not touch freed memory.
    win = nullptr;
}

}  // namespace
}  // namespace gui_test
