// The matcher's choice of a way to search a buffer: each fast way refuses the
// patterns whose guarantee it cannot prove, and takes those it can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanning/bytes/lines.h"
#include "scanning/matching/matcher.h"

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
        {"Sher[a-z]?ock", true, BufferSearch::prefix},    // a prefix of letters shorter than five
        {"Sher[a-z]?ome", true, BufferSearch::required},  // nor a short run without a rare letter
        {"(ab|cd)efgh|x", false, BufferSearch::required},
        {"[a-z] the [a-z]", false, BufferSearch::required},  // common letters alone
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
        // A pattern that may run away is not searched from its prefix by
        // backtracking; the linear engine takes no lookaround, no verb and no
        // repetition above 1000.
        {"Bx.*y", false, BufferSearch::prefix},
        {"(?=B)x.*y", false, BufferSearch::linear},
        {"(*UTF)x.*y", false, BufferSearch::linear},
        {"x{1001}", false, BufferSearch::linear},
        {"(qu|xy)?.*ee", false, BufferSearch::required},  // the group is optional
    };
    for (const Case& c : cases) {
        const auto m = Matcher::make(c.pattern, c.ignore_case, {}, c.refused);
        ASSERT_TRUE(m.has_value()) << c.pattern;
        EXPECT_NE(m->buffer_search(), c.refused) << c.pattern << (c.ignore_case ? ", ignoring case" : "");
    }
    // And what each one does take; a pattern the regex engine rejects makes no matcher.
    EXPECT_EQ(Matcher::make("Bx", false, {}, BufferSearch::prefix)->buffer_search(), BufferSearch::prefix);
    EXPECT_EQ(Matcher::make("sherlock.*holmes", true)->buffer_search(), BufferSearch::required);
    EXPECT_EQ(Matcher::make("a.*b.*c", false)->buffer_search(), BufferSearch::linear);
    EXPECT_EQ(Matcher::make("x{1001}", false)->buffer_search(), BufferSearch::regex);
    EXPECT_EQ(Matcher::make("(qu|xy).*(zz|jj)", true)->buffer_search(), BufferSearch::required);
    EXPECT_EQ(Matcher::make("Sher[a-z]?ock Hol", true)->buffer_search(), BufferSearch::required);
    // A short run with a rare byte, wherever it stands, after groups of alternatives too.
    for (const char* rare : {"e.*o.*SQ", "e.*o.*Q", "(qu|xy).*(zz|jj).*7", "[a-z]+_id"})
        EXPECT_EQ(Matcher::make(rare, false)->buffer_search(), BufferSearch::required) << rare;
    EXPECT_EQ(Matcher::make("e.*o.*sq", true)->buffer_search(), BufferSearch::required);
    EXPECT_EQ(Matcher::make("a\\.b", false, {}, BufferSearch::literal)->buffer_search(), BufferSearch::literal);
    EXPECT_EQ(Matcher::make("Holmes|Watson", false, {}, BufferSearch::alternatives)->buffer_search(),
              BufferSearch::alternatives);
    EXPECT_EQ(Matcher::make("The|the", false)->buffer_search(), BufferSearch::literal);
    EXPECT_FALSE(Matcher::make("a[\\n]b", false)->buffer_safe());
    const auto rejected = Matcher::make("(x", false);
    ASSERT_FALSE(rejected.has_value());
    EXPECT_EQ(rejected.error().reason.rfind("missing closing parenthesis", 0), 0u) << rejected.error().reason;
}

// The start of each line of `text` that matches, as a scan finds them: the
// buffer search's hits, each candidate checked on its line.
std::vector<std::size_t> matching_line_starts(Matcher& m, const std::string& text)
{
    std::vector<std::size_t> matched;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto found = m.search_buffer(text.data(), text.size(), pos);
        EXPECT_TRUE(found.has_value());
        if (!found || !found->has_value()) break;
        const auto [start, end] = line_around(text.data(), pos, text.size(), (*found)->span.start);
        bool hit = (*found)->kind == LineMatchKind::confirmed;
        if (!hit) {
            const auto line = m.search_line(text.data() + start, end - start);
            EXPECT_TRUE(line.has_value());
            hit = line && *line;
        }
        if (hit) matched.push_back(start);
        pos = end;
    }
    return matched;
}

