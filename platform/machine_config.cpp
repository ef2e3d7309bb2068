// machine.cfg, written and read. The format, one setting a line (blank lines and lines
// starting with # are ignored; a value with blanks, quotes or % is written in double quotes,
// with % and " inside as %25 and %22):
//
//   dos 6.22
//   drive A: floppy host=drives/A format=1.44M diskette=none label=""
//   drive C: fixed host=drives/C [free=BYTES] [label=NAME]
//   drive D: ramdisk|cartridge host=...      drive E: mapped to=C: dir=\GAMES
//   current C:
//   dir C: \LB
//   video adapter=MONO|HERC|CGA|MCGA|EGA|VGA columns=80 rows=25 retrace=on lightpen=on graphics=off
//   mouse off
//   clock fixed|host 2026-12-31 08:00:00
//   envsize 512
//   envslack 256
//   heap all|BYTES
//   lpt1 ready|offline|nopaper|unplugged file=lpt1.out
//   break on|off
//   attr C:\LB\TRAILMAP.DAT 27          (hexadecimal)
//   used C: 4096                        (what the DOS layer counted of a drive: cluster bytes,
//   used C: LB 9 1204 5f1e0c93a2b4d7e1   then per host folder its entries, file clusters, stamp)
#include "platform/detail/machine_config.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/detail/host_file.h"
#include "platform/dos_path.h"

