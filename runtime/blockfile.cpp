#include "runtime/blockfile.h"

#include <algorithm>

#include "runtime/detail/named_file.h"
#include "runtime/io.h"
#include "runtime/system.h"

namespace lb::runtime {

namespace {

namespace dos = platform::dos;

// DOS moves at most this much in one call; bigger transfers go in pieces.
constexpr std::uint32_t kChunk = 0xFFF0;

bool Usable(RecordFile& f, const Where& where) {
  if (IoBlocked(where)) return false;
  if (!f.open) {
    SetIoResult(rte::kFileNotOpen, where);
    return false;
  }
  return true;
}

// Moves count records in pieces DOS can take; a short piece is the end of the file (read)
// or a full disk (write). Returns the whole records moved.
template <typename Byte, typename DosCall>
std::uint16_t Transfer(RecordFile& f, Byte* bytes, std::uint16_t count, DosCall call,
                       const Where& where) {
  const std::uint32_t wanted = std::uint32_t(count) * f.record_size;
  std::uint32_t moved = 0;
  while (moved < wanted) {
    auto n = std::uint16_t(std::min(wanted - moved, kChunk));
    std::uint16_t part = 0;
    dos::ErrorCode e = call(f.handle, bytes + moved, n, part);
    moved += part;
    if (e != 0) {
      SetIoResult(e, where);
      break;
    }
    if (part < n) break;
  }
  return std::uint16_t(moved / f.record_size);
}

void Open(RecordFile& f, std::uint16_t record_size, bool create, dos::OpenMode mode,
          const Where& where) {
  if (IoBlocked(where)) return;
  if (f.open) {
    dos::CloseFile(f.handle);
    f.open = false;
  }
  dos::Handle h = 0;
  dos::ErrorCode e = create ? dos::CreateFile(f.name, 0, h) : dos::OpenFile(f.name, mode, h);
  if (e != 0) {
    SetIoResult(e, where);
    return;
  }
  f.handle = h;
  f.open = true;
  f.record_size = record_size == 0 ? 1 : record_size;
}

}  // namespace

void Assign(RecordFile& f, std::string_view name) {
  f = RecordFile{};
  f.name = std::string(name);
}

void Reset(RecordFile& f, std::uint16_t record_size, const Where& where) {
  Open(f, record_size, false, dos::OpenMode::ReadWrite, where);
}

void ResetReadOnly(RecordFile& f, std::uint16_t record_size, const Where& where) {
  Open(f, record_size, false, dos::OpenMode::Read, where);
}

void Rewrite(RecordFile& f, std::uint16_t record_size, const Where& where) {
  Open(f, record_size, true, dos::OpenMode::ReadWrite, where);
}

void Close(RecordFile& f, const Where& where) {
  if (!Usable(f, where)) return;
  f.open = false;
  SetIoResult(dos::CloseFile(f.handle), where);
}

void Erase(RecordFile& f, const Where& where) {
  detail::EraseNamed(f, where);
}

void Rename(RecordFile& f, std::string_view new_name, const Where& where) {
  detail::RenameNamed(f, new_name, where);
}

void BlockRead(RecordFile& f, void* buffer, std::uint16_t count, std::uint16_t& done,
               const Where& where) {
  done = 0;
  if (!Usable(f, where)) return;
  done = Transfer(f, static_cast<std::uint8_t*>(buffer), count, &dos::ReadFile, where);
}

void BlockWrite(RecordFile& f, const void* buffer, std::uint16_t count, std::uint16_t& done,
                const Where& where) {
  done = 0;
  if (!Usable(f, where)) return;
  done = Transfer(f, static_cast<const std::uint8_t*>(buffer), count, &dos::WriteFile, where);
}

void Seek(RecordFile& f, std::uint32_t record, const Where& where) {
  if (!Usable(f, where)) return;
  std::uint32_t at = 0;
  SetIoResult(
      dos::SeekFile(f.handle, std::int32_t(record * f.record_size), dos::SeekFrom::Start, at),
      where);
}

std::uint32_t FileSize(RecordFile& f, const Where& where) {
  if (!Usable(f, where)) return 0;
  std::uint32_t here = 0, end = 0, back = 0;
  dos::ErrorCode e = dos::SeekFile(f.handle, 0, dos::SeekFrom::Current, here);
  if (e == 0) e = dos::SeekFile(f.handle, 0, dos::SeekFrom::End, end);
  if (e == 0) e = dos::SeekFile(f.handle, std::int32_t(here), dos::SeekFrom::Start, back);
  if (e != 0) {
    SetIoResult(e, where);
    return 0;
  }
  return end / f.record_size;
}

std::uint32_t FilePos(RecordFile& f, const Where& where) {
  if (!Usable(f, where)) return 0;
  std::uint32_t here = 0;
  dos::ErrorCode e = dos::SeekFile(f.handle, 0, dos::SeekFrom::Current, here);
  if (e != 0) {
    SetIoResult(e, where);
    return 0;
  }
  return here / f.record_size;
}

}  // namespace lb::runtime
