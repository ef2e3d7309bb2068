// SLOTSPY's error exit: kinds 0, 15 and 17 halt with the start-up attribute back in place,
// where the frame's table halts with the run's own.
#include "driveutil/slotspy/exit.h"

#include <gtest/gtest.h>

#include "common/exitframe.h"
#include "kit/screen.h"
#include "tests/common/frame_fixture.h"

namespace lb::driveutil::slotspy {
namespace {

using common::ExitKind;

class SlotspyExit : public common::testing::FrameTest {};

TEST_F(SlotspyExit, HaltsPutTheStartupAttributeBack) {
  for (const common::ExitTable* table : {&SlotspyExitTable, &common::FrameExitTable}) {
    for (ExitKind kind : {ExitKind::Success, ExitKind::UsageShown, ExitKind::NothingToDo}) {
      SCOPED_TRACE(int(kind));
      ResetFrame();
      common::ProgramExits = table;
      common::SavedAttribute = 0x1E;
      kit::ActiveTextAttribute = 0x0B;
      kit::BaseTextAttribute = 0x0B;
      const int level = Halted([kind] { common::ErrorExit(kind); });
      EXPECT_EQ(level, common::ExitCodeTable(kind).ErrorLevel);
      const kit::Attr expected = table == &SlotspyExitTable ? 0x1E : 0x0B;
      EXPECT_EQ(kit::Attr(kit::ActiveTextAttribute), expected);
      EXPECT_EQ(kit::BaseTextAttribute, expected);
    }
  }
}

}  // namespace
}  // namespace lb::driveutil::slotspy
