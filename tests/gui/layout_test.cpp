// Every screen on the display it opens on: each control's screen rectangle
// inside the work area, in reading order, and never narrower than its best width.
// CTest runs this suite on virtual displays of several sizes.
#include <wx/display.h>
#include <wx/listctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"

namespace gui_test {
namespace {

class LayoutTest : public WindowTest {
protected:
    // What the rows must show on this display, and the trace of each check.
    void expect_on_screen(wxWindow* screen, const std::string& name)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(wait_for("the window shown", [&] { return win->IsShown() && screen->IsShown(); }));
        const wxRect area = wxDisplay(win).GetClientArea();
        const wxRect window = win->GetScreenRect();
        EXPECT_TRUE(area.Contains(window)) << "window " << text(window) << " outside the work area " << text(area);

        // Reading order: along a line, then on to the next line below.
        wxRect previous(area.x - 1, area.y, 0, 0);
        int first_width = -1;
        bool equal_widths = true, one_line = true;
        for (wxWindow* control : screen->GetChildren()) {
            const wxRect r = control->GetScreenRect();
            const std::string what = wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                     control->GetLabel().utf8_string() + "\" at " + text(r);
            EXPECT_TRUE(area.Contains(r)) << what << " lies outside the work area " << text(area);
            EXPECT_GT(r.width, 0) << what;
            // The same line: the same band (a single-line field on Windows is centred in it, not stretched).
            const bool same_line =
                previous.width == 0 || std::abs((r.y + r.height / 2) - (previous.y + previous.height / 2)) <= 2;
            if (same_line) {
                EXPECT_GT(r.x, previous.GetRight()) << what << " is out of its line's order";
            } else {
                EXPECT_GT(r.y, previous.GetBottom()) << what << " begins a line that is not below the last";
                one_line = false;
            }
            previous = r;
            // A list's width is set for the screen (a share of the form's), not from its contents.
            const int best = dynamic_cast<wxListCtrl*>(control) ? control->GetMinSize().x : control->GetBestSize().x;
            EXPECT_GE(r.width, best) << what << " is narrower than its best width";
            if (first_width < 0) first_width = r.width;
            equal_widths = equal_widths && std::abs(r.width - first_width) <= 1;
        }
        if (area.width >= 2560) {  // room for the row as it always was: equal widths, the window fitted to it
            EXPECT_TRUE(one_line && equal_widths);
            EXPECT_EQ(win->GetClientSize(), screen->GetBestSize());
        }
    }

    static std::string text(const wxRect& r)
    {
        return wxString::Format("(%d, %d, %d x %d)", r.x, r.y, r.width, r.height).utf8_string();
    }
};

const std::string long_folder = "/home/someone/" + std::string(60, 'f') + "/projects/" + std::string(60, 'g');
const std::string long_file = long_folder + "/" + std::string(90, 'n') + ".txt";

TEST_F(LayoutTest, SearchFormLiesOnTheDisplay)
{
    expect_on_screen(win->panel, "search form");
}

TEST_F(LayoutTest, ScanScreenLiesOnTheDisplay)
{
    open_scan_screen({long_file, long_file + "2"});
    expect_on_screen(win->panel2, "scan screen");
}

TEST_F(LayoutTest, ResultsScreenWithLongNamesLiesOnTheDisplay)
{
    open_results_screen(
        {{long_file, 1, "a line that goes on " + std::string(300, 'x')}, {long_folder + "/short.txt", 22, "short"}});
    expect_on_screen(win->panel2, "results screen");
}

TEST_F(LayoutTest, FormBackFromResultsLiesOnTheDisplayAgain)
{
    open_results_screen({{long_file, 1, "line"}});
    click("Back.");
    expect_on_screen(win->panel, "search form after Back.");
}

}  // namespace
}  // namespace gui_test
