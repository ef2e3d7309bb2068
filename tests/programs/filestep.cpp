// FILESTEP: a program for the scenario tests that changes files through DOS, one change an
// argument, in order:
//
//   FILESTEP [ITEM...]
//
//   W:PATH=TEXT  the file made anew holding TEXT     A:PATH=TEXT  TEXT added at its end
//   D:PATH       the file deleted                    N:FROM=TO    the file renamed
//   M:PATH       a directory made                    X:PATH       a directory removed
//   T:PATH       prints "T PATH=TEXT", or "T PATH missing"
//   /EXEC:DOSPATH ARG... [/THEN]   runs DOSPATH as a child, the arguments up to /THEN as its
//                command tail, and prints "CHILD <exit code>"
//   /HOLD:MS     makes C:\FILESTEP.HLD, holding this process's id, and waits MS milliseconds,
//                so that a test can kill the run between its changes and its end
//
// Each change prints "<letter> <path> <DOS result>". Every run ends with "END" and 0.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "runtime/args.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

using namespace lb::platform;
using lb::runtime::WriteLn;

dos::ErrorCode WriteText(const std::string& path, const std::string& text, bool add) {
  dos::Handle h = 0;
  dos::ErrorCode e =
      add ? dos::OpenFile(path, dos::OpenMode::ReadWrite, h) : dos::CreateFile(path, 0, h);
  if (e) return e;
  std::uint32_t pos = 0;
  std::uint16_t done = 0;
  if (add) e = dos::SeekFile(h, 0, dos::SeekFrom::End, pos);
  if (!e) e = dos::WriteFile(h, text.data(), std::uint16_t(text.size()), done);
  dos::CloseFile(h);
  return e;
}

std::string ReadText(const std::string& path) {
  dos::Handle h = 0;
  if (dos::OpenFile(path, dos::OpenMode::Read, h)) return " missing";
  char buf[512];
  std::uint16_t done = 0;
  dos::ReadFile(h, buf, sizeof buf, done);
  dos::CloseFile(h);
  return "=" + std::string(buf, done);
}

dos::ErrorCode Change(char op, const std::string& path, const std::string& value) {
  switch (op) {
    case 'W':
      return WriteText(path, value, false);
    case 'A':
      return WriteText(path, value, true);
    case 'D':
      return dos::DeleteFile(path);
    case 'N':
      return dos::RenameFile(path, value);
    case 'M':
      return dos::MakeDirectory(path);
    case 'X':
      return dos::RemoveDirectory(path);
    default:
      return dos::err::kInvalidFunction;
  }
}

void Exec(const std::string& path, const std::string& tail) {
  // The memory above a small heap goes back to DOS, as before any exec.
  std::uint16_t largest = 0;
  dos::ResizeMemory(dos::CurrentRun().block, 0x1000, largest);
  std::uint16_t code = 0;
  dos::ErrorCode e = dos::ExecProgram(path, tail, dos::CurrentRun().env, code);
  WriteLn(e ? "CHILD not run: " + std::to_string(e) : "CHILD " + std::to_string(code));
}

void Hold(unsigned ms) {
  dos::Handle h = 0;
  const std::string pid = std::to_string(::getpid());
  std::uint16_t done = 0;
  if (dos::CreateFile("C:\\FILESTEP.HLD", 0, h) == dos::err::kNone) {
    dos::WriteFile(h, pid.data(), std::uint16_t(pid.size()), done);
    dos::CloseFile(h);
  }
  clock::PauseMs(ms);
}

void MainBlock() {
  const int count = lb::runtime::CommandLineArgumentCount();
  for (int i = 1; i <= count; ++i) {
    const std::string a = lb::runtime::CommandLineArgument(i);
    if (a.starts_with("/HOLD:")) {
      Hold(unsigned(std::stoul(a.substr(6))));
    } else if (a.starts_with("/EXEC:")) {
      std::string tail;
      for (++i; i <= count && lb::runtime::CommandLineArgument(i) != "/THEN"; ++i)
        tail += (tail.empty() ? "" : " ") + lb::runtime::CommandLineArgument(i);
      Exec(a.substr(6), tail);
    } else if (a.size() > 2 && a[1] == ':') {
      const std::string rest = a.substr(2);
      const std::size_t eq = rest.find('=');
      const std::string path = rest.substr(0, eq);
      if (a[0] == 'T') {
        WriteLn("T " + path + ReadText(path));
        continue;
      }
      const std::string value = eq == std::string::npos ? "" : rest.substr(eq + 1);
      WriteLn(std::string(1, a[0]) + " " + path + " " + std::to_string(Change(a[0], path, value)));
    }
  }
  WriteLn("END");
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "FILESTEP.EXE", MainBlock);
}
