// Passes the window names of a screen's controls to the screen reader, as
// their accessible names. Does nothing where the toolkit already does it.
#pragma once

class wxWindow;

namespace program {

// Every child of `screen` whose window name ends with a full stop gets that
// name as its accessible name, with its natural role.
void name_for_screen_readers(wxWindow* screen);

}  // namespace program
