#include "dirstack/stackfile.h"

#include <algorithm>
#include <cstring>

#include "common/dirspec.h"
#include "common/exitframe.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "kit/filelookup.h"
#include "platform/dos_files.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::dirstack {

namespace {

// The module's own names for its state.
runtime::RecordFile& StackFile = stack_state.StackFile;

namespace attr = platform::dos::attr;

constexpr std::uint16_t kRecordSize = sizeof(DirStackRecord);

// The file operations are not checked: a failure leaves nothing pending for the next one.
void ForgetIoResult() {
  (void)runtime::TakeIoResult();
}

bool InRecord(int n) {
  return n >= 1 && n <= MaxDirLevels;
}

}  // namespace

std::string StackFileName() {
  return common::HomeFile(common::DataName);
}

bool StackFileExists() {
  return kit::PlainFileExists(StackFileName());
}

std::string LevelStored(int n) {
  if (!InRecord(n)) return {};
  const DirStackLevel& level = DirStack.Levels[n - 1];
  // A length beyond the text area (a file FOLDBACK did not write) reads the whole area only.
  return std::string(level.Text, std::min<std::size_t>(level.Length, kLevelTextSize));
}

std::string LevelPlain(int n) {
  return LevelText(common::UnscrambleText(LevelStored(n))).str();
}

void SetLevelStored(int n, std::string_view text) {
  if (!InRecord(n)) return;
  DirStackLevel& level = DirStack.Levels[n - 1];
  const std::size_t length = std::min(text.size(), kLevelTextSize);
  level = DirStackLevel{};
  level.Length = std::uint8_t(length);
  std::memcpy(level.Text, text.data(), length);
}

void ClearLevel(int n) {
  if (InRecord(n)) DirStack.Levels[n - 1] = DirStackLevel{};
}

void ClearDirStack() {
  DirStack = DirStackRecord{};
}

void ReadCurrentDir() {
  DirWorkText = runtime::CurrentDirectoryOf(0);
  ForgetIoResult();
}

void UnprotectStackFile() {
  runtime::Assign(StackFile, StackFileName());
  if (kit::PlainFileExists(StackFile.name))
    runtime::WriteFileAttributes(StackFile.name, attr::kArchive);
}

void ReadDirStack() {
  WorkLevel = 0;
  if (!StackFileExists()) return;
  UnprotectStackFile();
  runtime::Reset(StackFile, kRecordSize);
  std::uint16_t done = 0;
  // A short file fills the record only as far as its bytes reach.
  runtime::BlockRead(StackFile, &DirStack, 1, done);
  WorkLevel = DirStack.Count;
  runtime::Close(StackFile);
  ForgetIoResult();
  // The levels are indexed by the count: one beyond the record makes the file unusable.
  if (DirStack.Count > MaxDirLevels) {
    ClearDirStack();
    WorkLevel = 0;
    common::ErrorExit(common::ExitKind::FileCorrupt);
  }
  // Only the first Length bytes of a level and only levels up to the count mean anything:
  // the rest is zeroed, so what is written back is what FOLDBACK itself writes.
  for (int n = 1; n <= MaxDirLevels; ++n) {
    if (n <= DirStack.Count) {
      SetLevelStored(n, LevelStored(n));
    } else {
      ClearLevel(n);
    }
  }
}

bool WriteDirStack() {
  UnprotectStackFile();
  runtime::Rewrite(StackFile, kRecordSize);
  std::uint16_t done = 0;
  runtime::BlockWrite(StackFile, &DirStack, 1, done);
  runtime::Close(StackFile);
  // A failed step leaves its code pending and the later ones do nothing.
  return runtime::TakeIoResult() == 0 && done == 1;
}

bool EraseStackFile() {
  UnprotectStackFile();
  runtime::DeleteNamedFile(StackFile.name);
  return runtime::TakeIoResult() == 0;
}

void SetFileAttrBit(std::string_view name, std::uint16_t bit) {
  if (!kit::PlainFileExists(name)) return;
  std::uint16_t attributes = 0;
  runtime::ReadFileAttributes(name, attributes);
  if ((attributes & bit) == 0) runtime::WriteFileAttributes(name, attributes + bit);
  runtime::ReadFileAttributes(name, attributes);
}

void StartDirStack() {
  ClearDirStack();
  WorkLevel = 0;
  const std::string name = StackFileName();
  common::ClearFileAttr(name, attr::kSystem);
  common::ClearFileAttr(name, attr::kHidden);
  common::ClearFileAttr(name, attr::kReadOnly);
  ReadDirStack();
}

void OnProgramExit() {
  const std::string name = StackFileName();
  for (std::uint16_t bit : {attr::kSystem, attr::kHidden, attr::kReadOnly, attr::kArchive})
    SetFileAttrBit(name, bit);
}

}  // namespace lb::dirstack
