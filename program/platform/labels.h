// Lets a check box's label be cut short, with an ellipsis, when its row has
// less room than the label wants. Does nothing where the system does so itself.
#pragma once

class wxCheckBox;

namespace program::platform {

void let_label_shrink(wxCheckBox* box);

}  // namespace program::platform
