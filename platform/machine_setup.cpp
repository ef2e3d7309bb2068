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

constexpr const char* kPrograms[] = {"trailmap", "tmx",      "foldback",
                                     "slotspy",  "namepeek", "pagekick"};

std::string UpperName(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// The host folder of the directory `parts` on `letter`, following a mapped letter.
fs::path HostFolder(char letter, std::vector<std::string> parts) {
  const DriveConfig& d = machine().config.drives[std::size_t(letter - 'A')];
  if (d.kind == DriveKind::None) throw MachineError(std::string(1, letter) + ": is not a drive");
  if (d.kind == DriveKind::Mapped) {
    std::vector<std::string> base;
    std::string dir = d.mapped_dir;
    std::size_t i = 0;
    while (i < dir.size()) {
      std::size_t j = dir.find('\\', i);
      if (j == std::string::npos) j = dir.size();
      if (j > i) base.push_back(UpperName(dir.substr(i, j - i)));
      i = j + 1;
    }
    base.insert(base.end(), parts.begin(), parts.end());
    return HostFolder(d.mapped_to, base);
  }
  fs::path p = dos::DriveRootFolder(letter);
  for (const auto& part : parts) p /= part;
  return p;
}

}  // namespace

void InstallProgram(const fs::path& host_exe, std::string_view dos_path) {
  std::string path = UpperName(dos_path);
  if (path.size() < 4 || path[0] < 'A' || path[0] > 'Z' || path[1] != ':' || path[2] != '\\')
    throw MachineError("'" + std::string(dos_path) + "' is not a full DOS path (C:\\DIR\\X.EXE)");
  std::vector<std::string> parts;
  std::size_t i = 3;
  while (i <= path.size()) {
    std::size_t j = path.find('\\', i);
    if (j == std::string::npos) j = path.size();
    auto name = dos::CanonicalName(std::string_view(path).substr(i, j - i));
    if (!name) throw MachineError("'" + std::string(dos_path) + "' is not a DOS path");
    parts.push_back(*name);
    i = j + 1;
  }
  std::error_code ec;
  fs::path exe = fs::canonical(host_exe, ec);
  if (ec || !fs::is_regular_file(exe, ec) || ::access(exe.c_str(), X_OK) != 0)
    throw MachineError(host_exe.string() + " is not an executable");
  std::string name = parts.back();
  parts.pop_back();
  fs::path dir = HostFolder(path[0], parts);
  fs::create_directories(dir, ec);
  if (ec) throw MachineError(dir.string() + ": can't make the folder: " + ec.message());
  fs::path link = dir / name;
  fs::remove(link, ec);
  fs::create_symlink(exe, link, ec);
  if (ec) throw MachineError(link.string() + ": can't link the program: " + ec.message());
}

void InstallPrograms(const fs::path& from) {
  for (const char* p : kPrograms) {
    std::error_code ec;
    fs::path exe = from / p;
    if (fs::is_regular_file(exe, ec) && ::access(exe.c_str(), X_OK) == 0)
      InstallProgram(exe, "C:\\LB\\" + UpperName(p) + ".EXE");
  }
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
