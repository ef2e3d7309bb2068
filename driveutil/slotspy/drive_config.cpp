#include "driveutil/slotspy/drive_config.h"

#include <array>

#include "common/configfile.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/pendingerrors.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "driveutil/slotspy/exit.h"
#include "driveutil/slotspy/options.h"
#include "kit/drives.h"
#include "kit/edit.h"
#include "kit/filelookup.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "runtime/textfile.h"

namespace lb::driveutil::slotspy {

namespace {

// The module's own names for its state.
bool& ConfigCorrupt = drive_config_state.ConfigCorrupt;

constexpr kit::Attr kDialogColor = 0x1F;
constexpr std::size_t kValueLines = 2;

std::string ConfigName() {
  return common::HomeFile(common::kConfigFileName);
}

void WarnCorrupt() {
  common::ShowConfigCorruptWarning(common::UnscrambleText(common::ProgramTitle));
}

enum class SectionRead { Read, Missing };

// One pass of the reader: the values of the section, or Missing when LBCFG.DAT or its
// "SLOTSPY" section (a name line that ends the file included) is not there.
SectionRead ReadOnce() {
  ConfigCorrupt = false;
  if (!common::HomeFound) slotspy::ErrorExit(common::ExitKind::ProgramVariable);
  common::QuietMaintenance = true;
  common::MaintainConfigFile(common::HomeDir);
  kit::SetDosBreakCheck(false);
  kit::BreakCheckFlag = false;
  common::CollectErrors();
  runtime::TextFile f;
  common::UnprotectConfigFile(f);
  if (!kit::PlainFileExists(ConfigName())) return SectionRead::Missing;

  runtime::Reset(f);
  bool named = false;
  while (!named && !runtime::Eof(f))
    named = common::ConfigLine(runtime::ReadLn(f)) == kDriveSectionName;
  if (!named || runtime::Eof(f)) {
    runtime::Close(f);
    return SectionRead::Missing;
  }
  const std::array<bool*, kValueLines> values{&AInstalled, &BInstalled};
  for (std::size_t n = 1; !runtime::Eof(f); ++n) {
    const std::string line = common::ConfigLine(runtime::ReadLn(f));
    if (n > kValueLines) {
      if (line == common::kSectionEndLine) break;
      continue;
    }
    if (line != "TRUE" && line != "FALSE") {
      WarnCorrupt();
      ConfigCorrupt = true;
      break;
    }
    *values[n - 1] = line == "TRUE";
  }
  runtime::Close(f);
  return SectionRead::Read;
}

void OpenDialogWindow(kit::WindowHandle& w, int x1, int y1, int x2, int y2, bool framed) {
  if (!kit::DefineTextWindow(w, x1, y1, x2, y2, framed, true, true, kDialogColor, kDialogColor,
                             kDialogColor, common::UnscrambleText(common::ProgramTitle)) ||
      !kit::ShowTextWindow(w))
    slotspy::ErrorExit(common::ExitKind::NoMemory);
}

}  // namespace

void ReadDriveSection() {
  // A section the dialog wrote but that still can't be read (a header that could not be
  // stripped) is not asked for again: the run goes on with the answers given.
  while (ReadOnce() == SectionRead::Missing && !DialogRan) {
    DialogRan = true;
    AskInstalledDrives();
  }
  if (!BInstalled) AOnly = true;
}

void WriteDriveSection() {
  kit::SetDosBreakCheck(false);
  kit::BreakCheckFlag = false;
  ConfigCorrupt = false;
  const std::array<bool, kValueLines> values{AInstalled, BInstalled};
  common::WriteConfigSection(kDriveSectionName, values);
}

void OpenDriveDialog() {
  const int columns = kit::ScreenColumns, rows = kit::ScreenRows;
  OpenDialogWindow(common::MainWindow, 1, 1, columns, rows, true);
  OpenDialogWindow(common::WorkWindow, 3, 3, columns - 2, rows - 2, false);
}

void AskInstalledDrives() {
  OpenDriveDialog();
  kit::EditEchoAnswer = true;
  kit::EditHideCursorInPrompt = true;
  kit::CursorHide();
  const int middle = kit::ScreenRows / 2, column = kit::ScreenColumns / 2 - 18;
  AInstalled = kit::AskYesNo("Do You have an A: Drive Installed?   ", middle - 4, column,
                             kit::ActiveTextAttribute, AInstalled ? 'Y' : 'N');
  BInstalled = kit::AskYesNo("Do You have an B: Drive Installed?   ", middle + 4, column,
                             kit::ActiveTextAttribute, 'N');
  kit::PutTextInWindow("Writing Default settings to Disk...", kit::ScreenRows - 5, column,
                       kit::ActiveTextAttribute);
  WriteDriveSection();
  kit::DestroyTextWindow(common::WorkWindow);
  kit::DestroyTextWindow(common::MainWindow);
  if (!kit::PlainFileExists(ConfigName())) slotspy::ErrorExit(common::ExitKind::Fatal);
  if (DialogRan) return;
  slotspy::ErrorExit(common::ExitKind::Success);
}

}  // namespace lb::driveutil::slotspy
