#include "platform/handover.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/detail/machine_lock.h"
#include "platform/machine.h"

namespace lb::platform {

namespace fs = std::filesystem;

namespace {

// In the machine folder, for each kind of change: the change asked for, and what became of it.
// One change of a kind at a time.
struct KindFiles {
  const char* request;
  const char* reply;
  const char* what;  // what happens, for the line that says what lbdos waits for
};
constexpr KindFiles kFloppyFiles = {"floppy.request", "floppy.reply", "the diskette changes"};
constexpr KindFiles kPrinterFiles = {"lpt1.request", "lpt1.reply", "LPT1 changes"};
constexpr const KindFiles* kAllKinds[] = {&kFloppyFiles, &kPrinterFiles};

const KindFiles& FilesOf(HeldChange::Kind k) {
  return k == HeldChange::Kind::Floppy ? kFloppyFiles : kPrinterFiles;
}

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr auto kQuietWait = std::chrono::seconds(1);
constexpr std::size_t kMaxFileBytes = 4096;

struct Request {
  long pid = 0;  // the lbdos that waits for it
  HeldChange change;
};

bool Alive(long pid) {
  return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

std::optional<std::string> ReadSmallFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[512];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > kMaxFileBytes) break;
    text.append(buf, std::size_t(n));
  }
  ::close(fd);
  return text;
}

// Whole or not at all: a reader never sees half a file.
void WriteWhole(const fs::path& path, const std::string& text) {
  const fs::path temp = path.string() + "." + std::to_string(::getpid()) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw MachineError(temp.string() + ": can't be written");
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += std::size_t(w);
  }
  ::close(fd);
  std::error_code ec;
  if (done != text.size() || (fs::rename(temp, path, ec), ec)) {
    fs::remove(temp, ec);
    throw MachineError(path.string() + ": can't be written");
  }
}

// One field a line: pid, then the change. A diskette: drive, action, format (- none), label
// (- keep, else = and the label), blank, diskette state, the new label of the Label action. The
// printer: its new state's setting name.
std::string Encode(long pid, const HeldChange& change) {
  std::string text = std::to_string(pid) + "\n";
  if (change.kind == HeldChange::Kind::Printer)
    return text + std::string(SettingName(change.printer)) + "\n";
  const FloppyChange& c = change.floppy;
  const DisketteInsert& i = c.insert;
  text += std::string(1, c.drive) + "\n" + std::to_string(int(c.action)) + "\n";
  text += (i.format ? std::to_string(int(*i.format)) : std::string("-")) + "\n";
  text += (i.label ? "=" + *i.label : std::string("-")) + "\n";
  text += std::string(i.blank ? "1" : "0") + "\n" + std::to_string(int(i.state)) + "\n";
  return text + "=" + c.label + "\n";
}

std::optional<long> Number(const std::string& s, long max) {
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  long v = std::strtol(s.c_str(), nullptr, 10);
  if (v > max) return std::nullopt;
  return v;
}

std::optional<FloppyChange> DecodeFloppy(const std::vector<std::string>& f) {
  if (f.size() != 8 || f[1].size() != 1 || f[1][0] < 'A' || f[1][0] > 'Z') return std::nullopt;
  const auto action = Number(f[2], 2), state = Number(f[6], 3);
  if (!action || !state || (f[5] != "0" && f[5] != "1") || f[7].empty() || f[7][0] != '=')
    return std::nullopt;
  FloppyChange c;
  c.drive = f[1][0];
  c.action = FloppyChange::Action(*action);
  if (f[3] != "-") {
    const auto format = Number(f[3], int(FloppyFormat::F2880K));
    if (!format) return std::nullopt;
    c.insert.format = FloppyFormat(*format);
  }
  if (f[4] != "-") {
    if (f[4].empty() || f[4][0] != '=') return std::nullopt;
    c.insert.label = f[4].substr(1);
  }
  c.insert.blank = f[5] == "1";
  c.insert.state = DisketteState(*state);
  c.label = f[7].substr(1);
  return c;
}

std::optional<Request> Decode(const std::string& text, HeldChange::Kind kind) {
  std::vector<std::string> f;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    f.push_back(text.substr(at, end - at));
  if (f.empty()) return std::nullopt;
  const auto pid = Number(f[0], 0x7FFFFFFF);
  if (!pid) return std::nullopt;
  Request r;
  r.pid = *pid;
  r.change.kind = kind;
  if (kind == HeldChange::Kind::Printer) {
    const auto state = f.size() == 2 ? ParsePrinterName(f[1]) : std::nullopt;
    if (!state) return std::nullopt;
    r.change.printer = *state;
    return r;
  }
  const auto floppy = DecodeFloppy(f);
  if (!floppy) return std::nullopt;
  r.change.floppy = *floppy;
  return r;
}

