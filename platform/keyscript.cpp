/*
 * Turns key-script text into a list of items (key words, mouse clicks, diskette changes) and back
 * into text. Parse walks the script once: quoted text goes through AddText, which yields one key
 * per character, and everything else is cut into words that ParseWord tries as a raw number, a
 * click, a diskette change and last a key name. Errors in an item end the parse through Fail, so a
 * caller gets the whole list or an exception. ReadScriptFile applies the same size limit as Parse
 * while it reads. No state is kept between calls.
 */
#include "platform/keyscript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/detail/cp437.h"
#include "platform/detail/key_words.h"
#include "platform/diskettes.h"

namespace lb::platform::keyscript {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

// `pos` is a 0-based byte offset into the script and is shown counting from 1. For quoted text it
// is the offset of the opening quote, not of the bad character.
[[noreturn]] void Fail(std::string_view what, std::string_view item, std::size_t pos) {
  throw std::invalid_argument("key script: " + std::string(what) + " '" + std::string(item) +
                              "' at character " + std::to_string(pos + 1));
}

// Quoted text is UTF-8; each character becomes the key that types its CP437 code.
void AddText(std::string_view text, std::size_t pos, std::vector<Item>& out) {
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    char32_t cp = b;
    std::size_t n = 1;
    if (b >= 0x80) {
      // The lead byte gives the length of the sequence; 0 marks a continuation byte (80h to BFh)
      // standing where a character should start. The check after it keeps the loop below from
      // reading past the end of the text.
      n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
      if (n == 0 || i + n > text.size()) Fail("bad UTF-8 in text", text, pos);
      // The mask keeps the payload bits of the lead byte: 1Fh, 0Fh or 07h for 2, 3 or 4 bytes. The
      // bytes C3h A9h give 03h, then (03h << 6) | 29h = E9h.
      cp = b & (0x3F >> (n - 1));
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    }
    std::uint8_t ch;
    if (cp < 0x80) {
      ch = std::uint8_t(cp);
    } else if (auto c = cp437::FromUnicode(cp)) {
      ch = *c;
    } else {
      Fail("character not on the PC's code page in text", text.substr(i, n), pos);
    }
    out.push_back(Item{keys::ForChar(ch)});
    i += n;
  }
}

// A whole number of at least 1, blanks around it allowed. Empty text, trailing characters,
// overflow and values below 1 all give nullopt, as screen cells count from 1.
std::optional<int> Number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1) return std::nullopt;
  return v;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Insert(X:), Insert(X:,LABEL) or Eject(X:); the colon after the letter may be left out.
DisketteChange ParseDisketteChange(std::string_view word, std::size_t pos) {
  DisketteChange change;
  change.insert = StartsWithNoCase(word, "insert(");
  // The caller has matched "insert(" or "eject(" already, so the parenthesis is sure to be found.
  std::string_view inside = word.substr(word.find('(') + 1);
  if (inside.empty() || inside.back() != ')')
    Fail("bad diskette change, write Insert(A:), Insert(A:,LABEL) or Eject(A:)", word, pos);
  inside.remove_suffix(1);
  const std::size_t comma = inside.find(',');
  // Without a comma the count is npos, and the drive is all that stands inside the parentheses.
  std::string_view drive = inside.substr(0, comma);
  if (drive.size() == 2 && drive[1] == ':') drive.remove_suffix(1);
  if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0])))
    Fail("bad drive in diskette change", word, pos);
  change.drive = char(std::toupper(static_cast<unsigned char>(drive[0])));
  if (comma != std::string_view::npos) {
    if (!change.insert) Fail("Eject takes only a drive", word, pos);
    const std::string_view label = inside.substr(comma + 1);
    if (label.find_first_of("()") != std::string_view::npos)
      Fail("bad volume label in diskette change", word, pos);
    try {
      // Label errors are caught and raised again through Fail, so that they too name the item and
      // its position.
      change.label = VolumeLabelArg(label);
    } catch (const std::invalid_argument& e) {
      Fail(e.what(), word, pos);
    }
  }
  return change;
}

Item ParseWord(std::string_view word, std::size_t pos) {
  // A bare "0x" is too short for this branch and goes on to the name lookup, which ends in
  // "unknown key" if it has no such name.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    unsigned v = 0;
    auto digits = word.substr(2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || end != digits.data() + digits.size() || v > 0xFFFF)
      Fail("bad key word", word, pos);
    return Item{keys::KeyWord(v)};
  }
  // Whatever starts with "click" is settled here, so "Clicks" is reported as a bad click, not as
  // an unknown key.
  if (StartsWithNoCase(word, "click")) {
    Item click{0, true, 1, 1};
    auto rest = word.substr(5);
    if (rest.empty()) return click;
    auto comma = rest.find(',');
    if (rest.front() != '(' || rest.back() != ')' || comma == std::string_view::npos)
      Fail("bad click, write Click or Click(col,row)", word, pos);
    // For Click(10,5) `rest` is "(10,5)" and the comma is at 3: the column is 2 characters from 1,
    // the row 6 - 3 - 2 = 1 character from 4. The checks above put the comma between the
    // parentheses, so neither length goes below zero.
    auto col = Number(rest.substr(1, comma - 1));
    auto row = Number(rest.substr(comma + 1, rest.size() - comma - 2));
    if (!col || !row) Fail("bad click position", word, pos);
    click.col = *col;
    click.row = *row;
    return click;
  }
  // The parenthesis is part of the prefix, so a word such as "Ins" still reaches the key names.
  if (StartsWithNoCase(word, "insert(") || StartsWithNoCase(word, "eject(")) {
    return Item{.diskette = ParseDisketteChange(word, pos)};
  }
  if (auto k = keys::ByName(word)) return Item{*k};
  Fail("unknown key", word, pos);
}

}  // namespace

