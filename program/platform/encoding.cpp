// Finds the default text encoding: the locale's codeset on POSIX (read from
// the environment without changing the process locale), the ANSI code page on Windows.
#include "platform/encoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace program::platform {

std::string default_encoding()
{
#ifdef _WIN32
    return "CP" + std::to_string(GetACP());
#else
    locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return "UTF-8";
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII" ||
        codeset == "utf8" || codeset == "UTF8")
        return "UTF-8";
    return codeset;
#endif
}

}  // namespace program::platform
