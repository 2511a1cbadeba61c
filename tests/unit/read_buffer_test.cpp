// The scan's reusable buffer: what it holds survives growing and dropping,
// and what is appended after a drop starts on an aligned boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/read_buffer.h"

namespace program {
namespace {

std::string held(ReadBuffer& buffer)
{
    return std::string(buffer.data(), buffer.size());
}

void append(ReadBuffer& buffer, const std::string& bytes)
{
    buffer.reserve(buffer.size() + bytes.size());
    bytes.copy(buffer.data() + buffer.size(), bytes.size());
    buffer.set_size(buffer.size() + bytes.size());
}

bool aligned(const char* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % ReadBuffer::alignment == 0;
}

// A piece taken, its unfinished last line kept, the next piece appended: as
// the scan uses it, through growth, with every length of what is kept.
TEST(ReadBuffer, KeepsItsBytesAndAlignsWhatFollows)
{
    ReadBuffer buffer;
    std::string expected;
    for (std::size_t kept = 0; kept < 3 * ReadBuffer::alignment; ++kept) {
        const std::string piece(kept + 50, static_cast<char>('a' + kept % 26));
        append(buffer, piece);
        expected += piece;
        ASSERT_EQ(held(buffer), expected);
        buffer.drop_front(buffer.size() - kept);
        expected = expected.substr(expected.size() - kept);
        ASSERT_EQ(held(buffer), expected);
        EXPECT_TRUE(aligned(buffer.data() + buffer.size())) << "keeping " << kept;
        EXPECT_GE(buffer.capacity(), buffer.size());
    }
    // Growing keeps the bytes, and where they stand against the boundary.
    buffer.reserve(buffer.capacity() * 4);
    EXPECT_EQ(held(buffer), expected);
    EXPECT_TRUE(aligned(buffer.data() + buffer.size()));
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(aligned(buffer.data()));
}

// A full buffer that keeps nearly all it holds: moving the rest up to the
// boundary needs more room than it has.
TEST(ReadBuffer, DropFromAFullBuffer)
{
    ReadBuffer buffer;
    const std::string bytes(100, 'x');
    append(buffer, bytes);
    ASSERT_EQ(buffer.capacity(), 100u);
    buffer.drop_front(1);
    EXPECT_EQ(held(buffer), bytes.substr(1));
    EXPECT_GE(buffer.capacity(), buffer.size());
    EXPECT_TRUE(aligned(buffer.data() + buffer.size()));
}

}  // namespace
}  // namespace program
