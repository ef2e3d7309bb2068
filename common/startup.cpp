#include "common/startup.h"

#include "common/exitframe.h"
#include "kit/screen.h"

namespace lb::common {

void RunStartSections(std::span<const StartSection> order) {
  for (const StartSection& s : order)
    if (s.Start) s.Start();
}

void StartScreenSavingAttribute() {
  StartScreenPlain();
  SaveStartupAttribute();
}

void StartScreenPlain() {
  kit::StartScreenUnit(false);
}

void StartScreenKeepingBreak() {
  kit::StartScreenUnit(true);
}

}  // namespace lb::common
