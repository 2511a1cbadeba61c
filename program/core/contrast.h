// How well text of one colour reads on another: the contrast ratio of the
// Web Content Accessibility Guidelines, and the smallest one that text needs.
#pragma once

#include <cstdint>

namespace program {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances, the
// lighter one's first: 1 for the same colour, 21 for black and white.
double contrast_ratio(Rgb a, Rgb b);

// What WCAG AA asks of ordinary text.
inline constexpr double readable_contrast = 4.5;

// Whether text of this colour reads on a white background.
bool reads_on_white(Rgb text);

}  // namespace program
