#include "common/configfile.h"

#include <algorithm>
#include <string>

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
#include "platform/dos_files.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"
#include "runtime/system.h"

namespace lb::common {

namespace {

// The module's own names for its state.
bool& HeaderFound = config_file_state.HeaderFound;

namespace attr = platform::dos::attr;

constexpr std::uint16_t kArchiveOnly = attr::kArchive;
constexpr std::size_t kHeaderSearchLimit = 255;
constexpr std::string_view kProgress1 = "\rConfig File Maintenance.";
constexpr std::string_view kProgress2 = "\rConfig File Maintenance..";
// The exit code of a maintenance call with an operation it does not know.
constexpr std::uint16_t kUnknownOperationExit = 99;

using Op = DataFileOp;

bool Known(Op op) {
  return op >= Op::AddConfig && op <= Op::StripNamed;
}
bool OnNamedFile(Op op) {
  return op == Op::AddNamed || op == Op::StripNamed;
}
bool OnConfigFile(Op op) {
  return op == Op::AddConfig || op == Op::StripConfig;
}
bool Adds(Op op) {
  return op == Op::AddConfig || op == Op::AddBackup || op == Op::AddNamed;
}

// Leaves `code` pending, whatever the checking mode.
void PendIoResult(std::uint16_t code) {
  if (code == 0) return;
  const bool checking = runtime::IoChecking;
  runtime::IoChecking = false;
  runtime::SetIoResult(code);
  runtime::IoChecking = checking;
}

// The copy runs unchecked; a failure stays pending for the caller's CollectErrors.
struct UncheckedIo : runtime::IoCheckingAs {
  UncheckedIo() : IoCheckingAs(false) {}
};

// Erases a file by name; its own failure is dropped and an earlier result stays pending.
void EraseQuietly(const std::string& name) {
  const std::uint16_t pending = runtime::TakeIoResult();
  runtime::DeleteNamedFile(name);
  (void)runtime::TakeIoResult();
  PendIoResult(pending);
}

void Progress(std::string_view text) {
  if (!QuietMaintenance) runtime::Write(text);
}

void EndProgress() {
  Progress(".\r" + std::string(29, ' ') + "\r");
  QuietMaintenance = false;
}

// Source -> temporary copy, with the header written first (add) or skipped (strip). False
// when there is nothing to do or the copy failed.
bool CopyData(const std::string& source, const std::string& temp, bool add) {
  BlockFile in(source, 0);
  if (!in.IsOpen()) return false;
  if (!add) {
    SkipDataFileHeader(in);
    if (!HeaderFound) return false;
  }
  BlockFile out(temp, 1);
  if (add) WriteHeaderBytes(DataFileHeader, out);
  Block block{};
  std::uint16_t count = 0;
  do {
    in.Read(block, count);
    out.Write(block, count);
  } while (count == kBlockSize && !runtime::IoPending());
  return !runtime::IoPending();
}

std::string ReadConfigLine(runtime::TextFile& f) {
  return ConfigLine(runtime::ReadLn(f));
}

void WarnCorrupt() {
  ShowConfigCorruptWarning(UnscrambleText(ProgramTitle));
}

}  // namespace

BlockFile::BlockFile(std::string_view name, std::uint8_t mode) {
  runtime::Assign(file_, name);
  if (mode == 0) runtime::ResetReadOnly(file_, 1);
  if (mode == 1) runtime::Rewrite(file_, 1);
}

BlockFile::~BlockFile() {
  if (!file_.open) return;
  // Closed even while a result is pending, which then stays pending.
  const std::uint16_t pending = runtime::TakeIoResult();
  runtime::Close(file_);
  const std::uint16_t own = runtime::TakeIoResult();
  PendIoResult(pending != 0 ? pending : own);
}

void BlockFile::Read(Block& buffer, std::uint16_t& count) {
  runtime::BlockRead(file_, buffer.data(), kBlockSize, count);
}

void BlockFile::Write(const Block& buffer, std::uint16_t count) {
  std::uint16_t done = 0;
  runtime::BlockWrite(file_, buffer.data(), count, done);
  if (done < count && !runtime::IoPending()) runtime::SetIoResult(runtime::rte::kDiskWriteError);
}

void BlockFile::Write(std::string_view bytes) {
  Block block{};
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), kBlockSize);
    std::copy_n(bytes.begin(), n, block.begin());
    Write(block, std::uint16_t(n));
    bytes.remove_prefix(n);
  }
}