// A run that every match holds, found in line after line: the matcher gives
// each line to the regex engine at first, then searches with the engine
// alone for a stretch, and finds the lines that match either way. Where the
// pattern may run away, the engine that takes over is the linear one.
TEST(Matcher, RequiredRunFoundTooOftenTurnsToTheEngine)
{
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "a thingyy\n";
    text += "b thingyze\n";
    // After a stretch of the engine's, the run is tried again: a tree's
    // next files may hold it seldom.
    std::string then = text;
    while (then.size() < (std::size_t{3} << 20) / 2) then += "c other\n";
    const std::size_t last = then.size();
    then += "d thingyze\n";
    for (const auto& [pattern, engine] : {std::pair{"[a-z] thingy[a-z]e", BufferSearch::regex},
                                          std::pair{"[a-z] thingy.*[a-z]e", BufferSearch::linear}}) {
        auto m = Matcher::make(pattern, false);
        ASSERT_TRUE(m.has_value()) << pattern;
        ASSERT_EQ(m->buffer_search(), BufferSearch::required) << pattern;
        EXPECT_EQ(matching_line_starts(*m, text), std::vector<std::size_t>{2000 * 10}) << pattern;
        EXPECT_EQ(m->buffer_search(), engine) << pattern;

        auto again = Matcher::make(pattern, false);
        EXPECT_EQ(matching_line_starts(*again, then), (std::vector<std::size_t>{2000 * 10, last})) << pattern;
        EXPECT_EQ(again->buffer_search(), BufferSearch::required) << pattern;
    }
}

// Where the run found first stands on nearly every line, the next run that
// every match holds is tried before the engine ("react", on one line of
// sources full of "import"), and the watched bytes are the next run's. Where
// every run stands on every line, the engine takes over after all.
TEST(Matcher, RequiredRunFoundTooOftenTurnsToTheNextRun)
{
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "import x from y\n";
    text += "import a from react\n";
    auto m = Matcher::make("import.*from.*react", false);
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(m->buffer_search(), BufferSearch::required);
    EXPECT_EQ(m->watched_bytes(), (WatchedBytes{'p', 'p'}));
    EXPECT_EQ(matching_line_starts(*m, text), std::vector<std::size_t>{2000 * 16});
    EXPECT_EQ(m->buffer_search(), BufferSearch::required);
    EXPECT_EQ(m->watched_bytes(), (WatchedBytes{'c', 'c'}));

    std::string every;
    for (int i = 0; i < 2000; ++i) every += i % 2 ? "import a from react\n" : "import react from a\n";
    std::vector<std::size_t> odd;
    for (std::size_t i = 1; i < 2000; i += 2) odd.push_back(i * 20);
    auto again = Matcher::make("import.*from.*react", false);
    EXPECT_EQ(matching_line_starts(*again, every), odd);
    EXPECT_NE(again->buffer_search(), BufferSearch::required);
}

// A pattern that may match a line feed searches no buffer: what a scan asks
// of every matcher (a bound to give up by, a new buffer, its watched bytes)
// it answers all the same, and its lines go to the engine that takes them.
TEST(Matcher, APatternSearchedInNoBufferStillAnswersTheScan)
{
    for (const auto& [pattern, engine] :
         {std::pair{"a[\n]b", BufferSearch::regex}, std::pair{"a.*[\n]b", BufferSearch::linear}}) {
        auto m = Matcher::make(pattern, false);
        ASSERT_TRUE(m.has_value()) << pattern;
        EXPECT_FALSE(m->buffer_safe()) << pattern;
        EXPECT_EQ(m->buffer_search(), engine) << pattern;
        m->give_up_when([] { return false; });
        m->new_buffer();
        EXPECT_EQ(m->watched_bytes(), std::nullopt) << pattern;
        const auto found = m->search_line("xa\nb", 4);
        ASSERT_TRUE(found.has_value()) << pattern;
        EXPECT_TRUE(*found) << pattern;
    }
}

}  // namespace
}  // namespace program
