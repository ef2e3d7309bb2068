// LINES: a small program for the scenario tests that reads and writes through DOS's standard
// handles, as a filter at the end of a pipe does. It reads its standard input (handle 0) to the
// end, writes each line back numbered ("1: text") to its standard output (handle 1), then
// "N lines", and ends with the number of lines as its exit code.
#include <string>

#include "platform/dos_files.h"
#include "runtime/system.h"

namespace {

namespace dos = lb::platform::dos;

void Put(const std::string& text) {
  std::uint16_t done = 0;
  dos::WriteFile(1, text.data(), std::uint16_t(text.size()), done);
}

void MainBlock() {
  std::string text;
  char buf[512];
  for (;;) {
    std::uint16_t got = 0;
    if (dos::ReadFile(0, buf, sizeof buf, got) != dos::err::kNone || got == 0) break;
    text.append(buf, got);
    if (text.find('\x1A') != std::string::npos) break;  // the end of a text
  }
  text = text.substr(0, text.find('\x1A'));
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Put(std::to_string(++count) + ": " + line + "\r\n");
    at = end + 1;
  }
  Put(std::to_string(count) + " lines\r\n");
  lb::runtime::EndProgram(std::uint16_t(count));
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "LINES.EXE", MainBlock);
}
