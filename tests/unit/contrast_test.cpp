// The contrast ratio against the figures WCAG gives, and which theme colours
// read on the white panel.
#include <gtest/gtest.h>

#include "core/contrast.h"

namespace program {
namespace {

TEST(Contrast, RatioOfKnownPairs)
{
    struct Case {
        Rgb a, b;
        double ratio;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},  // either order
        {{255, 255, 255}, {255, 255, 255}, 1.0},
        {{118, 118, 118}, {255, 255, 255}, 4.54},  // the lightest grey that passes AA
        {{238, 238, 236}, {255, 255, 255}, 1.16},  // the dark theme's light text
        {{46, 52, 54}, {255, 255, 255}, 12.65},    // the light theme's dark text
    };
    for (const Case& c : cases) EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01 * c.ratio);
}

TEST(Contrast, WhatReadsOnWhite)
{
    EXPECT_TRUE(reads_on_white({0, 0, 0}));
    EXPECT_TRUE(reads_on_white({46, 52, 54}));
    EXPECT_TRUE(reads_on_white({118, 118, 118}));
    EXPECT_FALSE(reads_on_white({119, 119, 119}));
    EXPECT_FALSE(reads_on_white({238, 238, 236}));
    EXPECT_FALSE(reads_on_white({255, 255, 255}));  // a high-contrast scheme's white text
}

}  // namespace
}  // namespace program
