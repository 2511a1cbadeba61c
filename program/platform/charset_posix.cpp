// Text in another character set to UTF-8 with iconv, strictly; an
// incomplete character at the end of a read waits for the next one.
#include <iconv.h>

#include <cerrno>

#include "platform/charset.h"

namespace program::platform {

namespace {

void* const no_descriptor = reinterpret_cast<void*>(-1);  // iconv_open's failure, and a moved converter

}  // namespace

Expected<Utf8Converter> Utf8Converter::make(const std::string& from)
{
    void* cd = ::iconv_open("UTF-8", from.c_str());
    if (cd == no_descriptor) return Failure{"unknown text encoding " + from};
    return Utf8Converter(cd);
}

Utf8Converter::Utf8Converter(Utf8Converter&& other) noexcept : cd_(other.cd_)
{
    other.cd_ = no_descriptor;
}

Utf8Converter::~Utf8Converter()
{
    if (cd_ != no_descriptor) ::iconv_close(static_cast<iconv_t>(cd_));
}

void Utf8Converter::reset()
{
    ::iconv(static_cast<iconv_t>(cd_), nullptr, nullptr, nullptr, nullptr);
}

Expected<std::size_t> Utf8Converter::convert(const char* data, std::size_t n, ReadBuffer& out)
{
    const auto cd = static_cast<iconv_t>(cd_);
    char* in = const_cast<char*>(data);
    std::size_t in_left = n;
    out.reserve(out.size() + n * 2 + 16);
    while (in_left > 0) {
        char* dst = out.data() + out.size();
        std::size_t out_left = out.capacity() - out.size();
        const std::size_t rc = ::iconv(cd, &in, &in_left, &dst, &out_left);
        out.set_size(static_cast<std::size_t>(dst - out.data()));
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.reserve(out.capacity() * 2);
        } else if (errno == EINVAL) {
            break;  // an incomplete character: the rest comes with the next read
        } else {
            return Failure{"not text in this character set"};
        }
    }
    return n - in_left;
}

}  // namespace program::platform
