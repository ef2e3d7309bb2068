#include "driveutil/namepeek/label_check.h"

#include <cctype>

#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "common/mouse_aware.h"
#include "common/program.h"
#include "driveutil/commandline.h"
#include "driveutil/mainblock_start.h"
#include "kit/drives.h"
#include "kit/filenames.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "runtime/args.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::driveutil::namepeek {

namespace {

// The module's own names for its state.
char& DriveLetter = label_check_state.Request.DriveLetter;
runtime::ShortString<130>& WantedLabel = label_check_state.Request.WantedLabel;
bool& WaitForDisk = label_check_state.Request.WaitForDisk;
bool& ShowOnly = label_check_state.Request.ShowOnly;
bool& FirstParamBad = label_check_state.Request.FirstParamBad;
bool& SecondParamBad = label_check_state.Request.SecondParamBad;
runtime::ShortString<130>& DriveParam = label_check_state.DriveParam;
runtime::ShortString<130>& WaitParam = label_check_state.WaitParam;
runtime::ShortString<150>& DriveRoot = label_check_state.DriveRoot;
runtime::ShortString<255>& DiskLabel = label_check_state.DiskLabel;
char& WaitKey = label_check_state.WaitKey;
common::ExitKind& RunState = label_check_state.RunState;

using K = common::ExitKind;
using platform::dos::err::kNoMoreFiles;

constexpr std::uint8_t kVolumeMask = 0x08;
// A label of more than 8 characters comes in the 8.3 form of a file name.
constexpr std::size_t kLabelNamePart = 8;
constexpr std::size_t kMaxLabel = 11;

bool IsStripChar(char c) {
  return LabelParamStripChars.find(c) != std::string_view::npos;
}

std::string WithoutFirstStripChar(std::string text) {
  if (!text.empty() && IsStripChar(text.front())) text.erase(0, 1);
  return text;
}

std::string Argument(int n) {
  return runtime::CommandLineArgument(n);
}

void Line(std::string_view text) {
  kit::ConsoleWriteLn(text);
}

std::string VolumeLine() {
  const std::string d(1, DriveLetter);
  if (DiskLabel.empty()) return "Volume in drive " + d + " has no label";
  return "Volume in drive " + d + " is \"" + DiskLabel.str() + "\"";
}

// The label of the drive DriveRoot names, asking again after every failed read; N there ends
// the run.
void ReadLabel() {
  std::string label;
  do {
    if (!ReadVolumeLabel(std::uint8_t(DriveRoot[0] - 64), label) && !AskRetryDrive())
      common::ErrorExit(K::UserAbort);
  } while (runtime::LastDosError != 0 && runtime::LastDosError != kNoMoreFiles);
  label = kit::StripBoth(label);
  // The dot DOS puts after the eighth character is not part of the label.
  if (label.size() > kLabelNamePart) label.erase(kLabelNamePart, 1);
  DiskLabel = label;
}

}  // namespace

void CheckVolumeLabel() {
  StartMainBlock();
  common::mouse_aware::PauseAndHideCursor();
  kit::SetDosBreakCheck(false);
  kit::BreakCheckFlag = false;
  common::Hooks.ShortPause();

  ParseLabelParams();
  DriveRoot = std::string(1, DriveLetter) + ":\\";
  if (ShowOnly) {
    ShowVolumeLabel();
  } else {
    MatchVolumeLabel();
  }
  kit::PauseMs(LabelWaitMs);
  common::DrawSeparatorLine();
  common::Hooks.ShortPause();
  SelectLabelResultKind();
}

void ParseLabelParams() {
  const int count = runtime::CommandLineArgumentCount();
  if (count == 0 || count > 3 || Argument(1) == "?") ShowLabelUsage();

  std::string drive = kit::UpperString(kit::StripBoth(Argument(1)));
  drive = WithoutFirstStripChar(drive);
  if (!drive.empty() && IsStripChar(drive.back())) drive.pop_back();
  DriveParam = drive;
  if (drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0]))) {
    DriveLetter = drive[0];
  } else {
    FirstParamBad = true;
  }

  if (count >= 2) {
    WantedLabel = Argument(2);
    if (WantedLabel == "''") WantedLabel = "";
    if (!WantedLabel.empty()) {
      std::string wanted = WithoutFirstStripChar(kit::UpperString(kit::StripBoth(Argument(2))));
      if (wanted.find('.') != std::string::npos) wanted = kit::ShortenPathTo83(wanted);
      WantedLabel = wanted;
      if (WantedLabel.size() > kMaxLabel) SecondParamBad = true;
    }
    if (count == 3) {
      WaitParam = WithoutFirstStripChar(kit::UpperString(kit::StripBoth(Argument(3))));
      if (WaitParam == "W") WaitForDisk = true;
    }
  } else {
    ShowOnly = true;
  }
  if (DriveParam == "?" || WantedLabel == "?" || FirstParamBad || SecondParamBad) ShowLabelUsage();
}

