// The system's default text encoding, as the name of a character set that
// iconv understands; "UTF-8" for a UTF-8 or plain C/POSIX locale.
#pragma once

#include <string>

namespace program::platform {

std::string default_encoding();

}  // namespace program::platform
