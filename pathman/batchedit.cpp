#include "pathman/batchedit.h"

#include <exception>
#include <string>
#include <utility>

#include "common/color_schemes.h"
#include "common/frame_windows.h"
#include "common/masterenv.h"
#include "kit/edit.h"
#include "kit/filelookup.h"
#include "kit/filenames.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "pathman/menus.h"
#include "pathman/pathboxes.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "platform/dos_files.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"
#include "runtime/textfile.h"

namespace lb::pathman {

namespace {

namespace attr = platform::dos::attr;

constexpr kit::Attr kMarkerColor = 0xF4, kShadeColor = 0x07;
constexpr char kShade = '\xB0';
constexpr std::size_t kMaxFileName = 64;
constexpr std::string_view kDefaultBatchFile = "C:\\AUTOEXEC.BAT";

// The statement forms in the order they are tried, each compared from the line's first
// character.
constexpr std::string_view kStatementForms[] = {"PATH=", "SET PATH=", "PATH =", "SET PATH ="};

void PutAtMarkerPlace(std::string_view text, kit::Attr a) {
  kit::PutTextInWindow(text, 1, kit::WindowBottomRight().col - int(kBatchMarker.size()) - 1, a);
}

// The length of the statement form an upper-cased line begins with; 0 for any other line.
std::size_t StatementPrefix(std::string_view upper) {
  for (std::string_view form : kStatementForms)
    if (upper.starts_with(form)) return form.size();
  return 0;
}

bool ReadOnly(const std::string& name) {
  std::uint16_t a = 0;
  runtime::ReadFileAttributes(name, a);
  return (a & attr::kReadOnly) != 0;
}

// A name beside the batch file that no file or directory has yet: NAME.$$$, else NAME.$01
// to NAME.$99, so the work file never replaces one of the user's. Empty when all are taken.
std::string FreeWorkName(const std::string& name) {
  for (int n = 0; n < 100; ++n) {
    const std::string ext = n == 0 ? "$$$" : (n < 10 ? "$0" : "$") + kit::FormatLong(n);
    std::string candidate = kit::ReplaceExtension(name, ext);
    std::uint16_t a = 0;
    runtime::ReadFileAttributes(candidate, a);
    const bool taken = runtime::LastDosError == 0;
    runtime::LastDosError = 0;
    if (!taken) return candidate;
  }
  return {};
}

// While a statement's path is PATH: the PATH of before is put back when its batch menu is
// left, cleaned and read back as every PATH the program writes. A run that ends inside the
// menu (an error exit in a batch screen, a PATH statement the master environment has no room
// for), or while the path is put back, gets it back as it was.
class EntryPathBack {
 public:
  explicit EntryPathBack(std::string entry_path) : entry_path_(std::move(entry_path)) {}
  EntryPathBack(const EntryPathBack&) = delete;
  EntryPathBack& operator=(const EntryPathBack&) = delete;

  // Putting the path back cleaned may end the run; that halt goes on out of here.
  ~EntryPathBack() noexcept(false) {
    if (std::uncaught_exceptions() > unwinding_) {
      PutBackAsItWas();
      return;
    }
    try {
      ActivePath = entry_path_;
      NormalizePath();
      ReadActivePath();
    } catch (...) {
      PutBackAsItWas();
      throw;
    }
  }

 private:
  void PutBackAsItWas() const {
    (void)common::SetEnvVariable(common::MasterEnvBlock, "PATH",
                                 IsNoPath(entry_path_) ? std::string() : entry_path_);
  }

  std::string entry_path_;
  int unwinding_ = std::uncaught_exceptions();
};

// One rewrite of a batch file: the new text goes into a work file beside it, and only a
// complete copy takes the file's place, the old file becoming the .BAK. Whatever fails before
// that leaves the file and its old .BAK as they were.
class BatchRewrite {
 public:
  BatchRewrite(std::string name, std::string entry_path, std::string title, MenuCycles cycles)
      : name_(std::move(name)),
        backup_(kit::ReplaceExtension(name_, "BAK")),
        work_(FreeWorkName(name_)),
        entry_path_(std::move(entry_path)),
        title_(std::move(title)),
        cycles_(cycles) {}
  BatchRewrite(const BatchRewrite&) = delete;
  BatchRewrite& operator=(const BatchRewrite&) = delete;

  // A run that ends inside the edit leaves no work file.
  ~BatchRewrite() {
    if (!work_made_) return;
    const runtime::IoCheckingAs unchecked(false);
    (void)runtime::TakeIoResult();
    DropWorkFile();
  }

  void Run() {
    if (!kit::PlainFileExists(name_)) {
      ShowFileNotFoundWarning(title_, name_);
      return;
    }
    (void)runtime::TakeIoResult();
    // A protected file (or .BAK) is not replaced behind the user's back, and without a free
    // name for the work file there is nowhere to write the new text.
    if (ReadOnly(name_) || (kit::PlainFileExists(backup_) && ReadOnly(backup_)) || work_.empty()) {
      ShowExecFailureBox(title_);
      return;
    }
    runtime::Assign(in_, name_);
    runtime::Reset(in_);
    runtime::Assign(out_, work_);
    runtime::Rewrite(out_);
    if (Failed()) return;
    work_made_ = true;
    bool found = false;
    while (!runtime::Eof(in_)) {
      std::string line = runtime::ReadWholeLn(in_);  // other lines are copied whole
      if (Failed()) return;
      if (EditStatement(line)) found = true;
      runtime::WriteLn(out_, line);
      if (Failed()) return;
    }
    runtime::Close(in_);
    runtime::Close(out_);
    if (Failed() || !TakePlace()) return;
    if (!found) ShowNoStatement();
  }

