/*
 * Expands a table of prompt texts on a machine with a fixed clock and compares each result with
 * the exact characters expected. The cases share one machine, so the directory made current before
 * the table is the one the $P cases show, in either case of the letter.
 */
#include "command/prompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_drives.h"
#include "tests/support/temp_machine.h"

namespace lb::command {
namespace {

TEST(ExpandPrompt, EveryDollarCode) {
  lb::testing::TempMachine m;  // fixed clock at 2026-12-31 08:00:00, DOS 6.22
  // The directory must exist on the host before the DOS change to it can succeed.
  std::filesystem::create_directories(m.HostPath("C:\\LB\\SUB"));
  ASSERT_EQ(platform::dos::ChangeDirectory("C:\\LB\\SUB"), 0);
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"$P$G", "C:\\LB\\SUB>"},
      {"$p$g", "C:\\LB\\SUB>"},
      {"$N$G", "C>"},
      {"$L$B$Q$$", "<|=$"},
      {"one$_two", "one\r\ntwo"},
      {"$E[1m", "\x1B[1m"},
      {"ab$H", "ab\b \b"},
      {"$V", "DOS Version 6.22"},
      {"$D", "Thu 12-31-2026"},
      {"$T", " 8:00:00.00"},
      {"$X$", ""},
      {"<HatchOut><$p>", "<HatchOut><C:\\LB\\SUB>"},
      {"Approximately 93K available\r\nType EXIT to return to system\r\n<$p>",
       "Approximately 93K available\r\nType EXIT to return to system\r\n<C:\\LB\\SUB>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPrompt(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace lb::command
