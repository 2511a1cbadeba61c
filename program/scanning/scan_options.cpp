// The encoding that this machine brings to a scan's options.
#include "scanning/scan_options.h"

#include "platform/encoding.h"

namespace program {

ScanOptions with_system_encoding(ScanOptions options)
{
    options.encoding = platform::default_encoding();
    return options;
}

}  // namespace program
