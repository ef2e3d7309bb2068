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

struct Block {
  Segment seg = 0;
  std::size_t size = 0;
};

// Strings of an environment block up to its empty string; `end` is that string's offset.
std::vector<std::string> Strings(Block b, std::size_t& end) {
  std::vector<std::string> out;
  std::size_t off = 0;
  while (off < b.size && mem().Byte(b.seg, Offset(off)) != 0) {
    std::string s = mem().ReadAsciiz(Memory::Lin(b.seg, Offset(off)), b.size - off);
    off += s.size() + 1;
    out.push_back(s);
  }
  end = off;
  return out;
}

bool FindMaster(Block& b) {
  Segment psp = mem().Word(kIvtSeg, VectorSegmentOffset(0x2E));
  const Mcb& own = mem().At<Mcb>(Segment(psp - 1));
  if (own.signature != 'M' || own.owner_psp != psp) return false;
  Segment env = mem().At<Psp>(psp).env_seg;
  if (env == 0) return false;
  b = {env, std::size_t(mem().At<Mcb>(Segment(env - 1)).size_paras) * 16};
  return true;
}

// Replaces or adds NAME=value keeping the layout: strings, the empty string, zeroes after.
bool SetVariable(Block b, const std::string& name, const std::string& value) {
  std::size_t end = 0;
  auto strings = Strings(b, end);
  std::erase_if(strings, [&](const std::string& s) { return s.starts_with(name + "="); });
  strings.push_back(name + "=" + value);
  std::size_t need = 1;
  for (const auto& s : strings) need += s.size() + 1;
  if (need > b.size) return false;
  std::size_t off = 0;
  for (const auto& s : strings) {
    mem().Write(Memory::Lin(b.seg, Offset(off)), s.c_str(), s.size() + 1);
    off += s.size() + 1;
  }
  mem().Fill(Memory::Lin(b.seg, Offset(off)), b.size - off, 0);
  return true;
}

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
  Segment psp = dos::CurrentPsp();
  Block own{mem().At<Psp>(psp).env_seg, 0};
  own.size = std::size_t(mem().At<Mcb>(Segment(own.seg - 1)).size_paras) * 16;
  std::size_t end = 0;
  std::string found = "FOUND " + name + " not set";
  for (const auto& s : Strings(own, end)) {
    WriteLn("ENV " + s);
    if (s.starts_with(name + "=")) found = "FOUND " + s;
  }
  // After the empty string: the count word, then the program's full path.
  Linear path_at = Memory::Lin(own.seg, Offset(end + 3));
  WriteLn("PROGRAM " + mem().ReadAsciiz(path_at, 128));
  WriteLn(found);
  WriteLn("DIR " + CurrentDir());

  Block master;
  if (!FindMaster(master)) {
    WriteLn("NO MASTER ENVIRONMENT");
    lb::runtime::EndProgram(41);
  }
  if (!SetVariable(master, name, value)) {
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
