// The scan of one file: the worked example, line ends, failures that count as
// errors, the bounds on runaway patterns, and every road giving one answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/punctuation.h"
#include "core/result_list.h"
#include "platform/memory.h"
#include "scanning/scan_file.h"
#include "setup/pattern.h"
#include "support/every_road.h"
#include "support/printers.h"
#include "support/reference_search.h"
#include "support/stand_in_files.h"
#include "support/step_clock.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using program::ResultEntry;
using testing_support::StepClock;
using testing_support::TempDir;

struct Outcome {
    std::vector<ResultEntry> results;
    int errors = 0;
};

Outcome scan(const std::string& typed, const ScanOptions& o, const std::vector<std::string>& paths)
{
    Scanner scanner(prepare_pattern(trim_spaces(typed)), o, program::punctuation_set());
    Outcome out;
    // Blocks from the system's large pages, as the application's list takes
    // them: the time bounds below count storing results as matching time.
    program::ResultList results(program::ResultList::default_block_bytes, platform::large_block);
    for (const auto& p : paths) out.errors += !scanner.scan(p, results).has_value();
    out.results = results.to_vector();
    return out;
}

struct ExampleCase {
    bool ignore_case, punctuation, one;
    std::vector<std::pair<int, std::string>> expected;
};

void PrintTo(const ExampleCase& c, std::ostream* os)
{
    *os << (c.ignore_case ? "ignore case" : "match case") << (c.punctuation ? ", no punctuation" : "")
        << (c.one ? ", one per file" : "");
}

class WorkedExample : public testing::TestWithParam<ExampleCase> {};

TEST_P(WorkedExample, FindsTheListedEntries)
{
    TempDir t;
    const std::string file = t.write("a.txt", "Hello, World!\r\nsecond line\r\nhello again");
    const auto& c = GetParam();
    const Outcome out =
        scan("hello",
             ScanOptions{.matching = {.ignore_case = c.ignore_case}, .ignore_punctuation = c.punctuation, .one = c.one},
             {file});
    EXPECT_EQ(out.errors, 0);
    std::vector<ResultEntry> expected;
    for (const auto& [number, line] : c.expected) expected.push_back({file, number, line});
    EXPECT_EQ(out.results, expected);
}

INSTANTIATE_TEST_SUITE_P(Options, WorkedExample,
                         testing::Values(ExampleCase{true, true, false, {{1, "Hello World\n"}, {3, "hello again"}}},
                                         ExampleCase{true, true, true, {{1, "Hello World\n"}}},
                                         ExampleCase{true, false, false, {{1, "Hello, World!\n"}, {3, "hello again"}}},
                                         ExampleCase{false, true, true, {{3, "hello again"}}},
                                         ExampleCase{false, false, false, {{3, "hello again"}}}),
                         [](const testing::TestParamInfo<ExampleCase>& info) {
                             const auto& c = info.param;
                             return std::string(c.ignore_case ? "IgnoreCase" : "MatchCase") +
                                    (c.punctuation ? "_NoPunctuation" : "_Punctuation") + (c.one ? "_One" : "_All");
                         });

TEST(ScanFile, CountsLinesOfEveryLineEnd)
{
    TempDir t;
    const std::string file = t.write("ends.txt", "x1\ry2\r\nx3\nno\n\r\nx6");
    const Outcome out = scan("x", ScanOptions{.ignore_punctuation = false}, {file});
    EXPECT_EQ(out.results, (std::vector<ResultEntry>{{file, 1, "x1\n"}, {file, 3, "x3\n"}, {file, 6, "x6"}}));
}

TEST(ScanFile, OnePerFileStopsAtTheFirstMatch)
{
    TempDir t;
    const std::string file = t.write("m.txt", "a\nmatch 2\nb\nc\nmatch 5\nd\ne\nf\nmatch 9\n");
    EXPECT_EQ(scan("match", ScanOptions{.ignore_punctuation = true}, {file}).results.size(), 3u);
    EXPECT_EQ(scan("match", ScanOptions{.ignore_punctuation = true, .one = true}, {file}).results,
              (std::vector<ResultEntry>{{file, 2, "match 2\n"}}));
}

TEST(ScanFile, FailuresCountOneErrorAndAddNothing)
{
    TempDir t;
    const std::string latin1 = t.write("latin1.txt", "hello\nhello caf\xe9\n");
    const std::string empty = t.write("empty.txt", "");
    const std::string good = t.write("good.txt", "hello\n");
    const Outcome out =
        scan("hello", ScanOptions{.ignore_punctuation = true}, {latin1, t / "removed.txt", empty, good});
    EXPECT_EQ(out.errors, 2);  // the undecodable file and the removed one
    EXPECT_EQ(out.results, (std::vector<ResultEntry>{{good, 1, "hello\n"}}));
}

TEST(ScanFile, RejectedPatternFailsEveryFileWithLines)
{
    TempDir t;
    const std::string empty = t.write("empty.txt", "");
    const std::string one = t.write("one.txt", "(x\n");
    const std::string two = t.write("two.txt", "a\nb");
    const Outcome out = scan("(x", ScanOptions{.ignore_punctuation = false}, {empty, one, two});
    EXPECT_EQ(out.errors, 2);
    EXPECT_TRUE(out.results.empty());
}

