// File attributes as the DOS layer keeps them in the machine's settings: an entry per path
// only where the attribute differs from the default (20h for files, 10h for directories).
// Keys are full physical DOS paths ("C:\LB\X.DAT"); a mapped letter's files are kept under
// their host drive's path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/machine.h"

namespace lb::platform::dos::detail {

inline std::uint8_t DefaultAttributes(bool directory) {
  return directory ? attr::kDirectory : attr::kArchive;
}

inline std::uint8_t StoredAttributes(const std::string& key, bool directory) {
  const auto& map = machine().config.attributes;
  auto it = map.find(key);
  std::uint8_t a = it == map.end() ? DefaultAttributes(directory) : it->second;
  // The directory bit follows what the entry is, whatever the settings say.
  return directory ? std::uint8_t(a | attr::kDirectory) : std::uint8_t(a & ~attr::kDirectory);
}

inline void StoreAttributes(const std::string& key, std::uint8_t value, bool directory) {
  auto& map = machine().config.attributes;
  if (value == DefaultAttributes(directory)) {
    map.erase(key);
  } else {
    map[key] = value;
  }
}

// Drops the entry of a path and, for a directory, of everything below it.
inline void DropAttributes(const std::string& key) {
  auto& map = machine().config.attributes;
  map.erase(key);
  const std::string prefix = key + "\\";
  for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix);) {
    it = map.erase(it);
  }
}

// Carries the entries of a path (and what lies below it) over to a new path.
inline void MoveAttributes(const std::string& from, const std::string& to) {
  auto& map = machine().config.attributes;
  std::map<std::string, std::uint8_t> moved;
  if (auto it = map.find(from); it != map.end()) moved[to] = it->second;
  const std::string prefix = from + "\\";
  for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it) {
    moved[to + it->first.substr(from.size())] = it->second;
  }
  DropAttributes(from);
  DropAttributes(to);
  map.insert(moved.begin(), moved.end());
}

}  // namespace lb::platform::dos::detail
