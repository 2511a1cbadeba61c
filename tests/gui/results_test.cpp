// The results screen and the search log: the two lists in step, opening a
// file, going back, and the log file with its confirmation.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "desktop_stand_ins.h"
#include "harness.h"
#include "window/wxg.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/printers.h"

namespace gui_test {
namespace {

using program::ResultEntry;
using program::testing_support::native;
using program::testing_support::read_file;
using program::testing_support::ScopedEnv;
using program::testing_support::TempDir;

class ResultsTest : public WindowTest {
protected:
    void show(const std::vector<ResultEntry>& results) { open_results_screen(results); }

    const std::vector<ResultEntry> example{{"C:\\work\\notes\\shopping.txt", 2, "buy milk\n"},
                                           {"C:\\work\\notes\\shopping.txt", 5, "milk again\n"},
                                           {"C:\\work\\notes\\sub\\a.txt", 1, "milk\n"}};
};

TEST_F(ResultsTest, ShowsTheEntriesInBothListsWithRowZeroChosen)
{
    show(example);
    EXPECT_EQ(win->GetChildren().size(), 2u);  // the scan screen's panel was replaced
    EXPECT_EQ(win->info1->GetName(), "Files.");
    EXPECT_EQ(win->info2->GetName(), "Results.");
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);  // what to read back (MSW reads only what is asked for)
    win->info1->GetColumn(0, heading);
    EXPECT_EQ(heading.GetText(), "File.");
    win->info2->GetColumn(0, heading);
    EXPECT_EQ(heading.GetText(), "Result.");
    EXPECT_EQ(rows(win->info1), (std::vector<wxString>{"shopping.txt", "shopping.txt", "a.txt"}));
    EXPECT_EQ(rows(win->info2),
              (std::vector<wxString>{"Line 2: buy milk\n", "Line 5: milk again\n", "Line 1: milk\n"}));
    for (wxListView* list : {win->info1, win->info2}) {
        EXPECT_EQ(list->GetFocusedItem(), 0);
        EXPECT_TRUE(list->IsSelected(0));
    }
    EXPECT_EQ(wxWindow::FindFocus(), win->info1);
    std::vector<wxString> labels;
    for (wxWindow* child : win->panel2->GetChildren()) labels.push_back(child->GetLabel());
    EXPECT_EQ(std::vector<wxString>(labels.begin() + 2, labels.end()),
              (std::vector<wxString>{"Write to log.", "Back.", "Exit!"}));
}

TEST_F(ResultsTest, ListsFollowEachOtherFromEitherSide)
{
    show(example);
    win->info1->Focus(2);
    win->info1->Select(2);
    EXPECT_EQ(win->info2->GetFocusedItem(), 2);
    EXPECT_TRUE(win->info2->IsSelected(2));
    win->info2->Focus(1);
    win->info2->Select(1);
    EXPECT_EQ(win->info1->GetFocusedItem(), 1);
    EXPECT_TRUE(win->info1->IsSelected(1));
    EXPECT_TRUE(win->info1->IsSelected(2));  // Select only adds to the selection
}

TEST_F(ResultsTest, ArrowKeysMoveBothLists)
{
    show(example);
    win->Raise();
    win->info1->SetFocus();
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(wait_for("the result list to follow to row 1", [&] { return win->info2->GetFocusedItem() == 1; }));
    EXPECT_TRUE(win->info2->IsSelected(1));
    win->info2->SetFocus();
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(wait_for("the file list to follow to row 2", [&] { return win->info1->GetFocusedItem() == 2; }));
    EXPECT_TRUE(win->info1->IsSelected(2));
}

wxString clipboard_text()
{
    const wxClipboardLocker clipboard;
    wxTextDataObject data;
    if (!clipboard || !wxTheClipboard->GetData(data)) return "(nothing)";
    return data.GetText();
}

void set_clipboard(const wxString& text)
{
    const wxClipboardLocker clipboard;
    ASSERT_TRUE(!!clipboard);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

// Ctrl+C, pressed in either list, puts the focused row's result on the
// clipboard as "path:line: text", non-ASCII text intact; the focus and the
// selection stay where they were.
TEST_F(ResultsTest, CtrlCCopiesTheFocusedResultFromEitherList)
{
    const std::vector<ResultEntry> found{{"/home/\xc3\xbcser/notes/shopping.txt", 2,
                                          "buy milk \xe2\x82\xac"
                                          "3\n"},
                                         {"/home/user/notes/na\xc3\xafve.txt", 7, "caf\xc3\xa9 au lait"}};
    show(found);
    win->Raise();
    wxUIActionSimulator keys;
    struct Case {
        wxListView* list;
        long row;
        const char* expected;  // UTF-8
    };
    for (const Case& c : {Case{win->info1, 1, "/home/user/notes/na\xc3\xafve.txt:7: caf\xc3\xa9 au lait"},
                          Case{win->info2, 0,
                               "/home/\xc3\xbcser/notes/shopping.txt:2: buy milk \xe2\x82\xac"
                               "3"}}) {
        SCOPED_TRACE(c.list->GetName());
        c.list->SetFocus();
        c.list->Focus(c.row);
        c.list->Select(c.row);
        set_clipboard("before");
        keys.Char('c', wxMOD_CONTROL);
        const wxString expected = wxString::FromUTF8(c.expected);
        EXPECT_TRUE(wait_for("the result on the clipboard", [&] { return clipboard_text() == expected; }))
            << clipboard_text();
        EXPECT_EQ(wxWindow::FindFocus(), c.list);
        EXPECT_EQ(c.list->GetFocusedItem(), c.row);
        EXPECT_TRUE(c.list->IsSelected(c.row));
    }
    EXPECT_TRUE(dialogs().shown.empty());
}

// With no row to copy (no results), Ctrl+C leaves the clipboard as it was;
// another key with Ctrl goes on to the list.
TEST_F(ResultsTest, CtrlCWithNoFocusedRowCopiesNothing)
{
    show({});
    set_clipboard("before");
    for (wxListView* list : {win->info1, win->info2}) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'C';
        key.m_controlDown = true;
        key.SetEventObject(list);
        EXPECT_TRUE(list->GetEventHandler()->ProcessEvent(key));  // handled, not passed on
        wxKeyEvent other(wxEVT_CHAR_HOOK);
        other.m_keyCode = 'A';
        other.m_controlDown = true;
        other.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(other);
        EXPECT_TRUE(other.GetSkipped());
    }
    EXPECT_EQ(clipboard_text(), "before");
}

// Every column is as wide as its longest label, so that a typical line is
// read whole; a very long line is cut only at the cap and scrolls sideways.
TEST_F(ResultsTest, ColumnsFitTheirLongestLabel)
{
    const std::string typical = "Remember to buy milk before the shop closes at eight, and bread\n";
    show({{"/home/user/notes/a-rather-long-file-name-for-notes.txt", 14, typical},
          {"/home/user/notes/b.txt", 1, "milk\n"},
          {"/home/user/notes/c.txt", 2, std::string(500, 'm') + "\n"}});
    auto column_fits = [](wxListView* list, const wxString& text) {
        return list->GetColumnWidth(0) >= list->GetTextExtent(text).x;
    };
    EXPECT_TRUE(column_fits(win->info1, "a-rather-long-file-name-for-notes.txt"));
    EXPECT_TRUE(column_fits(win->info2, "Line 14: " + wxString::FromUTF8(typical)));
    EXPECT_TRUE(column_fits(win->info2, "Line 2: " + wxString(110, 'm')));
    EXPECT_FALSE(column_fits(win->info2, "Line 2: " + wxString(500, 'm')));  // capped
    for (wxListView* list : {win->info1, win->info2}) {
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(0, row));
        EXPECT_GE(list->GetClientSize().y, 18 * row.height);  // about twenty rows
        EXPECT_GE(list->GetSize().x, 250);
    }
    EXPECT_LE(win->GetSize().x, win->panel->GetBestSize().x + 50);  // the form's width, about
}

