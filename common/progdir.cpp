#include "common/progdir.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/configfile.h"
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "kit/drives.h"
#include "kit/filelookup.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "runtime/args.h"
#include "runtime/blockfile.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::common {

namespace {

std::string Normalized(std::string_view s) {
  return kit::UpperString(kit::StripBoth(s));
}

std::string CurrentDirectory() {
  return runtime::CurrentDirectoryOf(0);
}

// The directory the running file was started from, with its trailing backslash.
std::string StartedFrom() {
  std::string dir = kit::DirectoryPart(runtime::CommandLineArgument(0));
  if (dir.empty()) dir = CurrentDirectory();
  dir = kit::EnsureTrailingBackslash(dir);
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';
  return kit::UpperString(dir);
}

// A copy started through a letter mapped onto HomeDir's drive is the same file.
bool MappedOntoHome(std::string_view exe_dir) {
  if (exe_dir.empty() || HomeDir.str().empty()) return false;
  char mapped = exe_dir[0];
  if (kit::ClassifyDrive(exe_dir[0], mapped) != kit::DriveClass::SubstDrive) return false;
  return kit::UpperChar(mapped) == HomeDir[0] && kit::PlainFileExists(HomeFile(ExeName));
}

void CheckFreeSpace() {
  const std::int64_t free = DriveFreeBytes(HomeDir);
  const std::int64_t need = ConfigSpaceNeed(HomeFile(kConfigFileName));
  if (free < 0) ErrorExit(ExitKind::Fatal);
  // Room for the new file, the previous version and the temporary copy.
  if (free < 3 * need + 1024) ErrorExit(ExitKind::NoDiskSpace);
}

}  // namespace

std::string HomeFile(std::string_view name) {
  return HomeDir.str() + std::string(name);
}

void NormalizeIdentity() {
  ProgName = Normalized(ProgName);
  ExeName = Normalized(ExeName);
  DataName = Normalized(DataName);
  HomeDir = Normalized(HomeDir);
}

std::string DirectoryCandidate(std::string_view value, std::string_view exe_name) {
  std::string dir = kit::ShortenPathTo83(Normalized(value));
  if (!exe_name.empty() && dir.find(exe_name) != std::string::npos) dir = kit::DirectoryPart(dir);
  return dir;
}

std::int32_t DriveFreeBytes(std::string_view dir) {
  if (dir.empty()) return -1;
  const std::uint8_t drive = std::uint8_t(kit::UpperChar(dir[0]) - 64);
  std::uint16_t avail = 0, total = 0, bytes = 0, sectors = 0;
  if (!kit::QueryDriveSpace(drive, avail, total, bytes, sectors)) return -1;
  const std::int64_t free = std::int64_t(avail) * sectors * bytes;
  return std::int32_t(std::min<std::int64_t>(free, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ConfigSpaceNeed(std::string_view file) {
  if (!kit::PlainFileExists(file)) return kDefaultConfigNeed;
  // Measured read-only, so a protected file counts too; a failure here is no error of the
  // caller's, so it is taken again unless one was pending already.
  const bool checking = runtime::IoChecking;
  const bool was_pending = runtime::IoPending();
  runtime::IoChecking = false;
  runtime::RecordFile f;
  runtime::Assign(f, file);
  runtime::ResetReadOnly(f, 1);
  std::uint32_t size = 0;
  if (f.open) {
    size = runtime::FileSize(f);
    runtime::Close(f);
  }
  if (!was_pending) (void)runtime::TakeIoResult();
  runtime::IoChecking = checking;
  if (size == 0) return kDefaultConfigNeed;
  return std::int32_t(std::min<std::uint32_t>(size, std::numeric_limits<std::int32_t>::max()));
}

void LocateProgramDir() {
  LocateProgramDirWith(nullptr);
}

void LocateProgramDirWith(void (*before_recording)()) {
  NormalizeIdentity();
  FindMasterEnvironment(MasterEnvBlock);
  EnvFreeBytes = EnvironmentFreeBytes(MasterEnvBlock);
  if (MasterEnvBlock.Segment == 0) ErrorExit(ExitKind::EnvReadFailed);
  DisableCtrlBreak();

  HomeDir = DirectoryCandidate(GetEnvVariable(MasterEnvBlock, ProgName), ExeName);
  HomeFound = !HomeDir.str().empty();
  NormalizeIdentity();
  if (!HomeFound) {
    HomeDir = DirectoryCandidate(GetEnvVariable(MasterEnvBlock, "LBCFG"), ExeName);
    HomeFound = !HomeDir.str().empty();
  }
  NormalizeIdentity();

  if (HomeFound) {
    HomeDir = kit::EnsureTrailingBackslash(HomeDir);
    if (!kit::PlainFileExists(HomeFile(ExeName))) ErrorExit(ExitKind::ProgramVariable);
  } else {
    const std::string found = kit::LocateFileAlongPath(ExeName);
    if (found.empty()) ErrorExit(ExitKind::NotOnPath);
    std::string dir = kit::DirectoryPart(found);
    if (dir.empty()) dir = CurrentDirectory();
    dir = kit::EnsureTrailingBackslash(dir);
    HomeDir = kit::EnsureTrailingBackslash(
        kit::DirectoryPart(kit::ExpandToFullPath(dir + ExeName.str())));
    NormalizeIdentity();
    if (before_recording) before_recording();
    if (!SetEnvVariable(MasterEnvBlock, ProgName, HomeDir)) ErrorExit(ExitKind::EnvTooSmall);
    HomeFound = true;
  }

  kit::CursorHide();
  ErrorLogDir = HomeDir.str();
  ExeDir = StartedFrom();
  if (HomeDir.str() != ExeDir.str()) {
    if (MappedOntoHome(ExeDir)) return;
    ErrorExit(ExitKind::ProgramVariable);
  }

  Hooks.ShortPause();
  if (CheckDiskSpace) CheckFreeSpace();
  NormalizeIdentity();
}

}  // namespace lb::common
