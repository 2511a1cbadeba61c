// Reading an .ico file's directory: a 6-byte header (0, 1 for an icon, the
// image count, little-endian) and then 16 bytes per image, its width first.
#include "core/ico_directory.h"

#include <cstddef>

namespace program {

std::vector<int> ico_image_sizes(std::span<const unsigned char> ico)
{
    constexpr std::size_t header = 6;
    constexpr std::size_t entry = 16;
    if (ico.size() < header) return {};
    auto word = [&](std::size_t at) { return ico[at] | ico[at + 1] << 8; };
    if (word(0) != 0 || word(2) != 1) return {};
    const std::size_t count = word(4);
    if (ico.size() < header + count * entry) return {};
    std::vector<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const int width = ico[header + i * entry];
        sizes.push_back(width == 0 ? 256 : width);  // a width byte of 0 means 256
    }
    return sizes;
}

}  // namespace program
