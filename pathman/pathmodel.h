// The DOS search path TRAILMAP and TMX work on: read from and written to the master
// environment, and cleaned (split, shortened, de-duplicated, validated, joined) on every change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/masterenv.h"
#include "kit/module_state.h"
#include "pathman/pathstore.h"

namespace lb::pathman {

// kNoPath (pathstore.h) stands for an empty PATH inside the program.
inline constexpr int kSubPathSlots = 43;

// The module's state with its start values; `path_model_state = PathModelState{}` puts them back.
struct PathModelState {
  PathText ActivePath;
  // SubPathTable[1..43]; index 0 is unused so the numbers stay those of the sub-paths.
  std::array<PathText, kSubPathSlots + 1> SubPathTable;
  std::uint8_t SubPathCount = 0;
  std::uint8_t PathLength = 0;
  std::uint8_t LongestSubPath = 0;
  bool DupFound = false;
  bool InvalidFound = false;
  // One-shot: the next NormalizePath cleans ActivePath without writing the master environment.
  bool DeferEnvWrite = false;
};
inline kit::ModuleState<PathModelState> path_model_state;

inline PathText& ActivePath = path_model_state.ActivePath;
inline std::array<PathText, kSubPathSlots + 1>& SubPathTable = path_model_state.SubPathTable;
inline std::uint8_t& SubPathCount = path_model_state.SubPathCount;
inline std::uint8_t& PathLength = path_model_state.PathLength;
inline std::uint8_t& LongestSubPath = path_model_state.LongestSubPath;
inline bool& DupFound = path_model_state.DupFound;
inline bool& InvalidFound = path_model_state.InvalidFound;
inline bool& DeferEnvWrite = path_model_state.DeferEnvWrite;
// Kept with the master environment lookup, which also measures it.
using common::EnvFreeBytes;

// ActivePath := PATH of the master environment (empty when absent); no master environment
// ends the run with EnvReadFailed.
void ReadActivePath();
// PATH := ActivePath ("No Path" removes it), then reads it back; refused: EnvWriteFailed.
void WriteActivePath();
// Cleans ActivePath and, unless DeferEnvWrite is set, writes it as PATH.
void NormalizePath();

// An empty path, or kNoPath.
bool IsNoPath(std::string_view path);
// Removes the first entry of `path` (split at ";") that is byte for byte `entry`, with one
// separator: the one after it, or before it for the last entry; the only entry leaves kNoPath.
// No other character changes. False (path unchanged) when no entry is `entry`.
bool RemovePathEntry(std::string& path, std::string_view entry);
// C: -> C:\, C:DOS -> C:\DOS; anything else unchanged.
std::string FixDriveRoot(std::string_view s);
// The master environment has more than n free bytes.
bool EnvHasRoom(std::uint8_t n);
// How much longer s is than ActivePath (0 when it is not longer).
std::uint8_t PathGrowth(std::string_view s);

}  // namespace lb::pathman