namespace lb::platform::detail {

namespace {

template <typename E>
struct Name {
  E value;
  const char* text;
  const char* old = nullptr;  // the spelling older machines were written with, still read
};

constexpr Name<DriveKind> kKinds[] = {{DriveKind::Fixed, "fixed"},
                                      {DriveKind::Floppy, "floppy"},
                                      {DriveKind::RamDisk, "ramdisk"},
                                      {DriveKind::Cartridge, "cartridge"},
                                      {DriveKind::Mapped, "mapped"}};
constexpr Name<FloppyFormat> kFormats[] = {
    {FloppyFormat::F160K, "160K"},   {FloppyFormat::F180K, "180K"},  {FloppyFormat::F320K, "320K"},
    {FloppyFormat::F360K, "360K"},   {FloppyFormat::F720K, "720K"},  {FloppyFormat::F1200K, "1.2M"},
    {FloppyFormat::F1440K, "1.44M"}, {FloppyFormat::F2880K, "2.88M"}};
constexpr Name<DisketteState> kDiskettes[] = {{DisketteState::None, "none"},
                                              {DisketteState::Readable, "readable"},
                                              {DisketteState::Unreadable, "unreadable"},
                                              {DisketteState::WriteProtected, "protected"}};
// The names lbdos shows and takes are the ones machine.cfg holds.
constexpr Name<AdapterKind> kAdapters[] = {{AdapterKind::Monochrome, "MONO", "MDA"},
                                           {AdapterKind::Hercules, "HERC", "Hercules"},
                                           {AdapterKind::Cga, "CGA"},
                                           {AdapterKind::Mcga, "MCGA"},
                                           {AdapterKind::Ega, "EGA"},
                                           {AdapterKind::Vga, "VGA"}};
constexpr Name<PrinterState> kPrinters[] = {
    {PrinterState::Ready, "ready"},
    {PrinterState::OffLine, "offline"},
    {PrinterState::OutOfPaper, "nopaper", "outofpaper"},
    {PrinterState::NotConnected, "unplugged", "notconnected"}};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

template <typename E, std::size_t N>
const char* TextOf(const Name<E> (&names)[N], E v) {
  for (const auto& n : names)
    if (n.value == v) return n.text;
  return "?";
}

template <typename E, std::size_t N>
std::optional<E> ValueOf(const Name<E> (&names)[N], std::string_view text) {
  for (const auto& n : names)  // as machine.cfg is written, first
    if (n.text == text) return n.value;
  for (const auto& n : names)
    if (SameText(n.text, text) || (n.old && SameText(n.old, text))) return n.value;
  return std::nullopt;
}

// --- Writing ---------------------------------------------------------------------------------

// Text built with <<, as with a string stream but without its locale set-up: every run writes
// the settings, to see whether they changed.
struct TextOut {
  std::string text;
  TextOut() { text.reserve(1024); }
  TextOut& operator<<(std::string_view v) {
    text += v;
    return *this;
  }
  TextOut& operator<<(char c) {
    text += c;
    return *this;
  }
  template <typename I>
  requires std::is_integral_v<I> TextOut& operator<<(I v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    text.append(buf, end);
    return *this;
  }
  std::string str() && { return std::move(text); }
};

// A value as machine.cfg holds it: in double quotes, with % and " inside as %25 and %22, when
// it has blanks, quotes, % or control characters.
struct Quote {
  std::string_view s;
};
TextOut& operator<<(TextOut& out, Quote q) {
  bool plain = !q.s.empty();
  for (char c : q.s)
    if (c == ' ' || c == '"' || c == '%' || static_cast<unsigned char>(c) < 0x20) plain = false;
  if (plain) return out << q.s;
  out << '"';
  for (char c : q.s) {
    if (c == '"' || c == '%' || static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto u = static_cast<unsigned char>(c);
      out << '%' << kHex[u >> 4] << kHex[u & 0xF];
    } else {
      out << c;
    }
  }
  return out << '"';
}

const char* OnOff(bool b) {
  return b ? "on" : "off";
}

void WriteDrive(TextOut& out, char letter, const DriveConfig& d) {
  out << "drive " << letter << ": " << TextOf(kKinds, d.kind);
  if (d.kind == DriveKind::Mapped) {
    out << " to=";
    if (d.mapped_to)
      out << d.mapped_to << ':';
    else
      out << "\"\"";
    out << " dir=" << Quote{d.mapped_dir.empty() ? "\\" : d.mapped_dir};
  } else {
    out << " host=" << Quote{d.host.native()};
  }
  if (d.kind == DriveKind::Floppy)
    out << " format=" << TextOf(kFormats, d.format)
        << " diskette=" << TextOf(kDiskettes, d.diskette);
  if (d.kind != DriveKind::Mapped) out << " label=" << Quote{d.label};
  if (d.free_bytes) out << " free=" << *d.free_bytes;
  out << '\n';
}

void WriteUsage(TextOut& out, char letter, const DriveUsage& u) {
  out << "used " << letter << ": " << u.cluster_bytes << '\n';
  // A line a folder, so the line's head and its numbers are each put together first.
  char head[] = "used X: ";
  head[5] = letter;
  for (const auto& [dir, d] : u.dirs) {
    char numbers[64], *at = numbers;
    for (const std::uint64_t n : {std::uint64_t(d.entries), d.file_clusters}) {
      *at++ = ' ';
      at = std::to_chars(at, at + 20, n).ptr;  // 20 digits hold any 64-bit number
    }
    *at++ = ' ';
    constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) *at++ = kHex[(d.stamp >> (60 - 4 * i)) & 0xF];
    *at++ = '\n';
    out << head << Quote{dir} << std::string_view(numbers, std::size_t(at - numbers));
  }
}

// --- Reading ---------------------------------------------------------------------------------
//
// Every run reads the settings, so a line is cut into views of itself: only a value with quotes
// is copied, to take its quotes and escapes out.

struct LineError {
  std::string text;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The values of one line. Kept from line to line, so that a file is read with a few
// allocations; `decoded` holds the values that had quotes.
struct Values {
  std::vector<std::string_view> t;
  std::string decoded;
  std::size_t size() const { return t.size(); }
  std::string_view operator[](std::size_t i) const { return t[i]; }
};

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// The characters that end a plain value: blanks, and a quote, after which it is decoded.
constexpr auto kValueEnd = [] {
  std::array<bool, 256> end{};
  end[' '] = end['\t'] = end['"'] = true;
  return end;
}();

void Tokens(std::string_view line, Values& v) {
  v.t.clear();
  v.decoded.clear();
  // A value decoded is never longer than its text, so `decoded` never moves and its views hold.
  v.decoded.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t from = i;
    while (i < line.size() && !kValueEnd[static_cast<unsigned char>(line[i])]) ++i;
    if (i == line.size() || line[i] != '"') {
      v.t.push_back(line.substr(from, i - from));
      continue;
    }
    const std::size_t at = v.decoded.size();
    v.decoded.append(line.substr(from, i - from));
    bool quoted = false;
    while (i < line.size() && (quoted || !Blank(line[i]))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '%' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                 HexDigit(line[i + 1]) >= 0) {
        v.decoded += char(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
        i += 2;
      } else {
        v.decoded += c;
      }
    }
    if (quoted) throw LineError{"a quote is not closed"};
    v.t.push_back(std::string_view(v.decoded).substr(at));
  }
}

template <typename T>
T Number(std::string_view text, T min, T max, std::string_view what, int base = 10) {
  T v{};
  if (!detail::WholeNumber(text, v, base) || v < min || v > max)
    throw LineError{std::string(what) + " '" + std::string(text) + "' is not a number from " +
                    std::to_string(min) + " to " + std::to_string(max)};
  return v;
}

bool OnOffValue(std::string_view text, std::string_view what) {
  if (text == "on" || text == "off") return text == "on";
  if (SameText(text, "on")) return true;
  if (SameText(text, "off")) return false;
  throw LineError{std::string(what) + " is on or off, not '" + std::string(text) + "'"};
}

char DriveLetter(std::string_view text) {
  if (text.size() == 2 && text[1] == ':') {
    char l = Upper(text[0]);
    if (l >= 'A' && l <= 'Z') return l;
  }
  throw LineError{"'" + std::string(text) + "' is not a drive letter (A: to Z:)"};
}

template <typename E, std::size_t N>
E Choice(const Name<E> (&names)[N], std::string_view text, std::string_view what) {
  if (auto v = ValueOf(names, text)) return *v;
  std::string list;
  for (const auto& n : names) list += std::string(list.empty() ? "" : ", ") + n.text;
  throw LineError{"unknown " + std::string(what) + " '" + std::string(text) + "' (" + list + ")"};
}

void Expect(const Values& t, std::size_t min, std::size_t max) {
  if (t.size() < min) throw LineError{"'" + std::string(t[0]) + "' needs more values"};
  if (t.size() > max)
    throw LineError{"'" + std::string(t[0]) + "' has too many values ('" + std::string(t[max]) +
                    "')"};
}

// The "key=value" items after the positional values, each handed to `take(key, value)` once
// all of them are seen to be items.
template <typename Take>
void ForItems(const Values& t, std::size_t from, Take take) {
  for (std::size_t i = from; i < t.size(); ++i) {
    auto eq = t[i].find('=');
    if (eq == std::string_view::npos || eq == 0)
      throw LineError{"'" + std::string(t[i]) + "' is not a NAME=VALUE item"};
  }
  for (std::size_t i = from; i < t.size(); ++i) {
    auto eq = t[i].find('=');
    take(t[i].substr(0, eq), t[i].substr(eq + 1));
  }
}

[[noreturn]] void UnknownItem(std::string_view setting, std::string_view key) {
  throw LineError{"unknown item '" + std::string(key) + "' for " + std::string(setting)};
}

// "YYYY-MM-DD HH:MM:SS", a time from 1980 on.
bool ValidDateTime(std::string_view s) {
  if (s.size() != 19) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != want) return false;
  }
  auto num = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  int mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), se = num(17, 2);
  return num(0, 4) >= 1980 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h < 24 && mi < 60 &&
         se < 60;
}

