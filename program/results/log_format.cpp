// Log lines and result labels: LF line ends, UTF-8 texts, stored bytes unchanged.
#include "results/log_format.h"

#include <cwchar>

#include "shell/make.h"

namespace program {

// Builds every label and log line as one string through make, mixing wide text with the entries'
// own bytes. Only write_log_body does any writing, to a FILE its caller supplies; the text of
// log_head is returned for the caller to place. base_name returns a view into its argument, so
// "a/b.txt" gives "b.txt" without a copy and the path must outlive it.
std::string_view base_name(std::string_view path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string result_label(const wxg::ResultEntry& entry)
{
    return make({Text{L"Line "}, entry.number, Text{L": "}, Bytes{entry.line}});
}

std::string log_head(const std::tm& local_time)
{
    wchar_t when[256];
    // wcsftime returns 0 when the text does not fit, which leaves the time empty here.
    const std::size_t n = std::wcsftime(when, std::size(when), L"%A, %B %d, %Y at %H:%M", &local_time);
    return make({Bytes{"Tilvo Search File log.\n"}}) +
           make({Text{L"Run at: "}, Text{std::wstring_view(when, n)}, Text{L"\n"}});
}

bool write_log_body(std::FILE* out, const std::vector<wxg::ResultEntry>& results)
{
    auto put = [out](const std::string& line) { return std::fwrite(line.data(), 1, line.size(), out) == line.size(); };
    if (!put(make({Bytes{"Number of results: "}, static_cast<std::int64_t>(results.size()), Text{L".\n"}})))
        return false;
    const std::string* last_path = nullptr;  // equals no path at first
    for (const auto& entry : results) {
        // Only neighbours are compared, so paths A, A, B, A give three file lines.
        if (!last_path || *last_path != entry.path) {
            if (!put(make({Bytes{base_name(entry.path)}, Text{L": "}, Bytes{entry.path}, Text{L"\n"}}))) return false;
        }
        last_path = &entry.path;
        if (!put(make({Text{L"  Line "}, entry.number, Text{L": "}, Bytes{entry.line}, Text{L"\n"}}))) return false;
    }
    return true;
}

}  // namespace program
