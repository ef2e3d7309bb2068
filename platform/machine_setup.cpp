// Changes to a loaded machine beyond its settings: programs linked onto its drives, the
// master environment's size, a new screen.
#include <unistd.h>

#include <cstddef>

#include "platform/detail/machine_layout.h"
#include "platform/dos_environment.h"
#include "platform/dos_memory.h"
#include "platform/dos_path.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::platform {

namespace fs = std::filesystem;

namespace {

struct ListedProgram {
  const char* executable;  // in the build's bin/
  const char* dos_path;    // where a machine has it
};
// The build's programs.list.
constexpr ListedProgram kPrograms[] = {
#include "program_list.inc"
};

std::string UpperName(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// What stands at a program's place on a drive.
enum class Place { Free, ProgramLink, Other, Directory };

// A program link is a link to an executable file, or to nothing any more (a build that was
// moved or removed): install puts those right. Anything else is the user's.
Place PlaceOf(const fs::path& host) {
  std::error_code ec;
  fs::file_status own = fs::symlink_status(host, ec);
  if (!fs::exists(own)) return Place::Free;
  if (fs::is_directory(own)) return Place::Directory;
  if (!fs::is_symlink(own)) return Place::Other;
  fs::file_status target = fs::status(host, ec);
  if (!fs::exists(target)) return Place::ProgramLink;
  return fs::is_regular_file(target) && ::access(host.c_str(), X_OK) == 0 ? Place::ProgramLink
                                                                          : Place::Other;
}

}  // namespace

void InstallProgram(const fs::path& host_exe, std::string_view dos_path, bool force) {
  std::string path = UpperName(dos_path);
  if (path.size() < 4 || path[0] < 'A' || path[0] > 'Z' || path[1] != ':' || path[2] != '\\')
    throw MachineError("'" + std::string(dos_path) + "' is not a full DOS path (C:\\DIR\\X.EXE)");
  dos::DosPath p;
  p.drive = path[0];
  std::size_t i = 3;
  while (i <= path.size()) {
    std::size_t j = path.find('\\', i);
    if (j == std::string::npos) j = path.size();
    auto name = dos::CanonicalName(std::string_view(path).substr(i, j - i));
    if (!name) throw MachineError("'" + std::string(dos_path) + "' is not a DOS path");
    p.parts.push_back(*name);
    i = j + 1;
  }
  std::error_code ec;
  fs::path exe = fs::canonical(host_exe, ec);
  if (ec || !fs::is_regular_file(exe, ec) || ::access(exe.c_str(), X_OK) != 0)
    throw MachineError(host_exe.string() + " is not an executable");
  if (!dos::PhysicalDrive(p.drive))
    throw MachineError(std::string(1, p.drive) + ": is not a drive");
  // The same resolution as DOS: no component may leave the drive's folder.
  const dos::DosPath phys = dos::ToPhysical(p);
  const std::string shown = p.Text();
  fs::path dir;
  if (dos::MakeHostDirectory(phys.drive, phys.Parent().parts, dir) != dos::err::kNone)
    throw MachineError(shown +
                       ": its directory can't be made on the drive (a file, or a link "
                       "that leaves the drive, is in the way)");
  fs::path parent;
  std::optional<dos::HostEntry> found;
  dos::LocateEntry(phys, parent, found);
  const fs::path link = dir / phys.parts.back();
  // The same name in other letter cases is another host entry that DOS would show instead.
  std::vector<fs::path> places{link};
  if (found && found->entry != link) places.push_back(found->entry);
  for (const auto& at : places) {
    Place place = PlaceOf(at);
    if (place == Place::Directory) throw MachineError(shown + " is a directory");
    if (place == Place::Other && !force)
      throw MachineError(shown +
                         " is a file of the machine, not a program link: left as it is "
                         "(--force replaces it)");
    if (place != Place::Free && (!fs::remove(at, ec) || ec))
      throw MachineError(link.string() + ": can't replace it: " + ec.message());
  }
  fs::create_symlink(exe, link, ec);
  if (ec) throw MachineError(link.string() + ": can't link the program: " + ec.message());
}

std::vector<std::string> InstallPrograms(const fs::path& from, bool force,
                                         std::vector<std::string>* linked) {
  std::vector<std::string> kept;
  for (const ListedProgram& p : kPrograms) {
    std::error_code ec;
    fs::path exe = from / p.executable;
    if (!fs::is_regular_file(exe, ec) || ::access(exe.c_str(), X_OK) != 0) continue;
    try {
      InstallProgram(exe, p.dos_path, force);
      if (linked) linked->push_back(p.dos_path);
    } catch (const MachineError& e) {
      kept.push_back(e.what());
    }
  }
  return kept;
}

void ResizeMasterEnvironment(int bytes) {
  if (bytes < 16 || bytes > 32768)
    throw MachineError("a master environment has 16 to 32768 bytes, not " + std::to_string(bytes));
  Memory& m = mem();
  Segment psp = m.Word(kIvtSeg, VectorSegmentOffset(0x2E));
  // Resizing needs the interpreter's own block, not only a block that can be read.
  dos::EnvView env = dos::MasterEnvironment();
  Segment seg = env.start.seg;
  if (env.IsNone() || m.Byte(Segment(seg - 1), 0) != 'M' ||
      m.Word(Segment(seg - 1), offsetof(Mcb, owner_psp)) != psp)
    throw MachineError("the master environment can't be found (interrupt 2Eh vector " +
                       FormatFarPtr({psp, 0}).substr(0, 4) + ")");
  std::size_t used = env.Used();  // the strings, up to the empty string
  std::uint16_t paras = std::uint16_t((bytes + 15) / 16);
  std::size_t new_size = std::size_t(paras) * 16;
  if (used + 1 > new_size)
    throw MachineError("the master environment's strings take " + std::to_string(used + 1) +
                       " bytes, more than " + std::to_string(bytes));
  std::uint16_t largest = 0;
  if (dos::ResizeMemory(seg, paras, largest) != dos::err::kNone)
    throw MachineError("the memory after the master environment is taken: it can have at most " +
                       std::to_string(std::size_t(largest) * 16) + " bytes");
  m.Fill(Memory::Lin(seg, Offset(used)), new_size - used, 0);
  machine().config.env_size = bytes;
}

void SetVideo(const VideoConfig& video) {
  bool mono = video.adapter == AdapterKind::Monochrome || video.adapter == AdapterKind::Hercules;
  if (video.columns < 40 || video.columns > 132 || video.rows < 12 || video.rows > 100 ||
      video.columns * video.rows * 2 > 0x8000)
    throw MachineError("no text mode of " + std::to_string(video.columns) + " x " +
                       std::to_string(video.rows));
  if (mono && video.columns != 80) throw MachineError("a monochrome screen has 80 columns");
  machine().config.video = video;
  detail::SetupVideo(mem(), video);
}

}  // namespace lb::platform