// A mapped drive's directory in its one form, "\\" or "\\DIR\\SUB": the text names the place, so
// nothing in it may climb ("..") or be other than a DOS name.
std::string MappedDir(std::string_view setting, std::string_view value) {
  if (value.empty() || value[0] != '\\')
    throw LineError{std::string(setting) + " dir must start with \\, not '" + std::string(value) +
                    "'"};
  std::string dir;
  std::size_t i = 1;
  while (i < value.size()) {
    std::size_t j = value.find('\\', i);
    if (j == std::string_view::npos) j = value.size();
    auto name = dos::CanonicalName(value.substr(i, j - i));
    if (!name)
      throw LineError{std::string(setting) + " dir '" + std::string(value) +
                      "' is not a DOS directory path"};
    dir += "\\" + *name;
    i = j + 1;
  }
  return dir.empty() ? "\\" : dir;
}

// A mapped drive lies on a drive with a folder of its own: onto itself, onto another mapped
// drive or onto no drive there would be no folder to reach.
void CheckMappings(const MachineConfig& c, const std::array<int, 26>& lines,
                   std::string_view file) {
  for (std::size_t i = 0; i < c.drives.size(); ++i) {
    const DriveConfig& d = c.drives[i];
    if (d.kind != DriveKind::Mapped) continue;
    std::string where = std::string(file) + " line " + std::to_string(lines[i]) + ": drive " +
                        std::string(1, char('A' + i)) + ": ";
    std::string to = std::string(1, d.mapped_to) + ":";
    const DriveConfig& host = c.drives[std::size_t(d.mapped_to - 'A')];
    if (std::size_t(d.mapped_to - 'A') == i) throw MachineError(where + "is mapped onto itself");
    if (host.kind == DriveKind::None)
      throw MachineError(where + "is mapped onto " + to + ", which is not a drive");
    if (host.kind == DriveKind::Mapped)
      throw MachineError(where + "is mapped onto " + to +
                         ", which is mapped itself (a drive maps onto one with a folder)");
  }
}

