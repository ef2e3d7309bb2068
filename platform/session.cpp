// One program run seen from the host process: where the program lies on the machine, the
// machine loaded and the program started, and at the end its memory freed and the state
// stored.
#include "platform/session.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/detail/host_file.h"
#include "platform/display.h"
#include "platform/dos_environment.h"
#include "platform/dos_path.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace lb::platform {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The DOS path of a host file below one of the machine's drive folders: the drive whose
// folder is the longest match (a drive inside another's folder wins).
std::optional<std::string> DosPathOfHost(const fs::path& host) {
  std::optional<std::string> best;
  std::size_t best_len = 0;
  const auto& drives = machine().config.drives;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    DriveKind k = drives[i].kind;
    if (k == DriveKind::None || k == DriveKind::Mapped) continue;
    char letter = char('A' + i);
    std::error_code ec;
    fs::path root = detail::ResolvedFolder(dos::DriveRootFolder(letter), ec);
    if (ec) continue;
    fs::path rel = host.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    std::string text = std::string(1, letter) + ":";
    bool ok = true;
    for (const auto& part : rel) {
      if (part == ".") continue;
      auto name = dos::CanonicalName(part.string());
      if (!name)
        ok = false;
      else
        text += "\\" + *name;
    }
    if (text.size() == 2) text += "\\";
    std::size_t len = root.string().size();
    if (ok && len > best_len) {
      best = text;
      best_len = len;
    }
  }
  return best;
}

std::uint16_t HexValue(const char* text, std::uint16_t fallback) {
  if (!text) return fallback;
  char* end = nullptr;
  unsigned long v = std::strtoul(text, &end, 16);
  return (end && *end == '\0' && v <= 0xFFFF) ? std::uint16_t(v) : fallback;
}

}  // namespace

std::string ResolveProgramPath(const char* argv0, std::string_view exe_name) {
  if (const char* p = Env("LB_DOS_PATH")) return Upper(p);
  if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) {
    // The link itself, not where it points: the program's file is the one on the drive.
    std::error_code ec;
    fs::path a = fs::absolute(argv0, ec);
    if (!ec) {
      fs::path host = detail::ResolvedFolder(a.parent_path(), ec) / a.filename();
      if (!ec)
        if (auto dos = DosPathOfHost(host)) return *dos;
    }
  }
  std::string name = Upper(exe_name);
  if (name.find('.') == std::string::npos) name += ".EXE";
  std::string installed = "C:\\LB\\" + name;
  std::error_code ec;
  if (machine().config.drives[2].kind != DriveKind::None &&
      fs::exists(dos::DriveRootFolder('C') / "LB" / name, ec))
    return installed;
  if (auto missing = MissingDriveFolder()) throw MachineError(*missing);
  throw MachineError(name + " is not installed on this machine (" + machine().folder.string() +
                     "); run: lbdos install");
}

void BeginSession(int argc, char** argv, std::string_view exe_name, RunKind kind) {
  // Output that no one reads (a pipe closed early, as `| head` does) is a screen nobody looks
  // at: the run goes on to its end and keeps what it changed instead of dying unsaved.
  std::signal(SIGPIPE, SIG_IGN);
  LoadMachine(DefaultMachineFolder());
  try {
    // The screen's size in the BIOS data is what every program draws by.
    if (auto problem = video::TextModeProblem())
      throw MachineError((machine().folder / "memory.img").string() + ": " + *problem);
    std::string path = ResolveProgramPath(argc > 0 ? argv[0] : nullptr, exe_name);
    std::string tail;
    if (const char* t = std::getenv("LB_TAIL")) {
      tail = t;
    } else {
      for (int i = 1; i < argc; ++i) tail += std::string(i > 1 ? " " : "") + argv[i];
    }
    // The interpreter itself, not what the 2Eh vector says: a test may break the vector.
    Segment interpreter = dos::kInterpreterPsp;
    const char* psp_text = Env("LB_PARENT_PSP");
    const char* env_text = Env("LB_PARENT_ENV");
    Segment parent_psp = HexValue(psp_text, interpreter);
    Segment parent_env =
        env_text ? HexValue(env_text, 0) : dos::InterpreterEnvironment(interpreter).start.seg;
    const bool resident = kind == RunKind::Interpreter && !psp_text;
    auto e = resident ? dos::StartResidentInterpreter(path, tail)
                      : dos::StartProgram(path, tail, parent_env, parent_psp);
    if (e != dos::err::kNone)
      throw MachineError(path + " can't start: " +
                         (e == dos::err::kInsufficientMemory ? std::string("not enough memory")
                          : e == dos::err::kMcbDestroyed
                              ? std::string("the interpreter's memory block is damaged (lbdos "
                                            "boot lays the memory out anew)")
                              : "DOS error " + std::to_string(e)));
  } catch (...) {
    UnloadMachine();
    throw;
  }
  clock::StartClock();
  keyboard::StartKeyboard();
  display::Start();
}

void EndSession() {
  console::FlushPendingRow();
  keyboard::StopKeyboard();
  display::Stop();
  dos::EndProgramRun();
  SaveMachine();
  UnloadMachine();
}

void AbortSession() {
  keyboard::StopKeyboard();
  display::Stop();
  UnloadMachine();
}

}  // namespace lb::platform
