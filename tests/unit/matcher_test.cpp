// The matcher's choice of a way to search a buffer: each fast way refuses the
// patterns whose guarantee it cannot prove, and takes those it can.
#include <gtest/gtest.h>

#include <vector>

#include "scanning/matcher.h"

namespace program {
namespace {

// Patterns that a fast way of searching a buffer must refuse: the guarantee
// it needs does not hold, so the matcher falls back to the regex engine.
TEST(Matcher, FastWaysRefusePatternsTheyCannotProve)
{
    struct Case {
        const char* pattern;
        bool ignore_case;
        BufferSearch refused;
    };
    const std::vector<Case> cases{
        {"b|B", false, BufferSearch::prefix},
        {"B?ba", false, BufferSearch::prefix},
        {"A?ab", false, BufferSearch::prefix},
        {"B*x", false, BufferSearch::prefix},
        {"B{0,2}x", false, BufferSearch::prefix},
        {"[B]x", false, BufferSearch::prefix},
        {"(B)x", false, BufferSearch::prefix},
        {"Bx", true, BufferSearch::prefix},
        {"Sher[a-z]?ock", true, BufferSearch::prefix},  // a prefix of letters shorter than five
        {"The|the", false, BufferSearch::prefix},
        {"B|C", false, BufferSearch::prefix},
        {"a\\.b?", false, BufferSearch::literal},
        {"a|b", false, BufferSearch::literal},
        {"", false, BufferSearch::literal},
        {"The|the", false, BufferSearch::alternatives},
        {"b|B", false, BufferSearch::alternatives},
        {"a|[^x]b", false, BufferSearch::alternatives},
        {"a|b|c|d|e", false, BufferSearch::alternatives},
        {"(a|b)c", false, BufferSearch::alternatives},
        {"The|Then", false, BufferSearch::literal},
        {"The|thy", false, BufferSearch::literal},
    };
    for (const Case& c : cases) {
        const auto m = Matcher::make(c.pattern, c.ignore_case, {}, c.refused);
        ASSERT_TRUE(m.has_value()) << c.pattern;
        EXPECT_NE(m->buffer_search(), c.refused) << c.pattern << (c.ignore_case ? ", ignoring case" : "");
    }
    // And what each one does take; a pattern the regex engine rejects makes no matcher.
    EXPECT_EQ(Matcher::make("Bx", false, {}, BufferSearch::prefix)->buffer_search(), BufferSearch::prefix);
    EXPECT_EQ(Matcher::make("sherlock.*holmes", true)->buffer_search(), BufferSearch::prefix);
    EXPECT_EQ(Matcher::make("a\\.b", false, {}, BufferSearch::literal)->buffer_search(), BufferSearch::literal);
    EXPECT_EQ(Matcher::make("Holmes|Watson", false, {}, BufferSearch::alternatives)->buffer_search(),
              BufferSearch::alternatives);
    EXPECT_EQ(Matcher::make("The|the", false)->buffer_search(), BufferSearch::literal);
    EXPECT_FALSE(Matcher::make("a[\\n]b", false)->buffer_safe());
    const auto rejected = Matcher::make("(x", false);
    ASSERT_FALSE(rejected.has_value());
    EXPECT_EQ(rejected.error().reason.rfind("missing closing parenthesis", 0), 0u) << rejected.error().reason;
}

}  // namespace
}  // namespace program
