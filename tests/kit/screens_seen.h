// The screens a kit unit showed each time it asked for a key: install SnapshotThenReadKey as
// the unit's key reader (MenuKeyReader = &SnapshotThenReadKey) and look at screens_seen.
#pragma once

#include <vector>

#include "kit/keys.h"
#include "tests/support/screen_image.h"

namespace lb::kit::testing {

inline std::vector<lb::testing::ScreenImage> screens_seen;

inline KeyWord SnapshotThenReadKey() {
  screens_seen.push_back(lb::testing::TakeScreen());
  return WaitKeyWord();
}

}  // namespace lb::kit::testing
