// The default text encoding on POSIX: the locale's codeset, read from the
// environment without changing the process locale; C/POSIX counts as UTF-8.
#include <langinfo.h>
#include <locale.h>

#include "platform/encoding.h"

namespace program::platform {

std::string default_encoding()
{
    locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return "UTF-8";
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII" ||
        codeset == "utf8" || codeset == "UTF8")
        return "UTF-8";
    return codeset;
}

}  // namespace program::platform
