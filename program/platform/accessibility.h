// Passes the window names of a screen's controls to the screen reader, as
// their accessible names, and lets it read the focused row of a report list.
// Does nothing where the platform's own controls already do this.
#pragma once

class wxWindow;

namespace program::platform {

// Every child of `screen` whose window name ends with a full stop gets that
// name as its accessible name. A report list also gets the role of a list,
// and the text of its focused row is announced whenever that row changes.
void name_for_screen_readers(wxWindow* screen);

}  // namespace program::platform
