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

// Snapshot n (from 1) in `folder`.
inline Snapshot ReadSnapshot(const std::filesystem::path& folder, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", n);
  return ReadSnapshot(folder / name);
}

}  // namespace lb::scenario
