// The plain reference search: written for clarity, one code point and one
// line at a time; speed is no concern here.
#include "support/reference_search.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <optional>

namespace program::testing_support {
namespace {

// Whether `bytes` is strict UTF-8: shortest forms only, no surrogates,
// nothing past U+10FFFF, no sequence cut short.
bool is_strict_utf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The lines of the text, each with a single LF where it had any line end.
std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line + '\n');
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The 32 ASCII punctuation bytes: 0x21 to 0x2F, 0x3A to 0x40, 0x5B to 0x60, 0x7B to 0x7E.
bool is_punctuation(unsigned char c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

struct CodeFree {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
struct ContextFree {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

}  // namespace

ReferenceOutcome reference_search(std::string_view pattern, std::string_view bytes, ReferenceOptions options)
{
    ReferenceOutcome out;
    if (!is_strict_utf8(bytes)) {
        out.failed = true;
        return out;
    }
    const std::vector<std::string> lines = split_lines(bytes);
    if (lines.empty()) return out;  // a file without lines never fails

    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t compile_options = (options.ignore_case ? PCRE2_CASELESS : 0) | PCRE2_NO_START_OPTIMIZE |
                                     PCRE2_NO_AUTO_POSSESS | PCRE2_NO_DOTSTAR_ANCHOR;
    const std::unique_ptr<pcre2_code, CodeFree> code(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), compile_options, &error, &offset, nullptr));
    if (!code) {
        out.failed = true;  // a rejected pattern fails every file with lines
        return out;
    }
    const std::unique_ptr<pcre2_match_data, MatchDataFree> match(pcre2_match_data_create(1, nullptr));
    const std::unique_ptr<pcre2_match_context, ContextFree> context(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(context.get(), 10'000'000);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string searched;
        for (const char c : lines[i])
            if (!(options.ignore_punctuation && is_punctuation(static_cast<unsigned char>(c)))) searched.push_back(c);
        const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(searched.data()), searched.size(), 0,
                                   PCRE2_NO_JIT, match.get(), context.get());
        if (rc >= 0) {
            out.lines.push_back({static_cast<std::int64_t>(i + 1), searched});
            if (options.one) break;
        } else if (rc != PCRE2_ERROR_NOMATCH) {
            out.failed = true;  // the regex engine gave up on this line; the others still count
            out.bounded = true;
        }
    }
    return out;
}

}  // namespace program::testing_support
