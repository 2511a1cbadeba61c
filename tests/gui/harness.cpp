// The GUI test runner: starts the real application object, routes wx
// assertions and logs to the test framework, and runs every GUI test.
#include "harness.h"

#include <iostream>

#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "core/punctuation.h"
#include "window/collector.h"
#include "window/app.h"
#include "window/wxg.h"
#include "support/shared_state.h"

namespace gui_test {

// wxWidgets calls this hook from ShowModal; an answer other than wxID_NONE becomes ShowModal's
// result and keeps the dialog off the screen, so each path here returns a button identifier.
int Dialogs::Enter(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        Shown s{"message", box->GetCaption().utf8_string(), box->GetMessage().utf8_string(),
                box->GetMessageDialogStyle()};
        // Recorded before the callback runs, so on_message already finds this box in `shown`; it
        // gets the local copy, which stays valid even if the callback changes the list.
        shown.push_back(s);
        if (on_message) on_message(s);
        return wxID_OK;
    }
    if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog)) {
        shown.push_back({"directory", "", chooser->GetMessage().utf8_string(), chooser->GetWindowStyle()});
        // An empty queue means an unplanned chooser and fails the test, while a queued nullopt is
        // a planned Cancel.
        if (chooser_answers.empty()) {
            ADD_FAILURE() << "a directory chooser that the test did not expect";
            return wxID_CANCEL;
        }
        const auto answer = chooser_answers.front();
        chooser_answers.pop_front();
        if (!answer) return wxID_CANCEL;
        // The qualified call bypasses the platform class's override and just stores the path in
        // the base, since the native chooser is not on screen.
        chooser->wxDirDialogBase::SetPath(wxString::FromUTF8(*answer));
        return wxID_OK;
    }
    ADD_FAILURE() << "an unexpected modal dialog";
    return wxID_CANCEL;
}

void Dialogs::reset()
{
    shown.clear();
    chooser_answers.clear();
    on_message = nullptr;
}

Dialogs& dialogs()
{
    static Dialogs instance;
    return instance;
}

// A nested event loop lets timers and window events run while a 5 ms timer tests the condition.
// `done` is called repeatedly, so it must be free of side effects; if it holds at once, no events
// are processed.
testing::AssertionResult wait_for(std::string_view what, const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout)
{
    if (done()) return testing::AssertionSuccess();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || std::chrono::steady_clock::now() >= deadline) loop.Exit();
    });
    check.Start(5);
    loop.Run();
    check.Stop();
    // Asked once more after the loop, so a condition met just as the deadline passed still counts
    // as success.
    if (done()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited " << timeout.count() << " ms in vain for " << what;
}

testing::AssertionResult message_box_shown(std::size_t index, std::string_view caption, std::string_view message)
{
    const auto& shown = dialogs().shown;
    if (index >= shown.size())
        return testing::AssertionFailure() << "only " << shown.size() << " modal boxes were shown, not " << index + 1;
    const Shown& box = shown[index];
    // Only the button and icon bits are compared: a centring flag makes no difference, but an
    // added wxCANCEL fails the check.
    const long style = box.style & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK);
    if (box.kind == "message" && box.caption == caption && box.message == message &&
        style == (wxOK | wxICON_INFORMATION))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "box " << index << " was a " << box.kind << " box \"" << box.caption
                                       << "\": \"" << box.message << "\" (style " << std::hex << style << "), not \""
                                       << caption << "\": \"" << message << "\"";
}

std::string summary(std::size_t scanned, std::size_t errors, std::size_t results)
{
    return "Search complete! " + std::to_string(scanned) + " scanned, " + std::to_string(errors) + " errors and " +
           std::to_string(results) + " results.";
}

void WindowTest::SetUp()
{
    dialogs().reset();
    program::testing_support::reset_shared_state();
    win = new program::Mywin(nullptr, "Tilvo File Searcher.");
    // A clock that stands still: no file is cut into slices, however busy the
    // machine, so one tick scans one file unless a test sets a clock of its own.
    win->scan_clock = [] { return std::chrono::steady_clock::time_point{}; };
    win->Raise();
}

