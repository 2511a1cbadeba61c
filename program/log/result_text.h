// What the screens, the clipboard and the summary box say of a search and
// its results, built with make. No toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result_list.h"

namespace program {

// The bytes after the last backslash or forward slash of a path.
std::string_view base_name(std::string_view path);

// "Line N: ", what a result shows before its line: the one place it is written.
class LinePrefix {
public:
    explicit LinePrefix(std::int64_t number);
    std::string_view text() const { return {bytes_ + indent, size_ - indent}; }
    // Indented by two spaces, as the log writes it under its file.
    std::string_view indented() const { return {bytes_, size_}; }

private:
    static constexpr std::size_t indent = 2;
    char bytes_[32];
    std::size_t size_ = 0;
};

// "Line N: " followed by the stored line, byte for byte.
std::string result_label(const ResultView& entry);

// A result as one line of text to copy, in the form of a compiler's message
// that editors and terminals jump to: "path:N: " and the stored line without
// its line end, byte for byte.
std::string copied_result(const ResultView& entry);

// "Search complete! N scanned, N errors and N results.": what a finished
// search says of its files and results.
std::string search_summary(std::int64_t scanned, std::int64_t errors, std::int64_t results);

}  // namespace program
