// DOS environment blocks in guest memory: the master environment of the permanent command
// interpreter (found through the interrupt 2Eh vector and the MCB chain), the program's own
// block, and private blocks built on the heap for a child interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "platform/memory.h"

namespace lb::common {

struct EnvBlock {
  std::uint16_t Segment = 0;  // 0 = no block
  std::uint16_t Size = 0;     // bytes
  platform::FarPtr Memory{};  // heap allocation behind a block made by AllocEnvironment
};

// The module's state with its start values; `master_env_state = MasterEnvState{}` puts them back.
struct MasterEnvState {
  EnvBlock MasterEnvBlock;
  // Free bytes of MasterEnvBlock as last measured by those who look it up for the path model.
  std::int32_t EnvFreeBytes = 0;
};
inline kit::ModuleState<MasterEnvState> master_env_state;

inline EnvBlock& MasterEnvBlock = master_env_state.MasterEnvBlock;
inline std::int32_t& EnvFreeBytes = master_env_state.EnvFreeBytes;

void ClearEnvBlock(EnvBlock& env);
void FindMasterEnvironment(EnvBlock& env);
void FindOwnEnvironment(EnvBlock& env);

// Offset of the terminating empty string; 0 for a nil pointer.
std::uint16_t EnvironmentUsedBytes(platform::FarPtr strings);
std::uint16_t EnvironmentFreeBytes(const EnvBlock& env);

// Offset of the string that starts with NAME=, or FFFFh. `name` comes back upper-cased with
// "=" appended when it lacked one. The block is compared as stored.
std::uint16_t FindEnvVariable(const EnvBlock& env, std::string& name);
std::string GetEnvVariable(const EnvBlock& env, std::string_view name);
// Replaces, adds or (empty value) removes NAME=value in place; false when there is no room.
bool SetEnvVariable(const EnvBlock& env, std::string_view name, std::string_view value);
void PrintEnvironment(const EnvBlock& env);

void AllocEnvironment(EnvBlock& env, std::uint16_t size);
void FreeEnvironment(EnvBlock& env);
void ActivateEnvironment(const EnvBlock& env);
void CopyEnvironment(const EnvBlock& src, const EnvBlock& dst);
std::string GetProgramPath();
bool PutProgramPath(const EnvBlock& env, std::string_view path);

// The hidden XE switch: lists the master environment and ends the run with 0.
void CheckEnvironmentSwitch();
// The XE listing: a header, then the master environment through Hooks.PrintEnvironment.
void ShowMasterEnvironment();
void EnvironmentSwitchStart();

}  // namespace lb::common
