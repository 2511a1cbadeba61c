// Mywin: the single top-level window. Every screen and event handler of the
// application is one of its methods, each screen in a file of its own under window/.
#pragma once

#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "platform/accessibility.h"
#include "scanning/match_clock.h"
#include "scanning/scan_options.h"

namespace program {

class Scanner;
class ScreenRow;

class Mywin : public wxFrame {
public:
    Mywin(wxWindow* parent, const wxString& title);
    ~Mywin() override;

    void endit(wxCommandEvent& event);

    void mainscreen();  // search form
    void browse(wxCommandEvent& event);
    void search(wxCommandEvent& event);
    void wait_for_complete();  // waiting screen
    void handle_wait(wxTimerEvent& event);
    void searchscreen();  // scan screen
    void ppress(wxKeyEvent& event);
    void handle_search(wxTimerEvent& event);
    void display_results();  // results screen
    void change1(wxListEvent& event);
    void change2(wxListEvent& event);
    void acti(wxListEvent& event);
    void copy_result(wxListView* list, wxKeyEvent& event);  // Ctrl+C in either result list
    void goback(wxCommandEvent& event);
    void log(wxCommandEvent& event);

    Mywin* frame = nullptr;          // the window itself
    wxPanel* panel = nullptr;        // the search form, built once
    wxTextCtrl* t2 = nullptr;        // search string
    wxTextCtrl* t1 = nullptr;        // directory to search
    wxCheckBox* cb5 = nullptr;       // "Search in subdirectories."
    wxCheckBox* cb6 = nullptr;       // "One result per file."
    wxCheckBox* cb7 = nullptr;       // "Ignore Case."
    wxCheckBox* cb8 = nullptr;       // "Ignore Punctuation."
    wxPanel* panel2 = nullptr;       // the secondary screen shown now (waiting, scan or results)
    wxTextCtrl* t3 = nullptr;        // waiting screen: the directory being collected
    std::unique_ptr<wxTimer> timer;  // waiting poll, then scan tick; owned by the window
    wxGauge* progress = nullptr;     // scan screen: percentage of files scanned
    wxTextCtrl* t4 = nullptr;        // scan screen: "N of M"
    wxListView* info1 = nullptr;     // results: file names
    wxListView* info2 = nullptr;     // results: "Line N: line"

    // The settings of the current search: stored together by search, read by the scan.
    struct SearchSettings {
        std::string pattern;  // the prepared pattern (UTF-8 bytes)
        ScanOptions options;  // the form's options, with this machine's encoding
    };
    SearchSettings settings;

    std::unique_ptr<Scanner> scanner;  // the pattern compiled for the current scan, and the file it is in
    ScanClock scan_clock;              // where the scan reads the time: the steady clock unless a test sets one

private:
    // Every screen is opened, shown and left through these. A secondary
    // screen (waiting, scan, results) takes the place of the one shown: the
    // form hidden, the secondary screen before it dropped; its panel is `panel2`.
    wxPanel* open_secondary_screen();
    // Gives `screen` its row, names its controls (and its lists' rows, by
    // `speech`) for screen readers, shows it, fitted to the display, and puts
    // the focus on `focus`.
    void show_screen(wxPanel* screen, ScreenRow* row, wxWindow* focus, const platform::RowSpeech& speech = {});
    // Back to the search form: the secondary screen dropped, the focus in the search field.
    void back_to_form();
    // Shows a screen's panel, the window fitted to it and centred.
    void showpanel(wxPanel* panel);
    // Destroys the secondary screen shown now, if any, and forgets its panel
    // and controls, so that no member refers to a destroyed window.
    void drop_secondary_screen();
    // Fits the window to its screen, no larger than the work area of its
    // display (the screen's row flowing onto lines where it is too wide), and
    // moves it inside that area where it lies partly outside.
    void keep_within_work_area();
    // Replaces `timer` by a new timer of the window whose ticks, and only
    // whose ticks, reach `handler`: a tick of the old timer already queued
    // carries an id that nothing is bound to any more, so it cannot run the
    // next screen's handler.
    void replace_timer(void (Mywin::*handler)(wxTimerEvent&));
};

}  // namespace program
