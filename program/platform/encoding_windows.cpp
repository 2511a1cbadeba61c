// The default text encoding on Windows: the ANSI code page of the user's locale.
#include <windows.h>

#include "platform/encoding.h"

namespace program::platform {

std::string default_encoding()
{
    return "CP" + std::to_string(GetACP());
}

}  // namespace program::platform
