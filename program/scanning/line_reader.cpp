// Reading one file as text for the scan: a read at a time, converted where it
// must be, cut after its last whole line; each call waited for with a deadline.
#include "scanning/line_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/memory.h"
#include "scanning/bytes/lines.h"

namespace program {
namespace {

// Where the whole lines of data[0, n) end, looking no further back than
// `from`: just after the last LF, or after a later CR that is not the last
// byte (its LF may still follow); 0 where neither stands. By vector searches:
// a line longer than a read is looked through once, not a byte at a time.
std::size_t whole_lines_end(const char* data, std::size_t n, std::size_t from)
{
    const char* lf = last_line_feed(data + from, n - from);
    std::size_t end = lf ? static_cast<std::size_t>(lf - data) + 1 : 0;
    for (const char* p = data + std::max(end, from); p + 1 < data + n;) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(data + n - 1 - p)));
        if (!cr) break;
        end = static_cast<std::size_t>(cr - data) + 1;
        p = cr + 1;
    }
    return end;
}

// The longest read of a long line: 8 MiB of cached bytes copied into fresh
// memory take about 17 ms on a slow machine, well within a slice.
constexpr std::size_t longest_read = 8 << 20;

}  // namespace

LineReader::LineReader(std::string encoding, std::size_t read_bytes, std::size_t max_line_bytes, FileOpener files)
    : encoding_(std::move(encoding)),
      read_bytes_(read_bytes),
      max_line_bytes_(max_line_bytes),
      calls_(std::move(files)),
      pending_(platform::large_block)
{
    if (encoding_ == "UTF-8") return;
    if (auto made = platform::Utf8Converter::make(encoding_))
        converter_.emplace(std::move(*made));
    else
        unknown_encoding_ = made.error();
}

void LineReader::open(const std::string& path)
{
    if (converter_) converter_->reset();
    pending_.clear();
    raw_kept_ = 0;
    if (unknown_encoding_) return;
    calls_.open(path);
    open_ = true;
}

std::optional<Expected<void>> LineReader::opened(const Until& until)
{
    if (unknown_encoding_) return Expected<void>(*unknown_encoding_);
    auto answer = calls_.answer(until);
    if (!answer) return std::nullopt;
    if (!*answer) {
        open_ = false;
        return Expected<void>(answer->error());
    }
    return Expected<void>();
}

std::optional<Expected<LineReader::Lines>> LineReader::read(const Until& until)
{
    std::optional<Expected<std::size_t>> answer;
    if (!calls_.waiting()) answer = start_read();
    if (!answer) answer = calls_.answer(until);
    if (!answer) return std::nullopt;
    if (!*answer) return Expected<Lines>(answer->error());
    // The bytes left over hold no line end, but for a CR at its very end.
    const std::size_t searched_before = pending_.size() > 0 ? pending_.size() - 1 : 0;
    const std::size_t n = **answer;
    if (auto appended = took(n); !appended) return Expected<Lines>(appended.error());
    if (n == 0) return Expected<Lines>(Lines{pending_.size(), true});
    if (const std::size_t end = whole_lines_end(pending_.data(), pending_.size(), searched_before); end > 0)
        return Expected<Lines>(Lines{end, false});
    if (pending_.size() > max_line_bytes_) return Expected<Lines>(Failure{"a line too long to hold in memory"});
    return Expected<Lines>(Lines{0, false});
}

void LineReader::close()
{
    calls_.close();
    open_ = false;
}

std::optional<Expected<void>> LineReader::closed(const Until& until)
{
    if (!calls_.waiting()) return Expected<void>();
    auto answer = calls_.answer(until);
    if (!answer) return std::nullopt;
    return Expected<void>();
}

void LineReader::give_up()
{
    // The thread may still write into these buffers: they go with it.
    auto kept = std::make_shared<std::pair<ReadBuffer, ReadBuffer>>(std::move(raw_), std::move(pending_));
    raw_ = ReadBuffer();
    pending_ = ReadBuffer(platform::large_block);
    raw_kept_ = 0;
    calls_.give_up(std::move(kept));
    open_ = false;
}

void LineReader::let_go()
{
    if (calls_.waiting())
        give_up();
    else if (open_)
        calls_.close(true);
    open_ = false;
}

std::optional<Expected<std::size_t>> LineReader::start_read()
{
    char* into = nullptr;
    std::size_t bytes = read_bytes_;
    if (!converter_) {
        // A line longer than a read is read on with reads as long as what it
        // already holds, so that it takes a few reads, not one per read's worth
        // of bytes; never past the cap and one read more, and no read longer
        // than the window's thread may spend on one call.
        const std::size_t limit = max_line_bytes_ + read_bytes_;
        const std::size_t most = std::min(limit - std::min(limit, pending_.size()), longest_read);
        bytes = std::clamp(pending_.size(), read_bytes_, std::max(read_bytes_, most));
        pending_.reserve(pending_.size() + bytes, limit);
        into = pending_.data() + pending_.size();
    } else {
        raw_.set_size(raw_kept_);
        raw_.reserve(raw_kept_ + read_bytes_);
        // Room for what the read converts to, so the converter never grows the buffer itself.
        pending_.reserve(pending_.size() + 2 * (raw_kept_ + read_bytes_) + 16, max_line_bytes_ + 4 * read_bytes_);
        into = raw_.data() + raw_kept_;
    }
    if (auto now = calls_.read_now(into, bytes)) return now;
    calls_.read(into, bytes);
    return std::nullopt;
}

Expected<void> LineReader::took(std::size_t n)
{
    if (!converter_) {
        pending_.set_size(pending_.size() + n);
        return {};
    }
    const auto used = converter_->convert(raw_.data(), raw_kept_ + n, pending_);
    if (!used || (n == 0 && *used < raw_kept_)) return not_text();
    raw_kept_ = raw_kept_ + n - *used;
    std::memmove(raw_.data(), raw_.data() + *used, raw_kept_);
    return {};
}

}  // namespace program
