// The shared configuration file LBCFG.DAT in the program directory, one section per program
// ("NAME", its TRUE/FALSE value lines, "END"), and the optional data-file header that is
// stripped from LBCFG.DAT, LBCFG.OLD and TRAILMAP.DAT through a .TMP copy before they are read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/module_state.h"
#include "runtime/blockfile.h"
#include "runtime/textfile.h"

namespace lb::common {

inline constexpr std::string_view kConfigFileName = "LBCFG.DAT";
inline constexpr std::string_view kConfigOldName = "LBCFG.OLD";
inline constexpr std::string_view kConfigTempName = "LBCFG.TMP";
inline constexpr std::string_view kSectionEndLine = "END";

// The two marker bytes that open and close the header's title.
inline constexpr std::string_view DataFileMarker = "\xAF\xAE";
// The whole 29-byte header: marker, title, marker, Ctrl-Z.
inline constexpr std::string_view DataFileHeader = "\xAF\xAE Lanternbrook Data File \xAF\xAE\x1A";

// The module's state with its start values; `config_file_state = ConfigFileState{}` puts them back.
struct ConfigFileState {
  // Set just before a maintenance call to keep it from writing progress text; every call
  // clears it when it has done its work.
  bool QuietMaintenance = false;
  // Whether the last SkipDataFileHeader (or maintenance call) met a header.
  bool HeaderFound = false;
};
inline kit::ModuleState<ConfigFileState> config_file_state;

inline bool& QuietMaintenance = config_file_state.QuietMaintenance;

// One untyped DOS file with 1-byte records, copied in blocks of up to 512 bytes.
inline constexpr std::uint16_t kBlockSize = 512;
using Block = std::array<std::uint8_t, kBlockSize>;

class BlockFile {
 public:
  // Mode 0 opens an existing file for reading, 1 creates or truncates it; other modes only bind the
  // name.
  BlockFile(std::string_view name, std::uint8_t mode);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  // Up to 512 bytes; count < 512 at the end of the file.
  void Read(Block& buffer, std::uint16_t& count);
  void Write(const Block& buffer, std::uint16_t count);
  void Write(std::string_view bytes);
  void SeekTo(std::uint32_t pos);
  bool IsOpen() const { return file_.open; }

 private:
  runtime::RecordFile file_;
};

// The kit's BreakCheckFlag and DOS break checking (3301h) off.
void DisableCtrlBreak();
// The module's start section, the last of TRAILMAP, TMX and SLOTSPY.
void ConfigMaintenanceStart();
// Break checking off, cursor hidden, `f` bound to HomeDir + LBCFG.DAT and, when that file
// exists, its attributes set to Archive only so that it can be read and rewritten.
void UnprotectConfigFile(runtime::TextFile& f);

void WriteHeaderBytes(std::string_view text, BlockFile& f);
// Reads the first block; on a header leaves the position after its 1Ah and sets HeaderFound.
void SkipDataFileHeader(BlockFile& f);
// Whether a first block carries a header: the first 1Ah at 1-based position p <= 255, AFh AEh
// at positions 1-2 and p-2..p-1. Returns p (the data starts there, 0-based), or 0.
std::size_t HeaderLength(std::span<const std::uint8_t> first_block);

// What MaintainDataFile does: adds or strips the header of LBCFG.DAT or LBCFG.OLD in the
// directory `name` (with its trailing backslash), or of the file `name` itself.
enum class DataFileOp : std::uint8_t {
  AddConfig = 1,
  StripConfig = 2,
  AddBackup = 3,
  StripBackup = 4,
  AddNamed = 5,
  StripNamed = 6,
};
// Any value of `op` without a name ends the run with exit code 99.
void MaintainDataFile(DataFileOp op, std::string_view name);
// Before a section is written: strips LBCFG.DAT and LBCFG.OLD, with progress text.
void MaintainConfigAndBackup(std::string_view dir);
// Before a section is read: strips LBCFG.DAT when it exists, with progress text.
void MaintainConfigFile(std::string_view dir);
// Before a data file (TRAILMAP.DAT) is read: strips it when it exists, with progress text.
void MaintainNamedDataFile(std::string_view file_name);

// A configuration line as compared and stored: trimmed of codes <= 32, upper-cased.
std::string ConfigLine(std::string_view line);

// What a section reader found: the values read in order (those before a bad line when the
// section is corrupt).
struct ConfigSection {
  bool FileThere = false;  // LBCFG.DAT was there to read
  bool Found = false;      // the name line was there
  bool Corrupt = false;    // a value line was neither TRUE nor FALSE (the warning was shown)
  std::vector<bool> Values;
};

// Reads section `name` of HomeDir + LBCFG.DAT after the header maintenance, with earlier I/O
// and DOS errors collected as pending: its first `count` lines after the name are its values,
// each TRUE or FALSE (any other text, an early END or a missing line too, makes the section
// corrupt and stops the reading), the lines after them are passed over up to END. Ends the
// run with ProgramVariable when the program directory was not located.
ConfigSection ReadConfigSection(std::string_view name, std::size_t count);
// Rewrites HomeDir + LBCFG.DAT with section `name` holding `values`, keeping the other
// sections and the previous file as LBCFG.OLD; ProgramVariable when the directory was not
// located.
// False when LBCFG.DAT was not rewritten (the warning was shown).
bool WriteConfigSection(std::string_view name, std::span<const bool> values);

}  // namespace lb::common
