// Bare lbdos: the machine at a glance.
#include "platform/dos_drives.h"
#include "platform/dos_environment.h"
#include "platform/dos_path.h"
#include "platform/video.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// The letter is printed before the kind is looked at, so the caller has to filter out
// DriveKind::None or a bare letter would be left without a line end.
void ShowDrive(char letter, const DriveConfig& d) {
  cout << "  " << letter << ":  ";
  std::string line;
  switch (d.kind) {
    case DriveKind::None:
      return;
    case DriveKind::Floppy:
      line = "floppy " + FormatName(d.format) + ", " + DisketteName(d.diskette);
      break;
    case DriveKind::Mapped:
      line = std::string("mapped onto ") + d.mapped_to + ":" + d.mapped_dir;
      break;
    default:
      line = DriveKindName(d.kind);
  }
  if (!d.label.empty()) line += ", label " + d.label;
  // Tests whether a figure is present, not its value, so a drive set to 0 still reports "0 bytes
  // free".
  if (d.free_bytes) line += ", " + std::to_string(*d.free_bytes) + " bytes free";
  line += ", current " + std::string(1, letter) + ":" + d.current_dir;
  cout << line << '\n';
  // A mapped drive has already shown the drive and directory it stands for, so no host folder is
  // given for it.
  if (d.kind != DriveKind::Mapped)
    cout << "       host " << dos::DriveRootFolder(letter).string() << '\n';
}

}  // namespace

int CmdShow(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 0);
  // MayBeMissing lets the load go on when a drive's host folder is gone, so that the report can
  // still be printed; the check at the end then names the folder.
  LoadedMachine lm(ctx, true, DriveFolders::MayBeMissing);
  const MachineConfig& c = lm.config();
  cout << "Machine      " << machine().folder.string() << '\n';
  // The minor version is padded to two digits, so 3 prints as "03" and 30 as "30". The int casts
  // matter: a std::uint8_t would be streamed as a character.
  cout << "DOS version  " << int(c.dos_major) << "." << (c.dos_minor < 10 ? "0" : "")
       << int(c.dos_minor) << '\n';
  cout << "Drives\n";
  for (std::size_t i = 0; i < c.drives.size(); ++i)
    if (c.drives[i].kind != DriveKind::None) ShowDrive(char('A' + i), c.drives[i]);
  // Drives are indexed from A, so current drive C is entry 2.
  const DriveConfig& cur = c.drives[std::size_t(c.current_drive - 'A')];
  cout << "Current      " << c.current_drive << ":" << cur.current_dir << '\n';
  // The cursor position is counted from 0 inside and shown from 1: the top left corner reads row 1
  // column 1.
  cout << "Screen       " << SettingName(c.video.adapter) << ", " << video::Columns() << "x"
       << video::Rows() << ", mode " << int(video::Mode()) << ", cursor row "
       << video::CursorRow() + 1 << " column " << video::CursorCol() + 1 << '\n';
  if (c.video.adapter == AdapterKind::Hercules)
    cout << "Hercules     retrace " << (c.video.herc_retrace ? "on" : "off") << ", light pen "
         << (c.video.herc_light_pen ? "on" : "off") << ", graphics "
         << (c.video.herc_graphics ? "on" : "off") << '\n';
  cout << "Mouse        " << (c.mouse ? "driver present" : "none") << '\n';
  cout << "Clock        " << (c.clock.fixed ? "fixed at " + c.clock.start : "host") << '\n';
  if (dos::EnvView env = dos::MasterEnvironment(); !env.IsNone()) {
    cout << "Environment  " << env.size << " bytes, " << env.Used() << " used, " << env.Free()
         << " free; copies get " << c.env_slack << " spare\n";
  } else {
    cout << "Environment  not found (the interrupt 2Eh vector leads nowhere)\n";
  }
  // A limit of 0 means there is none, which is what "lbdos set heap all" stores.
  cout << "Heap         "
       << (c.heap_limit ? std::to_string(c.heap_limit) + " bytes" : "the whole block") << '\n';
  cout << "Break        " << (c.break_check ? "on" : "off") << '\n';
  // A relative printer file is taken from the machine's folder, not from the directory lbdos was
  // started in.
  cout << "LPT1         " << SettingName(c.lpt1) << ", into "
       << (c.lpt1_file.is_absolute() ? c.lpt1_file : machine().folder / c.lpt1_file).string()
       << '\n';
  // The machine is shown, and what every other subcommand refuses it for is named.
  if (auto missing = MissingDriveFolder()) {
    // The report is complete on standard output by now; the problem goes to cerr, and the exit
    // code of 1 lets a script notice it.
    cerr << "lbdos: " << *missing << '\n';
    return 1;
  }
  return 0;
}

}  // namespace lb::tools
