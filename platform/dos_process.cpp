// Program start as DOS EXEC does it, the end of a run, and exec of a child program as a host
// process on the same machine.
#include "platform/dos_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/console.h"
#include "platform/detail/host_file.h"
#include "platform/detail/psp.h"
#include "platform/display.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/dos_path.h"
#include "platform/guest.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

extern char** environ;

namespace lb::platform::dos {

namespace fs = std::filesystem;

namespace {

RunInfo run;
bool running = false;

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// The strings of an environment block up to (not including) its empty string, each with its
// zero.
std::string EnvironmentStrings(Segment env) {
  std::string out;
  for (const std::string& s : EnvironmentAt(env).Strings()) {
    out += s;
    out += '\0';
  }
  return out;
}

// The program's name for its MCB: the file name without extension.
std::string McbName(std::string_view dos_path) {
  auto slash = dos_path.find_last_of("\\:");
  std::string_view file = slash == std::string_view::npos ? dos_path : dos_path.substr(slash + 1);
  return std::string(file.substr(0, file.find('.')));
}

std::string Hex(Segment s) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", s);
  return buf;
}

// The host executable behind a DOS path: the target of the program link there.
ErrorCode ChildExecutable(const std::string& dos_path, std::string& full, fs::path& link,
                          fs::path& exe) {
  DosPath p;
  if (ErrorCode e = ParseDosPath(dos_path, PathUse::File, p); e != err::kNone) return e;
  if (p.parts.empty()) return err::kFileNotFound;
  if (ErrorCode e = CheckDrive(p.drive, false); e != err::kNone) return e;
  fs::path parent;
  std::optional<HostEntry> found;
  if (ErrorCode e = LocateEntry(ToPhysical(p), parent, found); e != err::kNone) return e;
  if (!found || found->directory) return err::kFileNotFound;
  if (found->program_link) {
    exe = found->program;  // the lookup resolved the link and found a program there
  } else {
    std::error_code ec;
    if (!fs::is_symlink(found->entry, ec)) return err::kFileNotFound;
    exe = platform::detail::ResolvedPath(found->entry, ec);
    if (ec || !fs::is_regular_file(exe, ec)) return err::kFileNotFound;
  }
  if (::access(exe.c_str(), X_OK) != 0) return err::kFileNotFound;
  full = p.Text();
  link = found->entry;
  return err::kNone;
}

}  // namespace

const RunInfo& CurrentRun() {
  return run;
}

Segment CurrentPsp() {
  return running ? run.psp : kInterpreterPsp;
}

ErrorCode StartProgram(const std::string& dos_path, const std::string& command_tail,
                       Segment parent_env, Segment parent_psp) {
  if (running) EndProgramRun();
  const MachineConfig& config = machine().config;
  std::string path = Upper(dos_path);
  // Strings, the empty string, the count word 1, the program's path.
  std::string env = EnvironmentStrings(parent_env);
  std::size_t env_bytes = env.size() + 4 + path.size() + config.env_slack;
  std::uint16_t env_paras = std::uint16_t(std::min<std::size_t>((env_bytes + 15) / 16, 0x0800));

  constexpr Segment kLoading = 0x0008;  // owner until the PSP's segment is known
  Segment env_seg = 0, block = 0;
  std::uint16_t largest = 0;
  if (ErrorCode e = AllocateMemory(env_paras, kLoading, env_seg, largest); e != err::kNone)
    return e;
  std::uint16_t paras = 0xFFFF;
  if (config.heap_limit)
    paras = std::uint16_t(
        std::min<std::uint32_t>(detail::kPspParas + (config.heap_limit + 15) / 16, 0xFFFF));
  ErrorCode e = AllocateMemory(paras, kLoading, block, largest);
  if (e == err::kInsufficientMemory && !config.heap_limit && largest > detail::kPspParas)
    e = AllocateMemory(paras = largest, kLoading, block, largest);
  if (e != err::kNone) {
    FreeMemory(env_seg);
    return e;
  }
  Segment psp = block;
  Mcb& env_mcb = mem().At<Mcb>(Segment(env_seg - 1));
  env_mcb.owner_psp = psp;
  Mcb& block_mcb = mem().At<Mcb>(Segment(block - 1));
  block_mcb.owner_psp = psp;
  std::string name = McbName(path);
  std::fill(std::begin(block_mcb.name), std::end(block_mcb.name), '\0');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), block_mcb.name);

  mem().Fill(Memory::Lin(env_seg, 0), std::size_t(env_paras) * 16, 0);
  EnvView copy{FarPtr{env_seg, 0}, std::uint32_t(env_paras) * 16};
  mem().Write(copy.Base(), env.data(), std::min<std::size_t>(env.size(), copy.size - 1));
  copy.PutProgramPath(path);
  // The interpreter hands over the tail with the blank that followed the program's name.
  std::string tail = command_tail.empty() ? "" : " " + command_tail;
  detail::BuildPsp(mem(), psp, Segment(block + paras), parent_psp, env_seg, tail);

  run = RunInfo{};
  run.dos_path = path;
  run.command_tail = command_tail;
  run.psp = psp;
  run.env = env_seg;
  run.block = block;
  run.block_paras = paras;
  run.heap_start = Segment(block + detail::kPspParas);
  run.heap_paras = std::uint16_t(paras - detail::kPspParas);
  running = true;
  return err::kNone;
}

