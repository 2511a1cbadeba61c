// The log's head and body: each file's line when the path changes, then its
// results, all through one LogBuffer.
#include "log/log_format.h"

#include <cwchar>

#include "core/make.h"
#include "log/log_buffer.h"
#include "log/result_text.h"

namespace program {

std::string log_head(const std::tm& local_time)
{
    wchar_t when[256];
    const std::size_t n = std::wcsftime(when, std::size(when), L"%A, %B %d, %Y at %H:%M", &local_time);
    return make({Bytes{"Tilvo Search File log.\n"}}) +
           make({Text{L"Run at: "}, Text{std::wstring_view(when, n)}, Text{L"\n"}});
}

Expected<void> write_log_body(std::FILE* out, const ResultList& results, std::string_view head)
{
    LogBuffer log(out);
    auto failed = [&](const std::string& what) {
        return Failure{"writing " + what + " failed: " + log.failure()->reason};
    };
    log.put(head);
    log.put(make({Bytes{"Number of results: "}, static_cast<std::int64_t>(results.size()), Text{L".\n"}}));
    std::string_view last_path;
    bool first = true;  // the first entry's path differs from the last path
    for (const ResultView entry : results) {
        // One file's entries share its path's bytes: most need no comparing.
        if (first || (entry.path.data() != last_path.data() && entry.path != last_path)) {
            for (const std::string_view bytes :
                 {base_name(entry.path), std::string_view(": "), entry.path, std::string_view("\n")})
                log.put(bytes);
        }
        first = false;
        last_path = entry.path;
        log.put(LinePrefix(entry.number).indented());
        log.put(entry.line);
        log.put("\n");
        if (log.failure())
            return failed("the entries up to line " + std::to_string(entry.number) + " of " + std::string(entry.path));
    }
    log.flush();
    if (log.failure()) return failed(results.empty() ? "the number of results" : "the last entries");
    return {};
}

}  // namespace program
