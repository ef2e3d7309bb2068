// Text files over DOS handles: CR LF lines, a Ctrl-Z ends the text, lines of up to 255
// characters (ReadWholeLn reads one of any length). The console (standard input and output) is a
// text file through the screen.
//
// Every operation follows the I/O result rules of io.h: while a result is pending it does
// nothing; a failure is left pending, or raised when I/O checking is on. Failures are DOS codes
// (2 file not found, 5 access denied, ...), 150 + n for critical errors, 101 for a write that
// did not fit on the disk, and 103/104/105 for a file that is not open, not open for reading,
// not open for writing. Console writes still happen while a result is pending.
// `where` is the caller's place: the address of a run-time error the operation raises.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace lb::runtime {

struct TextFile {
  enum class Mode { Closed, Input, Output };
  std::string name;
  Mode mode = Mode::Closed;
  platform::dos::Handle handle = 0;
  bool console = false;    // "" name: the console
  bool device = false;     // a DOS device (LPT1, ...): each write goes out at once
  std::string buffer;      // read-ahead or pending output
  std::size_t pos = 0;     // next character of the read-ahead
  bool at_ctrl_z = false;  // input: a Ctrl-Z or the physical end was reached
};

using Where = std::source_location;

void Assign(TextFile& f, std::string_view name);                   // "" = the console
void Reset(TextFile& f, const Where& where = Where::current());    // open for reading
void Rewrite(TextFile& f, const Where& where = Where::current());  // create or truncate
// Opens an existing file at its end (a final Ctrl-Z is dropped).
void Append(TextFile& f, const Where& where = Where::current());
void Close(TextFile& f, const Where& where = Where::current());
void Erase(TextFile& f, const Where& where = Where::current());  // the file must be closed
void Rename(TextFile& f, std::string_view new_name, const Where& where = Where::current());

// Reads to the line end (CR LF, LF or a lone CR); characters beyond max_len up to the line end
// are skipped. At the end of the text: "" and no error.
std::string ReadLn(TextFile& f, std::size_t max_len = 255, const Where& where = Where::current());
// The whole line, however long: for a copy that must keep every character of a file.
std::string ReadWholeLn(TextFile& f, const Where& where = Where::current());
bool Eof(TextFile& f, const Where& where = Where::current());  // also true at a Ctrl-Z
void Write(TextFile& f, std::string_view text, const Where& where = Where::current());
void WriteLn(TextFile& f, std::string_view text = {}, const Where& where = Where::current());
void Flush(TextFile& f, const Where& where = Where::current());

TextFile& Output();  // standard output: the console
TextFile& Input();   // standard input: the console
// Opens Output() for writing and Input() for reading again (program start).
void InitStandardFiles();

// Shorthands for the console.
void Write(std::string_view text, const Where& where = Where::current());
void WriteLn(std::string_view text = {}, const Where& where = Where::current());
std::string ReadLn(std::size_t max_len = 255, const Where& where = Where::current());

}  // namespace lb::runtime
