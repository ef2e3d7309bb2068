#include "pathman/pathstore.h"

#include <string>

#include "common/configfile.h"
#include "common/dirspec.h"
#include "common/endmessage.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/pendingerrors.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "kit/drives.h"
#include "kit/filelookup.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"
#include "runtime/textfile.h"

namespace lb::pathman {

namespace {

// The module's own names for its state.
bool& ConfigCorrupt = path_store_state.ConfigCorrupt;

constexpr std::string_view kSectionName = "TRAILMAP";
constexpr int kSelectPaths = 7;

std::string StoreName() {
  return common::HomeFile(common::DataName);
}

// The store's lines in file order: SelectPath[1..7], then DefaultPath.
PathText& StoreLine(int line) {
  return line <= kSelectPaths ? SelectPath[std::size_t(line)] : DefaultPath;
}

void PrepareStoreAccess() {
  kit::SetDosBreakCheck(false);
  runtime::LastDosError = 0;
  kit::CursorHide();
}

// Start of a read or write of the store; earlier I/O and DOS errors become pending errors.
void BeginStoreTransfer() {
  kit::SetDosBreakCheck(false);
  runtime::LastDosError = 0;
  common::CollectErrors();
  common::HideCursorOnEntry();
}

void DeleteOpenFile(const std::string& name) {
  runtime::WriteFileAttributes(name, kStoreOpen);
  runtime::DeleteNamedFile(name);
}

}  // namespace

std::string CutToWholeSubPaths(std::string_view text_in, std::size_t limit) {
  const std::string text = kit::StripBoth(text_in);
  if (text.size() <= limit || text[limit] == ';') return text.substr(0, limit);
  const std::size_t last = limit == 0 ? std::string::npos : text.rfind(';', limit - 1);
  return text.substr(0, last == std::string::npos ? limit : last);
}

void ProtectPathStore() {
  PrepareStoreAccess();
  runtime::WriteFileAttributes(StoreName(), kStoreProtected);
}

void UnprotectPathStore() {
  PrepareStoreAccess();
  const std::string name = StoreName();
  if (kit::PlainFileExists(name)) runtime::WriteFileAttributes(name, kStoreOpen);
}

void SavePathStore() {
  BeginStoreTransfer();

  const std::string name = StoreName();
  const std::string old_name = kit::ReplaceExtension(name, "OLD");
  if (kit::PlainFileExists(old_name)) DeleteOpenFile(old_name);
  UnprotectPathStore();
  runtime::TextFile f;
  runtime::Assign(f, name);
  if (kit::PlainFileExists(name)) {
    runtime::Rename(f, old_name);
    runtime::Assign(f, name);
  }
  UnprotectPathStore();

  runtime::Rewrite(f);
  for (int line = 1; line <= kSelectPaths + 1; ++line) {
    // Trimmed again once plain: a cleared select path is a scrambled blank.
    PathText value = kit::StripBoth(common::UnscrambleText(kit::StripBoth(StoreLine(line).str())));
    runtime::WriteLn(f, value.empty() ? kNoPath : std::string_view(value));
    kit::CursorHide();
  }
  runtime::Close(f);
  ProtectPathStore();
  common::HideCursorOnExit();
}

void LoadPathStore() {
  BeginStoreTransfer();
  UnprotectPathStore();

  const std::string name = StoreName();
  if (!kit::PlainFileExists(name)) {
    common::HideCursorOnExit();
    return;
  }
  common::QuietMaintenance = true;
  common::MaintainNamedDataFile(name);

  runtime::TextFile f;
  runtime::Assign(f, name);
  runtime::Reset(f);
  // A store that cannot be read (its header could not be stripped, or it does not open) counts
  // as missing: reading would blank every path. The error stays pending.
  if (runtime::IoPending()) {
    ProtectPathStore();
    common::HideCursorOnExit();
    return;
  }
  for (int line = 1; line <= kSelectPaths + 1; ++line) {
    // Only the line exactly as the store writes it marks an empty path.
    const std::string read = runtime::ReadLn(f);
    const std::string text = read == kNoPath ? std::string() : CutToWholeSubPaths(read);
    // Unscrambled before the case change, so a scrambled store loads upper-cased too.
    StoreLine(line) = kit::UpperString(common::UnscrambleText(text));
  }
  runtime::Close(f);
  ProtectPathStore();
  common::HideCursorOnExit();
  PathStoreLoaded = true;
}

void PrepareStoreRead() {
  common::QuietMaintenance = true;
  const std::string store = StoreName();
  common::ClearProtection(store);
  common::MaintainNamedDataFile(store);
}

bool WritePathSection() {
  kit::SetDosBreakCheck(false);
  runtime::LastDosError = 0;
  ConfigCorrupt = false;
  if (!common::HomeFound) common::ErrorExit(common::ExitKind::ProgramVariable);
  const bool values[] = {VerifyFloppies, FullProgramOnError, common::ForceMonoColors};
  return common::WriteConfigSection(kSectionName, values);
}

void ReadPathSection() {
  ConfigCorrupt = false;
  const common::ConfigSection section = common::ReadConfigSection(kSectionName, 3);
  const std::vector<bool>& values = section.Values;
  if (!values.empty()) VerifyFloppies = values[0];
  if (values.size() >= 2) FullProgramOnError = values[1];
  // FALSE keeps a monochrome choice the display set-up made from MONITOR.
  if (values.size() >= 3 && values[2]) common::ForceMonoColors = true;
  ConfigCorrupt = section.Corrupt;
  if (section.FileThere) OptionsLoaded = true;
}

void OnErrorExitEntry() {
  if (kit::PlainFileExists(StoreName())) ProtectPathStore();
  common::HideCursorOnExit();
}

void OnProgramExit() {
  ProtectPathStore();
}

}  // namespace lb::pathman
