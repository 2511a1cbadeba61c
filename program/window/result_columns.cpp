// The results' columns measured by their longest texts: file names by their
// bytes, result labels by their lines, each cut to the screen's cap.
#include "window/result_columns.h"

#include "log/log_format.h"

namespace program {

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