void ParseDrive(const Values& t, MachineConfig& c) {
  Expect(t, 3, 10);
  char letter = DriveLetter(t[1]);
  DriveConfig& was = c.drives[std::size_t(letter - 'A')];
  DriveConfig d;
  d.kind = Choice(kKinds, t[2], "drive kind");
  char setting[] = "drive X:";
  setting[6] = letter;
  d.current_dir = std::move(was.current_dir);  // a dir line may come first
  d.usage = std::move(was.usage);
  ForItems(t, 3, [&](std::string_view key, std::string_view value) {
    if (key == "host" && d.kind != DriveKind::Mapped) {
      if (value.empty()) throw LineError{setting + std::string(" has an empty host folder")};
      d.host = value;
    } else if (key == "format" && d.kind == DriveKind::Floppy) {
      d.format = Choice(kFormats, value, "floppy format");
    } else if (key == "diskette" && d.kind == DriveKind::Floppy) {
      d.diskette = Choice(kDiskettes, value, "diskette state");
    } else if (key == "label" && d.kind != DriveKind::Mapped) {
      if (value.size() > 11)
        throw LineError{setting + std::string(" has a label of more than 11 characters")};
      d.label = value;
    } else if (key == "free") {
      d.free_bytes = Number<std::uint64_t>(value, 0, UINT64_MAX, "free");
    } else if (key == "to" && d.kind == DriveKind::Mapped) {
      d.mapped_to = DriveLetter(value);
    } else if (key == "dir" && d.kind == DriveKind::Mapped) {
      d.mapped_dir = MappedDir(setting, value);
    } else {
      UnknownItem(setting, key);
    }
  });
  if (d.kind == DriveKind::Mapped && !d.mapped_to)
    throw LineError{setting + std::string(" is mapped and needs to=X:")};
  if (d.kind != DriveKind::Mapped && d.host.empty())
    throw LineError{setting + std::string(" needs host=FOLDER")};
  was = std::move(d);
}

// A folder's stamp: hexadecimal digits, read by hand (there is one a folder of every drive).
// One that isn't goes to Number, which says what is wrong with it.
std::uint64_t Stamp(std::string_view text) {
  std::uint64_t v = 0;
  bool ok = !text.empty();
  for (char c : text) {
    const int digit = HexDigit(c);
    ok = ok && digit >= 0 && (v >> 60) == 0;
    if (!ok) break;
    v = v << 4 | std::uint64_t(digit);
  }
  return ok ? v : Number<std::uint64_t>(text, 0, UINT64_MAX, "stamp", 16);
}

void ParseUsage(const Values& t, MachineConfig& c) {
  Expect(t, 3, 6);
  std::optional<DriveUsage>& u = c.drives[std::size_t(DriveLetter(t[1]) - 'A')].usage;
  if (t.size() == 3) {
    u.emplace().cluster_bytes = Number<std::uint32_t>(t[2], 1, 65536, "cluster bytes");
    return;
  }
  if (t.size() != 6)
    throw LineError{"used: a folder line has the folder, entries, clusters, stamp"};
  if (!u) throw LineError{"used: a folder line comes after the drive's cluster bytes"};
  // The folders are written in order, so each goes in at the end (a repeated one: the last).
  DirUsage& d = u->dirs.try_emplace(u->dirs.end(), std::string(t[2]))->second;
  d.entries = Number<std::uint32_t>(t[3], 0, UINT32_MAX, "entries");
  d.file_clusters = Number<std::uint64_t>(t[4], 0, UINT64_MAX, "clusters");
  d.stamp = Stamp(t[5]);
}

