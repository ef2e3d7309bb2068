#include "command/shell.h"

#include <cctype>
#include <set>
#include <utility>

#include "command/batch.h"
#include "command/commands.h"
#include "command/environment.h"
#include "command/lineinput.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "command/redirect.h"
#include "command/search.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/dos_path.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/textfile.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";
// A secondary interpreter keeps as much as the machine gives the permanent one and leaves the
// rest of its block to the programs it runs.
constexpr std::uint16_t kResidentParas = 0x00FF;
// Batch files CALLed inside each other: each takes the interpreter's memory, as in DOS, so a
// file that calls itself for ever runs out of it instead of taking the host's.
constexpr std::size_t kMaxBatchDepth = 64;

void ShowPrompt(Shell& shell) {
  // A line end before every prompt but the first, which only starts a row of its own.
  if (shell.prompt_shown || platform::video::CursorCol() != 0) runtime::WriteLn();
  shell.prompt_shown = true;
  runtime::Write(ExpandPrompt(env::Get("PROMPT").value_or(kDefaultPrompt)));
}

void RunProgramFile(Shell& shell, const std::string& path, std::string_view rest) {
  // The platform puts the blank that follows the program's name in front of the tail.
  std::string tail(rest.starts_with(' ') ? rest.substr(1) : rest);
  const platform::Segment env = platform::mem().At<platform::Psp>(dos::CurrentPsp()).env_seg;
  std::uint16_t code = 0;
  dos::ErrorCode e = dos::ExecProgram(path, tail, env, code);
  if (e == dos::err::kNone)
    shell.error_level = std::uint16_t(code & 0xFF);
  else
    SayError(e == dos::err::kInsufficientMemory ? msg::kTooBig : msg::kBadCommand);
}

// A program or batch file named by the command word.
void RunExternal(Shell& shell, std::string_view word, std::string_view rest, bool call) {
  std::string gone;
  auto found = FindProgram(word, env::Get("PATH").value_or(""), &gone);
  if (!found) {
    SayError(msg::kBadCommand);
    if (!gone.empty()) SayError(gone + msg::kBuildGone);
    return;
  }
  if (IsBatchFile(*found))
    StartBatch(shell, *found, word, rest, call);
  else
    RunProgramFile(shell, *found, rest);
}

void RunBatchLine(Shell& shell, std::string_view raw) {
  std::string_view t = TrimLeft(raw);
  if (t.empty() || t.front() == ':') return;  // labels are not commands
  bool quiet = t.front() == '@';
  if (quiet) t = TrimLeft(t.substr(1));
  const BatchContext& ctx = shell.batches.back();
  std::string line = ExpandBatchLine(t, ctx.params, ctx.shift, env::Get);
  if (shell.echo && !quiet && !Trim(line).empty()) {
    ShowPrompt(shell);
    runtime::WriteLn(line);
  }
  RunLine(shell, line);
}

// Whether a batch file has come round to a line it ran since the last key was read: a loop
// (GOTO back, or a file that starts itself again), which waits for no key by itself.
class LoopWatch {
 public:
  bool CameRound(const BatchContext& ctx) {
    const std::size_t keys_left = platform::keyboard::ScriptRemaining();
    if (keys_left != keys_left_) {
      keys_left_ = keys_left;
      lines_.clear();
    }
    return !lines_.emplace(ctx.path, ctx.next_line_pos).second;
  }

 private:
  std::size_t keys_left_ = 0;
  std::set<std::pair<std::string, std::uint32_t>> lines_;
};

void ShrinkToResidentSize() {
  const dos::RunInfo& run = dos::CurrentRun();
  if (run.block_paras <= kResidentParas) return;
  if (!runtime::SetHeapEnd(platform::Segment(run.block + kResidentParas))) return;
  std::uint16_t largest = 0;
  if (dos::ResizeMemory(run.block, kResidentParas, largest) != dos::err::kNone)
    runtime::SetHeapEnd(platform::Segment(run.block + run.block_paras));
}

bool FileExists(const char* path) {
  std::uint8_t a = 0;
  return dos::GetFileAttributes(path, a) == dos::err::kNone && !(a & dos::attr::kDirectory);
}

