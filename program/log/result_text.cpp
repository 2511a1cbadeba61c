// Result labels and the summary: UTF-8 texts, stored bytes unchanged.
#include "log/result_text.h"

#include <charconv>
#include <cstring>

#include "core/make.h"

namespace program {

std::string_view base_name(std::string_view path)
{
    const auto slash = path.find_last_of("\\/");
    // Both separators count, so "a/b\c.txt" gives "c.txt"; a path that ends in one gives an empty
    // name. The result views the caller's bytes.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

LinePrefix::LinePrefix(std::int64_t number)
{
    // The two leading spaces must stay as many as `indent`, which text() skips.
    constexpr std::string_view line = "  Line ";  // indented as the log writes it
    std::memcpy(bytes_, line.data(), line.size());
    // The prefix takes 7 of the 32 bytes and ": " the last 2, leaving 23; the longest 64-bit
    // number has 20 characters with its sign, so the conversion cannot run out of room.
    char* end = std::to_chars(bytes_ + line.size(), bytes_ + sizeof bytes_ - 2, number).ptr;
    *end++ = ':';
    *end++ = ' ';
    size_ = static_cast<std::size_t>(end - bytes_);
}

std::string result_label(const ResultView& entry)
{
    const LinePrefix prefix(entry.number);
    std::string label;
    label.reserve(prefix.text().size() + entry.line.size());
    return label.append(prefix.text()).append(entry.line);
}

std::string copied_result(const ResultView& entry)
{
    std::string_view line = entry.line;
    // Only one "\n" goes: a "\r" before it stays.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return make({Bytes{entry.path}, Text{L":"}, entry.number, Text{L": "}, Bytes{line}});
}

std::string search_summary(std::int64_t scanned, std::int64_t errors, std::int64_t results)
{
    return make({Text{L"Search complete! "}, scanned, Text{L" scanned, "}, errors, Text{L" errors and "}, results,
                 Text{L" results."}});
}

}  // namespace program
