// Reading one file as text for the scan: a read at a time, converted where it
// must be, cut after its last whole line.
#include "scanning/line_reader.h"

#include <cstring>

namespace program {

LineReader::LineReader(std::string encoding, std::size_t read_bytes, std::size_t max_line_bytes)
    : encoding_(std::move(encoding)), read_bytes_(read_bytes), max_line_bytes_(max_line_bytes)
{
    if (encoding_ == "UTF-8") return;
    if (auto made = platform::Utf8Converter::make(encoding_))
        converter_.emplace(std::move(*made));
    else
        unknown_encoding_ = made.error();
}

Expected<void> LineReader::open(const std::string& path)
{
    if (unknown_encoding_) return *unknown_encoding_;
    file_.emplace();
    if (auto opened = file_->open(path); !opened) return opened;
    if (converter_) converter_->reset();
    pending_.clear();
    raw_kept_ = 0;
    return {};
}

Expected<LineReader::Lines> LineReader::read()
{
    // The bytes left over hold no line end, but for a CR at its very end.
    const std::size_t searched_before = pending_.size() > 0 ? pending_.size() - 1 : 0;
    const auto n = read_more();
    if (!n) return n.error();
    if (*n == 0) return Lines{pending_.size(), true};
    const char* data = pending_.data();
    for (std::size_t i = pending_.size(); i > searched_before; --i) {
        const char c = data[i - 1];
        if (c == '\n' || (c == '\r' && i < pending_.size())) return Lines{i, false};
    }
    if (pending_.size() > max_line_bytes_) return Failure{"a line too long to hold in memory"};
    return Lines{0, false};
}

Expected<std::size_t> LineReader::read_more()
{
    if (!converter_) {
        pending_.reserve(pending_.size() + read_bytes_, max_line_bytes_ + read_bytes_);
        const auto n = file_->read(pending_.data() + pending_.size(), read_bytes_);
        if (n) pending_.set_size(pending_.size() + *n);
        return n;
    }
    raw_.set_size(raw_kept_);
    raw_.reserve(raw_kept_ + read_bytes_);
    // Room for what the read converts to, so the converter never grows the buffer itself.
    pending_.reserve(pending_.size() + 2 * (raw_kept_ + read_bytes_) + 16, max_line_bytes_ + 4 * read_bytes_);
    const auto n = file_->read(raw_.data() + raw_kept_, read_bytes_);
    if (!n) return n;
    const auto used = converter_->convert(raw_.data(), raw_kept_ + *n, pending_);
    if (!used || (*n == 0 && *used < raw_kept_)) return not_text();
    raw_kept_ = raw_kept_ + *n - *used;
    std::memmove(raw_.data(), raw_.data() + *used, raw_kept_);
    return n;
}

}  // namespace program
