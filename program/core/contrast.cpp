// The contrast ratio of two colours, from their relative luminances in sRGB.
#include "core/contrast.h"

#include <algorithm>
#include <cmath>

namespace program {
namespace {

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

double contrast_ratio(Rgb a, Rgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool reads_on_white(Rgb text)
{
    return contrast_ratio(text, Rgb{255, 255, 255}) >= readable_contrast;
}

}  // namespace program
