// lbdos cd, drive and floppy: the current directory, the drive set and the diskettes.
#include <stdexcept>

#include "platform/diskettes.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/handover.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// Changes which drive and directory are current, what a drive letter stands for and which diskette
// a floppy drive holds. The commands load the machine, work on its drive configuration directly or
// through DOS calls, and save at the end, so a thrown error skips the save. Mistakes in the
// arguments are mostly a UsageError, refusals from the machine's state a CommandError. A floppy
// change is parsed into a FloppyChange first, which goes to the run already holding the machine or
// is applied here. Letters index the drive array with 'A' as 0, so callers must pass an uppercase
// letter within it.
DriveConfig& Drive(char letter) {
  return machine().config.drives[std::size_t(letter - 'A')];
}

// Drive 0 asks DOS for the current drive. The directory comes back without drive and leading
// backslash, so both are put in front: GAMES on C gives C:\GAMES, and the root, an empty text,
// gives C:\.
std::string CurrentPath() {
  std::string dir;
  dos::GetCurrentDirectory(0, dir);
  return std::string(1, dos::CurrentDrive()) + ":\\" + dir;
}

std::string DosErrorText(dos::ErrorCode e) {
  switch (e) {
    case dos::err::kFileNotFound:
    case dos::err::kPathNotFound:
      return "no such directory";
    case dos::err::kInvalidDrive:
      return "no such drive";
    case dos::err::kNotReady:
      return "drive not ready (no diskette)";
    case dos::err::kGeneralFailure:
    case dos::err::kReadFault:
      return "the disk can't be read";
    default:
      return "DOS error " + std::to_string(e);
  }
}

// Turns the std::invalid_argument of a refused label into a UsageError with the same text, so it
// is reported like the other argument mistakes.
std::string CheckLabel(std::string_view label) {
  try {
    return VolumeLabelArg(label);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

// The change the arguments ask for; a floppy drive and a diskette in it are checked where
// it is made.
FloppyChange FloppyChangeOf(const Args& args) {
  FloppyChange change;
  change.drive = DriveLetterArg(args[0]);
  const std::string& action = args[1];
  if (action == "insert") {
    change.action = FloppyChange::Action::Insert;
    DisketteInsert& what = change.insert;
    for (std::size_t i = 2; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Steps i onto the option's value, so the loop goes on behind it: in "A insert --label GAMES
      // --blank" the label is read at i = 2, value() moves i to 3, and the next pass sees --blank
      // at 4.
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
        return args[++i];
      };
      if (a == "--format") {
        what.format = ParseFormat(value());
        // Here args[i] is already the refused format, not the option.
        if (!what.format) throw UsageError("no floppy format '" + args[i] + "'");
      } else if (a == "--label") {
        what.label = CheckLabel(value());
      } else if (a == "--blank") {
        what.blank = true;
      } else if (a == "--unreadable") {
        what.state = DisketteState::Unreadable;
      } else if (a == "--protected") {
        // Shares its field with --unreadable, so the later of the two options wins.
        what.state = DisketteState::WriteProtected;
      } else {
        throw UsageError("unknown option '" + a + "'");
      }
    }
  } else if (action == "eject") {
    ExpectCount(args, 2, 2);
    change.action = FloppyChange::Action::Eject;
  } else if (action == "label") {
    ExpectCount(args, 3, 3);
    change.action = FloppyChange::Action::Label;
    change.label = CheckLabel(args[2]);
  } else {
    throw UsageError("unknown action '" + action + "'");
  }
  return change;
}

}  // namespace

int CmdCd(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 1);
  LoadedMachine lm(ctx);
  if (args.empty()) {
    cout << CurrentPath() << '\n';
    return 0;
  }
  std::string path = Upper(args[0]);
  std::string rest = path;
  // C:\GAMES splits into the letter C and the rest \GAMES, and changes both directory and drive.
  // C: alone has an empty rest and just selects the drive.
  if (path.size() >= 2 && path[1] == ':') {
    char letter = path[0];
    // The range test has to come first, because Drive() indexes the array without a check of its
    // own.
    if (letter < 'A' || letter > 'Z' || Drive(letter).kind == DriveKind::None)
      throw CommandError("no drive " + path.substr(0, 2));
    rest = path.substr(2);
    // The interpreter reads the drive when it becomes current: an empty one is refused.
    if (auto e = dos::CheckDrive(letter, false); e != dos::err::kNone)
      throw CommandError(DosErrorText(e) + ": " + path.substr(0, 2));
    if (!rest.empty()) {
      if (auto e = dos::ChangeDirectory(path); e != dos::err::kNone)
        throw CommandError(DosErrorText(e) + ": " + args[0]);
    }
    // Selected last, so that a directory DOS refuses leaves the old drive current.
    if (auto e = dos::SelectDrive(letter); e != dos::err::kNone)
      throw CommandError(DosErrorText(e) + ": " + path.substr(0, 2));
  } else if (auto e = dos::ChangeDirectory(path); e != dos::err::kNone) {
    throw CommandError(DosErrorText(e) + ": " + args[0]);
  }
  lm.Save();
  cout << CurrentPath() << '\n';
  return 0;
}

