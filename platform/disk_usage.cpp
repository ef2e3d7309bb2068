// Drive use counted per directory and kept with the machine's settings (detail/disk_usage.h).
//
// A directory's own clusters follow from its entries (32 bytes each, with "." and ".."; the
// root has its fixed area); its files' clusters from their sizes. A query first compares the
// stamp of every counted folder with its host folder, then lists again only the folders whose
// stamp moved or whose entries DOS changed, walking a new subdirectory whole and dropping a
// gone one with what lay below it.
#include "platform/detail/disk_usage.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/detail/dos_geometry.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

namespace lb::platform::dos::detail {

namespace fs = std::filesystem;

namespace {

struct RunState {
  std::uint64_t changes = 0;
  // Per drive, the folders whose entries DOS changed since they were counted.
  std::array<std::set<std::string>, 26> dirty;
};
RunState run;

DriveConfig& Config(char physical) {
  return machine().config.drives[std::size_t(physical - 'A')];
}

std::uint64_t ClustersFor(std::uint64_t bytes, std::uint32_t cluster) {
  return (bytes + cluster - 1) / cluster;
}

// What a folder's entries are as they stand: making, removing or renaming one changes its
// times, replacing the folder its identity.
std::optional<std::uint64_t> StampOf(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::uint64_t v :
       {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_mtim.tv_sec),
        std::uint64_t(st.st_mtim.tv_nsec), std::uint64_t(st.st_ctim.tv_sec),
        std::uint64_t(st.st_ctim.tv_nsec), std::uint64_t(st.st_nlink), std::uint64_t(st.st_size)}) {
    h = (h ^ v) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  return h;
}

fs::path FolderOf(char physical, const std::string& key) {
  const fs::path root = CanonicalRoot(physical);
  return key.empty() ? root : root / key;
}

// The key of a host folder of the drive; nullopt for one outside it.
std::optional<std::string> KeyOf(char physical, const fs::path& dir) {
  std::string key = dir.lexically_relative(CanonicalRoot(physical)).generic_string();
  if (key == ".") return std::string{};
  if (key.empty() || key.starts_with("..")) return std::nullopt;
  return key;
}

// The keys of the counted folders that lie in folder `key` (or below it, with `all`).
std::vector<std::string> Inside(const DriveUsage& u, const std::string& key, bool all) {
  const std::string prefix = key.empty() ? key : key + "/";
  std::vector<std::string> out;
  for (auto it = u.dirs.lower_bound(prefix); it != u.dirs.end() && it->first.starts_with(prefix);
       ++it) {
    if (it->first == key) continue;
    if (all || it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
  }
  return out;
}

void Drop(DriveUsage& u, const std::string& key) {
  for (const auto& k : Inside(u, key, true)) u.dirs.erase(k);
  u.dirs.erase(key);
}

// Lists one folder into its entry; returns the keys of its subdirectories.
std::vector<std::string> CountFolder(char physical, const std::string& key, DriveUsage& u) {
  const fs::path dir = FolderOf(physical, key);
  // Taken before the listing, so that a change while it lists is seen the next time.
  const auto stamp = StampOf(dir);
  if (!stamp) {
    Drop(u, key);
    return {};
  }
  DirUsage d;
  d.stamp = *stamp;
  std::vector<std::string> subdirs;
  for (const ListedEntry& e : ListDosEntries(physical, dir)) {
    ++d.entries;
    if (!e.directory) {
      d.file_clusters += ClustersFor(e.size, u.cluster_bytes);
    } else if (auto sub = KeyOf(physical, e.target.empty() ? dir / e.host_name : e.target)) {
      subdirs.push_back(std::move(*sub));
    }
  }
  u.dirs[key] = d;
  return subdirs;
}

// Counts folder `key` and every folder below it that is not counted yet; a folder reached
// twice (through a link inside the drive) counts once.
void CountBelow(char physical, const std::string& key, DriveUsage& u) {
  std::vector<std::string> todo{key};
  while (!todo.empty()) {
    const std::string k = std::move(todo.back());
    todo.pop_back();
    for (auto& sub : CountFolder(physical, k, u))
      if (!u.dirs.contains(sub)) todo.push_back(std::move(sub));
  }
}

// Counts folder `key` again: subdirectories it no longer holds go, new ones are walked.
void Recount(char physical, const std::string& key, DriveUsage& u) {
  const std::vector<std::string> before = Inside(u, key, false);
  const std::vector<std::string> now = CountFolder(physical, key, u);
  if (!u.dirs.contains(key)) return;
  for (const auto& k : before)
    if (std::find(now.begin(), now.end(), k) == now.end()) Drop(u, k);
  for (const auto& k : now)
    if (!u.dirs.contains(k)) CountBelow(physical, k, u);
}

// The drive's count, brought up to date with its folders.
const DriveUsage& Counted(char physical) {
  DriveConfig& d = Config(physical);
  const std::uint32_t cluster = GeometryOf(d).ClusterBytes();
  std::set<std::string>& dirty = run.dirty[std::size_t(physical - 'A')];
  if (!d.usage || d.usage->cluster_bytes != cluster) {
    d.usage.emplace();
    d.usage->cluster_bytes = cluster;
    dirty.clear();
    CountBelow(physical, "", *d.usage);
    return *d.usage;
  }
  DriveUsage& u = *d.usage;
  for (const auto& [key, rec] : u.dirs) {
    const auto stamp = StampOf(FolderOf(physical, key));
    if (!stamp || *stamp != rec.stamp) dirty.insert(key);
  }
  if (!u.dirs.contains("")) dirty.insert("");
  // In key order a folder comes before those below it, so a dropped one takes them along.
  while (!dirty.empty()) {
    const std::string key = *dirty.begin();
    dirty.erase(dirty.begin());
    if (key.empty() || u.dirs.contains(key)) Recount(physical, key, u);
  }
  return u;
}

}  // namespace

std::uint64_t UsedClusters(char physical) {
  const DriveUsage& u = Counted(physical);
  std::uint64_t used = 0;
  for (const auto& [key, d] : u.dirs) {
    used += d.file_clusters;
    if (!key.empty())
      used += std::max<std::uint64_t>(
          1, ClustersFor((std::uint64_t(d.entries) + 2) * 32, u.cluster_bytes));
  }
  return used;
}

std::uint32_t RootEntries(char physical) {
  const DriveUsage& u = Counted(physical);
  auto it = u.dirs.find("");
  return it == u.dirs.end() ? 0 : it->second.entries;
}

void EntriesChanged(char physical, const fs::path& dir) {
  ++run.changes;
  if (auto key = KeyOf(physical, dir)) run.dirty[std::size_t(physical - 'A')].insert(*key);
}

void FileResized(char physical, const fs::path& dir, std::uint64_t old_size,
                 std::uint64_t new_size) {
  ++run.changes;
  std::optional<DriveUsage>& u = Config(physical).usage;
  if (!u) return;  // counted whole when first asked
  auto key = KeyOf(physical, dir);
  auto it = key ? u->dirs.find(*key) : u->dirs.end();
  if (it == u->dirs.end()) {  // a folder gone or renamed since the file was opened
    u.reset();
    return;
  }
  const std::uint64_t gone = ClustersFor(old_size, u->cluster_bytes);
  std::uint64_t& clusters = it->second.file_clusters;
  clusters += ClustersFor(new_size, u->cluster_bytes);
  if (clusters >= gone) {
    clusters -= gone;
  } else {  // a size the count never saw: the folder is counted again
    run.dirty[std::size_t(physical - 'A')].insert(*key);
  }
}

void ListingsStale() {
  ++run.changes;
}

void DrivesChangedOutside() {
  ++run.changes;
  for (auto& d : machine().config.drives) d.usage.reset();
}

std::uint64_t DriveChanges() {
  return run.changes;
}

}  // namespace lb::platform::dos::detail