ErrorCode StartResidentInterpreter(const std::string& dos_path, const std::string& command_tail) {
  if (running) EndProgramRun();
  const Segment psp = kInterpreterPsp;
  const Mcb& own = mem().At<Mcb>(Segment(psp - 1));
  if (own.signature != 'M' || own.owner_psp != psp || own.size_paras <= detail::kPspParas)
    return err::kMcbDestroyed;
  Psp& p = mem().At<Psp>(psp);
  std::string tail = command_tail.empty() ? "" : " " + command_tail;
  tail.resize(std::min(tail.size(), detail::kMaxTail));
  p.tail_length = std::uint8_t(tail.size());
  std::copy(tail.begin(), tail.end(), p.tail);
  p.tail[tail.size()] = '\r';

  run = RunInfo{};
  run.dos_path = Upper(dos_path);
  run.command_tail = command_tail;
  run.psp = psp;
  run.env = p.env_seg;
  run.block = psp;
  run.block_paras = own.size_paras;
  run.heap_start = Segment(psp + detail::kPspParas);
  run.heap_paras = std::uint16_t(own.size_paras - detail::kPspParas);
  run.resident = true;
  running = true;
  return err::kNone;
}

void EndProgramRun() {
  if (!running) return;
  if (!run.resident) FreeOwnedBy(run.psp);
  CloseAllFiles();
  running = false;
  run = RunInfo{};
}

ErrorCode ExecProgram(const std::string& dos_path, const std::string& command_tail, Segment env,
                      std::uint16_t& exit_code) {
  exit_code = 0;
  std::string full;
  fs::path link, exe;
  if (ErrorCode e = ChildExecutable(dos_path, full, link, exe); e != err::kNone) return e;
  // The child needs room for its environment copy and PSP, as DOS checks before loading.
  std::size_t env_bytes =
      EnvironmentStrings(env).size() + 4 + full.size() + machine().config.env_slack;
  std::uint32_t need = std::uint32_t((env_bytes + 15) / 16 + 1 + detail::kPspParas + 1);
  std::uint32_t largest = 0;
  for (const McbInfo& b : WalkMcbChain())
    if (b.owner == 0) largest = std::max<std::uint32_t>(largest, b.size_paras);
  if (largest < need) return err::kInsufficientMemory;

  std::vector<std::string> lock;
  try {
    lock = LockHandOver();
  } catch (const MachineError&) {
    return err::kTooManyOpenFiles;
  }
  // What the child takes over from this run: the rest of the key script, the drawn
  // terminal; the console's rows so far are printed first.
  console::FlushPendingRow();
  console::ForgetPendingRows();
  std::vector<std::string> handed;
  std::vector<int> inherited;  // host descriptors behind the standard handles
  keyboard::HandKeysToChild(handed);
  display::HandTerminalToChild(handed);
  HandStandardHandlesToChild(handed, inherited);
  SaveMachine();
  std::vector<std::string> args{link.string()};
  for (std::size_t i = 0; i < command_tail.size();) {
    while (i < command_tail.size() && static_cast<unsigned char>(command_tail[i]) <= 0x20) ++i;
    std::size_t j = i;
    while (j < command_tail.size() && static_cast<unsigned char>(command_tail[j]) > 0x20) ++j;
    if (j > i) args.push_back(command_tail.substr(i, j - i));
    i = j;
  }
  std::vector<std::string> set = {"LB_MACHINE=" + machine().folder.string(), "LB_DOS_PATH=" + full,
                                  "LB_TAIL=" + command_tail, "LB_PARENT_ENV=" + Hex(env),
                                  "LB_PARENT_PSP=" + Hex(CurrentPsp())};
  set.insert(set.end(), lock.begin(), lock.end());
  set.insert(set.end(), handed.begin(), handed.end());
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const auto& v : set) {
      std::size_t name = v.find('=') + 1;  // the name with its '='
      if (std::strncmp(*e, v.c_str(), name) == 0) replaced = true;
    }
    if (!replaced) envs.emplace_back(*e);
  }
  envs.insert(envs.end(), set.begin(), set.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& v : envs) envp.push_back(v.data());
  envp.push_back(nullptr);

  std::fflush(nullptr);
  // The child only execs: it borrows this process's memory meanwhile instead of copying the
  // mapping of it, which a fork of a run with its machine loaded would.
  pid_t pid = ::vfork();
  if (pid != 0) LockHandedOver();
  if (pid < 0) {
    keyboard::TakeKeysBack();
    display::TakeTerminalBack();
    return err::kInsufficientMemory;
  }
  if (pid == 0) {
    KeepLockOpenAcrossExec();  // the child holds the machine with its parent
    for (int fd : inherited) ::fcntl(fd, F_SETFD, 0);
    ::execve(exe.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ReloadMachine();
  keyboard::TakeKeysBack();
  display::TakeTerminalBack();
  console::ForgetPendingRows();
  if (WIFEXITED(status))
    exit_code = std::uint16_t(WEXITSTATUS(status));
  else
    exit_code = 0xFF;  // ended by a signal: as a program stopped by Ctrl-Break
  return err::kNone;
}

}  // namespace lb::platform::dos
