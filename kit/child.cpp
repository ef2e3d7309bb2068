/*
 * Runs a child program while the memory above the heap is lent back to DOS. RunChildCommand splits
 * the command, reserves a buffer, has ReleasedMemory shrink the program's block, and starts the
 * child between calls to the stage procedure. Both helpers clean up in their destructors, and as
 * locals die in reverse order, the block grows back before the buffer is freed, on early returns
 * too.
 */
#include "kit/child.h"

#include <string>

#include "kit/filelookup.h"
#include "kit/strings.h"
#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "runtime/heap.h"

namespace lb::kit {

namespace {

namespace dos = platform::dos;

// What the run-time keeps of its free list while the heap's top is given away.
constexpr std::uint32_t kFreeListSaveBytes = 64;

void CallStage(ChildStageProc stage, ChildStage n, std::uint16_t value = 0) {
  if (stage != nullptr) stage(n, value);
}

// Gives the memory above the heap's top back to DOS and takes it again on Reacquire; a halt
// that unwinds through the launch takes it back as well.
class ReleasedMemory {
 public:
  int Release() {
    const dos::RunInfo& run = dos::CurrentRun();
    block_ = run.block;
    block_paras_ = run.block_paras;
    heap_end_ = runtime::HeapEnd();
    const platform::Segment top = runtime::HeapTop();
    const std::uint32_t block_end = std::uint32_t(block_) + block_paras_;
    // Segments count 16-byte paragraphs: 1250 of them make exactly 20000 bytes and pass the test
    // below, 1249 make 19984 and fail.
    const std::uint32_t releasable = top < block_end ? (block_end - top) * 16u : 0u;
    if (releasable < kChildLeastReleasable) return kChildTooLittleMemory;
    std::uint16_t largest = 0;
    // The heap gives up the range before DOS gets it, so it can't hand out memory it no longer
    // owns. Reacquire goes the other way round.
    if (!runtime::SetHeapEnd(top)) return kChildReleaseFailed;
    if (dos::ResizeMemory(block_, static_cast<std::uint16_t>(top - block_), largest) !=
        dos::err::kNone) {
      runtime::SetHeapEnd(heap_end_);
      return kChildReleaseFailed;
    }
    released_ = true;
    return 0;
  }

  bool Reacquire() {
    if (!released_) return true;
    // Cleared before the attempt, so the destructor does not try again after a failure.
    released_ = false;
    std::uint16_t largest = 0;
    if (dos::ResizeMemory(block_, block_paras_, largest) != dos::err::kNone) return false;
    return runtime::SetHeapEnd(heap_end_);
  }

  ~ReleasedMemory() { Reacquire(); }

 private:
  bool released_ = false;
  platform::Segment block_ = 0;
  std::uint16_t block_paras_ = 0;
  platform::Segment heap_end_ = 0;
};

class FreeListSave {
 public:
  bool Take() {
    at_ = runtime::TryGetMem(kFreeListSaveBytes);
    return !at_.IsNil();
  }
  ~FreeListSave() {
    if (!at_.IsNil()) runtime::FreeMem(at_, kFreeListSaveBytes);
  }

 private:
  platform::FarPtr at_{};
};

}  // namespace

int RunChildCommand(std::string_view command, bool use_shell, ChildStageProc stage) {
  const std::string text = StripBoth(command);
  std::string program, tail;
  const bool interactive = use_shell && text.empty();
  if (use_shell) {
    program = StripBoth(OwnEnvironmentValue("COMSPEC"));
    if (!text.empty()) tail = "/C " + text;
  } else {
    const std::size_t blank = text.find(' ');
    // Without a blank, find returns npos and substr takes the whole text. Example: "FORMAT A: /S"
    // splits into "FORMAT" and "A: /S".
    program = text.substr(0, blank);
    if (blank != std::string::npos) tail = StripBoth(text.substr(blank + 1));
  }

  FreeListSave save;
  if (!save.Take()) return kChildNoRoomToSave;
  ReleasedMemory memory;
  if (const int r = memory.Release(); r != 0) return r;

  CallStage(stage, ChildStage::BeforeStart);
  if (interactive) CallStage(stage, ChildStage::BeforeShell);
  const platform::Segment env = platform::mem().At<platform::Psp>(dos::CurrentPsp()).env_seg;
  std::uint16_t exit_code = 0;
  const dos::ErrorCode error = dos::ExecProgram(program, tail, env, exit_code);
  // A failed start is reported while the memory is still lent out; a finished shell is reported
  // only after it is back. If it can't be taken back, that result replaces the DOS error and
  // AfterChild is not sent.
  if (error != dos::err::kNone) CallStage(stage, ChildStage::AfterShellOrFailure, error);
  if (!memory.Reacquire()) return kChildNotReacquired;
  if (interactive && error == dos::err::kNone) CallStage(stage, ChildStage::AfterShellOrFailure);
  CallStage(stage, ChildStage::AfterChild);
  return error;
}

}  // namespace lb::kit