void ParseVideo(const Values& t, VideoConfig& v) {
  ForItems(t, 1, [&](std::string_view key, std::string_view value) {
    if (key == "adapter")
      v.adapter = Choice(kAdapters, value, "adapter");
    else if (key == "columns")
      v.columns = Number(value, 40, 132, "columns");
    else if (key == "rows")
      v.rows = Number(value, 12, 100, "rows");
    else if (key == "retrace")
      v.herc_retrace = OnOffValue(value, "retrace");
    else if (key == "lightpen")
      v.herc_light_pen = OnOffValue(value, "lightpen");
    else if (key == "graphics")
      v.herc_graphics = OnOffValue(value, "graphics");
    else
      UnknownItem("video", key);
  });
}

void ParseLine(const Values& t, MachineConfig& c) {
  const std::string_view what = t[0];
  if (what == "used") {  // first: a used drive has a line for each of its folders
    ParseUsage(t, c);
  } else if (what == "drive") {
    ParseDrive(t, c);
  } else if (what == "current") {
    Expect(t, 2, 2);
    c.current_drive = DriveLetter(t[1]);
  } else if (what == "dir") {
    Expect(t, 3, 3);
    if (t[2].empty() || t[2][0] != '\\')
      throw LineError{"dir must start with \\, not '" + std::string(t[2]) + "'"};
    c.drives[std::size_t(DriveLetter(t[1]) - 'A')].current_dir = t[2];
  } else if (what == "video") {
    ParseVideo(t, c.video);
  } else if (what == "mouse") {
    Expect(t, 2, 2);
    c.mouse = OnOffValue(t[1], "mouse");
  } else if (what == "clock") {
    Expect(t, 4, 4);
    if (SameText(t[1], "fixed"))
      c.clock.fixed = true;
    else if (SameText(t[1], "host"))
      c.clock.fixed = false;
    else
      throw LineError{"clock is fixed or host, not '" + std::string(t[1]) + "'"};
    std::string& start = c.clock.start;
    start.assign(t[2]).append(" ").append(t[3]);
    if (!ValidDateTime(start))
      throw LineError{"clock: '" + start + "' is not a time YYYY-MM-DD HH:MM:SS"};
  } else if (what == "dos") {
    Expect(t, 2, 2);
    auto dot = t[1].find('.');
    if (dot == std::string_view::npos)
      throw LineError{"dos: '" + std::string(t[1]) + "' is not a version N.NN"};
    c.dos_major = Number<std::uint8_t>(t[1].substr(0, dot), 1, 99, "dos major version");
    c.dos_minor = Number<std::uint8_t>(t[1].substr(dot + 1), 0, 99, "dos minor version");
  } else if (what == "envsize") {
    Expect(t, 2, 2);
    c.env_size = Number(t[1], 16, 32768, "envsize");
  } else if (what == "envslack") {
    Expect(t, 2, 2);
    c.env_slack = Number<std::uint16_t>(t[1], 0, 32768, "envslack");
  } else if (what == "heap") {
    Expect(t, 2, 2);
    c.heap_limit = SameText(t[1], "all") ? 0 : Number<std::uint32_t>(t[1], 1, 655360, "heap");
  } else if (what == "lpt1") {
    Expect(t, 2, 3);
    c.lpt1 = Choice(kPrinters, t[1], "printer state");
    ForItems(t, 2, [&](std::string_view key, std::string_view value) {
      if (key != "file" || value.empty()) UnknownItem("lpt1", key);
      c.lpt1_file = value;
    });
  } else if (what == "break") {
    Expect(t, 2, 2);
    c.break_check = OnOffValue(t[1], "break");
  } else if (what == "attr") {
    Expect(t, 3, 3);
    if (t[1].size() < 3 || t[1][1] != ':' || t[1][2] != '\\')
      throw LineError{"attr: '" + std::string(t[1]) + "' is not a full DOS path"};
    c.attributes[std::string(t[1])] = Number<std::uint8_t>(t[2], 0, 0xFF, "attributes", 16);
  } else {
    throw LineError{"unknown setting '" + std::string(what) + "'"};
  }
}

}  // namespace

