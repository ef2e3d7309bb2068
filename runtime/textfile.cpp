/*
 * Reads and writes text through a buffer in each TextFile, over DOS handles or the screen console.
 * Reset, Rewrite and Append take one path: stop while a result is pending, close what is still
 * open, get a handle, and let Opened set the state. Input passes through Peek, which refills the
 * buffer; output gathers there until WriteBuffer sends it, so a file must be flushed or closed for
 * its last text to arrive. Failures end in SetIoResult, which ignores 0.
 */
#include "runtime/textfile.h"

#include <algorithm>

#include "platform/console.h"
#include "runtime/detail/named_file.h"
#include "runtime/io.h"
#include "runtime/system.h"

namespace lb::runtime {

namespace {

namespace dos = platform::dos;

constexpr std::size_t kBufferSize = 128;  // the size of a text file's buffer
constexpr char kCtrlZ = 0x1A;
constexpr std::uint16_t kDeviceBit = 0x80;

// The console counts as open from the start, on the standard handles 0 and 1, so it needs no Reset
// or Rewrite.
TextFile ConsoleFile(TextFile::Mode mode) {
  TextFile f;
  f.console = true;
  f.mode = mode;
  f.handle = mode == TextFile::Mode::Input ? 0 : 1;
  return f;
}

TextFile g_output = ConsoleFile(TextFile::Mode::Output);
TextFile g_input = ConsoleFile(TextFile::Mode::Input);

void Opened(TextFile& f, TextFile::Mode mode, dos::Handle h) {
  f.mode = mode;
  f.handle = h;
  f.buffer.clear();
  f.pos = 0;
  f.at_ctrl_z = false;
  f.device = false;
  std::uint16_t info = 0;
  // A failed query leaves device false, and output is then buffered as for a disk file.
  if (!f.console && dos::GetDeviceInfo(h, info) == 0) f.device = (info & kDeviceBit) != 0;
}

// The code for an operation on a file in the wrong mode, 0 when the mode is right.
std::uint16_t ModeError(const TextFile& f, TextFile::Mode wanted) {
  if (f.mode == wanted) return 0;
  // Tested before the wanted mode, so a closed file gives 103 either way; 104 and 105 remain for a
  // file open in the other direction.
  if (f.mode == TextFile::Mode::Closed) return rte::kFileNotOpen;
  return wanted == TextFile::Mode::Input ? rte::kFileNotOpenForInput : rte::kFileNotOpenForOutput;
}

// Writes the pending output; the buffer is emptied whatever happens. Returns the failure.
std::uint16_t WriteBuffer(TextFile& f) {
  std::uint16_t failure = 0;
  std::size_t at = 0;
  while (at < f.buffer.size() && failure == 0) {
    // The count has 16 bits, so a long buffer goes out in pieces: 100000 bytes as 65520 and then
    // 34480.
    auto count = std::uint16_t(std::min<std::size_t>(f.buffer.size() - at, 0xFFF0));
    std::uint16_t done = 0;
    dos::ErrorCode e = dos::WriteFile(f.handle, f.buffer.data() + at, count, done);
    if (e != 0) {
      failure = e;
    } else if (done < count) {
      // DOS reports this case as a short count without an error code, so the count itself has to
      // be compared.
      failure = rte::kDiskWriteError;  // the disk is full
    }
    at += done;
  }
  f.buffer.clear();
  return failure;
}

// Closes the handle of an open file, writing what is pending first. Returns the failure.
std::uint16_t CloseHandle(TextFile& f) {
  std::uint16_t failure = 0;
  if (f.mode == TextFile::Mode::Output) failure = WriteBuffer(f);
  if (!f.console) {
    dos::ErrorCode e = dos::CloseFile(f.handle);
    // The handle is closed even after a failed write, and the code of the write, the earlier
    // failure, is the one kept.
    if (failure == 0) failure = e;
  }
  f.mode = TextFile::Mode::Closed;
  f.buffer.clear();
  f.pos = 0;
  return failure;
}

// The next input character without taking it; -1 at a Ctrl-Z, at the end, or after a failed
// read (whose code is then the I/O result).
int Peek(TextFile& f, const Where& where) {
  // The end is sticky: once seen, nothing more is read until Opened clears the flag.
  if (f.at_ctrl_z) return -1;
  if (f.pos >= f.buffer.size()) {
    char chunk[kBufferSize];
    std::uint16_t done = 0;
    dos::ErrorCode e = dos::ReadFile(f.handle, chunk, sizeof chunk, done);
    // After a failed read the buffer is left empty, so no stale characters can be taken from it.
    f.buffer.assign(chunk, e == 0 ? done : 0);
    f.pos = 0;
    if (e != 0) {
      SetIoResult(e, where);
      return -1;
    }
    if (done == 0) {
      f.at_ctrl_z = true;
      return -1;
    }
  }
  char c = f.buffer[f.pos];
  // The Ctrl-Z is not taken: pos stays on it, and the text behind it in the buffer is never
  // returned.
  if (c == kCtrlZ) {
    f.at_ctrl_z = true;
    return -1;
  }
  // Through unsigned char, so that byte 0xFF comes back as 255 and not as the end mark -1.
  return static_cast<unsigned char>(c);
}

// Closes a file that is still open before it is opened again.
bool CloseBeforeOpen(TextFile& f, const Where& where) {
  if (f.mode == TextFile::Mode::Closed) return true;
  // The file ends up closed even when this fails, but the caller then gives up the new open.
  std::uint16_t failure = CloseHandle(f);
  if (failure == 0) return true;
  SetIoResult(failure, where);
  return false;
}

}  // namespace

void Assign(TextFile& f, std::string_view name) {
  // The whole state is replaced and nothing is closed, so an open file has to be closed before
  // this call: its handle and pending text are dropped here.
  f = TextFile{};
  f.name = std::string(name);
  f.console = name.empty();
}

void Reset(TextFile& f, const Where& where) {
  // The pending result is tested first, so that a blocked call leaves a file that is still open
  // untouched.
  if (IoBlocked(where) || !CloseBeforeOpen(f, where)) return;
  if (f.console) {
    Opened(f, TextFile::Mode::Input, 0);
    return;
  }
  dos::Handle h = 0;
  dos::ErrorCode e = dos::OpenFile(f.name, dos::OpenMode::Read, h);
  if (e != 0) {
    SetIoResult(e, where);
    return;
  }
  Opened(f, TextFile::Mode::Input, h);
}

void Rewrite(TextFile& f, const Where& where) {
  if (IoBlocked(where) || !CloseBeforeOpen(f, where)) return;
  if (f.console) {
    Opened(f, TextFile::Mode::Output, 1);
    return;
  }
  dos::Handle h = 0;
  dos::ErrorCode e = dos::CreateFile(f.name, 0, h);
  if (e != 0) {
    SetIoResult(e, where);
    return;
  }
  Opened(f, TextFile::Mode::Output, h);
}

void Append(TextFile& f, const Where& where) {
  if (IoBlocked(where) || !CloseBeforeOpen(f, where)) return;
  if (f.console) {
    Opened(f, TextFile::Mode::Output, 1);
    return;
  }
  dos::Handle h = 0;
  dos::ErrorCode e = dos::OpenFile(f.name, dos::OpenMode::ReadWrite, h);
  if (e != 0) {
    SetIoResult(e, where);
    return;
  }
  Opened(f, TextFile::Mode::Output, h);
  if (f.device) return;
  // A Ctrl-Z that ends the old text goes: the new lines follow the last one directly.
  std::uint32_t size = 0;
  e = dos::SeekFile(h, 0, dos::SeekFrom::End, size);
  // An empty file has no last byte to look at, and its position is already right.
  if (e == 0 && size > 0) {
    std::uint32_t at = 0;
    char last = 0;
    std::uint16_t done = 0;
    e = dos::SeekFile(h, -1, dos::SeekFrom::End, at);
    if (e == 0) e = dos::ReadFile(h, &last, 1, done);
    if (e == 0 && done == 1 && last == kCtrlZ) {
      // The read moved past the Ctrl-Z, so step back onto it: in a file of 10 bytes the position
      // becomes 9, and the cut leaves 9 bytes.
      e = dos::SeekFile(h, -1, dos::SeekFrom::End, at);
      if (e == 0) e = dos::WriteFile(h, &last, 0, done);  // a write of 0 bytes cuts the file
    } else if (e == 0) {
      e = dos::SeekFile(h, 0, dos::SeekFrom::End, at);
    }
  }
  if (e != 0) {
    // The result of this close is ignored; the failure that led here is the one reported.
    dos::CloseFile(h);
    f.mode = TextFile::Mode::Closed;
    SetIoResult(e, where);
  }
}

void Close(TextFile& f, const Where& where) {
  if (IoBlocked(where)) return;
  if (f.mode == TextFile::Mode::Closed) {
    SetIoResult(rte::kFileNotOpen, where);
    return;
  }
  SetIoResult(CloseHandle(f), where);
}

void Erase(TextFile& f, const Where& where) {
  detail::EraseNamed(f, where);
}

void Rename(TextFile& f, std::string_view new_name, const Where& where) {
  detail::RenameNamed(f, new_name, where);
}

namespace {

// Reads to the line end; characters beyond max_len up to the line end are skipped.
std::string ReadLine(TextFile& f, std::size_t max_len, const Where& where) {
  if (IoBlocked(where)) return {};
  if (std::uint16_t bad = ModeError(f, TextFile::Mode::Input)) {
    SetIoResult(bad, where);
    return {};
  }
  if (f.console) return platform::console::ReadLine(std::min<std::size_t>(max_len, 255));
  std::string line;
  // Also ends at the end of the text or at a failed read, and the characters gathered so far are
  // still returned.
  for (int c = Peek(f, where); c >= 0; c = Peek(f, where)) {
    ++f.pos;
    if (c == '\n') break;
    if (c == '\r') {
      // The CR may be the last byte of a chunk; it is already counted in pos, so Peek refills and
      // still finds the LF.
      if (Peek(f, where) == '\n') ++f.pos;
      break;
    }
    // With max_len 3 the line "abcdef" gives "abc", and the next read starts at the following
    // line.
    if (line.size() < max_len) line.push_back(char(c));
  }
  return line;
}

}  // namespace

std::string ReadLn(TextFile& f, std::size_t max_len, const Where& where) {
  return ReadLine(f, std::min<std::size_t>(max_len, 255), where);
}

std::string ReadWholeLn(TextFile& f, const Where& where) {
  // With npos as the limit no character of a file is skipped; a console line still stops at 255.
  return ReadLine(f, std::string::npos, where);
}

bool Eof(TextFile& f, const Where& where) {
  if (IoBlocked(where)) return true;
  if (std::uint16_t bad = ModeError(f, TextFile::Mode::Input)) {
    SetIoResult(bad, where);
    return true;
  }
  // Answered without reading, so the test does not wait for a key.
  if (f.console) return false;
  return Peek(f, where) < 0;
}

void Write(TextFile& f, std::string_view text, const Where& where) {
  if (f.console && f.mode == TextFile::Mode::Output) {
    platform::console::Write(text);
    return;
  }
  if (IoBlocked(where)) return;
  if (std::uint16_t bad = ModeError(f, TextFile::Mode::Output)) {
    SetIoResult(bad, where);
    return;
  }
  f.buffer.append(text);
  // For a disk file, 100 characters stay in the buffer and 30 more send all 130 in one write. The
  // buffer is always emptied whole, not cut at 128.
  if (f.device || f.buffer.size() >= kBufferSize) SetIoResult(WriteBuffer(f), where);
}

void WriteLn(TextFile& f, std::string_view text, const Where& where) {
  // Text and line end are joined first, so a device gets them in a single write.
  std::string line(text);
  line += "\r\n";
  Write(f, line, where);
}

void Flush(TextFile& f, const Where& where) {
  // Console text was never buffered here, so there is nothing to send.
  if (f.console && f.mode == TextFile::Mode::Output) return;
  if (IoBlocked(where)) return;
  if (std::uint16_t bad = ModeError(f, TextFile::Mode::Output)) {
    SetIoResult(bad, where);
    return;
  }
  SetIoResult(WriteBuffer(f), where);
}

TextFile& Output() {
  return g_output;
}
TextFile& Input() {
  return g_input;
}

void InitStandardFiles() {
  // New objects replace the old ones, so a console file that was closed or reassigned is usable
  // again.
  g_output = ConsoleFile(TextFile::Mode::Output);
  g_input = ConsoleFile(TextFile::Mode::Input);
}

void Write(std::string_view text, const Where& where) {
  Write(Output(), text, where);
}
void WriteLn(std::string_view text, const Where& where) {
  WriteLn(Output(), text, where);
}
std::string ReadLn(std::size_t max_len, const Where& where) {
  return ReadLn(Input(), max_len, where);
}

}  // namespace lb::runtime