// The change made on the loaded machine; throws MachineError when it can't be made.
void Apply(const HeldChange& change) {
  if (change.kind == HeldChange::Kind::Printer)
    machine().config.lpt1 = change.printer;
  else
    ApplyFloppyChange(change.floppy);
}

// The pid a request or a reply was written for, when there is one.
std::optional<long> PidIn(const fs::path& path, std::string* rest = nullptr) {
  auto text = ReadSmallFile(path);
  if (!text) return std::nullopt;
  const std::size_t end = text->find('\n');
  auto pid = Number(text->substr(0, end), 0x7FFFFFFF);
  if (pid && rest) *rest = end == std::string::npos ? std::string() : text->substr(end + 1);
  return pid ? pid : std::optional<long>(0);
}

// What the holder made of this process's request, once it has answered.
std::optional<std::string> ReplyFor(const fs::path& reply, long me) {
  std::string outcome;
  if (PidIn(reply, &outcome) != me) return std::nullopt;
  std::error_code ec;
  fs::remove(reply, ec);
  if (!outcome.empty() && outcome.back() == '\n') outcome.pop_back();
  return outcome;
}

// A request or reply that a stopped lbdos left behind.
void RemoveIfLeft(const fs::path& path) {
  std::error_code ec;
  if (auto pid = PidIn(path); pid && !Alive(*pid)) fs::remove(path, ec);
}

}  // namespace

std::optional<std::string> HandChangeToHolder(const fs::path& folder, const HeldChange& change) {
  const KindFiles& files = FilesOf(change.kind);
  const fs::path request = folder / files.request, reply = folder / files.reply;
  RemoveIfLeft(request);
  RemoveIfLeft(reply);
  if (!detail::FolderHeld(folder)) return std::nullopt;
  const long me = long(::getpid());
  const auto start = std::chrono::steady_clock::now();
  bool posted = false, told = false;
  for (;;) {
    if (!posted) {
      // Another lbdos's change that still waits goes first.
      const auto other = PidIn(request);
      if (!other || !Alive(*other)) {
        WriteWhole(request, Encode(me, change));
        posted = true;
      }
    }
    if (posted)
      if (auto outcome = ReplyFor(reply, me)) return outcome;
    if (!detail::FolderHeld(folder)) {
      // Gone without taking it: the change is made here.
      if (posted) {
        if (auto outcome = ReplyFor(reply, me)) return outcome;
        std::error_code ec;
        if (PidIn(request) == me) fs::remove(request, ec);
      }
      return std::nullopt;
    }
    if (!told && std::chrono::steady_clock::now() - start >= kQuietWait) {
      told = true;
      std::fprintf(stderr,
                   "%s: the machine %s is in use by %s; %s when that run next waits for a key, "
                   "or ends (Ctrl-C stops)\n",
                   program_invocation_short_name, folder.c_str(),
                   detail::FolderHolder(folder).c_str(), files.what);
    }
    std::this_thread::sleep_for(kPoll);
  }
}

void TakeHandedChanges() {
  if (!MachineLoaded()) return;
  for (const KindFiles* files : kAllKinds) {
    const fs::path request = machine().folder / files->request;
    if (::access(request.c_str(), F_OK) != 0) continue;
    std::error_code ec;
    const auto kind = files == &kFloppyFiles ? HeldChange::Kind::Floppy : HeldChange::Kind::Printer;
    const auto text = ReadSmallFile(request);
    const auto r = text ? Decode(*text, kind) : std::nullopt;
    // One whose lbdos was stopped is not made later behind the user's back.
    if (!r || !Alive(r->pid)) {
      fs::remove(request, ec);
      continue;
    }
    std::string outcome;
    try {
      Apply(r->change);
    } catch (const MachineError& e) {
      outcome = e.what();
    }
    try {
      WriteWhole(machine().folder / files->reply, std::to_string(r->pid) + "\n" + outcome);
    } catch (const MachineError&) {
      // The waiting lbdos then sees the request gone and the run end.
    }
    fs::remove(request, ec);
  }
}

std::optional<std::string> MachineHolder(const fs::path& folder) {
  if (!detail::FolderHeld(folder)) return std::nullopt;
  return detail::FolderHolder(folder);
}

}  // namespace lb::platform
