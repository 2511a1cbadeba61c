// Test support for real windows under Xvfb: the application object, modal
// boxes answered and recorded, timers run by a bounded event loop.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/modalhook.h>

#include "window/mywin.h"
#include "window/wxg.h"

namespace gui_test {

// One modal box that the application showed.
struct Shown {
    std::string kind;  // "message" or "directory"
    std::string caption;
    std::string message;
    long style = 0;
};

// Answers every modal box without showing it: message boxes with OK,
// directory choosers with the path planned by the test (or Cancel).
class Dialogs : public wxModalDialogHook {
public:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

    std::vector<Shown> shown;
    std::deque<std::optional<std::string>> chooser_answers;  // nullopt: Cancel
    std::function<void(const Shown&)> on_message;            // runs while a message box is "open"

    void reset();
};

Dialogs& dialogs();

// Runs the event loop until `done` holds or the timeout passes. Fails, naming
// `what` it waited for, when the time ran out.
testing::AssertionResult wait_for(std::string_view what, const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The modal box shown `index`-th was a message box with this caption and
// message, and the style wxOK | wxICON_INFORMATION.
testing::AssertionResult message_box_shown(std::size_t index, std::string_view caption, std::string_view message);

// The text of the box that ends a scan: "Search complete! 4 scanned, 1 errors and 3 results."
std::string summary(std::size_t scanned, std::size_t errors, std::size_t results);

// A fresh window for each test, destroyed afterwards; g starts as at start-up.
class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The child of `parent` that shows `label` (a button, check box or text).
    static wxWindow* child_labelled(wxWindow* parent, const wxString& label);
    // Sends a click to the button labelled `label` on the current screen.
    void click(const wxString& label);
    // Runs a whole search from the form to the results screen.
    void run_search(const std::string& text, const std::string& directory);
    // Opens the scan screen the way the waiting screen does, for these files
    // (opened by `opener` where it is given).
    void open_scan_screen(const std::vector<std::string>& files, const std::string& pattern = "hello",
                          program::FileOpener opener = {});
    // Runs one scan tick by hand and keeps the real timer from adding more.
    void tick();
    // Opens the results screen for these results, as the last scan tick does.
    void open_results_screen(const std::vector<program::ResultEntry>& results);
    // The text of every row of a list.
    static std::vector<wxString> rows(wxListView* list);

    program::Mywin* win = nullptr;
};

}  // namespace gui_test
