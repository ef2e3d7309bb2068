// The simulated PC as a whole: its settings (machine.cfg), its memory (memory.img), and the
// folder that holds both. One machine is loaded per process.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace lb::platform {

enum class DriveKind { None, Fixed, Floppy, RamDisk, Cartridge, Mapped };

enum class FloppyFormat { F160K, F180K, F320K, F360K, F720K, F1200K, F1440K, F2880K };

enum class DisketteState { None, Readable, Unreadable, WriteProtected };

enum class AdapterKind { Monochrome, Hercules, Cga, Mcga, Ega, Vga };

enum class PrinterState { Ready, OffLine, OutOfPaper, NotConnected };

// Names of the settings, as machine.cfg holds them and lbdos shows and takes them: "MONO",
// "HERC", "CGA", "MCGA", "EGA", "VGA"; "ready", "offline", "nopaper", "unplugged". Reading
// ignores case and still takes the older "MDA", "Hercules", "outofpaper" and "notconnected".
std::string_view SettingName(AdapterKind a);
std::string_view SettingName(PrinterState s);
std::optional<AdapterKind> ParseAdapterName(std::string_view text);
std::optional<PrinterState> ParsePrinterName(std::string_view text);

// What the DOS layer counted of a drive's use, kept with the settings so that a run knows the
// free space without a walk of the drive. Per directory (its host folder below the drive's,
// "" the root, "/" between names): its DOS-visible entries, the clusters of its files, and a
// stamp of the host folder, which a change to its entries from the host changes.
struct DirUsage {
  std::uint32_t entries = 0;
  std::uint64_t file_clusters = 0;
  std::uint64_t stamp = 0;
  friend bool operator==(const DirUsage&, const DirUsage&) = default;
};
struct DriveUsage {
  std::uint32_t cluster_bytes = 0;  // the geometry it was counted in
  std::map<std::string, DirUsage> dirs;
  friend bool operator==(const DriveUsage&, const DriveUsage&) = default;
};

struct DriveConfig {
  DriveKind kind = DriveKind::None;
  std::filesystem::path host;                    // the folder behind the drive's root
  FloppyFormat format = FloppyFormat::F1440K;    // floppies only
  DisketteState diskette = DisketteState::None;  // floppies only
  std::string label;                             // volume label, up to 11 characters, "" = none
  char mapped_to = 0;                            // Mapped: the host drive letter
  std::string mapped_dir;                        // Mapped: directory on that drive, e.g. "\GAMES"
  std::optional<std::uint64_t> free_bytes;       // fixed free space for tests; else computed
  std::string current_dir = "\\";   // current directory of the drive, "\" or "\DIR\SUB"
  std::optional<DriveUsage> usage;  // none until a run counted the drive
};

struct VideoConfig {
  AdapterKind adapter = AdapterKind::Vga;
  int columns = 80;
  int rows = 25;
  // Hercules card behaviour seen through its ports.
  bool herc_retrace = true;    // status bit 7 toggles
  bool herc_light_pen = true;  // light-pen latch responds
  bool herc_graphics = false;  // the card is showing a graphics frame
};

struct ClockConfig {
  bool fixed = false;  // fixed: every run starts at `start` and time moves only
                       // with waits and idle calls
  std::string start = "2026-12-31 08:00:00";
};

struct MachineConfig {
  std::array<DriveConfig, 26> drives{};  // index 0 = A:
  char current_drive = 'C';
  VideoConfig video;
  bool mouse = false;
  ClockConfig clock;
  std::uint8_t dos_major = 6, dos_minor = 22;
  int env_size = 512;  // master environment, bytes
  PrinterState lpt1 = PrinterState::Ready;
  std::filesystem::path lpt1_file = "lpt1.out";  // relative to the machine folder
  bool break_check = true;                       // DOS break flag (function 33h)
  std::uint32_t heap_limit = 0;                  // 0 = the whole program block; else bytes of heap
  std::uint16_t env_slack = 256;                 // bytes a program's environment copy has spare
  // Attributes of files and directories that differ from the default (20h for files, 10h for
  // directories), keyed by the full upper-case DOS path ("C:\LB\TRAILMAP.DAT").
  std::map<std::string, std::uint8_t> attributes;
};

// The whole state of one machine while a process works on it.
struct Machine {
  std::filesystem::path folder;
  MachineConfig config;
  Memory memory{Memory::Unmapped{}};  // mapped by the load (or InitMachine)
};