void BlockFile::SeekTo(std::uint32_t pos) {
  runtime::Seek(file_, pos);
}

void DisableCtrlBreak() {
  kit::BreakCheckFlag = false;
  kit::SetDosBreakCheck(false);
}

void ConfigMaintenanceStart() {
  DisableCtrlBreak();
}

void UnprotectConfigFile(runtime::TextFile& f) {
  DisableCtrlBreak();
  kit::CursorHide();
  const std::string name = HomeFile(kConfigFileName);
  runtime::Assign(f, name);
  if (kit::PlainFileExists(name)) runtime::WriteFileAttributes(name, kArchiveOnly);
}

void WriteHeaderBytes(std::string_view text, BlockFile& f) {
  f.Write(text);
}

std::size_t HeaderLength(std::span<const std::uint8_t> first_block) {
  std::size_t p = 0;  // 1-based position of the first 1Ah
  for (std::size_t i = 0; i < first_block.size(); ++i) {
    if (first_block[i] == 0x1A) {
      p = i + 1;
      break;
    }
  }
  if (p < 3 || p > kHeaderSearchLimit) return 0;
  auto marker_at = [&](std::size_t pos) {  // 1-based
    return first_block[pos - 1] == 0xAF && first_block[pos] == 0xAE;
  };
  return marker_at(1) && marker_at(p - 2) ? p : 0;
}

void SkipDataFileHeader(BlockFile& f) {
  Block block{};
  std::uint16_t count = 0;
  f.Read(block, count);
  const std::size_t length = HeaderLength(std::span(block.data(), count));
  HeaderFound = length > 0;
  if (HeaderFound) f.SeekTo(std::uint32_t(length));
}

void MaintainDataFile(DataFileOp op, std::string_view name) {
  DisableCtrlBreak();
  HeaderFound = false;
  if (!Known(op)) runtime::EndProgram(kUnknownOperationExit);
  UncheckedIo unchecked;
  const std::string dir(name);
  const bool on_named_file = OnNamedFile(op);
  // A temporary copy left by an earlier run goes first.
  if (!on_named_file && kit::PlainFileExists(dir + std::string(kConfigTempName)))
    EraseQuietly(dir + std::string(kConfigTempName));

  std::string source, temp;
  if (on_named_file) {
    source = dir;
    temp = kit::ReplaceExtension(source, "TMP");
  } else {
    source = dir + std::string(OnConfigFile(op) ? kConfigFileName : kConfigOldName);
    temp = dir + std::string(kConfigTempName);
  }
  const bool add = Adds(op);
  if (!kit::PlainFileExists(source)) return;

  // A protected source is replaced all the same and keeps its attributes: left read-only, its
  // header would hide the data from every reader and writer after it.
  std::uint16_t attributes = 0;
  runtime::ReadFileAttributes(source, attributes);
  const bool copied = CopyData(source, temp, add);
  if (copied) {
    if (attributes & attr::kReadOnly) runtime::WriteFileAttributes(source, kArchiveOnly);
    runtime::DeleteNamedFile(source);
  }
  if (!copied || runtime::IoPending()) {
    // The source stays as it was; only the copy goes.
    const std::uint16_t failure = runtime::TakeIoResult();
    if (kit::PlainFileExists(temp)) EraseQuietly(temp);
    PendIoResult(failure);
    return;
  }
  runtime::RecordFile copy;
  runtime::Assign(copy, temp);
  runtime::Rename(copy, source);
  if (attributes != kArchiveOnly) runtime::WriteFileAttributes(source, attributes);
}

void MaintainConfigAndBackup(std::string_view dir) {
  DisableCtrlBreak();
  Progress(kProgress1);
  MaintainDataFile(Op::StripConfig, dir);
  Progress(kProgress2);
  MaintainDataFile(Op::StripBackup, dir);
  EndProgress();
}

void MaintainConfigFile(std::string_view dir) {
  DisableCtrlBreak();
  if (!kit::PlainFileExists(std::string(dir) + std::string(kConfigFileName))) return;
  Progress(kProgress1);
  MaintainDataFile(Op::StripConfig, dir);
  Progress(kProgress2);
  EndProgress();
}

void MaintainNamedDataFile(std::string_view file_name) {
  if (!kit::PlainFileExists(file_name)) return;
  DisableCtrlBreak();
  Progress(kProgress1);
  MaintainDataFile(Op::StripNamed, file_name);
  EndProgress();
}

