// Text files over DOS handles: CR LF lines, a Ctrl-Z ends the text, lines of up to 255
// characters. The console (standard input and output) is a text file through the screen.
#pragma once

#include <cstdint>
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
  std::string buffer;      // read-ahead or pending output
  std::size_t pos = 0;
  bool at_ctrl_z = false;
};

void Assign(TextFile& f, std::string_view name);  // "" = the console
void Reset(TextFile& f);      // open for reading
void Rewrite(TextFile& f);    // create or truncate
void Append(TextFile& f);     // open an existing file at its end (a final Ctrl-Z is dropped)
void Close(TextFile& f);
void Erase(TextFile& f);      // the file must be closed
void Rename(TextFile& f, std::string_view new_name);

// Reads to the line end; characters beyond max_len up to the line end are skipped.
std::string ReadLn(TextFile& f, std::size_t max_len = 255);
bool Eof(TextFile& f);        // also true at a Ctrl-Z
void Write(TextFile& f, std::string_view text);
void WriteLn(TextFile& f, std::string_view text = {});
void Flush(TextFile& f);

TextFile& Output();   // standard output: the console
TextFile& Input();    // standard input: the console

// Shorthands for the console.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
std::string ReadLn(std::size_t max_len = 255);

}  // namespace lb::runtime
