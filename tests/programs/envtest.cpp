// ENVTEST: a small program for the scenario tests. It lists its own environment and program
// path, finds the master environment the way the utilities do (interrupt 2Eh vector ->
// interpreter PSP -> word 2Ch), sets a variable there, changes the current directory and ends
// with exit code 300.
//
//   ENVTEST [NAME=VALUE] [DIR] [/HOLD:MS]
//
// NAME=VALUE defaults to LBTEST=1; DIR with a drive makes that drive current too. /HOLD:MS waits MS
// milliseconds after the changes, with C:\ENVTEST.HLD present meanwhile, so a test can catch the
// run between its start and its end.
#include <cctype>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_drives.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "runtime/args.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

using namespace lb::platform;
using lb::runtime::WriteLn;

std::string CurrentDir() {
  std::string dir;
  dos::GetCurrentDirectory(0, dir);
  return std::string(1, dos::CurrentDrive()) + ":\\" + dir;
}

void MainBlock() {
  std::string assignment = "LBTEST=1", dir;
  unsigned hold_ms = 0;
  for (int i = 1; i <= lb::runtime::CommandLineArgumentCount(); ++i) {
    std::string a = lb::runtime::CommandLineArgument(i);
    if (a.starts_with("/HOLD:") || a.starts_with("/hold:"))
      hold_ms = unsigned(std::stoul(a.substr(6)));
    else if (a.find('=') != std::string::npos)
      assignment = a;
    else
      dir = a;
  }
  std::string name = assignment.substr(0, assignment.find('='));
  std::string value = assignment.substr(assignment.find('=') + 1);

  WriteLn("ENVTEST");
  dos::EnvView own = dos::EnvironmentAt(mem().At<Psp>(dos::CurrentPsp()).env_seg);
  std::string found = "FOUND " + name + " not set";
  for (const auto& s : own.Strings()) {
    WriteLn("ENV " + s);
    if (s.starts_with(name + "=")) found = "FOUND " + s;
  }
  WriteLn("PROGRAM " + own.ProgramPath(128));
  WriteLn(found);
  WriteLn("DIR " + CurrentDir());

  dos::EnvView master = dos::MasterEnvironment();
  if (master.IsNone()) {
    WriteLn("NO MASTER ENVIRONMENT");
    lb::runtime::EndProgram(41);
  }
  if (!master.Set(name + "=", value)) {
    WriteLn("NO ROOM FOR " + assignment);
    lb::runtime::EndProgram(8);
  }
  WriteLn("SET " + assignment);
  if (!dir.empty()) {
    // A drive in the path becomes the current drive too, as CD followed by X: would.
    bool drive = dir.size() >= 2 && dir[1] == ':';
    if (dos::ChangeDirectory(dir) != dos::err::kNone ||
        (drive && dos::SelectDrive(char(std::toupper(dir[0]))) != dos::err::kNone)) {
      WriteLn("NO DIRECTORY " + dir);
      lb::runtime::EndProgram(3);
    }
    WriteLn("CD " + CurrentDir());
  }
  if (hold_ms) {
    dos::Handle h = 0;
    if (dos::CreateFile("C:\\ENVTEST.HLD", 0, h) == dos::err::kNone) dos::CloseFile(h);
    clock::PauseMs(hold_ms);
    dos::DeleteFile("C:\\ENVTEST.HLD");
  }
  WriteLn("END");
  lb::runtime::EndProgram(300);
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "ENVTEST.EXE", MainBlock);
}