 private:
  // A PATH statement becomes "PATH=" and the path the batch menu leaves for it; other lines
  // stay as they are.
  bool EditStatement(std::string& line) {
    const std::string upper = kit::UpperString(line);
    const std::size_t prefix = StatementPrefix(upper);
    if (prefix == 0) return false;
    // Within the line's 127 characters, whole sub-paths only: a sub-path cut in its middle
    // may name another directory.
    BatchOriginalPath = CutToWholeSubPaths(upper.substr(prefix), kMaxPath - prefix);
    std::string edited;
    {
      const EntryPathBack back(entry_path_);
      edited = RunBatchMenu(BatchOriginalPath, cycles_);
    }
    line = "PATH=" + (IsNoPath(edited) ? std::string() : edited);
    return true;
  }

  // Takes the pending I/O result; when there is one, the work file goes and the user is told.
  bool Failed() {
    if (runtime::TakeIoResult() == 0) return false;
    Abandon();
    return true;
  }

  void Abandon() {
    DropWorkFile();
    ShowExecFailureBox(title_);
  }

  // Both files closed, the work file gone (when it is still there).
  void DropWorkFile() {
    for (runtime::TextFile* f : {&in_, &out_})
      if (f->mode != runtime::TextFile::Mode::Closed) runtime::Close(*f);
    (void)runtime::TakeIoResult();
    if (work_made_) runtime::Erase(out_);
    (void)runtime::TakeIoResult();
    work_made_ = false;
  }

  // The old .BAK goes, the file becomes the .BAK and the work file the file. A failure puts
  // back what it can: the file is never lost.
  bool TakePlace() {
    runtime::TextFile old_backup;
    runtime::Assign(old_backup, backup_);
    if (kit::PlainFileExists(backup_)) runtime::Erase(old_backup);
    runtime::Rename(in_, backup_);
    if (Failed()) return false;
    runtime::Rename(out_, name_);
    if (runtime::TakeIoResult() == 0) {
      work_made_ = false;
      return true;
    }
    runtime::Rename(in_, name_);  // in_ carries the .BAK name now
    (void)runtime::TakeIoResult();
    Abandon();
    return false;
  }

  void ShowNoStatement() {
    if (!common::OpenFramedWindow(1, kit::ScreenColumns, kit::ScreenRows / 2 - 2,
                                  kit::ScreenRows / 2 + 2, " Edit Error ")) {
      ShowMemoryErrorBox(title_);
      return;
    }
    kit::PutTextAt(kit::CenterInField("No Path statement found in file.", kit::ScreenColumns - 2),
                   kit::ScreenRows / 2, 2, common::AccentColors[0]);
    common::PressAnyKey(kit::ScreenRows / 2 + 2);
  }

  std::string name_, backup_, work_, entry_path_, title_;
  MenuCycles cycles_;
  runtime::TextFile in_, out_;
  bool work_made_ = false;  // the work file is there, not yet in the batch file's place
};

}  // namespace

void WriteBatchMarker() {
  PutAtMarkerPlace(kBatchMarker, kMarkerColor);
}

void EraseBatchMarker() {
  PutAtMarkerPlace(std::string(kBatchMarker.size(), kShade), kShadeColor);
}

void EditBatchFilePath(MenuCycles cycles) {
  BatchEditMode = true;
  const std::string entry_path = ActivePath.str();
  SavedPath = entry_path;
  const std::string title = " " + ProgramTitleText() + " ";
  if (!common::OpenFramedWindow(1, kit::ScreenColumns, kit::ScreenRows / 2 - 2,
                                kit::ScreenRows / 2 + 2, " Pathname\\Filename to Edit ")) {
    ShowMemoryErrorBox(title);
  } else {
    WriteBatchMarker();
    std::string name(kDefaultBatchFile);
    bool escaped = false;
    const kit::Attr a = kit::ActiveTextAttribute;
    kit::EditCoordsInWindow = false;  // the prompt stands on the window's middle row
    kit::EditLineAfterPrompt("Edit File : ", kit::ScreenRows / 2, 3, kMaxFileName, a, a, a, escaped,
                             name);
    kit::DestroyTextWindow(common::FramedWindow);
    if (!escaped) {
      // Every component in 8.3 form, the extension BAT.
      name = kit::UpperString(
          kit::ReplaceExtension(kit::ShortenPathTo83(kit::StripBoth(name)), "BAT"));
      BatchRewrite(name, entry_path, title, cycles).Run();
    }
  }
  BatchEditMode = false;
  kit::DestroyTextWindow(common::FramedWindow);
  EraseBatchMarker();
  SavedPath = std::string_view();
  BatchOriginalPath = std::string_view();
}

std::string RunBatchMenu(std::string_view path, MenuCycles cycles) {
  ActivePath = path;
  NormalizePath();
  cycles();
  ReadActivePath();
  NormalizePath();
  return ActivePath.str();
}

}  // namespace lb::pathman
