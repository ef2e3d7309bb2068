// FOLDBACK's prompt mode: the title window with the menu of stack operations, run again after
// each operation until Esc, the pick list of stored levels, the result window and the
// failure report shown in it.
#pragma once

#include <cstdint>
#include <string>

#include "kit/menu.h"
#include "kit/module_state.h"
#include "kit/window.h"

namespace lb::dirstack {

// Ten double horizontal lines, used in the window headers.
inline const std::string HeaderRule(10, char(0xCD));

// The module's state with its start values; `prompt_state = PromptState{}` puts them back.
struct PromptState {
  // Set when the prompt mode begins, never cleared: the operations then report and return.
  bool PromptMode = false;
  // Set by ReportPromptFailure for OpenResultFrame, which clears it.
  bool FailureReport = false;
  kit::WindowHandle TitleWindow;
  kit::WindowHandle ResultWindow;
  kit::MenuHandle PromptMenuHandle;
  std::uint8_t LastMenuKey = 0;  // the character that ended the last RunMenu
  kit::MenuKey PromptChoice = 0;
  std::uint16_t PickedLevel = 0;  // the pick list's first highlighted, then picked, item
};
inline kit::ModuleState<PromptState> prompt_state;

inline bool& PromptMode = prompt_state.PromptMode;
inline kit::WindowHandle& TitleWindow = prompt_state.TitleWindow;

// The menu loop, until Esc.
void RunPromptMode();
void BuildPromptMenu(kit::MenuHandle& menu);
// The pick list of the stored levels, then RestoreDirLevel of the picked one.
void PickDirLevel();
std::string DirLevelItemText(std::uint16_t n);
void OpenTitleWindow();
// Opens ResultWindow, sized by ReturnState and FailureReport.
void OpenResultFrame();
// The failure of the operation of ReturnState, shown until a key is pressed; with
// `data_error`, a change FOLDBACK.DAT could not take or a directory that can't be stored (the
// line of a data error).
void ReportPromptFailure(bool data_error = false);
// Waits for a key with the cursor hidden, then removes ResultWindow.
void CloseResultAfterKey();
// FOLDBACK's body of the frame's CloseMainWindows and CloseAllWindows.
void CloseMainWindows();

}  // namespace lb::dirstack
