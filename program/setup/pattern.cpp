// The typed search string becomes the search pattern: the spaces around it
// trimmed, backslashes doubled, "$%*+." escaped, and ".*" left as the wildcard.
#include "setup/pattern.h"

namespace program {

std::string trim_spaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string prepare_pattern(std::string_view trimmed)
{
    std::string doubled;
    for (const char c : trimmed) {
        doubled.push_back(c);
        if (c == '\\') doubled.push_back('\\');
    }
    // Each character in turn; backslashes added here are not doubled again.
    std::string escaped = std::move(doubled);
    for (const char special : escaped_by_preparation) {
        std::string next;
        next.reserve(escaped.size() + 8);
        for (const char c : escaped) {
            if (c == special) next.push_back('\\');
            next.push_back(c);
        }
        escaped = std::move(next);
    }
    std::string pattern;
    pattern.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size();) {
        if (escaped.compare(i, 4, "\\.\\*") == 0) {
            pattern += ".*";
            i += 4;
        } else {
            pattern.push_back(escaped[i++]);
        }
    }
    return pattern;
}

}  // namespace program
