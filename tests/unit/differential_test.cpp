// Random files and random search strings: every road of the scan must
// find exactly what the plain reference search finds, with every option.
// TILVO_DIFFERENTIAL_SEED (a number, or "random") and TILVO_DIFFERENTIAL_CASES
// make a longer or fresh run; a disagreement prints what to make a table case of.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "setup/pattern.h"
#include "support/differential.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using testing_support::ReferenceOptions;

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // A file of a few lines: letters of both cases, punctuation, characters of
    // two to four bytes, every kind of line end, now and then a line long
    // enough to cross the reads, a line of punctuation alone, no end on the
    // last line, or a byte that is not UTF-8; and now and then the search
    // string as typed, a character left out or its case changed here and
    // there, so that long literals meet their near misses.
    std::string file(const std::string& typed)
    {
        static const std::vector<std::string> pieces{"a",
                                                     "A",
                                                     "b",
                                                     "B",
                                                     "e",
                                                     "E",
                                                     "t",
                                                     "T",
                                                     "h",
                                                     "H",
                                                     "s",
                                                     "S",
                                                     "x",
                                                     "X",
                                                     "the",
                                                     "The",
                                                     "THE",
                                                     " ",
                                                     " ",
                                                     "0",
                                                     "7",
                                                     ",",
                                                     ".",
                                                     "!",
                                                     "-",
                                                     "(",
                                                     ")",
                                                     "[",
                                                     "]",
                                                     "{",
                                                     "}",
                                                     "|",
                                                     "?",
                                                     "*",
                                                     "+",
                                                     "$",
                                                     "%",
                                                     "\\",
                                                     "^",
                                                     "\xc3\xa9",
                                                     "\xe2\x82\xac",
                                                     "\xf0\x9f\x98\x80",
                                                     "\t"};
        static const std::vector<std::string> invalid{"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"};
        static const std::vector<std::string> ends{"\n", "\n", "\r\n", "\r"};
        std::string bytes;
        const int lines = below(10);
        for (int i = 0; i < lines; ++i) {
            if (chance(8)) {
                bytes += ",.;-!";  // punctuation alone
            } else if (chance(4)) {
                bytes += pick(pieces);
                for (const char c : typed)
                    if (!chance(8)) bytes += chance(8) ? flip_case(std::string(1, c)) : std::string(1, c);
                bytes += pick(pieces);
            } else {
                // Now and then a line longer than the 32 KiB that one call searches.
                const int length = chance(1500) ? 12000 : chance(10) ? 40 + below(300) : below(12);
                for (int k = 0; k < length; ++k) bytes += pick(pieces);
            }
            if (chance(60)) bytes += pick(invalid);
            bytes += pick(ends);
        }
        if (chance(3))
            bytes += chance(4) ? std::string(";;") : pick(pieces) + pick(pieces);  // a last line without its end
        return bytes;
    }

    // A search string as a user might type it: literals of both cases,
    // characters the preparation escapes, ".*" and chains of it, "?",
    // "{m,n}" (above the linear engine's 1000 now and then), "|", groups
    // (with an empty alternative now and then), lookaheads, classes (of
    // multibyte characters too) and "^", leaning to the shapes the fast roads
    // and the linear engine look for.
    std::string search_string()
    {
        switch (below(9)) {
        case 0: {  // literal alternatives, often one letter in both cases
            const std::string word = literal(1 + below(3));
            std::string typed = word + "|" + (chance(2) ? flip_case(word) : literal(1 + below(3)));
            if (chance(3)) typed.append("|").append(literal(2));
            return typed;
        }
        case 1: {  // an optional first atom
            const std::string first = literal(1);
            return first + "?" + (chance(2) ? flip_case(first) : literal(1)) + literal(below(3));
        }
        case 2:  // a rare first byte
            return pick(std::vector<std::string>{"A", "B", "T", "7", "$", ",", "-", "("}) + expression(2);
        case 3: return literal(1 + below(4));
        case 4: {  // a group with alternatives, or a lookahead, before a repeat, all of few letters
            const std::vector<std::string> few{"a", "b", "B", "T"};
            std::string typed =
                chance(4) ? "(?=" + pick(few) + ")"
                          : "(" + pick(few) + (chance(2) ? pick(few) : "") + "|" + (chance(2) ? pick(few) : "") + ")";
            typed += chance(2) ? std::string(".*") : pick(few) + "{0,}";
            return typed + pick(few);
        }
        case 5: {  // a long literal, at the start or after something else, its last byte now and then optional
            const std::string before = chance(2) ? std::string() : expression(1);
            return before + literal(5 + below(3)) +
                   pick(std::vector<std::string>{"", "?", "+", "{0,2}", "{1,3}", ".*"}) + expression(1);
        }
        case 6: {  // a chain of wildcards, as a half-remembered phrase gives, its links literals or classes
            std::string typed = chance(4) ? "^" : "";
            const int links = 2 + below(4);
            for (int i = 0; i < links; ++i) {
                if (i > 0) typed += ".*";
                typed += chance(3) ? atom(0) : literal(1 + below(2));
            }
            return typed;
        }
        default: return expression(1 + below(4));
        }
    }

