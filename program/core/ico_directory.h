// The sizes of the images an .ico file holds, read from its directory
// without decoding any image, so that a caller can decode only those it needs.
#pragma once

#include <span>
#include <vector>

namespace program {

// The width in pixels of each image of `ico`, in file order (an image's index
// is its place here). Empty when `ico` is not a whole icon directory.
std::vector<int> ico_image_sizes(std::span<const unsigned char> ico);

}  // namespace program
