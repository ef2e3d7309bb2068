// Typed and untyped files of fixed-size records over DOS handles.
#pragma once

#include <cstdint>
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

void Assign(RecordFile& f, std::string_view name);
void Reset(RecordFile& f, std::uint16_t record_size);    // open existing for reading and writing
void ResetReadOnly(RecordFile& f, std::uint16_t record_size);
void Rewrite(RecordFile& f, std::uint16_t record_size);  // create or truncate
void Close(RecordFile& f);
void Erase(RecordFile& f);
void Rename(RecordFile& f, std::string_view new_name);
// Reads up to count records; done = records read (a short file fills only what it holds).
void BlockRead(RecordFile& f, void* buffer, std::uint16_t count, std::uint16_t& done);
void BlockWrite(RecordFile& f, const void* buffer, std::uint16_t count, std::uint16_t& done);
void Seek(RecordFile& f, std::uint32_t record);
std::uint32_t FileSize(RecordFile& f);   // in records
std::uint32_t FilePos(RecordFile& f);

}  // namespace lb::runtime
