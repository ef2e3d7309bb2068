// The screen snapshots a run leaves with LB_SNAPSHOTS set, one file each time it waits for a
// key: the rows as text, an empty line, each row's attributes as hex pairs.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace lb::scenario {

struct Snapshot {
  std::vector<std::string> rows;
  std::vector<std::vector<int>> attrs;

  // The first 0-based row that holds `text`, -1 when none does.
  int RowWith(const std::string& text) const {
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (Contains(rows[r], text)) return int(r);
    return -1;
  }
  // The attribute of a 1-based column of a 0-based row.
  int Attr(int row, int col) const { return attrs.at(std::size_t(row)).at(std::size_t(col - 1)); }
  // `n` cells of a 0-based row from a 1-based column, as text (a cell's glyph may take several
  // bytes).
  std::string At(int row, int col, int n = 1) const {
    const std::string& s = rows.at(std::size_t(row));
    std::string out;
    int cell = 0;
    for (std::size_t i = 0; i < s.size(); ++cell) {
      const std::size_t len = GlyphBytes(s[i]);
      if (cell >= col - 1 && cell < col - 1 + n) out += s.substr(i, len);
      i += len;
    }
    return out;
  }
  // The 1-based column where `text` starts in a 0-based row; 0 when it is not there.
  int ColumnOf(int row, const std::string& text) const {
    const std::string& s = rows.at(std::size_t(row));
    const std::size_t at = s.find(text);
    if (at == std::string::npos) return 0;
    int cell = 1;
    for (std::size_t i = 0; i < at; i += GlyphBytes(s[i])) ++cell;
    return cell;
  }

 private:
  // The bytes of the UTF-8 sequence that starts with `lead`.
  static std::size_t GlyphBytes(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  }
};

inline Snapshot ReadSnapshot(const std::filesystem::path& file) {
  std::vector<std::string> lines = Lines(ReadFile(file));
  Snapshot s;
  std::size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) s.rows.push_back(lines[i]);
  for (++i; i < lines.size() && !lines[i].empty(); ++i) {
    std::vector<int> row;
    for (std::size_t c = 0; c + 1 < lines[i].size(); c += 2)
      row.push_back(std::stoi(lines[i].substr(c, 2), nullptr, 16));
    s.attrs.push_back(row);
  }
  return s;
}

inline std::filesystem::path SnapshotFile(const std::filesystem::path& folder, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", n);
  return folder / name;
}

// Snapshot n (from 1) in `folder`.
inline Snapshot ReadSnapshot(const std::filesystem::path& folder, int n) {
  return ReadSnapshot(SnapshotFile(folder, n));
}

// How many snapshots `folder` holds, numbered from 1.
inline int SnapshotCount(const std::filesystem::path& folder) {
  int n = 0;
  while (std::filesystem::exists(SnapshotFile(folder, n + 1))) ++n;
  return n;
}

}  // namespace lb::scenario