// The machine of this process. Valid between LoadMachine and SaveMachine/UnloadMachine.
Machine& machine();
inline Memory& mem() {
  return machine().memory;
}

// The folder named by --machine, LB_MACHINE, or ~/.local/share/lanternbrook/machine.
std::filesystem::path DefaultMachineFolder();

// Failure to load or save a machine, with a message that names the file and line.
struct MachineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Locks the folder (waiting for another run to finish), creates a new machine with the
// defaults when the folder holds none, and loads it. Throws MachineError for a damaged one.
void LoadMachine(const std::filesystem::path& folder);
// LoadMachine for a command that needs only the settings (lbdos run finding a program by its
// full path): memory.img is read by LoadMachineMemory when it is needed after all.
void LoadMachineSettings(const std::filesystem::path& folder);
void LoadMachineMemory();
// Stores the state atomically and keeps the lock (a run may go on); UnloadMachine releases it.
void SaveMachine();
void UnloadMachine();

// The lock handed to a program that this process starts on the machine (its exec of a child,
// lbdos run). LockDescriptor is the descriptor that holds it (-1 without). LockHandOver gives
// the environment entries that tell one program of it ("LB_LOCK_FD=...", made anew for each
// start; throws MachineError); KeepLockOpenAcrossExec, called in the child between fork and
// exec (async-signal-safe), keeps what they name open across exec; LockHandedOver, called in
// this process after the fork, lets go of this process's share of the hand-over. The child
// then holds the machine with this process, and no other run gets in between: a run takes a
// handed lock only from the run that holds the machine and is its parent (or is itself, before
// an exec), and only one run takes each hand-over.
int LockDescriptor();
std::vector<std::string> LockHandOver();
void KeepLockOpenAcrossExec();
void LockHandedOver();

// A new machine in `folder` with the defaults; `install_from` is the folder of the built
// programs to link into C:\LB (empty: the folder of the running executable). `setup` may
// change the settings before the memory is built from them (environment size, screen,
// drives). The new machine stays loaded in this process; the lock is held only when
// LoadMachine took it before.
void InitMachine(const std::filesystem::path& folder,
                 const std::filesystem::path& install_from = {},
                 const std::function<void(MachineConfig&)>& setup = {});

// The settings of a new machine.
MachineConfig DefaultConfig();

// A drive of the loaded machine that holds a disk while its host folder is not there (a
// damaged or hand-made machine.cfg), said with the file and the setting; nullopt when every
// one is there.
std::optional<std::string> MissingDriveFolder();

// True between LoadMachine (or InitMachine) and UnloadMachine.
bool MachineLoaded();

// Reads the state again from the folder, keeping the lock (after a child run saved it); a state
// the child stored nothing of is kept as it stands.
void ReloadMachine();

// Links the built programs found in `from` onto the machine at their DOS paths (programs.list:
// C:\LB\TRAILMAP.EXE, C:\LB\TMX.EXE, ...); returns one message for each program whose place
// it left as it was (see InstallProgram). The DOS paths linked go to `linked` when given.
std::vector<std::string> InstallPrograms(const std::filesystem::path& from, bool force = false,
                                         std::vector<std::string>* linked = nullptr);
// Links one host executable onto the loaded machine as `dos_path` ("C:\TEST\T.EXE"), making
// the directories it needs, resolved as DOS resolves them (nothing outside the drive's folder).
// A program link already there (to an executable, or to one that is gone) is replaced; a file
// or another link only with `force`, a directory never. Throws MachineError for a bad path or
// executable, or a place it leaves as it is.
void InstallProgram(const std::filesystem::path& host_exe, std::string_view dos_path,
                    bool force = false);

// Gives the master environment `bytes` (rounded up to paragraphs), keeping its strings.
// Throws MachineError when they would not fit or the memory after the block is taken.
void ResizeMasterEnvironment(int bytes);

// A new screen: the settings, the BIOS data area (mode, size, cursor) and cleared video memory.
void SetVideo(const VideoConfig& video);

// Starts the loaded machine afresh, as switching it off and on does: the memory laid out anew
// from the settings (vectors, BIOS data, the MCB chain with the interpreter and a new master
// environment, a cleared screen), the first fixed disk (else A:) current at its root and every
// drive at its root; the files on the drives and the settings stay.
void RebootMachine();

}  // namespace lb::platform
