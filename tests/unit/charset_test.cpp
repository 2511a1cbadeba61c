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
    auto made = platform::Utf8Converter::make(latin1_name);
    ASSERT_TRUE(made.has_value());
    platform::Utf8Converter& latin1 = *made;
    const std::string text = "caf\xe9\r\n";
    EXPECT_EQ(latin1.convert(text.data(), text.size(), out), text.size());
    EXPECT_EQ(std::string(out.data(), out.size()), "caf\xc3\xa9\r\n");

    // A character split between two pieces waits for the second.
    out.set_size(0);
#ifdef _WIN32
    platform::Utf8Converter split =
        platform::Utf8Converter::make("CP932").value();  // Shift JIS: a lead byte, then a trail byte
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
    platform::Utf8Converter split = platform::Utf8Converter::make("UTF-16LE").value();
    const std::string wide("h\0i\0", 4);
    EXPECT_EQ(split.convert(wide.data(), 3, out), 2u);
    EXPECT_EQ(split.convert(wide.data() + 2, 2, out), 2u);
    EXPECT_EQ(std::string(out.data(), out.size()), "hi");

    platform::Utf8Converter ascii = platform::Utf8Converter::make("ASCII").value();
    const std::string not_ascii = "caf\xe9";
    EXPECT_FALSE(ascii.convert(not_ascii.data(), not_ascii.size(), out).has_value());
#endif
    const auto unknown = platform::Utf8Converter::make("NO-SUCH-CHARSET");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().reason, "unknown text encoding NO-SUCH-CHARSET");
}

}  // namespace
}  // namespace program