// One command, its redirections already taken out.
void RunCommand(Shell& shell, std::string_view text, bool call) {
  std::string_view line = TrimLeft(text);
  if (line.empty()) return;
  CommandWord cw = SplitCommand(line);
  if (cw.word.empty()) {
    SayError(msg::kBadCommand);
    return;
  }
  if (cw.word.size() == 2 && cw.word[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(cw.word[0]))) {
    ChangeDrive(Upper(cw.word)[0]);
    return;
  }
  if (const InternalCommand* c = FindInternal(cw.word)) {
    c->run(shell, cw.rest);
    return;
  }
  for (const InternalCommand& c : InternalCommands()) {
    if (std::size_t n = InternalPrefix(cw.word, c.name)) {
      c.run(shell, cw.word.substr(n) + cw.rest);
      return;
    }
  }
  RunExternal(shell, cw.word, cw.rest, call);
}

// Where a pipe's temporary files go: the directory TEMP names, else the current drive's root.
std::string PipeDirectory() {
  auto temp = env::Get("TEMP");
  std::uint8_t a = 0;
  if (temp && !temp->empty() && dos::GetFileAttributes(*temp, a) == dos::err::kNone &&
      (a & dos::attr::kDirectory))
    return *temp;
  return std::string(1, dos::CurrentDrive()) + ":\\";
}

// What went wrong with a command's output that a redirection took: said once, after it.
void ReportOutputFailure(const Redirection& r) {
  const out::WriteFailure f = out::TakeWriteFailure();
  if (!f.Any() || r.output.empty()) return;
  if (f.disk_full || !dos::IsCritical(f.error)) {
    SayError(f.disk_full ? msg::kDiskFull : msg::kAccessDenied);
    return;
  }
  const std::string name = Upper(r.output);
  const bool drive = name.size() >= 2 && name[1] == ':';
  const std::string base = name.substr(name.find_last_of("\\:") + 1);
  if (platform::dos::IsDeviceName(base))
    SayError(CriticalErrorText(f.error, true, base.substr(0, base.find('.')), true));
  else
    SayError(
        CriticalErrorText(f.error, true, std::string(1, drive ? name[0] : dos::CurrentDrive())));
}

// The commands of a line one after another, each with its standard input and output where its
// redirections or the pipe say; a target that can't be opened ends the line there.
void RunPipeline(Shell& shell, const std::vector<PipeStage>& stages, bool call) {
  std::string piped;  // the temporary file the command before wrote
  for (std::size_t i = 0; i < stages.size() && !shell.exit_requested; ++i) {
    const PipeStage& stage = stages[i];
    const Redirection& r = stage.redirection;
    StandardRedirect in, output;
    std::string next;
    if (!r.input.empty() || !piped.empty()) {
      const std::string& from = r.input.empty() ? piped : r.input;
      if (dos::ErrorCode e = in.Open(0, from, false)) {
        SayError(r.input.empty() ? msg::kPipeError : RedirectionErrorText(e, from, false));
        break;
      }
    }
    if (!r.output.empty()) {
      if (dos::ErrorCode e = output.Open(1, r.output, r.append)) {
        SayError(RedirectionErrorText(e, r.output, true));
        break;
      }
    } else if (i + 1 < stages.size()) {
      dos::Handle h = 0;
      if (dos::CreateTempFile(PipeDirectory(), 0, h, next) != dos::err::kNone) {
        SayError(msg::kPipeError);
        break;
      }
      const dos::ErrorCode e = output.Take(1, h);
      dos::CloseFile(h);
      if (e) {
        dos::DeleteFile(next);
        SayError(msg::kPipeError);
        break;
      }
    }
    out::TakeWriteFailure();
    RunCommand(shell, stage.command, call);
    output.Restore();
    in.Restore();
    ReportOutputFailure(r);
    if (!piped.empty()) dos::DeleteFile(piped);
    piped = next;
  }
  if (!piped.empty()) dos::DeleteFile(piped);
}

}  // namespace

