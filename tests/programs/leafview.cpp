// LEAFVIEW: a stand-in for the documentation program TRAILMAP starts (the real one is no part
// of the set), for the scenario tests. It covers the whole screen with a page of its own, waits
// for a key and writes C:\LEAFVIEW.LOG:
//
//   TAIL=<its command tail>
//   DIR=<the current drive and directory>
//   KEY=<the key word it read, four hex digits>
//
// then ends with 0.
#include <cstdio>
#include <string>

#include "platform/dos_drives.h"
#include "platform/dos_process.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

namespace dos = lb::platform::dos;
namespace video = lb::platform::video;
namespace runtime = lb::runtime;

constexpr std::string_view kTitle = " LEAFVIEW documentation ";

void ShowPage() {
  for (int r = 0; r < video::Rows(); ++r)
    for (int c = 0; c < video::Columns(); ++c) video::PutCell(r, c, video::Cell{'.', 0x4E});
  for (std::size_t i = 0; i < kTitle.size(); ++i)
    video::PutCell(0, int(i), video::Cell{std::uint8_t(kTitle[i]), 0x70});
}

void MainBlock() {
  ShowPage();
  const lb::platform::keyboard::KeyWord key = lb::platform::keyboard::ReadKey();
  std::string dir;
  dos::GetCurrentDirectory(0, dir);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", unsigned(key));
  runtime::TextFile log;
  runtime::Assign(log, "C:\\LEAFVIEW.LOG");
  runtime::Rewrite(log);
  runtime::WriteLn(log, "TAIL=" + dos::CurrentRun().command_tail);
  runtime::WriteLn(log, "DIR=" + std::string(1, dos::CurrentDrive()) + ":\\" + dir);
  runtime::WriteLn(log, std::string("KEY=") + hex);
  runtime::Close(log);
}

}  // namespace

int main(int argc, char** argv) {
  return runtime::RunProgram(argc, argv, "LEAFVIEW.EXE", MainBlock);
}