private:
    std::mt19937_64 random_;

    int below(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random_)); }
    bool chance(int one_in) { return below(one_in) == 0; }
    const std::string& pick(const std::vector<std::string>& from)
    {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    static std::string flip_case(std::string s)
    {
        for (char& c : s) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
        return s;
    }

    std::string literal(int length)
    {
        static const std::vector<std::string> bytes{"a", "A", "b", "B", "e", "E", "t", "T", "h", "H",  "s",       "x",
                                                    " ", "0", ",", ".", "-", "$", "%", "*", "+", "\\", "\xc3\xa9"};
        std::string s;
        for (int i = 0; i < length; ++i) s += pick(bytes);
        return s;
    }

    std::string atom(int depth)
    {
        switch (below(depth > 0 ? 9 : 6)) {
        case 0: return ".*";
        case 1:
            return pick(std::vector<std::string>{"[aB]", "[a-e]", "[^x]", "[.,]", "[A-Z]", "[]b]", "[[:upper:]]",
                                                 "[\xc3\xa9]", "[^\xc3\xa9]", "[a-\xc3\xa9]"});
        case 2: return "^";
        case 6:
        case 7: return std::string("(").append(expression(depth - 1)).append(chance(3) ? "|)" : ")");
        case 8:  // a group of another kind: lookahead, negative lookahead, no capture
            return std::string(pick(std::vector<std::string>{"(?=", "(?!", "(?:"}))
                .append(expression(depth - 1))
                .append(")");
        default: return literal(1);
        }
    }

    std::string expression(int depth)
    {
        std::string s;
        const int atoms = 1 + below(4);
        for (int i = 0; i < atoms; ++i) {
            s += atom(depth);
            if (chance(4)) s += pick(std::vector<std::string>{"?", "{0,2}", "{1}", "{0,}", "{2,}", "{1,3}"});
            if (chance(6)) s += "|";
            if (chance(100)) s += "{0,1001}";  // more than the linear engine takes
        }
        return s;
    }
};

std::uint64_t seed_from_environment()
{
    const char* text = std::getenv("TILVO_DIFFERENTIAL_SEED");
    if (!text || !*text) return 1;
    if (std::string(text) == "random") return std::random_device()() * 0x100000001ull + std::random_device()();
    return std::strtoull(text, nullptr, 10);
}

int cases_from_environment()
{
    const char* text = std::getenv("TILVO_DIFFERENTIAL_CASES");
    return text && *text ? std::atoi(text) : 2000;
}

TEST(Differential, EveryRoadFindsWhatThePlainReferenceFinds)
{
    const std::uint64_t seed = seed_from_environment();
    const int cases = cases_from_environment();
    std::cout << "seed " << seed << ", " << cases << " cases" << std::endl;
    testing_support::TempDir t;
    const std::string path = t / "case.txt";
    Generator generate(seed);
    for (int n = 0; n < cases; ++n) {
        const std::string typed = generate.search_string();
        const std::string bytes = generate.file(typed);
        const std::string pattern = prepare_pattern(trim_spaces(typed));
        for (int bits = 0; bits < 8; ++bits) {
            const ReferenceOptions options{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            const auto found = testing_support::first_disagreement(pattern, bytes, options, path);
            if (!found) continue;
            std::cout << "seed " << seed << ", case " << n << " disagrees; cutting the file down: "
                      << testing_support::describe(typed, pattern, options, bytes, *found) << std::endl;
            const std::string smallest = testing_support::smallest_disagreeing_file(pattern, bytes, options, path);
            const auto d = testing_support::first_disagreement(pattern, smallest, options, path);
            FAIL() << "seed " << seed << ", case " << n << ": "
                   << testing_support::describe(typed, pattern, options, smallest, *d);
        }
    }
}

}  // namespace
}  // namespace program
