// The regex engine, PCRE2, wrapped: a compiled pattern over bytes (no UTF
// mode, ASCII-only case folding, JIT where available) and the bounded search
// for its first match. PCRE2's own header stays in the source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "scanning/bytes/span.h"
#include "scanning/matching/match_options.h"

// PCRE2's 8-bit types, as its header names them.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;
struct pcre2_callout_block_8;

namespace program {

// What the subject of a search is.
enum class RegexMode {
    line,      // one line: "^" matches at its start only
    buffer,    // a buffer of whole lines: "^" matches at every line start
    anchored,  // a buffer of whole lines, the match starting right at the offset
};

// Why a search that was watched gave up: the scan's bound on its time was reached.
inline constexpr const char* gave_up_reason = "the search took too long on this file";

// How a pattern is compiled, besides its mode.
struct RegexOptions {
    bool ignore_case = false;
    // The engine's start-up shortcuts may be trusted (start_shortcuts_safe);
    // without them it tries every start.
    bool start_shortcuts = false;
    // A search with it asks now and then, inside the call, whether to give up
    // (see RegexSearch::give_up_when); that costs time, and is for patterns
    // that may run away.
    bool watched = false;
};

class Regex {
public:
    // The pattern compiled (with JIT where it can), or why the regex engine
    // rejected it.
    [[nodiscard]] static Expected<Regex> compile(std::string_view pattern, RegexMode mode, RegexOptions options);

    // Whether the engine itself knows one first code unit of every match (a
    // hint for speed only: it may stand for both cases of a letter).
    bool knows_first_code_unit() const;

private:
    Regex() = default;
    friend class RegexSearch;
    struct CodeFree {
        void operator()(pcre2_real_code_8* c) const;
    };
    std::unique_ptr<pcre2_real_code_8, CodeFree> code_;
    bool jit_ = false;
};

// What searches with compiled patterns need between calls (match data, the
// bounds, the JIT stack); one for each thread of searching.
class RegexSearch {
public:
    explicit RegexSearch(MatchLimits limits);

    // The first match of `regex` in data[0, n) at or after `offset`: none, or
    // a failure when the engine gives up (a bound reached).
    Expected<std::optional<Span>> find(const Regex& regex, const char* data, std::size_t n, std::size_t offset);

    // What a search with a watched pattern asks every few thousand steps:
    // true ends it with gave_up_reason. Empty: never.
    void give_up_when(std::function<bool()> give_up) { watch_->give_up = std::move(give_up); }

private:
    // Where the engine's callout finds the question, at an address that a move keeps.
    struct Watch {
        std::function<bool()> give_up;
        std::uint32_t steps = 0;
    };
    static int on_step(pcre2_callout_block_8* block, void* watch);
    std::unique_ptr<Watch> watch_ = std::make_unique<Watch>();
    struct MatchDataFree {
        void operator()(pcre2_real_match_data_8* m) const;
    };
    struct ContextFree {
        void operator()(pcre2_real_match_context_8* c) const;
    };
    struct StackFree {
        void operator()(pcre2_real_jit_stack_8* s) const;
    };
    std::unique_ptr<pcre2_real_match_data_8, MatchDataFree> match_data_;
    std::unique_ptr<pcre2_real_match_context_8, ContextFree> context_;
    std::unique_ptr<pcre2_real_jit_stack_8, StackFree> jit_stack_;
};

}  // namespace program
