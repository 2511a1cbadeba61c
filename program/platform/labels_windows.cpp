// Windows: a check box narrower than its label clips the label itself, and
// complains to nobody; nothing to do.
#include "platform/labels.h"

namespace program::platform {

void let_label_shrink(wxCheckBox*) {}

}  // namespace program::platform
