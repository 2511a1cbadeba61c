// The whole road of a search: typed into the form, collected, scanned by the
// real timers, summarised, listed, logged, and back to the form for another.
#include <filesystem>

#include <wx/uiaction.h>

#include "desktop_stand_ins.h"
#include "harness.h"
#include "window/wxg.h"
#include "support/listing_order.h"
#include "support/printers.h"
#include "support/temp_dir.h"

namespace gui_test {
namespace {

using program::testing_support::files_in_listing_order;
using program::testing_support::native;
using program::testing_support::read_file;
using program::testing_support::TempDir;

// Runs one test through the whole application with real keystrokes, timers and files. The expected
// results are worked out first from a small tree on disk, in the order the walk will list it, then
// compared with the shared results, the two lists, the summary box and the log. The steps build on
// each other: the modal boxes are counted across the whole test, so the summary is box 0, the log
// notice box 1 and the second summary box 2.
class EndToEndTest : public WindowTest {
protected:
    void type_into(wxTextCtrl* field, const std::string& text)
    {
        win->Raise();
        field->SetFocus();
        // Simulated keys go to whichever window holds the focus, and the focus may arrive only
        // after events are handled, so typing waits for it.
        ASSERT_TRUE(wait_for("the focus in the field", [&] { return wxWindow::FindFocus() == field; }));
        wxUIActionSimulator keys;
        keys.Text(text.c_str());
        ASSERT_TRUE(wait_for("the typed text in the field", [&] { return field->GetValue() == text; }))
            << "typed " << field->GetValue();
    }
};

TEST_F(EndToEndTest, SearchScanResultsLogAndBack)
{
    TempDir tree;
    tree.write("notes/shopping.txt", "Buy milk, bread.\r\nbread\r\nmilk again");
    tree.write("notes/sub/a.txt", "milk\n");
    tree.write("notes/sub/latin1.txt", "milk caf\xe9\n");  // an error unless the default encoding reads it
    tree.write("notes/other.txt", "nothing here\n");
    const TempHome home;
    const bool latin1 = default_encoding_reads_latin1();
    // With the default encoding reading Latin-1 the scan gives 0 errors and 4 results; otherwise
    // latin1.txt counts as the 1 error and 3 results remain.
    const std::size_t errors = latin1 ? 0 : 1;

    // The files in the order the walk meets them, with what each should give.
    std::vector<program::ResultEntry> expected;
    for (const auto& path : files_in_listing_order(tree / "notes")) {
        if (path.ends_with("shopping.txt")) {
            expected.push_back({path, 1, "Buy milk bread\n"});
            expected.push_back({path, 3, "milk again"});
        } else if (path.ends_with("a.txt")) {
            expected.push_back({path, 1, "milk\n"});
        } else if (path.ends_with("latin1.txt") && latin1) {
            expected.push_back({path, 1, "milk caf\xc3\xa9\n"});
        }
    }
    // The spaces and capitals must not prevent a match with "milk", yet the field has to keep them
    // for the check after Back.
    type_into(win->t2, "  MILK ");
    type_into(win->t1, tree / "notes");
    win->cb5->SetValue(true);
    win->cb7->SetValue(true);
    click("Search.");
    ASSERT_TRUE(wait_for(
        "the results screen", [&] { return win->info1 != nullptr && win->info1->GetParent() == win->panel2; },
        std::chrono::seconds(20)));
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_TRUE(message_box_shown(0, "Search complete.", summary(4, errors, expected.size())));
    EXPECT_EQ(wxg::g.results, expected);
    std::vector<wxString> files, lines;
    for (const auto& e : expected) {
        files.push_back(wxString::FromUTF8(std::filesystem::path(e.path).filename().string()));
        lines.push_back(wxString::Format("Line %lld: ", static_cast<long long>(e.number)) + wxString::FromUTF8(e.line));
    }
    EXPECT_EQ(rows(win->info1), files);
    EXPECT_EQ(rows(win->info2), lines);
    EXPECT_EQ(wxWindow::FindFocus(), win->info1);

    click("Write to log.");
    ASSERT_EQ(dialogs().shown.size(), 2u);
    EXPECT_TRUE(message_box_shown(
        1, "Success.", "Log written successfully! Find it in your documents with the name Tilvo file Search log.txt"));
    const std::string log = read_file(home.documents() + native("/Tilvo file Search log.txt"));
    EXPECT_NE(log.find("Number of results: " + std::to_string(expected.size()) + ".\n"), std::string::npos);
    EXPECT_NE(log.find("  Line 3: milk again\n"), std::string::npos);

    click("Back.");
    EXPECT_EQ(win->info1, nullptr);
    EXPECT_EQ(wxWindow::FindFocus(), win->t2);
    EXPECT_EQ(win->t2->GetValue(), "  MILK ");
    EXPECT_TRUE(wxg::g.results.empty());

    // A second search shows only its own results.
    win->t2->SetValue("nothing");
    click("Search.");
    const auto second_summary = [&] { return dialogs().shown.size() == 3; };
    ASSERT_TRUE(wait_for("the second search's summary", second_summary, std::chrono::seconds(20)));
    ASSERT_NE(win->info1, nullptr);
    // The directory and check boxes are kept from the first search, so the same 4 files are
    // scanned, and only other.txt holds "nothing".
    EXPECT_TRUE(message_box_shown(2, "Search complete.", summary(4, errors, 1)));
    EXPECT_EQ(win->info2->GetItemCount(), 1);
}

}  // namespace
}  // namespace gui_test