std::string ConfigLine(std::string_view line) {
  return kit::UpperString(kit::StripBoth(line));
}

ConfigSection ReadConfigSection(std::string_view name, std::size_t count) {
  ConfigSection section;
  if (!HomeFound) ErrorExit(ExitKind::ProgramVariable);
  QuietMaintenance = true;
  MaintainConfigFile(HomeDir);
  kit::SetDosBreakCheck(false);
  CollectErrors();
  runtime::TextFile f;
  UnprotectConfigFile(f);
  section.FileThere = kit::PlainFileExists(f.name);
  if (!section.FileThere) return section;

  runtime::Reset(f);
  while (!section.Found && !runtime::Eof(f)) section.Found = ReadConfigLine(f) == name;
  for (std::size_t n = 1; section.Found; ++n) {
    const std::string line = ReadConfigLine(f);
    if (n <= count) {
      if (line != "TRUE" && line != "FALSE") {
        section.Corrupt = true;
        break;
      }
      section.Values.push_back(line == "TRUE");
    }
    if (line == kSectionEndLine || runtime::Eof(f)) break;
  }
  runtime::Close(f);
  if (section.Corrupt) WarnCorrupt();
  return section;
}

namespace {

// Whether the file begins with a data-file header; a failure to read it says no and leaves
// nothing pending.
bool StillCarriesHeader(const std::string& name) {
  if (!kit::PlainFileExists(name)) return false;
  UncheckedIo unchecked;
  Block block{};
  std::uint16_t count = 0;
  {
    BlockFile f(name, 0);
    if (f.IsOpen()) f.Read(block, count);
  }
  (void)runtime::TakeIoResult();
  return HeaderLength(std::span(block.data(), count)) > 0;
}

}  // namespace

bool WriteConfigSection(std::string_view name, std::span<const bool> values) {
  if (!HomeFound) ErrorExit(ExitKind::ProgramVariable);
  QuietMaintenance = true;
  MaintainConfigAndBackup(HomeDir);
  // A maintenance that could not open a protected file must not block the rewrite.
  CollectErrors();

  const std::string cfg_name = HomeFile(kConfigFileName);
  const std::string old_name = HomeFile(kConfigOldName);
  // A header that could not be stripped ends the text copy below at its 1Ah, which would
  // drop the other programs' sections: the file stays as it is and the user is told.
  if (StillCarriesHeader(cfg_name)) {
    WarnCorrupt();
    return false;
  }
  if (kit::PlainFileExists(old_name)) {
    runtime::WriteFileAttributes(old_name, kArchiveOnly);
    runtime::DeleteNamedFile(old_name);
  }
  runtime::TextFile cfg;
  UnprotectConfigFile(cfg);
  bool old_made = false;
  if (kit::PlainFileExists(cfg_name)) {
    runtime::Rename(cfg, old_name);
    runtime::WriteFileAttributes(old_name, kArchiveOnly);
    old_made = !runtime::IoPending() && kit::PlainFileExists(old_name);
    UnprotectConfigFile(cfg);
  }
  runtime::Rewrite(cfg);

  runtime::TextFile old;
  bool named = false;
  if (old_made) {
    runtime::Assign(old, old_name);
    runtime::Reset(old);
    while (!named && !runtime::Eof(old)) {
      const std::string line = ReadConfigLine(old);
      runtime::WriteLn(cfg, line);
      named = line == name;
    }
  }
  if (!named) runtime::WriteLn(cfg, name);
  for (bool value : values) runtime::WriteLn(cfg, value ? "TRUE" : "FALSE");
  runtime::WriteLn(cfg, kSectionEndLine);

  if (old_made && !runtime::Eof(old)) {
    while (!runtime::Eof(old))
      if (ReadConfigLine(old) == kSectionEndLine) break;
    std::string last;
    bool copied = false;
    while (!runtime::Eof(old)) {
      last = ReadConfigLine(old);
      runtime::WriteLn(cfg, last);
      copied = true;
    }
    if (copied && last != kSectionEndLine) runtime::WriteLn(cfg, kSectionEndLine);
  }
  runtime::Close(cfg);
  if (old_made) runtime::Close(old);
  if (kit::PlainFileExists(cfg_name)) return true;
  WarnCorrupt();
  return false;
}

}  // namespace lb::common