std::vector<Item> Parse(std::string_view script) {
  if (script.size() > kMaxScriptBytes)
    throw std::invalid_argument("key script: more than " + std::to_string(kMaxScriptBytes) +
                                " bytes, longer than any key script");
  std::vector<Item> items;
  std::size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (IsSeparator(c)) {
      ++i;
    } else if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
    } else if (c == '"') {
      std::size_t start = i++;
      std::string text;
      while (i < script.size() && script[i] != '"') {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // text. A backslash as the script's last character is kept, and the text then fails as
        // unterminated.
        if (script[i] == '\\' && i + 1 < script.size()) ++i;  // \" and \\ .
        text.push_back(script[i++]);
      }
      // The message quotes at most 20 bytes, since an unterminated text may run to the end of a
      // long script.
      if (i >= script.size()) Fail("unterminated text", script.substr(start, 20), start);
      ++i;
      AddText(text, start, items);
    } else {
      std::size_t start = i;
      // Click(col,row) may hold a comma and blanks inside its parentheses.
      bool in_parens = false;
      // Cuts out one word. Separators, # and quotes end it only outside parentheses, a line end
      // does so anywhere, and a closing parenthesis is its last character: "Click(3, 4)Enter"
      // gives two items. The first character is none of the enders, so each pass takes at least
      // one and the outer loop moves on.
      while (i < script.size()) {
        char d = script[i];
        if (d == '(') in_parens = true;
        if (d == ')') in_parens = false;
        if (!in_parens && (IsSeparator(d) || d == '#' || d == '"')) break;
        if (d == '\n') break;
        ++i;
        if (d == ')') break;
      }
      items.push_back(ParseWord(script.substr(start, i - start), start));
    }
  }
  return items;
}

// Text and named keys come back as raw key words: Enter, if its word is 1C0Dh, is written 0x1C0D.
std::string Format(const std::vector<Item>& items) {
  std::string out;
  char buf[32];
  for (const Item& item : items) {
    if (!out.empty()) out += ' ';
    // Diskette changes are looked at first because their `key` is 0, which would otherwise be
    // written as 0x0000, the break key.
    if (const auto& d = item.diskette) {
      out += (d->insert ? "Insert(" : "Eject(") + std::string(1, d->drive) + ":";
      // An empty label (a diskette without one) is written as NONE, while an absent label writes
      // no comma at all, so the two stay apart when parsed again.
      if (d->label) out += "," + (d->label->empty() ? std::string("NONE") : *d->label);
      out += ")";
      continue;
    }
    if (item.click)
      std::snprintf(buf, sizeof buf, "Click(%d,%d)", item.col, item.row);
    else
      std::snprintf(buf, sizeof buf, "0x%04X", unsigned(item.key));
    out += buf;
  }
  return out;
}

std::string ReadScriptFile(const std::string& path) {
  // Builds the exception and leaves the throw to the caller, so the compiler sees that the path
  // ends there.
  auto fail = [&](const std::string& why) -> std::runtime_error {
    return std::runtime_error("the key script " + path + " " + why);
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fail(std::string("can't be read: ") + std::strerror(errno));
  struct stat st {};
  // Opening a folder read-only succeeds on Linux and only the read would fail, so it is caught
  // here with a clearer message.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw fail("is a folder, not a file");
  }
  // Read one byte past the limit, so that a file or device that goes on is caught.
  std::string text;
  char buf[16384];
  // The size is tested before each read, so the text ends up at most one buffer (16384 bytes) over
  // the limit.
  while (text.size() <= kMaxScriptBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal that interrupts the read is no error; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before the close, which may change errno.
      int e = errno;
      ::close(fd);
      throw fail(std::string("can't be read: ") + std::strerror(e));
    }
    if (n == 0) break;
    text.append(buf, std::size_t(n));
  }
  ::close(fd);
  if (text.size() > kMaxScriptBytes)
    throw fail("is longer than " + std::to_string(kMaxScriptBytes) + " bytes: no key script is");
  return text;
}

std::string Notation() {
  // A raw string, so the backslashes and quotes below are printed just as they stand.
  return R"(Key scripts (LB_KEYS, LB_KEYS_FILE, --keys): items separated by blanks, commas or
line ends; # starts a comment that runs to the end of the line.
  "text"                  each character typed ("\"" types a quote, "\\" a backslash)
  Enter Esc Tab Shift-Tab BkSp Space
  Up Down Left Right Home End PgUp PgDn Ins Del   (also with Ctrl- or Alt-)
  F1 .. F12               also Shift-F1, Ctrl-F1, Alt-F1 ...
  Alt-A .. Alt-Z, Alt-0 .. Alt-9, Ctrl-A .. Ctrl-Z
  Ctrl-Break              the break key (key word 0000h); in a terminal, press Ctrl-\
  Click, Click(col,row)   a mouse button press at a text cell (1-based; default 1,1)
  0x1C0D                  a raw key word: scan code * 256 + character
  Insert(A:), Insert(A:,LABEL), Eject(A:)
                          a readable diskette goes into floppy drive A: (labelled LABEL, or
                          NONE for no label; else keeping its label), or comes out, when the
                          program waits for the key after it
Names are not case-sensitive. A run whose script is used up while the program waits for a
key ends with a message and a failing exit status.
)";
}

}  // namespace lb::platform::keyscript