// A million results come up at once: the rows are made only when shown.
TEST_F(ResultsTest, AMillionResultsComeUpAndStayInStep)
{
    program::ResultList many;
    for (int i = 0; i < 1000000; ++i)
        many.append("/logs/day" + std::to_string(i / 100000) + ".log", i % 100000 + 1,
                    "entry " + std::to_string(i) + "\n");
    wxg::g.results = std::move(many);
    win->wait_for_complete();
    win->timer->Stop();
    win->display_results();
    EXPECT_EQ(win->info1->GetItemCount(), 1000000);
    EXPECT_EQ(win->info2->GetItemCount(), 1000000);
    EXPECT_EQ(win->info1->GetItemText(999999), "day9.log");
    EXPECT_EQ(win->info2->GetItemText(999999), "Line 100000: entry 999999\n");
    EXPECT_TRUE(win->info2->IsSelected(0));
    win->info2->Focus(654321);
    win->info2->Select(654321);
    EXPECT_EQ(win->info1->GetFocusedItem(), 654321);
    EXPECT_TRUE(win->info1->IsSelected(654321));
}

TEST_F(ResultsTest, ActivationOpensTheFocusedRowsFileAsOneArgument)
{
    TempDir t;
    const std::string ext = RecordingOpener::extension;
    const std::string odd = t.write("a b'c;$(touch x)" + ext, "milk\n");
    const std::string plain = t.write("plain" + ext, "milk\n");
    const RecordingOpener opener(t);

    show({{plain, 1, "milk\n"}, {odd, 1, "milk\n"}});
    win->info1->Focus(1);
    win->info1->Select(1);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, win->info2->GetId());
    activate.SetEventObject(win->info2);
    win->info2->ProcessWindowEvent(activate);  // from the other list: the focused row of info1 counts
    ASSERT_TRUE(wait_for("the opener's record", [&] { return std::filesystem::exists(opener.record()); }));
    EXPECT_EQ(read_file(opener.record()), odd + "\n");
    EXPECT_FALSE(std::filesystem::exists(t / "x"));  // nothing else ran

    // A relative path that starts with "-" reaches the opener as an absolute
    // path, never as something that looks like an option.
    std::filesystem::remove(opener.record());
    const auto was = std::filesystem::current_path();
    std::filesystem::current_path(t.path());
    t.write("-milk" + ext, "milk\n");
    show({{"-milk" + ext, 1, "milk\n"}});
    wxListEvent again(wxEVT_LIST_ITEM_ACTIVATED, win->info1->GetId());
    again.SetEventObject(win->info1);
    win->info1->ProcessWindowEvent(again);
    std::filesystem::current_path(was);
    ASSERT_TRUE(wait_for("the opener's record", [&] { return std::filesystem::exists(opener.record()); }));
    EXPECT_EQ(read_file(opener.record()), t / ("-milk" + ext) + "\n");
}

