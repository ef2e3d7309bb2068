// Typed and untyped files of fixed-size records over DOS handles. The I/O result rules of
// io.h hold for every operation (103 for a file that is not open).
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace lb::runtime {

struct RecordFile {
  std::string name;
  bool open = false;
  platform::dos::Handle handle = 0;
  std::uint16_t record_size = 128;
};

using Where = std::source_location;

void Assign(RecordFile& f, std::string_view name);
// Opens an existing file for reading and writing.
void Reset(RecordFile& f, std::uint16_t record_size, const Where& where = Where::current());
void ResetReadOnly(RecordFile& f, std::uint16_t record_size, const Where& where = Where::current());
// Creates the file or truncates it.
void Rewrite(RecordFile& f, std::uint16_t record_size, const Where& where = Where::current());
void Close(RecordFile& f, const Where& where = Where::current());
void Erase(RecordFile& f, const Where& where = Where::current());
void Rename(RecordFile& f, std::string_view new_name, const Where& where = Where::current());
// Reads up to count records; done = records read (a short file fills only what it holds, and
// that is no error).
void BlockRead(RecordFile& f, void* buffer, std::uint16_t count, std::uint16_t& done,
               const Where& where = Where::current());
// done < count (a full disk) is no error either: the caller compares.
void BlockWrite(RecordFile& f, const void* buffer, std::uint16_t count, std::uint16_t& done,
                const Where& where = Where::current());
void Seek(RecordFile& f, std::uint32_t record, const Where& where = Where::current());
std::uint32_t FileSize(RecordFile& f, const Where& where = Where::current());  // in records
std::uint32_t FilePos(RecordFile& f, const Where& where = Where::current());

}  // namespace lb::runtime