void ShowLabelUsage() {
  RunState = K::UsageShown;
  for (const char* text : {
           "  NAMEPEEK Drive [Label] [/w] ....",
           "            Drive    Tells NAMEPEEK to Check this Drive for Label",
           "                     \"Show Label\" Mode if optional Label not provided",
           "            Label    optional - Check for this Label ID",
           "            W        optional - wait until disk is loaded in Drive",
       })
    Line(text);
  common::DrawSeparatorLine();
  for (const char* text : {
           "   returns ErrorLevel 101 if Readable Disk in Drive, and Label Matches",
           "   returns ErrorLevel 100 if Readable Disk in Drive, but no Matching Label",
           "   returns ErrorLevel  98 if Non-Readable or No Diskette in Drive",
           "   returns ErrorLevel ??? see Documentation for other possible Error Values",
       })
    Line(text);
  common::DrawSeparatorLine();
  if (Argument(1) == "?") SelectLabelResultKind();

  const int count = runtime::CommandLineArgumentCount();
  if (count >= 1) {
    RunState = K::OptionError;
    Line("Program Invocation...");
    Line(JoinCommandLine());
    Line("...Not Valid. Please Correct Syntax, and Re-Submit!");
  }
  if (WriteParameterError(FirstParamBad, SecondParamBad, /*quiet_without_parameters=*/true))
    RunState = K::OptionError;
  if (RunState != K::UsageShown) common::DrawSeparatorLine();
  SelectLabelResultKind();
}

bool ReadVolumeLabel(std::uint8_t drive, std::string& label) {
  label.clear();
  runtime::DirEntry entry;
  runtime::FindFirstDirEntry(std::string(1, char(drive + 64)) + ":\\*.*", kVolumeMask, entry);
  const std::uint16_t io = runtime::TakeIoResult();
  label = entry.name;
  return io == 0 && (runtime::LastDosError == 0 || runtime::LastDosError == kNoMoreFiles);
}

bool AskRetryDrive() {
  kit::ConsoleWrite("Please Check Drive and/or Media! Continue Y/n: ");
  char key = 0;
  do {
    key = kit::UpperChar(char(kit::ReadCharKey()));
  } while (key != 'Y' && key != '\r' && key != 'N');
  kit::ConsoleWrite("\r" + std::string(50, ' ') + "\r");
  return key != 'N';
}

void ShowVolumeLabel() {
  ReadLabel();
  Line(VolumeLine());
}

void MatchVolumeLabel() {
  if (WaitForDisk) {
    do {
      kit::CursorHide();
      ReadLabel();
      if (DiskLabel.str() != WantedLabel.str()) {
        kit::ConsoleWrite("Hit \"C\" to Cancel or Insert disk labeled " + WantedLabel.str() +
                          " and hit <Enter> ");
        WaitKey = kit::UpperChar(char(kit::ReadCharKey()));
      }
      kit::ConsoleWrite("\r");
    } while (DiskLabel.str() != WantedLabel.str() && WaitKey != 'C');
    kit::ConsoleWrite(std::string(std::size_t(kit::ScreenColumns - 1), ' ') + "\r");
    kit::CursorUnderline();
  } else {
    ReadLabel();
  }

  const std::string d(1, DriveLetter);
  if (DiskLabel.str() == WantedLabel.str()) {
    RunState = K::CompareOkay;
    Line("NAMEPEEK Reports Matching Labels...");
  } else {
    RunState = K::Unequal;
    Line("NAMEPEEK Reports Labels DO NOT Match...");
    if (WantedLabel.empty() && !DiskLabel.empty()) {
      Line("Checking for Non-Labeled Disk in drive " + d + "...");
    } else {
      Line("Checking for Label   \"" + WantedLabel.str() + "\"...");
    }
  }
  Line(VolumeLine());
}

void SelectLabelResultKind() {
  common::ErrorExit(RunState);
}

}  // namespace lb::driveutil::namepeek
