// Reading the image sizes from an icon directory: the application's own
// .ico, and directories that are not whole.
#include <gtest/gtest.h>

#include <vector>

#include "app_icon_data.h"
#include "core/ico_directory.h"

namespace program {
namespace {

TEST(IcoDirectory, ListsTheApplicationIconsSizesInFileOrder)
{
    EXPECT_EQ(ico_image_sizes(app_icon_ico), (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST(IcoDirectory, AnythingButAWholeIconDirectoryHasNoSizes)
{
    // One image of 32 pixels, and then the same directory spoiled.
    std::vector<unsigned char> one{0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 22, 0, 0, 0};
    EXPECT_EQ(ico_image_sizes(one), std::vector<int>{32});
    struct Spoiled {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Spoiled> spoiled{{"empty", {}},
                                 {"header cut short", {0, 0, 1, 0, 1}},
                                 {"entry cut short", {one.begin(), one.end() - 1}},
                                 {"a cursor file", one}};
    spoiled.back().bytes[2] = 2;
    for (const Spoiled& s : spoiled) EXPECT_TRUE(ico_image_sizes(s.bytes).empty()) << s.what;
}

}  // namespace
}  // namespace program