TEST(ScanFile, PatternLanguage)
{
    TempDir t;
    const std::string file = t.write("p.txt", "cost $5\nC:\\temp\n\nfoo and bar\nfile.txt\nfileXtxt\n");
    auto lines = [&](const std::string& typed, bool punctuation = false) {
        std::vector<std::int64_t> numbers;
        for (const auto& e : scan(typed, ScanOptions{.ignore_punctuation = punctuation}, {file}).results)
            numbers.push_back(e.number);
        return numbers;
    };
    EXPECT_EQ(lines("$"), std::vector<std::int64_t>{1});   // a literal dollar, not the line end
    EXPECT_EQ(lines("\\"), std::vector<std::int64_t>{2});  // one literal backslash
    EXPECT_EQ(lines("foo.*bar"), std::vector<std::int64_t>{4});
    EXPECT_EQ(lines("file.txt"), std::vector<std::int64_t>{5});  // the dot is literal
    EXPECT_EQ(lines(".*").size(), 6u);                           // every line, the empty one too
    EXPECT_TRUE(lines("$", true).empty());                       // deleted punctuation never matches
    EXPECT_EQ(lines("^C"), std::vector<std::int64_t>{2});
    EXPECT_EQ(lines("(foo|cost) "), (std::vector<std::int64_t>{1, 4}));
}

// Scans `files` for `typed` on every road, and with every way of searching a
// buffer, that can take the pattern, reading the default amount and a few
// bytes at a time: each must give what the plain reference search gives.
// A disagreement names the road. Returns the reference's answer. `reads`:
// the read sizes to try (none: a few bytes and the default).
Outcome expect_every_road_agrees(const std::string& typed, const ScanOptions& base,
                                 const std::vector<std::string>& files, const std::vector<std::size_t>& reads = {})
{
    // The plain reference's answer, file by file.
    const std::string pattern = prepare_pattern(trim_spaces(typed));
    Outcome expected;
    for (const auto& path : files) {
        const auto found = testing_support::reference_search(
            pattern, testing_support::read_file(path), {base.matching.ignore_case, base.ignore_punctuation, base.one});
        expected.errors += found.failed;
        for (const auto& line : found.lines) expected.results.push_back({path, line.number, line.line});
    }
    for (const auto& choice : testing_support::every_road(pattern, base, reads)) {
        const Outcome got = scan(typed, choice.options, files);
        const std::string where = "'" + typed + "' on " + choice.description;
        EXPECT_EQ(got.results, expected.results) << where;
        EXPECT_EQ(got.errors, expected.errors) << where;
    }
    return expected;
}

// The line numbers the reference finds for `typed` in one file, once every
// road has been checked against them.
std::vector<std::int64_t> lines_every_road_finds(const std::string& typed, const ScanOptions& base,
                                                 const std::string& file)
{
    std::vector<std::int64_t> lines;
    for (const auto& e : expect_every_road_agrees(typed, base, {file}).results) lines.push_back(e.number);
    return lines;
}

