// The application object: joins the file-collection worker at exit and turns
// an error that escapes an event handler into one line on standard error.
#pragma once

#include <wx/app.h>

namespace program {

class App : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;
};

// Reports the exception being handled as one line on standard error.
void report_current_exception(const char* where);

// The application's handler of toolkit assertions: one line on standard
// error, and the program goes on.
void report_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message);

}  // namespace program
