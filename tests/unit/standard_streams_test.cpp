// Start-up with a standard descriptor closed: it is given /dev/null, so that
// the next file opened does not take its number.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"

namespace program {
namespace {

TEST(StandardStreams, ClosedOnesGetDevNull)
{
    for (const int closed : {0, 1, 2}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(closed);
            platform::ensure_standard_streams();
            struct stat null, got;
            if (::stat("/dev/null", &null) != 0 || ::fstat(closed, &got) != 0) ::_exit(1);
            if (got.st_rdev != null.st_rdev || !S_ISCHR(got.st_mode)) ::_exit(2);
            const int next = ::open("/dev/null", O_RDONLY);  // a later file gets a new number
            ::_exit(next > 2 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "descriptor " << closed << " (1: not open, 2: not /dev/null, 3: reused)";
    }
}

}  // namespace
}  // namespace program
