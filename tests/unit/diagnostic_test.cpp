// The diagnostic line: the program's name, the message, nothing a terminal
// could take for a control.
#include <gtest/gtest.h>

#include "core/diagnostic.h"

namespace program {
namespace {

TEST(Diagnostic, EscapesEverythingATerminalCouldInterpret)
{
    EXPECT_EQ(printable("file\\.txt"), "file\\\\.txt");
    EXPECT_EQ(printable("\x1b[2J\r\n\x7f"), "\\x1b[2J\\x0d\\x0a\\x7f");
    EXPECT_EQ(printable("\xc3\xa9\x9b"), "\\xc3\\xa9\\x9b");

    testing::internal::CaptureStderr();
    diagnostic("cannot scan /t/\x1b[31mred.txt: gone");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tilvo File Searcher: cannot scan /t/\\x1b[31mred.txt: gone\n");
}

}  // namespace
}  // namespace program