TEST_F(ResultsTest, AFileThatCannotBeOpenedChangesNothing)
{
    TempDir t;
    show({{t / "deleted.txt", 1, "milk\n"}});
    testing::internal::CaptureStderr();
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, win->info1->GetId());
    activate.SetEventObject(win->info1);
    win->info1->ProcessWindowEvent(activate);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostics.find("cannot open"), std::string::npos) << diagnostics;
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1);
    EXPECT_EQ(wxg::g.results.size(), 1u);
    EXPECT_TRUE(dialogs().shown.empty());
}

TEST_F(ResultsTest, NoResultsGiveEmptyListsThatDoNothing)
{
    show({});
    EXPECT_EQ(win->info1->GetItemCount(), 0);
    EXPECT_EQ(win->info2->GetItemCount(), 0);
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, win->info1->GetId());
    win->acti(event);
    win->change1(event);
    win->change2(event);
    EXPECT_TRUE(dialogs().shown.empty());
}

TEST_F(ResultsTest, BackReturnsToTheFormAndEmptiesTheResults)
{
    win->t2->SetValue("milk");
    win->cb6->SetValue(true);
    show(example);
    click("Back.");
    EXPECT_EQ(win->panel2, nullptr);
    EXPECT_EQ(win->GetChildren().size(), 1u);  // no secondary screen is alive
    EXPECT_TRUE(win->panel->IsShown());
    EXPECT_EQ(wxWindow::FindFocus(), win->t2);
    EXPECT_EQ(wxg::g.filepos, -1);
    EXPECT_TRUE(wxg::g.results.empty());
    EXPECT_EQ(win->t2->GetValue(), "milk");
    EXPECT_TRUE(win->cb6->GetValue());
}

TEST_F(ResultsTest, ExitLeaves)
{
    show(example);
    click("Exit!");
    EXPECT_TRUE(wait_for("the window to go", [] { return wxTopLevelWindows.empty(); }));
    win = nullptr;
}

class LogTest : public ResultsTest {
protected:
    TempHome home{"Docs"};
};

