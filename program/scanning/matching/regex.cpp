// PCRE2 set-up: compile contexts, JIT, match limits and the JIT stack, and
// its error codes in words.
#include "scanning/matching/regex.h"

// Compiles patterns with PCRE2 and searches bytes with them, turning the engine's error codes into
// Failure text. Compiling fixes the mode and options in the code object; a search object then
// brings the match data, limits, callout and JIT stack that its searches share. Each search
// overwrites that match data, so one search object serves one search at a time. The code unit
// width must be defined before pcre2.h is included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace program {
namespace {

struct CompileContextFree {
    void operator()(pcre2_compile_context* c) const { pcre2_compile_context_free(c); }
};

std::string pcre2_message(int code)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

// What a callout returns to end the search; PCRE2's own codes are above it.
constexpr int gave_up = -1000;

// Without a flag "^" and "$" hold only at the subject's ends; multiline adds each line inside it,
// and anchored lets a match begin only at the start offset itself.
uint32_t mode_options(RegexMode mode)
{
    switch (mode) {
    case RegexMode::line: return 0;
    case RegexMode::buffer: return PCRE2_MULTILINE;
    case RegexMode::anchored: return PCRE2_MULTILINE | PCRE2_ANCHORED;
    }
    return 0;
}

}  // namespace

void Regex::CodeFree::operator()(pcre2_code* c) const
{
    pcre2_code_free(c);
}
void RegexSearch::MatchDataFree::operator()(pcre2_match_data* m) const
{
    pcre2_match_data_free(m);
}
void RegexSearch::ContextFree::operator()(pcre2_match_context* c) const
{
    pcre2_match_context_free(c);
}
void RegexSearch::StackFree::operator()(pcre2_jit_stack* s) const
{
    pcre2_jit_stack_free(s);
}

Expected<Regex> Regex::compile(std::string_view pattern, RegexMode mode, RegexOptions options)
{
    Regex regex;
    const std::unique_ptr<pcre2_compile_context, CompileContextFree> cc(pcre2_compile_context_create(nullptr));
    // Set here so that ".", "^" and "$" do not depend on the newline the library was built with.
    pcre2_set_newline(cc.get(), PCRE2_NEWLINE_LF);
    uint32_t flags = (options.ignore_case ? PCRE2_CASELESS : 0) | mode_options(mode);
    if (!options.start_shortcuts) flags |= PCRE2_NO_START_OPTIMIZE;
    // The engine calls out before each item of the pattern that it tries.
    if (options.watched) flags |= PCRE2_AUTO_CALLOUT;
    int code = 0;
    PCRE2_SIZE offset = 0;
    regex.code_.reset(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &code, &offset, cc.get()));
    if (!regex.code_) return Failure{pcre2_message(code) + " at offset " + std::to_string(offset)};
    // A failed JIT compile is no error: find() then takes the interpreter.
    regex.jit_ = pcre2_jit_compile(regex.code_.get(), PCRE2_JIT_COMPLETE) == 0;
    return regex;
}

bool Regex::knows_first_code_unit() const
{
    uint32_t type = 0;
    return pcre2_pattern_info(code_.get(), PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1;
}

int RegexSearch::on_step(pcre2_callout_block* /*block*/, void* data)
{
    // The clock is read once in this many steps, each a few nanoseconds.
    constexpr std::uint32_t steps_between_questions = 4096;
    auto& watch = *static_cast<Watch*>(data);
    // Steps 1 to 4095 return 0, which lets the match go on; step 4096 asks.
    if (++watch.steps % steps_between_questions != 0 || !watch.give_up) return 0;
    return watch.give_up() ? gave_up : 0;
}

// One offset pair is enough, as only the whole match is read, never its groups.
RegexSearch::RegexSearch(MatchLimits limits)
    : match_data_(pcre2_match_data_create(1, nullptr)),
      context_(pcre2_match_context_create(nullptr)),
      jit_stack_(pcre2_jit_stack_create(32 * 1024, limits.jit_stack_bytes, nullptr))
{
    pcre2_set_match_limit(context_.get(), limits.match_limit);
    pcre2_set_callout(context_.get(), &RegexSearch::on_step, watch_.get());
    // Without a stack of its own, JIT code runs on PCRE2's small default one.
    if (jit_stack_) pcre2_jit_stack_assign(context_.get(), nullptr, jit_stack_.get());
}

Expected<std::optional<Span>> RegexSearch::find(const Regex& regex, const char* data, std::size_t n, std::size_t offset)
{
    const auto subject = reinterpret_cast<PCRE2_SPTR>(data);
    // The direct JIT call skips argument checks, so offset must not exceed n.
    const int rc = regex.jit_
                       ? pcre2_jit_match(regex.code_.get(), subject, n, offset, 0, match_data_.get(), context_.get())
                       : pcre2_match(regex.code_.get(), subject, n, offset, 0, match_data_.get(), context_.get());
    if (rc == PCRE2_ERROR_NOMATCH) return std::optional<Span>();
    if (rc == gave_up) return Failure{gave_up_reason};
    // Zero is a match too: it means the pattern has more groups than the one pair holds.
    if (rc < 0) return Failure{pcre2_message(rc)};
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match_data_.get());
    return std::optional<Span>(Span{ov[0], ov[1]});
}

}  // namespace program