int CmdDrive(const Context& ctx, const Args& args) {
  ExpectCount(args, 2, 3);
  char letter = DriveLetterArg(args[0]);
  std::string what = Upper(args[1]);
  // A drive whose folder is gone is put right (or removed) here.
  LoadedMachine lm(ctx, true, DriveFolders::MayBeMissing);
  // A reference into the loaded configuration: assignments to d count at once in memory, and
  // lm.Save() makes them last. The branches therefore do their argument and state checks before
  // the first assignment.
  DriveConfig& d = Drive(letter);
  std::string x = std::string(1, letter) + ":";

  // Narrows the general count of 2 or 3 for one setting; n includes the letter and the setting, so
  // FIXED takes 2 and LABEL 3.
  auto need_value = [&](std::size_t n) { ExpectCount(args, n, n); };
  if (what == "FIXED" || what == "RAM" || what == "CARTRIDGE") {
    need_value(2);
    d.kind = what == "FIXED" ? DriveKind::Fixed
             : what == "RAM" ? DriveKind::RamDisk
                             : DriveKind::Cartridge;
    // What the letter was before, a floppy or a mapping, must leave no diskette or target behind.
    d.diskette = DisketteState::None;
    d.mapped_to = 0;
    d.mapped_dir.clear();
    GiveHostFolder(d, letter);
  } else if (what == "FLOPPY") {
    need_value(3);
    auto f = ParseFormat(args[2]);
    if (!f) throw UsageError("no floppy format '" + args[2] + "'");
    // A drive that is a floppy already keeps its diskette state when the format is set again; one
    // of another kind starts empty.
    if (d.kind != DriveKind::Floppy) d.diskette = DisketteState::None;
    d.kind = DriveKind::Floppy;
    d.format = *f;
    d.mapped_to = 0;
    d.mapped_dir.clear();
    GiveHostFolder(d, letter);
  } else if (what == "MAP") {
    need_value(3);
    std::string target = Upper(args[2]);
    if (target.size() < 2 || target[1] != ':' || target[0] < 'A' || target[0] > 'Z')
      throw UsageError("map needs a drive and directory, like C:\\GAMES");
    char host = target[0];
    if (host == letter) throw CommandError("a drive can't be mapped onto itself");
    const DriveConfig& h = Drive(host);
    // Together with the loop below this keeps mappings one level deep: the target may not be
    // mapped itself, and a letter that others are mapped onto may not become a mapping.
    if (h.kind == DriveKind::None || h.kind == DriveKind::Mapped)
      throw CommandError(std::string(1, host) + ": is not a drive that can be mapped onto");
    for (const auto& other : machine().config.drives)
      if (other.kind == DriveKind::Mapped && other.mapped_to == letter)
        throw CommandError("another drive is mapped onto " + x);
    // What is stored is the directory DOS resolves the text to, "." and ".." folded.
    std::string dir = target.substr(2);
    // A directory without a leading backslash is taken from the root, not from the drive's current
    // directory: C:GAMES becomes \GAMES, and C: alone becomes \.
    if (dir.empty() || dir[0] != '\\') dir = "\\" + dir;
    dos::DosPath p;
    if (dos::ParseDosPath(std::string(1, host) + ":" + dir, dos::PathUse::Directory, p) !=
        dos::err::kNone)
      throw CommandError("no such directory: " + args[2]);
    dir = p.Text().substr(2);
    // The root has no directory entry whose attributes could be asked for, so it is accepted
    // without the lookup.
    if (dir != "\\") {
      std::uint8_t a = 0;
      auto e = dos::GetFileAttributes(p.Text(), a);
      if (e != dos::err::kNone || !(a & dos::attr::kDirectory))
        throw CommandError("no such directory: " + p.Text());
    }
    d.kind = DriveKind::Mapped;
    d.mapped_to = host;
    d.mapped_dir = dir;
    // The former current directory need not exist below the new target, so the drive starts at its
    // root.
    d.current_dir = "\\";
  } else if (what == "NONE") {
    need_value(2);
    if (machine().config.current_drive == letter)
      throw CommandError(x + " is the current drive (lbdos cd another drive first)");
    // Removing the letter would leave such a mapping without a target.
    for (const auto& other : machine().config.drives)
      if (other.kind == DriveKind::Mapped && other.mapped_to == letter)
        throw CommandError("another drive is mapped onto " + x);
    d.kind = DriveKind::None;
  } else if (what == "FREE") {
    need_value(3);
    if (d.kind == DriveKind::None) throw CommandError("no drive " + x);
    if (Upper(args[2]) == "AUTO")
      d.free_bytes.reset();
    else
      d.free_bytes = NumberArg(args[2], "free bytes", 0, 0xFFFFFFFFull * 64);
  } else if (what == "LABEL") {
    need_value(3);
    if (d.kind == DriveKind::None) throw CommandError("no drive " + x);
    d.label = CheckLabel(args[2]);
  } else {
    throw UsageError("unknown drive setting '" + args[1] + "'");
  }
  lm.Save();
  return 0;
}

int CmdFloppy(const Context& ctx, const Args& args) {
  // The 9 is the longest insert: letter and action, --format and --label with a value each, and
  // the three plain flags, 2 + 4 + 3.
  ExpectCount(args, 2, 9);
  const FloppyChange change = FloppyChangeOf(args);
  // A run that holds the machine (a program waiting for the diskette) makes the change itself.
  if (auto outcome = HandChangeToHolder(ctx.machine, {.floppy = change})) {
    if (!outcome->empty()) throw CommandError(*outcome);
    return 0;
  }
  LoadedMachine lm(ctx, true, DriveFolders::MayBeMissing);  // a diskette inserted anew is one
  ApplyFloppyChange(change);
  lm.Save();
  return 0;
}

}  // namespace lb::tools
