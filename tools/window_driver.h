// Drives the application's window from inside its process for the benchmarks:
// every message box answered at once, buttons pressed, the event loop run until a condition holds.
#pragma once

#include <chrono>
#include <functional>

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Answers every message box at once, keeping the last one's text and when
// it came and went.
class AnswerEveryBox : public wxModalDialogHook {
public:
    wxString last;
    Clock::time_point shown{}, answered{};

protected:
    int Enter(wxDialog* dialog) override
    {
        shown = Clock::now();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) last = box->GetMessage();
        return wxID_OK;
    }
    void Exit(wxDialog*) override { answered = Clock::now(); }
};

// Runs an event loop until `done`, looked at every `every` ms, or a minute
// has gone; false then.
inline bool run_until(const std::function<bool()>& done, int every = 5)
{
    const auto start = Clock::now();
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || Clock::now() - start > std::chrono::minutes(1)) loop.Exit();
    });
    check.Start(every);
    loop.Run();
    return done();
}

// Presses the button labelled `label` among `screen`'s children, as a click does.
inline void press(wxWindow* screen, const wxString& label)
{
    for (wxWindow* child : screen->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == label) {
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->ProcessWindowEvent(event);
            return;
        }
}

}  // namespace bench
