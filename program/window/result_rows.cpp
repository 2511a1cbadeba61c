// The rows of the results screen, in the words the log writes, and the
// columns measured by their longest texts, each cut to the screen's cap.
#include "window/result_rows.h"

#include "log/log_format.h"

namespace program {

std::string file_row(const ResultList& results, std::size_t i)
{
    return std::string(base_name(results.path(i)));
}

std::string result_row(const ResultList& results, std::size_t i)
{
    return result_label(results[i]);
}

std::string spoken_file_row(const ResultList& results, std::size_t i)
{
    return file_row(results, i) + ", line " + std::to_string(results[i].number);
}

LongestLabels longest_labels(const ResultList& results, std::size_t cap)
{
    std::string_view file;
    for (std::size_t f = 0; f < results.file_count(); ++f)
        if (base_name(results.file_path(f)).size() > file.size()) file = base_name(results.file_path(f));
    auto cut = [cap](std::string label) {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < label.size(); ++i) {
            const bool continuation = (static_cast<unsigned char>(label[i]) & 0xC0) == 0x80;
            if (!continuation && ++characters > cap) {
                label.resize(i);
                break;
            }
        }
        while (!label.empty() && (label.back() == '\n' || label.back() == '\r')) label.pop_back();
        return label;
    };
    return {cut(std::string(file)),
            results.empty() ? std::string() : cut(result_label(results[results.longest_line()]))};
}

}  // namespace program
