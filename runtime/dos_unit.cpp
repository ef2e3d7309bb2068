#include "runtime/dos_unit.h"

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "runtime/io.h"

namespace lb::runtime {

namespace {

namespace dos = platform::dos;

void Leave(dos::ErrorCode e) {
  LastDosError = dos::CriticalToIoResult(e);
}

char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

void FindFirstDirEntry(std::string_view pattern, std::uint8_t mask, DirEntry& entry) {
  entry = DirEntry{};
  Leave(dos::FindFirst(pattern, mask, entry));
}

void FindNextDirEntry(DirEntry& entry) {
  Leave(dos::FindNext(entry));
}

void ReadFileAttributes(std::string_view name, std::uint16_t& attributes) {
  std::uint8_t a = 0;
  dos::ErrorCode e = dos::GetFileAttributes(name, a);
  attributes = e == 0 ? a : 0;
  Leave(e);
}

void WriteFileAttributes(std::string_view name, std::uint16_t attributes) {
  Leave(dos::SetFileAttributes(name, std::uint8_t(attributes)));
}

std::string CurrentDirectoryOf(int drive, const std::source_location& where) {
  char letter = drive == 0 ? dos::CurrentDrive() : char('A' + drive - 1);
  std::string root = std::string(1, letter) + ":\\";
  if (IoBlocked(where)) return root;
  std::string dir;
  if (dos::GetCurrentDirectory(drive, dir) != 0) return root;
  return root + dir;
}

void ChangeDirectory(std::string_view path, const std::source_location& where) {
  if (IoBlocked(where)) return;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = UpperLetter(path[0]);
    if (letter < 'A' || letter > 'Z' || dos::SelectDrive(letter) != 0) {
      SetIoResult(dos::err::kInvalidDrive, where);
      return;
    }
  }
  // "X:" alone changes to the drive's current directory: the drive must be readable.
  SetIoResult(path.empty() ? dos::err::kPathNotFound : dos::ChangeDirectory(path), where);
}

void MakeSingleDirectory(std::string_view path, const std::source_location& where) {
  if (IoBlocked(where)) return;
  SetIoResult(path.empty() ? dos::err::kPathNotFound : dos::MakeDirectory(path), where);
}

void RemoveSingleDirectory(std::string_view path, const std::source_location& where) {
  if (IoBlocked(where)) return;
  SetIoResult(path.empty() ? dos::err::kPathNotFound : dos::RemoveDirectory(path), where);
}

void DeleteNamedFile(std::string_view name, const std::source_location& where) {
  if (IoBlocked(where)) return;
  SetIoResult(dos::DeleteFile(name), where);
}

}  // namespace lb::runtime