void RunLine(Shell& shell, std::string_view line_in, bool call) {
  std::string_view line = TrimLeft(line_in);
  if (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
  if (line.empty() || line.front() == ':') return;
  const auto stages = ParsePipeline(line);
  if (!stages) {
    SayError(msg::kSyntaxError);
    return;
  }
  if (stages->size() == 1 && !stages->front().redirection.Any())
    RunCommand(shell, stages->front().command, call);
  else
    RunPipeline(shell, *stages, call);
}

void StartBatch(Shell& shell, const std::string& path, std::string_view name, std::string_view args,
                bool call) {
  BatchContext ctx;
  ctx.path = path;
  ctx.params.emplace_back(name);
  for (auto& p : SplitParams(args)) ctx.params.push_back(std::move(p));
  if (shell.batches.empty()) shell.prompt_echo = shell.echo;
  if (call && shell.batches.size() >= kMaxBatchDepth) {
    SayError(msg::kInsufficientMemory);
    EndAllBatches(shell);
    return;
  }
  if (call || shell.batches.empty())
    shell.batches.push_back(std::move(ctx));
  else
    shell.batches.back() = std::move(ctx);
}

void EndAllBatches(Shell& shell) {
  if (shell.batches.empty()) return;
  shell.batches.clear();
  shell.echo = shell.prompt_echo;
}

void RunBatches(Shell& shell) {
  LoopWatch loop;
  while (!shell.batches.empty() && !shell.exit_requested) {
    if (input::TakeBreak(loop.CameRound(shell.batches.back()))) {
      runtime::WriteLn(msg::kBreak);
      if (input::AskTerminateBatch()) {
        EndAllBatches(shell);
        break;
      }
    }
    std::string raw;
    switch (ReadBatchLine(shell.batches.back(), raw)) {
      case BatchRead::Missing:
        SayError(msg::kBatchMissing);
        EndAllBatches(shell);
        break;
      case BatchRead::End:
        shell.batches.pop_back();
        if (shell.batches.empty()) shell.echo = shell.prompt_echo;
        break;
      case BatchRead::Line:
        RunBatchLine(shell, raw);
        break;
    }
  }
}

void PromptLoop(Shell& shell) {
  for (;;) {
    RunBatches(shell);
    if (shell.exit_requested) return;
    // What was done at the prompt is on the disk before the next line is read.
    if (shell.resident) platform::SaveMachine();
    if (shell.echo) ShowPrompt(shell);
    input::TypedLine typed = input::ReadCommandLine();
    if (typed.end == input::LineEnd::EndOfInput) {
      // The prompt's row is left behind, so whatever comes next starts a row of its own.
      if (platform::video::CursorCol() != 0) runtime::WriteLn();
      return;
    }
    if (typed.end == input::LineEnd::Broken) continue;
    RunLine(shell, typed.text);
  }
}

int RunInterpreter(Shell& shell, std::string_view tail) {
  bool autoexec = false, skip_autoexec = false, one_line = false;
  std::string line;
  std::string_view rest = TrimLeft(tail);
  while (!rest.empty()) {
    if (rest.front() != '/' || rest.size() < 2) {  // a COMSPEC folder, as DOS allows
      while (!rest.empty() && !IsSeparator(rest.front())) rest.remove_prefix(1);
    } else {
      char sw = char(std::toupper(static_cast<unsigned char>(rest[1])));
      if (sw == 'C') {
        one_line = true;
        line = TrimLeft(rest.substr(2));
        break;
      }
      std::size_t end = 1;
      while (end < rest.size() && !IsSeparator(rest[end]) && rest[end] != '/') ++end;
      if (sw == 'P' && end == 2)
        autoexec = true;
      else if (sw == 'D' && end == 2)
        skip_autoexec = true;
      else if (sw == 'E' && end > 2 && rest[2] == ':')
        ;  // an environment size: the copy this interpreter was given is what it has
      else
        SayError(msg::kInvalidSwitch + std::string(rest.substr(0, end)));
      rest.remove_prefix(end);
    }
    rest = TrimLeft(rest);
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
  }

  if (!shell.resident) ShrinkToResidentSize();
  if (autoexec && !skip_autoexec && shell.resident && FileExists(kAutoexec)) {
    StartBatch(shell, kAutoexec, kAutoexec, "", false);
    RunBatches(shell);
  }
  if (one_line) {
    RunLine(shell, line);
    RunBatches(shell);
  } else if (!shell.exit_requested) {
    PromptLoop(shell);
  }
  return shell.error_level;
}

}  // namespace lb::command