// Rows of a pattern and the lines it finds in a small text, each checked on
// every road that can take the pattern against the plain reference too.
struct LinesCase {
    std::string name;
    std::string text;
    std::string typed;
    ScanOptions options;
    std::vector<std::int64_t> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Patterns that can and cannot reach over a line end.
std::vector<LinesCase> line_end_cases()
{
    const std::string short_lines = "ab\ncd\nxy\n\nzz\nab cd\nq";
    const ScanOptions kept{.ignore_punctuation = false};
    const std::vector<std::int64_t> all_seven{1, 2, 3, 4, 5, 6, 7};
    return {
        {"class_gap_up_to_three", short_lines, "b[^x]{0,3}c", kept, {6}},
        {"class_gap_optional", short_lines, "b[^x]?c", kept, {6}},
        {"class_without_space_no_line_feed", short_lines, "b[^ ]?c", kept, {}},
        {"caret_at_line_start", short_lines, "^cd", kept, {2}},
        {"caret_alone_every_line", short_lines, "^", kept, all_seven},
        {"optional_letter_every_line", short_lines, "z?", kept, all_seven},
        {"lookahead_to_a_line_feed", short_lines, "d(?=\n)", kept, {2, 6}},
        {"alternative_with_caret", short_lines, "q|^x", kept, {3, 7}},
        {"posix_space_class", short_lines, "[[:space:]]c", kept, {6}},
        {"tab_between", short_lines, "b\tc", kept, {}},
    };
}

// One letter in both cases, as two alternatives or as an optional atom
// before the other case: every line is found, with every option.
std::vector<LinesCase> letter_case_cases()
{
    std::vector<LinesCase> rows;
    const std::string nine_lines = "xaab\nab\nAab\nzba\nba\nB,\nB\nb\nyyy\n";
    const std::vector<std::int64_t> b_lines{1, 2, 3, 4, 5, 8}, every_b{1, 2, 3, 4, 5, 6, 7, 8};
    struct Letters {
        const char* name;
        const char* typed;
        std::vector<std::int64_t> matching_case, ignoring_case;  // with punctuation kept
    };
    for (const Letters& l :
         {Letters{"b_or_capital_b", "b|B", every_b, every_b},
          Letters{"b_or_capital_b_comma", "b|B,", {1, 2, 3, 4, 5, 6, 8}, every_b},
          Letters{"optional_capital_a_before_ab", "A?ab", {1, 2, 3}, {1, 2, 3}},
          Letters{"optional_capital_b_before_ba", "B?ba", {4, 5}, {4, 5}}, Letters{"a_or_b", "a|b", b_lines, every_b},
          Letters{"optional_z_before_ba", "z?ba", {4, 5}, {4, 5}},
          Letters{"capital_a_b_or_b", "Ab|b", b_lines, every_b},
          Letters{"optional_group_before_ba", "(ab)?ba", {4, 5}, {4, 5}}}) {
        for (const bool ignore_case : {false, true}) {
            for (const bool punctuation : {false, true}) {
                std::vector<std::int64_t> want = ignore_case ? l.ignoring_case : l.matching_case;
                if (std::string(l.typed) == "b|B," && punctuation)
                    want = ignore_case ? every_b : b_lines;  // "B," is gone
                rows.push_back(
                    {std::string(l.name) + (ignore_case ? "_ignoring_case" : "") +
                         (punctuation ? "_without_punctuation" : ""),
                     nine_lines, l.typed,
                     ScanOptions{.matching = {.ignore_case = ignore_case}, .ignore_punctuation = punctuation}, want});
            }
        }
    }
    return rows;
}

// Patterns on which the regex engine's start-up shortcuts lose a match: an
// alternative inside a group before a repeat, a lookahead before ".*".
std::vector<LinesCase> engine_shortcut_cases()
{
    std::vector<LinesCase> rows;
    const std::string five_lines = "b\n1\naa\na\nzzz\n";
    struct Shortcut {
        const char* name;
        const char* typed;
        std::vector<std::int64_t> lines;
    };
    for (const Shortcut& c : {Shortcut{"empty_alternative_then_any", "(B|)(.*)b", {1}},
                              Shortcut{"empty_alternative_then_class", "0|(B|)(.*)[]b]", {1}},
                              Shortcut{"empty_alternative_then_repeat", "(1|)b{0,}1", {2}},
                              Shortcut{"empty_alternative_between_letters", "a(a|)a{0,}a", {3}},
                              Shortcut{"non_capturing_empty_alternative", "(?:a|)(.*)a", {3, 4}},
                              Shortcut{"lookahead_then_any", "(?=a).*a", {3, 4}}}) {
        for (const bool ignore_case : {false, true}) {
            rows.push_back({std::string(c.name) + (ignore_case ? "_ignoring_case" : ""), five_lines, c.typed,
                            ScanOptions{.matching = {.ignore_case = ignore_case}, .ignore_punctuation = false},
                            c.lines});
        }
    }
    return rows;
}

class EveryRoadFindsTheLines : public testing::TestWithParam<LinesCase> {};

TEST_P(EveryRoadFindsTheLines, OfTheTable)
{
    TempDir t;
    const LinesCase& c = GetParam();
    EXPECT_EQ(lines_every_road_finds(c.typed, c.options, t.write("text.txt", c.text)), c.lines) << c.typed;
}

const auto case_name = [](const testing::TestParamInfo<LinesCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(LineEnds, EveryRoadFindsTheLines, testing::ValuesIn(line_end_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(LetterCases, EveryRoadFindsTheLines, testing::ValuesIn(letter_case_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(EngineShortcuts, EveryRoadFindsTheLines, testing::ValuesIn(engine_shortcut_cases()),
                         case_name);

// Every road that can take the pattern gives the same answer: alternatives
// and other patterns across pieces of one size.
TEST(ScanFile, EveryRoadAgreesOnAlternativesInEqualPieces)
{
    TempDir t;
    // A few top-level alternatives, each with a known first byte, in pieces of one size.
    std::string names =
        "Sherlock Holmes and Doctor Watson\nwatson alone\nHOLMES\nneither\n^cd at start\ncd\n"
        "xholmesx watsonwatson\nHolmes\n";
    for (int i = 0; i < 2000; ++i) names += (i % 97 == 0 ? "and then Watson said\n" : "a line with nothing in it\n");
    for (int i = 0; i < 4000; ++i) names += i < 2000 ? "nobody\n" : "Watson\n";
    const std::string many = t.write("a.txt", names);
    for (const bool ignore_case : {false, true}) {
        for (const bool one : {false, true}) {
            for (const std::string typed : {"Holmes|Watson", "watson|holmes|neither", "^cd|Doc?tor", "a|b|c|d|e",
                                            "Wat[a-z]on", "H.*s", "W?atson"}) {
                ScanOptions o{.matching = {.ignore_case = ignore_case}, .ignore_punctuation = false, .one = one};
                o.read_bytes = 7 * 585;  // pieces of whole 7-byte lines at the end, each the same size
                expect_every_road_agrees(typed, o, {many});
            }
        }
    }
}

// Literals in text with punctuation, with every kind of line end, kept and deleted.
TEST(ScanFile, EveryRoadAgreesOnLiteralsWithPunctuationAndLineEnds)
{
    TempDir t;
    const std::string text =
        "Hello, World!\nHel-lo World\nhello world.\nHELLO...WORLD\nHello Worl\n"
        "x, He,llo W!orld, y\nHelloWorld\n" +
        std::string(300, 'z') + " Hello World\nend";
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<std::string> texts{
        t.write("lf.txt", text), t.write("mixed.txt", "a\r\nHello, World\r\n" + text), t.write("crlf.txt", crlf),
        t.write("lone.txt", "Hello World\rHello World\r\n" + crlf), t.write("end.txt", crlf + "\r\nHello World\r")};
    for (const bool punctuation : {true, false}) {
        for (const bool ignore_case : {false, true}) {
            for (const bool one : {false, true}) {
                for (const std::string typed : {"Hello World", "lo W", "d", "Hello,"})
                    expect_every_road_agrees(
                        typed,
                        ScanOptions{
                            .matching = {.ignore_case = ignore_case}, .ignore_punctuation = punctuation, .one = one},
                        texts);
            }
        }
    }
    EXPECT_EQ(scan("Hello World", ScanOptions{.ignore_punctuation = true}, {texts[0]}).results.size(), 4u);
    // A literal that holds a deleted byte can never match; the file still decodes.
    EXPECT_TRUE(scan("Hello,", ScanOptions{.ignore_punctuation = true}, texts).results.empty());
    EXPECT_EQ(scan("Hello,", ScanOptions{.ignore_punctuation = true}, texts).errors, 0);
    EXPECT_EQ(scan("Hello,", ScanOptions{.ignore_punctuation = true}, {t.write("bad.txt", "Hello\n\xff\n")}).errors, 1);
}

// Line ends, characters and undecodable bytes split between reads.
TEST(ScanFile, EveryRoadAgreesWhereReadsSplitLinesAndCharacters)
{
    TempDir t;
    const std::vector<std::string> pieces{
        "Hello, World!\r\nsecond line\r\nhello again",
        "a hello\rb\r\rhello\r",
        "caf\xc3\xa9 hello \xe2\x82\xac\n\xf0\x9f\x98\x80 hello\n\n",
        std::string(3000, 'y') + " hello\r\n" + std::string(5, '\r') + "hello",
        "hello\n\xff\n",  // undecodable after a match: no entries at all
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string file = t.write("piece" + std::to_string(i), pieces[i]);
        for (const bool one : {false, true}) {
            for (const std::string typed : {"hello", "hel.*o"})
                expect_every_road_agrees(
                    typed, ScanOptions{.matching = {.ignore_case = true}, .ignore_punctuation = true, .one = one},
                    {file});
        }
    }
    EXPECT_EQ(scan("hello", ScanOptions{.ignore_punctuation = false}, {t / "piece4"}).errors, 1);
    EXPECT_TRUE(scan("hello", ScanOptions{.ignore_punctuation = false}, {t / "piece4"}).results.empty());
}

// Line numbers far into a piece of the default size are counted from the
// places the check marked on its way, in the bytes as they stand (never in
// text rewritten since): every match keeps its number, with characters past
// ASCII that cut the check's blocks short here and there.
TEST(ScanFile, LineNumbersHoldFarIntoLargePieces)
{
    TempDir t;
    std::string lf;
    for (std::size_t i = 0; lf.size() < 600000; ++i) {
        lf += std::string(i * 7919 % 150, 'a');
        if (i % 53 == 0) lf += " caf\xc3\xa9";
        if (i % 211 == 0) lf += " needle";
        if (i % 509 == 0) lf += " pin";
        lf += '\n';
    }
    std::string crlf;
    for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<std::string> files{t.write("lf.txt", lf), t.write("crlf.txt", crlf)};
    for (const bool punctuation : {true, false}) {
        for (const std::string typed : {"needle", "needle|pin", "ne.*dle"}) {
            const auto found = expect_every_road_agrees(typed, ScanOptions{.ignore_punctuation = punctuation}, files,
                                                        {64 * 1024, 256 * 1024});
            EXPECT_GT(found.results.size(), 2 * 600000 / 80 / 211) << typed;
        }
    }
}

TEST(ScanFile, CaseFoldingIsAsciiOnly)
{
    TempDir t;
    const std::string file = t.write("c.txt", "hello\n\xc3\xa9t\xc3\xa9\n");
    EXPECT_EQ(scan("HELLO", ScanOptions{.matching = {.ignore_case = true}, .ignore_punctuation = false}, {file})
                  .results.size(),
              1u);
    EXPECT_TRUE(
        scan("\xc3\x89t\xc3\x89", ScanOptions{.matching = {.ignore_case = true}, .ignore_punctuation = false}, {file})
            .results.empty());
}

TEST(ScanFile, RunawayPatternIsBoundedAndCountsAnError)
{
    TempDir t;
    const std::string good = t.write("first.txt", "x marks the spot\n");
    const std::string bad = t.write("long.txt", "ok\nx" + std::string(10000, 'a') + "\n");
    const auto start = std::chrono::steady_clock::now();
    // A group of this kind only the backtracking engine takes.
    const Outcome out = scan("(?:.*.*.*.*.*.*x)", ScanOptions{.ignore_punctuation = false}, {good, bad});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(out.errors, 1);
}

TEST(ScanFile, BudgetForTheWholeFileKeepsEarlierEntries)
{
    TempDir t;
    std::string text = "hit\n";
    for (int i = 0; i < 600; ++i) text += std::string(1000, 'a') + "\n";
    const std::string file = t.write("slow.txt", text);
    // Slow on every line: each look at the clock finds two milliseconds gone,
    // more than the budget, so the bound is reached at the first look.
    const StepClock time(std::chrono::milliseconds(2));
    ScanOptions o{.ignore_punctuation = false};
    o.budget = std::chrono::milliseconds(1);
    o.pace = std::size_t{1} << 40;  // the matched bytes earn next to nothing
    o.clock = time.clock();
    // Across the buffer and line by line (a negated class forces the latter).
    for (const char* typed : {"hit|.*.*(q|r)", "hit|[^b]?.*.*(q|r)"}) {
        const Outcome out = scan(typed, o, {file});
        EXPECT_EQ(out.errors, 1) << typed;
        EXPECT_EQ(out.results, (std::vector<ResultEntry>{{file, 1, "hit\n"}})) << typed;
    }
}

// A pattern only the backtracking engine takes (a lookahead) that runs away
// on one long line: the bound ends the call into the engine itself, and the
// line found before stays. Without it the one call takes minutes.
TEST(ScanFile, WatchedPatternGivesUpInsideOneCall)
{
    TempDir t;
    const std::string file = t.write("long.txt", "ax\n" + std::string(300000, 'a') + "\n");
    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    const Outcome out = scan("(?=a).*x", o, {file});
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.results, (std::vector<ResultEntry>{{file, 1, "ax\n"}}));
}

// The same in slices, as the window scans: the call is given up 64 ms after
// the slice's end, then 128, 256 and so on, so the window answers between,
// until the bound fails the file with the line found before kept.
TEST(ScanFile, WatchedPatternLetsTheWindowAnswer)
{
    TempDir t;
    const std::string file = t.write("long.txt", "ax\n" + std::string(300000, 'a') + "\n");
    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    Scanner scanner(prepare_pattern("(?=a).*x"), o, program::punctuation_set());
    ResultList results(1 << 16);
    scanner.begin(file, results);
    int slices = 1;
    auto before = time.elapsed();
    std::optional<Expected<void>> done;
    auto grace = std::chrono::milliseconds(64);
    while (!(done = scanner.resume(std::chrono::milliseconds(30)))) {
        ++slices;
        // The slice, its grace, and one question's worth of steps.
        EXPECT_LT(time.elapsed() - before, std::chrono::milliseconds(30) + grace + std::chrono::milliseconds(10))
            << slices;
        grace *= 2;
        before = time.elapsed();
    }
    EXPECT_GT(slices, 4);
    ASSERT_FALSE(done->has_value());
    EXPECT_EQ(done->error().reason, gave_up_reason);
    EXPECT_EQ(results.to_vector(), (std::vector<ResultEntry>{{file, 1, "ax\n"}}));
}

// A watched call that needs longer than a slice still ends: each time it is
// given up, the next try may run twice as long past its slice.
TEST(ScanFile, WatchedCallLongerThanASliceStillEnds)
{
    TempDir t;
    const std::string file = t.write("long.txt", std::string(2000, 'a') + "\nax\n");
    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    o.budget = std::chrono::hours(1);  // only the slices stop it
    Scanner scanner(prepare_pattern("(?=a).*x"), o, program::punctuation_set());
    ResultList results(1 << 16);
    scanner.begin(file, results);
    std::optional<Expected<void>> done;
    int slices = 1;
    while (!(done = scanner.resume(std::chrono::milliseconds(1)))) ++slices;
    EXPECT_TRUE(done->has_value());
    EXPECT_GT(slices, 2);
    EXPECT_EQ(results.size(), 1u);
}

// A watched check of a candidate line (found by a run that every match
// holds) that is given up at the end of a slice is made again in the next:
// the file gives what a scan in one go gives, with no error.
TEST(ScanFile, WatchedCandidateCheckGivenUpForTheWindowIsMadeAgain)
{
    TempDir t;
    const std::string file =
        t.write("candidates.txt", "abcde" + std::string(600, 'a') + "\nabcde" + std::string(1001, 'z') + "\n");
    const std::string typed = ".?abcde.*.*z{1001}";
    ScanOptions whole{.ignore_punctuation = false};
    whole.budget = std::chrono::hours(1);
    const Outcome expected = scan(typed, whole, {file});
    ASSERT_EQ(expected.errors, 0);
    ASSERT_EQ(expected.results.size(), 1u);

    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o = whole;
    o.clock = time.clock();
    Scanner scanner(prepare_pattern(typed), o, program::punctuation_set());
    ASSERT_EQ(scanner.plan().road, Road::whole_buffer);
    ASSERT_EQ(scanner.plan().buffer_search, BufferSearch::required);
    ResultList results(1 << 16);
    scanner.begin(file, results);
    std::optional<Expected<void>> done;
    int slices = 1;
    while (!(done = scanner.resume(std::chrono::milliseconds(1)))) ++slices;
    EXPECT_TRUE(done->has_value()) << done->error().reason;
    EXPECT_GT(slices, 2);
    EXPECT_EQ(results.to_vector(), expected.results);
}

// Wildcard chains on a long minified line and on many long lines, where a
// backtracking engine's work grows with the square of the line: answered,
// with no error, like any other search.
TEST(ScanFile, WildcardChainsOnLongLinesAreAnswered)
{
    TempDir t;
    std::string minified;
    for (int i = 0; i < 5000; ++i) minified += "import a from b;var x=function(q){return q+1};";
    std::string many = "hit\n";
    for (int i = 0; i < 100; ++i) many += std::string(1000, 'a') + "\n";
    const std::string script = t.write("app.min.js", minified + "\n" + minified + "React\n");
    const std::string lines = t.write("lines.txt", many);
    const Outcome chain = scan("import.*from.*React", ScanOptions{.ignore_punctuation = false}, {script});
    EXPECT_EQ(chain.errors, 0);
    ASSERT_EQ(chain.results.size(), 1u);
    EXPECT_EQ(chain.results[0].number, 2);
    const Outcome alternatives = scan("hit|.*.*(q|r)", ScanOptions{.ignore_punctuation = false}, {lines});
    EXPECT_EQ(alternatives.errors, 0);
    EXPECT_EQ(alternatives.results, (std::vector<ResultEntry>{{lines, 1, "hit\n"}}));
}

// A big file is never failed for its size or its number of matches: only
// matching slower than the pace counts against the budget.
TEST(ScanFile, MatchOnEveryLineOutlastsTheBudget)
{
    TempDir t;
    std::string text;
    for (int i = 0; i < 400000; ++i) text += "every line, here: " + std::to_string(i) + "\n";
    const std::string file = t.write("dense.txt", text);
    for (const bool punctuation : {false, true}) {
        // Across the buffer, line by line, and (with punctuation deleted) the literal's own finder.
        for (const char* typed : {"e", "[^x]?e", "every line"}) {
            // Each look at the clock finds 100 us gone: far faster than the
            // pace (16 lines earn about 400 us), and far longer than the budget in all.
            const StepClock time(std::chrono::microseconds(100));
            ScanOptions o{.ignore_punctuation = punctuation};
            o.budget = std::chrono::milliseconds(10);
            o.clock = time.clock();
            const Outcome out = scan(typed, o, {file});
            ASSERT_GT(time.elapsed(), o.budget) << typed;
            EXPECT_EQ(out.errors, 0) << typed;
            EXPECT_EQ(out.results.size(), 400000u) << typed;
            EXPECT_EQ(out.results.back().number, 400000) << typed;
        }
    }
}

// A file scanned in slices gives the answer it gives scanned whole, on every
// road, wherever the slices end: between reads, stretches or lines.
TEST(ScanFile, SlicesGiveTheWholeFilesAnswer)
{
    TempDir t;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += (i % 7 == 0 ? "a needle, " : "hay ") + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    const std::string file = t.write("big.txt", text + "last, no end");
    for (const char* typed : {"needle", "needle|pin", "ne.*dle", "[^x]?needle"}) {
        const std::string pattern = prepare_pattern(typed);
        for (const bool one : {false, true}) {
            for (const auto& choice :
                 testing_support::every_road(pattern, ScanOptions{.matching = {}, .one = one}, {4096, 64 * 1024})) {
                Scanner whole(pattern, choice.options, program::punctuation_set());
                ResultList expected(1 << 16);
                ASSERT_TRUE(whole.scan(file, expected).has_value()) << choice.description;
                // Each look at the clock finds a millisecond gone: every slice
                // ends as soon as it has done anything.
                const StepClock time(std::chrono::milliseconds(1));
                ScanOptions o = choice.options;
                o.clock = time.clock();
                Scanner sliced(pattern, o, program::punctuation_set());
                ResultList got(1 << 16);
                sliced.begin(file, got);
                int slices = 1;
                std::optional<Expected<void>> done;
                while (!(done = sliced.resume(std::chrono::milliseconds(1)))) ++slices;
                EXPECT_TRUE(done->has_value()) << choice.description;
                EXPECT_FALSE(sliced.in_file());
                EXPECT_GT(slices, one ? 1 : 3) << choice.description;
                EXPECT_EQ(got.to_vector(), expected.to_vector()) << choice.description;
            }
        }
    }
}

// A file whose open, read or close gives nothing for the bound (by the
// scan's clock, which a second passes at each look) fails with one error, its
// entries taken back; the scan goes on with the next file on a new thread.
// A slow file that goes on answering is read to its end, and a read error
// that comes at once fails its file at once.
TEST(ScanFile, FileThatDoesNotAnswerFailsAtTheBound)
{
    TempDir t;
    const testing_support::StandInFiles files;
    const StepClock time(std::chrono::seconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    o.files = files.opener();
    o.read_bytes = 16;
    Scanner scanner("needle", o, program::punctuation_set());
    const std::string text = "a needle\nhay\nhay\nhay\nhay\nhay\nanother needle\n";
    const std::string next = t.write("next.txt", "needle at last\n");
    const std::string gave_nothing = "the file gave nothing for 10 s";
    struct Case {
        const char* name;
        std::string outcome;  // "" for none
        std::size_t entries;
    };
    for (const Case& c :
         {Case{"stuck-open", gave_nothing, 0}, Case{"stuck-read", gave_nothing, 0},
          Case{"stuck-close", gave_nothing, 0}, Case{"one-byte", "", 2}, Case{"eio", "Input/output error", 0}}) {
        const std::string file = t.write(std::string(c.name) + ".txt", text);
        ResultList results;
        scanner.begin(file, results);
        std::optional<Expected<void>> done;
        for (int slice = 0; !done && slice < 10000; ++slice) done = scanner.resume(std::chrono::milliseconds(30));
        ASSERT_TRUE(done.has_value()) << c.name;
        EXPECT_EQ(done->has_value() ? "" : done->error().reason, c.outcome) << c.name;
        EXPECT_EQ(results.size(), c.entries) << c.name;
        ResultList after;
        EXPECT_TRUE(scanner.scan(next, after).has_value()) << c.name;
        EXPECT_EQ(after.size(), 1u) << c.name;
    }
}

// A file changed between two slices of its scan, in the middle of a line
// longer than many reads: cut short, grown, or replaced by another under its
// name. The scan gives what a scan of the file as it then stands gives (the
// replaced file: the one it had open), with no error.
TEST(ScanFile, FileChangedDuringItsScanGivesWhatItThenHolds)
{
    TempDir t;
    const std::string long_line = "needle " + std::string(1 << 20, 'x') + " needle\n";
    const std::string text = "needle first\n" + long_line + "needle last\n";
    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    o.read_bytes = 4096;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        std::string stands;  // the bytes the scan must give the entries of
    };
    const std::vector<Case> cases{
        {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 600000); },
         text.substr(0, 600000)},
        {"grown", [](const std::string& path) { std::ofstream(path, std::ios::app) << "needle grown\n"; },
         text + "needle grown\n"},
#ifndef _WIN32  // Windows lets no file be renamed over one that is open without delete sharing
        {"replaced",
         [&t](const std::string& path) { std::filesystem::rename(t.write("other.txt", "needle other\n"), path); },
         text},
#endif
    };
    for (const Case& c : cases) {
        const std::string file = t.write("changing.txt", text);
        Scanner scanner("needle", o, program::punctuation_set());
        ResultList got(1 << 16);
        scanner.begin(file, got);
        ASSERT_FALSE(scanner.resume(std::chrono::milliseconds(1)).has_value()) << c.what;
        c.change(file);
        std::optional<Expected<void>> done;
        while (!(done = scanner.resume(std::chrono::milliseconds(1)))) {
        }
        EXPECT_TRUE(done->has_value()) << c.what;
        const std::string stands = t.write("stands.txt", c.stands);
        ResultList expected(1 << 16);
        ASSERT_TRUE(Scanner("needle", o, program::punctuation_set()).scan(stands, expected).has_value());
        std::vector<ResultEntry> want = expected.to_vector();
        for (auto& entry : want) entry.path = file;
        EXPECT_EQ(got.to_vector(), want) << c.what;
    }
}

// A file begun and not finished takes back the entries it found: the next
// file begun, or the scan's end, drops it as a file that never decoded whole.
TEST(ScanFile, FileLeftInTheMiddleKeepsNoEntries)
{
    TempDir t;
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "needle " + std::to_string(i) + "\n";
    const std::string big = t.write("big.txt", text);
    const std::string small = t.write("small.txt", "needle\n");
    const StepClock time(std::chrono::milliseconds(1));
    ScanOptions o{.ignore_punctuation = false};
    o.clock = time.clock();
    o.read_bytes = 4096;
    ResultList results(1 << 16);
    {
        Scanner scanner("needle", o, program::punctuation_set());
        scanner.begin(big, results);
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(scanner.resume(std::chrono::milliseconds(1)).has_value());
        EXPECT_GT(results.size(), 0u);
        scanner.begin(small, results);
        EXPECT_EQ(results.size(), 0u);
        const auto done = scanner.resume(std::chrono::milliseconds(1000));
        ASSERT_TRUE(done.has_value());
        EXPECT_EQ(results.to_vector(), (std::vector<ResultEntry>{{small, 1, "needle\n"}}));
        scanner.begin(big, results);
        ASSERT_FALSE(scanner.resume(std::chrono::milliseconds(1)).has_value());
        EXPECT_GT(results.size(), 1u);
    }
    EXPECT_EQ(results.size(), 1u);  // the scan ended in the middle of the big file
}

// The one test of the bound on the real clock: a runaway pattern fails its
// file soon after its budget.
TEST(ScanFile, SlowPatternFailsWithinItsBudget)
{
    TempDir t;
    std::string text = "xy\n";
    for (int i = 0; i < 2000; ++i) text += "y" + std::string(200, 'a') + "x\n";  // under the match limit, slowly
    const std::string file = t.write("slow.txt", text);
    ScanOptions o{.ignore_punctuation = false};
    o.budget = std::chrono::milliseconds(100);
    const auto start = std::chrono::steady_clock::now();
    const Outcome out = scan("(?:.*.*.*.*xy)", o, {file});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.results, (std::vector<ResultEntry>{{file, 1, "xy\n"}}));
}

// With punctuation deleted, a line that held only punctuation is an empty
// line, the last one of a file too.
TEST(ScanFile, LineOfPunctuationOnlyIsStillALine)
{
    TempDir t;
    struct Case {
        const char* name;
        std::string text;
        std::vector<ResultEntry> expected;  // for ".*", path filled in below
    };
    const std::vector<Case> cases{
        {"one_mark_alone", "-", {{"", 1, ""}}},
        {"a_mark_on_each_of_two_lines", "-\n-", {{"", 1, "\n"}, {"", 2, ""}}},
        {"marks_after_a_cr_lf", "--\r\n.,;", {{"", 1, "\n"}, {"", 2, ""}}},
        {"both_lines_ended", "-\n!!\n", {{"", 1, "\n"}, {"", 2, "\n"}}},
        {"a_letter_then_a_mark", "a\n-", {{"", 1, "a\n"}, {"", 2, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = t.write(c.name, c.text);
        std::vector<ResultEntry> expected = c.expected;
        for (auto& e : expected) e.path = file;
        for (const std::size_t piece : {std::size_t{1}, std::size_t{256 * 1024}}) {
            const Outcome out = scan(".*", ScanOptions{.ignore_punctuation = true, .read_bytes = piece}, {file});
            EXPECT_EQ(out.errors, 0);
            EXPECT_EQ(out.results, expected) << "pieces of " << piece;
        }
        EXPECT_EQ(scan("(x", ScanOptions{.ignore_punctuation = true}, {file}).errors, 1);
    }
}

TEST(ScanFile, LineTooLongToHoldFails)
{
    TempDir t;
    const std::string file = t.write("big.txt", std::string(3 << 20, 'x') + "\n");
    ScanOptions o{.ignore_punctuation = false};
    o.max_line_bytes = 1 << 20;
    EXPECT_EQ(scan("x", o, {file}).errors, 1);
}

// A line that is too much for the regex engine costs its file an error, but
// the file's other lines are still matched, across the buffer and line by line.
TEST(ScanFile, MatchingFailureKeepsTheOtherLinesOnlyIfTheFileDecodes)
{
    TempDir t;
    const std::string runaway = "x" + std::string(20000, 'a') + "\n";
    const std::string decodes = t.write("ok.txt", "x1\n" + runaway + "x3\nx4\n");
    const std::string broken = t.write("bad.txt", "x1\n" + runaway + "\xff\n");
    for (const char* typed : {"(?:.*.*.*.*.*.*x)", "[^b]?(?:.*.*.*.*.*.*x)"}) {
        const Outcome out = scan(typed, ScanOptions{.ignore_punctuation = false}, {decodes, broken});
        EXPECT_EQ(out.errors, 2) << typed;
        EXPECT_EQ(out.results,
                  (std::vector<ResultEntry>{{decodes, 1, "x1\n"}, {decodes, 3, "x3\n"}, {decodes, 4, "x4\n"}}))
            << typed;
    }
}

// A file without line ends fails at once at the line cap, with the memory
// the cap allows, whatever its size.
TEST(ScanFile, FileWithoutLineEndsFailsAtTheCap)
{
    TempDir t;
    const std::string sparse = t / "sparse.img";
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, std::uint64_t{1} << 30);  // a gigabyte of zeros, no line end
    const auto start = std::chrono::steady_clock::now();
    const Outcome out = scan("x", ScanOptions{.ignore_punctuation = false}, {sparse});
    EXPECT_EQ(out.errors, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

#ifndef _WIN32  // FIFOs are POSIX
// Something other than a regular file where one was collected (a FIFO that
// no one writes to) fails at once instead of blocking the scan.
TEST(ScanFile, FifoInPlaceOfAFileFailsAtOnce)
{
    TempDir t;
    const std::string fifo = t / "was-a-file.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string good = t.write("good.txt", "x\n");
    const Outcome out = scan("x", ScanOptions{.ignore_punctuation = false}, {fifo, good});
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.results, (std::vector<ResultEntry>{{good, 1, "x\n"}}));
}
#endif

TEST(ScanFile, DecodesTheDefaultEncoding)
{
    TempDir t;
    const std::string file = t.write("l.txt", "caf\xe9\r\n");
    ScanOptions o{.ignore_punctuation = false};
#ifdef _WIN32
    o.encoding = "CP1252";
#else
    o.encoding = "ISO-8859-1";
#endif
    EXPECT_EQ(scan("caf\xc3\xa9", o, {file}).results, (std::vector<ResultEntry>{{file, 1, "caf\xc3\xa9\n"}}));

#ifdef _WIN32
    const std::string shift_jis = t.write("s.txt", "\x82\xa0\r\n\x82\xa0");  // two lines of one character
    o.encoding = "CP932";
    o.read_bytes = 1;  // characters split between reads
    EXPECT_EQ(scan("\xe3\x81\x82", o, {shift_jis}).results,
              (std::vector<ResultEntry>{{shift_jis, 1, "\xe3\x81\x82\n"}, {shift_jis, 2, "\xe3\x81\x82"}}));
    const std::string odd = t.write("odd.txt", "a\x82");  // ends inside a character
    EXPECT_EQ(scan("a", o, {odd}).errors, 1);
#else
    const std::string wide = t.write("w.txt", std::string("h\0i\0\r\0\n\0h\0", 10));
    o.encoding = "UTF-16LE";
    o.read_bytes = 3;  // characters split between reads
    EXPECT_EQ(scan("h", o, {wide}).results, (std::vector<ResultEntry>{{wide, 1, "hi\n"}, {wide, 2, "h"}}));
    const std::string odd = t.write("odd.txt", std::string("h\0i", 3));  // ends inside a character
    EXPECT_EQ(scan("h", o, {odd}).errors, 1);
#endif
}

}  // namespace
}  // namespace program
