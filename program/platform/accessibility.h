// Passes the window names of a screen's controls to the screen reader, as
// their accessible names, and lets it read the focused row of a report list.
// Does nothing where the platform's own controls already do this.
#pragma once

#include <functional>

class wxListCtrl;
class wxStaticText;
class wxString;
class wxWindow;

namespace program::platform {

// What a screen reader hears of row `row` of a list: by default its text.
using RowSpeech = std::function<wxString(const wxListCtrl& list, long row)>;

// Every child of `screen` whose window name ends with a full stop gets that
// name as its accessible name. A report list also gets the role of a list,
// and its rows are heard as `speech` says (the focused row is announced
// whenever it changes).
void name_for_screen_readers(wxWindow* screen, const RowSpeech& speech = {});

// A label that a screen reader does not take for the name of the control
// after it, so that a text field is heard by its own name ("File count."),
// not by the label before it ("Progress").
wxStaticText* new_label_for_screen_readers(wxWindow* parent, const wxString& text, long style);

// Message boxes are heard with their caption ("Error.") as their name, as a
// Windows screen reader hears them; call once, before the first box.
void name_message_boxes_by_caption();

}  // namespace program::platform