void WindowTest::TearDown()
{
    // The worker writes to g, so it must have ended before the window goes and the next SetUp
    // resets that state.
    program::join_collection();
    if (win && !win->IsBeingDeleted()) win->Destroy();
    // Destroy only queues a top-level window for deletion; the loop run here is what lets it
    // actually go.
    EXPECT_TRUE(wait_for("the test's window to go", [] { return wxTopLevelWindows.empty(); }));
    dialogs().reset();
}

wxWindow* WindowTest::child_labelled(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren())
        if (child->GetLabel() == label) return child;
    return nullptr;
}

// The event is processed synchronously, so the button's handler has finished on return. The
// secondary screen takes precedence over the form while it is shown.
void WindowTest::click(const wxString& label)
{
    wxWindow* screen = win->panel2 && win->panel2->IsShown() ? win->panel2 : win->panel;
    auto* button = dynamic_cast<wxButton*>(child_labelled(screen, label));
    ASSERT_NE(button, nullptr) << "no button " << label;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void WindowTest::run_search(const std::string& text, const std::string& directory)
{
    win->t2->SetValue(wxString::FromUTF8(text));
    win->t1->SetValue(wxString::FromUTF8(directory));
    click("Search.");
    const auto results_shown = [&] { return win->info1 != nullptr; };
    // The scan pauses 250 ms after each file but the last, so 40 files spend 39 * 250 = 9750 ms on
    // pauses alone, nearly the default timeout.
    ASSERT_TRUE(wait_for("the results screen", results_shown, std::chrono::seconds(30)));
}

void WindowTest::open_scan_screen(const std::vector<std::string>& files, const std::string& pattern,
                                  program::FileOpener opener)
{
    {
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.files = program::PathList(files);
        wxg::g.filepos = 0;
    }
    win->settings = {.pattern = pattern, .options = program::with_system_encoding({.ignore_punctuation = true})};
    if (opener) win->settings.options.files = std::move(opener);
    win->wait_for_complete();
    // Stopped before any event loop runs, so handle_wait cannot fire and open the scan screen a
    // second time.
    win->timer->Stop();
    win->searchscreen();
}

// handle_search restarts the timer while files remain, hence the second stop. With the still clock
// three files take three ticks, the third also showing the summary and results.
void WindowTest::tick()
{
    win->timer->Stop();
    wxTimerEvent event(*win->timer);
    win->handle_search(event);
    // Tested again because the last tick replaces the screen, after which there may be no timer.
    if (win->timer) win->timer->Stop();
}

void WindowTest::open_results_screen(const std::vector<program::ResultEntry>& results)
{
    wxg::g.results = program::ResultList(results);
    wxg::g.filepos = static_cast<std::int64_t>(wxg::g.results.size());
    win->wait_for_complete();  // a secondary screen for the results to replace
    win->timer->Stop();
    win->display_results();
}

std::vector<wxString> WindowTest::rows(wxListView* list)
{
    std::vector<wxString> texts;
    for (long i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i));
    return texts;
}

}  // namespace gui_test

namespace {

void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs first to take GoogleTest's own flags out of argv before the toolkit parses it.
    testing::InitGoogleTest(&argc, argv);
    wxg::g.dc = program::punctuation_set();
    wxApp::SetInstance(new program::App);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "gui_tests: cannot start the toolkit (no display? run under xvfb-run)\n";
        return 1;
    }
    // OnRun is not called, so no main loop runs; events are handled while a test is inside
    // wait_for.
    wxTheApp->CallOnInit();
    wxSetAssertHandler(fail_on_assert);
    // SetActiveTarget hands back the previous target, which the caller then owns and must delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    gui_test::dialogs().Register();
    const int result = RUN_ALL_TESTS();
    gui_test::dialogs().Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
