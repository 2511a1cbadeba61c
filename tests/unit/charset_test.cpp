// Conversion from another default encoding into UTF-8: strict, and a
// character split between two pieces waits for the second.
#include <gtest/gtest.h>

#include <string>

#include "platform/charset.h"

namespace program {
namespace {

// The names each system gives the same character sets.
#ifdef _WIN32
const char* const latin1_name = "CP1252";
#else
const char* const latin1_name = "ISO-8859-1";
#endif

TEST(Utf8Converter, ConvertsOtherEncodingsStrictlyPieceByPiece)
{
    ReadBuffer out;
    platform::Utf8Converter latin1(latin1_name);
    ASSERT_TRUE(latin1.ok());
    const std::string text = "caf\xe9\r\n";
    EXPECT_EQ(latin1.convert(text.data(), text.size(), out), text.size());
    EXPECT_EQ(std::string(out.data(), out.size()), "caf\xc3\xa9\r\n");

    // A character split between two pieces waits for the second.
    out.set_size(0);
#ifdef _WIN32
    platform::Utf8Converter split("CP932");  // Shift JIS: a lead byte, then a trail byte
    const std::string bytes(
        "\x82\xa0"
        "a",
        3);
    EXPECT_EQ(split.convert(bytes.data(), 1, out), 0u);
    EXPECT_EQ(split.convert(bytes.data(), 3, out), 3u);
    EXPECT_EQ(std::string(out.data(), out.size()),
              "\xe3\x81\x82"
              "a");
#else
    platform::Utf8Converter split("UTF-16LE");
    const std::string wide("h\0i\0", 4);
    EXPECT_EQ(split.convert(wide.data(), 3, out), 2u);
    EXPECT_EQ(split.convert(wide.data() + 2, 2, out), 2u);
    EXPECT_EQ(std::string(out.data(), out.size()), "hi");

    platform::Utf8Converter ascii("ASCII");
    const std::string not_ascii = "caf\xe9";
    EXPECT_FALSE(ascii.convert(not_ascii.data(), not_ascii.size(), out).has_value());
#endif
    EXPECT_FALSE(platform::Utf8Converter("NO-SUCH-CHARSET").ok());
}

}  // namespace
}  // namespace program
