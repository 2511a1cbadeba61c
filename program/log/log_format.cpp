// Log lines and result labels: LF line ends, UTF-8 texts, stored bytes unchanged.
#include "log/log_format.h"

#include <charconv>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>

#include "core/make.h"
#include "platform/files.h"

namespace program {

std::string_view base_name(std::string_view path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

LinePrefix::LinePrefix(std::int64_t number)
{
    constexpr std::string_view line = "  Line ";  // indented as the log writes it
    std::memcpy(bytes_, line.data(), line.size());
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
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return make({Bytes{entry.path}, Text{L":"}, entry.number, Text{L": "}, Bytes{line}});
}

std::string log_head(const std::tm& local_time)
{
    wchar_t when[256];
    const std::size_t n = std::wcsftime(when, std::size(when), L"%A, %B %d, %Y at %H:%M", &local_time);
    return make({Bytes{"Tilvo Search File log.\n"}}) +
           make({Text{L"Run at: "}, Text{std::wstring_view(when, n)}, Text{L"\n"}});
}

std::string search_summary(std::int64_t scanned, std::int64_t errors, std::int64_t results)
{
    return make({Text{L"Search complete! "}, scanned, Text{L" scanned, "}, errors, Text{L" errors and "}, results,
                 Text{L" results."}});
}

Expected<void> write_log_body(std::FILE* out, const ResultList& results, std::string_view head)
{
    // The lines are joined as make joins them, straight into one buffer that
    // goes out a megabyte at a time: a call of make, or a growing string, per
    // line would cost more than the writing itself.
    constexpr std::size_t size = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t used = 0;
    std::optional<Failure> failed;
    const ResultView* entry = nullptr;  // the one being put, for the failure's words
    auto write = [&](const char* bytes, std::size_t n) {
        if (failed) return;
        const auto written = platform::write_bytes(out, bytes, n);
        if (written) return;
        const std::string what =
            entry ? "the entries up to line " + std::to_string(entry->number) + " of " + std::string(entry->path)
                  : std::string(results.empty() ? "the number of results" : "the last entries");
        failed = Failure{"writing " + what + " failed: " + written.error().reason};
    };
    auto flush = [&] {
        write(buffer.get(), used);
        used = 0;
    };
    auto put = [&](std::string_view bytes) {
        if (used + bytes.size() > size) {
            flush();
            if (bytes.size() > size) {  // a line longer than the buffer goes out on its own
                write(bytes.data(), bytes.size());
                return;
            }
        }
        std::memcpy(buffer.get() + used, bytes.data(), bytes.size());
        used += bytes.size();
    };
    if (!head.empty()) put(head);  // an empty view may have no bytes to copy from at all
    put(make({Bytes{"Number of results: "}, static_cast<std::int64_t>(results.size()), Text{L".\n"}}));
    std::string_view last_path;
    bool first = true;  // the first entry's path differs from the last path
    for (const ResultView e : results) {
        entry = &e;
        // One file's entries share its path's bytes: most need no comparing.
        if (first || (e.path.data() != last_path.data() && e.path != last_path)) {
            put(base_name(e.path));
            put(": ");
            put(e.path);
            put("\n");
        }
        first = false;
        last_path = e.path;
        put(LinePrefix(e.number).indented());
        put(e.line);
        put("\n");
        if (failed) return *failed;
    }
    entry = nullptr;
    flush();
    if (failed) return *failed;
    return {};
}

}  // namespace program