// Everything after the time line, which depends on the clock.
std::string after_time_line(const std::string& log)
{
    const auto title_end = log.find('\n');
    const auto time_end = log.find('\n', title_end + 1);
    return log.substr(time_end + 1);
}

TEST_F(LogTest, WritesTheLogAndConfirms)
{
    const std::string shopping = native("/work/notes/shopping.txt");
    const std::string a = native("/work/notes/sub/a.txt");
    show({{shopping, 2, "buy milk\n"}, {shopping, 5, "milk again\n"}, {a, 1, "milk"}});
    click("Write to log.");
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_TRUE(message_box_shown(
        0, "Success.", "Log written successfully! Find it in your documents with the name Tilvo file Search log.txt"));
    const std::string file = home.documents() + native("/Tilvo file Search log.txt");
    const std::string log = read_file(file);
    EXPECT_EQ(log.rfind("Tilvo Search File log.\nRun at: ", 0), 0u) << log;
    EXPECT_EQ(after_time_line(log),
              "Number of results: 3.\n"
              "shopping.txt: " +
                  shopping +
                  "\n"
                  "  Line 2: buy milk\n\n"
                  "  Line 5: milk again\n\n"
                  "a.txt: " +
                  a +
                  "\n"
                  "  Line 1: milk\n");

    // A second press replaces the file; the screen stays as it was.
    std::ofstream(file, std::ios::app) << "left over from before";
    click("Write to log.");
    EXPECT_EQ(read_file(file).find("left over"), std::string::npos);
    EXPECT_EQ(dialogs().shown.size(), 2u);
    EXPECT_EQ(win->info1->GetItemCount(), 3);
}

TEST_F(LogTest, MissingDocumentsFolderWritesNothingAndSaysNothing)
{
    ScopedEnv gone("HOME", home.path() + "/no-such-home");
    ScopedEnv no_config("XDG_CONFIG_HOME", home.path() + "/no-config");
    show(example);
    testing::internal::CaptureStderr();
    click("Write to log.");
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs().shown.empty());
    EXPECT_NE(diagnostics.find("cannot write the search log"), std::string::npos) << diagnostics;
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/no-such-home"));
    EXPECT_EQ(win->info1->GetItemCount(), 3);  // the screen stays usable
}

// A minified script's one line of megabytes: its row shows the part around
// the match, bounded, in the list and to a screen reader; the log and Ctrl+C
// keep the whole line, byte for byte.
TEST_F(LogTest, ALongLinesRowShowsItsMatchAndTheLogKeepsItWhole)
{
    const TempDir dir;
    std::string line;
    for (int i = 0; line.size() < 2300000; ++i)
        line += "var a" + std::to_string(i) + "=function(){return " + std::to_string(i) + "};";
    line += "needle(" + std::string(100, 'z') + ");";
    dir.write("bundle.min.js", line);
    dir.write("short.txt", "a needle here\n");
    run_search("needle", dir.path());
    ASSERT_EQ(win->info2->GetItemCount(), 2);
    const long long_row = wxg::g.results[0].line.size() > 100 ? 0 : 1;
    // The stored line has no punctuation, which the search ignores; its match is in its last 200 characters.
    const std::string stored(wxg::g.results[static_cast<std::size_t>(long_row)].line);
    ASSERT_EQ(stored.substr(stored.size() - 106), "needle" + std::string(100, 'z'));
    const wxString shown = win->info2->GetItemText(long_row);
    EXPECT_EQ(shown, wxString::FromUTF8("Line 1: \xE2\x80\xA6" + stored.substr(stored.size() - 200)));
    EXPECT_EQ(win->info2->GetItemText(1 - long_row), "Line 1: a needle here\n");

    click("Write to log.");
    const std::string log = read_file(home.documents() + native("/Tilvo file Search log.txt"));
    EXPECT_NE(log.find("  Line 1: " + stored + "\n"), std::string::npos);

    // Ctrl+C sent as the list gets it (a simulated key and a clipboard of
    // megabytes, read again and again, took minutes under Wine).
    win->info2->Focus(long_row);
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'C';
    key.m_controlDown = true;
    key.SetEventObject(win->info2);
    win->info2->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(clipboard_text() == wxString::FromUTF8(dir / "bundle.min.js" + ":1: " + stored));
}

}  // namespace
}  // namespace gui_test
