#include "common/startup.h"

#include "common/exitframe.h"
#include "kit/screen.h"

namespace lb::common {

void RunStartSections(std::span<const StartSection> order) {
  for (const StartSection& s : order) s.Start();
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

void NoStartNeeded() {}

}  // namespace lb::common
