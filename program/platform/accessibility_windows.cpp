// Accessible names on Windows: the native controls answer the screen reader
// themselves for now (a button or check box by its label, an edit by the
// static text before it).
#include "platform/accessibility.h"

namespace program {

void name_for_screen_readers(wxWindow*) {}

}  // namespace program
