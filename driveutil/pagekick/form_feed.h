// PageKick: one form feed to the printer on LPT1, then a short banner at the cursor's row.
#pragma once

#include <string_view>

#include "kit/types.h"

namespace lb::driveutil::pagekick {

// The banner's two text lines, each padded to this width and centred on the screen.
inline constexpr int kBannerTextWidth = 38;
inline constexpr std::string_view kBannerThanks = "Thank You for using...";
inline constexpr std::string_view kBannerTitle = "Lanternbrook PageKick (TM) Form Feeder";
inline constexpr kit::Attr kBannerAttr = 0x0B;

// The main block: the form feed (a printer failure ends the run with its run-time error), the
// four banner rows, then the end with exit code 0.
[[noreturn]] void EjectPrinterPage();

}  // namespace lb::driveutil::pagekick
