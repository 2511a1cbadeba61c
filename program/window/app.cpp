// The application object and program::main, the start-up sequence.
#include "window/app.h"

#include <stdexcept>

#include "core/diagnostic.h"
#include "core/punctuation.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "window/collector.h"
#include "window/entry.h"
#include "window/mywin.h"
#include "window/wxg.h"

namespace program {

bool App::OnInit()
{
    return true;  // the window is built by main, and no argument is read
}

int App::OnExit()
{
    stop_collection();  // the window has gone: a walk still running is of no use
    return wxApp::OnExit();
}

bool App::OnExceptionInMainLoop()
{
    report_current_exception("an event handler");
    return true;  // that handler ends; the event loop goes on
}

void report_current_exception(const char* where)
{
    try {
        throw;
    } catch (const std::exception& e) {
        diagnostic(std::string("error in ") + where + ": " + e.what());
    } catch (...) {
        diagnostic(std::string("unknown error in ") + where);
    }
}

void report_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message)
{
    diagnostic("toolkit assertion \"" + condition.utf8_string() + "\" failed in " + function.utf8_string() + " (" +
               file.utf8_string() + ":" + std::to_string(line) + ")" +
               (message.empty() ? std::string() : ": " + message.utf8_string()));
}

void main()
{
    platform::ensure_standard_streams();
    // A toolkit assertion is one line on standard error, never a dialog full
    // of source-file talk; the tests keep their own handler, which fails them.
    wxSetAssertHandler(report_assertion);
    wxg::g.dc = program::punctuation_set();
    if (!platform::has_display())
        throw std::runtime_error("no display to open the window on (DISPLAY is not set); try: xvfb-run -a");
    wxApp::SetInstance(new App);
    int argc = 1;
    char name[] = "Tilvo File Searcher";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) throw std::runtime_error("cannot start the user interface toolkit");
    struct Cleanup {
        ~Cleanup() { wxEntryCleanup(); }
    } cleanup;
    if (!wxTheApp->CallOnInit()) throw std::runtime_error("cannot initialise the application");
    new Mywin(nullptr, "Tilvo File Searcher.");
    wxTheApp->OnRun();
    wxTheApp->OnExit();
}

}  // namespace program