std::string WriteConfig(const MachineConfig& c) {
  TextOut out;
  out << "# Lanternbrook machine settings, one a line (lbdos changes them).\n";
  out << "dos " << int(c.dos_major) << '.' << (c.dos_minor < 10 ? "0" : "") << int(c.dos_minor)
      << '\n';
  for (std::size_t i = 0; i < c.drives.size(); ++i)
    if (c.drives[i].kind != DriveKind::None) WriteDrive(out, char('A' + i), c.drives[i]);
  out << "current " << c.current_drive << ":\n";
  for (std::size_t i = 0; i < c.drives.size(); ++i)
    if (c.drives[i].kind != DriveKind::None && c.drives[i].current_dir != "\\")
      out << "dir " << char('A' + i) << ": " << Quote{c.drives[i].current_dir} << '\n';
  const VideoConfig& v = c.video;
  out << "video adapter=" << TextOf(kAdapters, v.adapter) << " columns=" << v.columns
      << " rows=" << v.rows << " retrace=" << OnOff(v.herc_retrace)
      << " lightpen=" << OnOff(v.herc_light_pen) << " graphics=" << OnOff(v.herc_graphics) << '\n';
  out << "mouse " << OnOff(c.mouse) << '\n';
  out << "clock " << (c.clock.fixed ? "fixed " : "host ") << c.clock.start << '\n';
  out << "envsize " << c.env_size << '\n';
  out << "envslack " << c.env_slack << '\n';
  out << "heap ";
  if (c.heap_limit)
    out << c.heap_limit;
  else
    out << "all";
  out << '\n';
  out << "lpt1 " << TextOf(kPrinters, c.lpt1) << " file=" << Quote{c.lpt1_file.native()} << '\n';
  out << "break " << OnOff(c.break_check) << '\n';
  for (const auto& [path, a] : c.attributes) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out << "attr " << Quote{path} << ' ' << kHex[a >> 4] << kHex[a & 0xF] << '\n';
  }
  for (std::size_t i = 0; i < c.drives.size(); ++i)
    if (c.drives[i].kind != DriveKind::None && c.drives[i].usage)
      WriteUsage(out, char('A' + i), *c.drives[i].usage);
  return std::move(out).str();
}

MachineConfig ParseConfig(std::string_view text, std::string_view file) {
  MachineConfig c;
  ParseConfigInto(text, file, c);
  return c;
}

void ParseConfigInto(std::string_view text, std::string_view file, MachineConfig& c) {
  std::array<int, 26> drive_lines{};
  Values values;
  values.t.reserve(16);
  values.decoded.reserve(256);
  int line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    try {
      Tokens(line, values);
      ParseLine(values, c);
      if (values[0] == "drive") drive_lines[std::size_t(DriveLetter(values[1]) - 'A')] = line_no;
    } catch (const LineError& e) {
      throw MachineError(std::string(file) + " line " + std::to_string(line_no) + ": " + e.text);
    }
  }
  if (c.drives[std::size_t(c.current_drive - 'A')].kind == DriveKind::None)
    throw MachineError(std::string(file) + ": the current drive " +
                       std::string(1, c.current_drive) + ": is not a drive of the machine");
  CheckMappings(c, drive_lines, file);
}

}  // namespace lb::platform::detail

namespace lb::platform {

std::string_view SettingName(AdapterKind a) {
  return detail::TextOf(detail::kAdapters, a);
}
std::string_view SettingName(PrinterState s) {
  return detail::TextOf(detail::kPrinters, s);
}
std::optional<AdapterKind> ParseAdapterName(std::string_view text) {
  return detail::ValueOf(detail::kAdapters, text);
}
std::optional<PrinterState> ParsePrinterName(std::string_view text) {
  return detail::ValueOf(detail::kPrinters, text);
}

}  // namespace lb::platform
