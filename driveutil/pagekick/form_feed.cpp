#include "driveutil/pagekick/form_feed.h"

#include <string>

#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/io.h"
#include "runtime/printer.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::driveutil::pagekick {

namespace {

constexpr char kFormFeed = '\x0C';
constexpr char kRuleGlyph = '\xC4';

static_assert(kBannerThanks.size() <= std::size_t(kBannerTextWidth));
static_assert(kBannerTitle.size() == std::size_t(kBannerTextWidth));

std::string BannerText(std::string_view text) {
  return kit::CenterInField(kit::BlankPadRight(text, kBannerTextWidth), kit::ScreenColumns);
}

// Straight into video memory at the start of the cursor's row, then a line end that moves the
// cursor on (scrolling on the last row).
void BannerRow(const std::string& text) {
  kit::PutTextAt(text, kit::CursorRowOnScreen(), 1, kBannerAttr);
  runtime::WriteLn();
  runtime::StopOnIoError();
}

}  // namespace

void EjectPrinterPage() {
  runtime::Write(runtime::PrinterFile(), std::string_view(&kFormFeed, 1));
  runtime::StopOnIoError();
  const std::string rule = kit::RepeatChar(kRuleGlyph, kit::ScreenColumns);
  BannerRow(rule);
  BannerRow(BannerText(kBannerThanks));
  BannerRow(BannerText(kBannerTitle));
  BannerRow(rule);
  runtime::EndProgram(0);
}

}  // namespace lb::driveutil::pagekick
