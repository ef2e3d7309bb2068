// The frame windows of the interactive screens (backdrop, work window, message window, framed
// prompt window), the message boxes with their " Strike any key " prompt, and the status
// clock that the programs' key readers show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "kit/types.h"
#include "kit/window.h"

namespace lb::common {

// The module's state with its start values; `frame_windows_state = FrameWindowsState{}` puts them
// back.
struct FrameWindowsState {
  kit::WindowHandle MainWindow;     // backdrop
  kit::WindowHandle WorkWindow;     // path screens
  kit::WindowHandle MessageWindow;  // message boxes
  kit::WindowHandle FramedWindow;   // prompts

  // Rows of the next WorkWindow; 1 stands for ScreenRows - 2.
  std::uint8_t WorkWindowHeight = 1;
  bool WindowFailed = false;
  bool WidthErrorShown = false;
};
inline kit::ModuleState<FrameWindowsState> frame_windows_state;

inline kit::WindowHandle& MainWindow = frame_windows_state.MainWindow;
inline kit::WindowHandle& WorkWindow = frame_windows_state.WorkWindow;
inline kit::WindowHandle& MessageWindow = frame_windows_state.MessageWindow;
inline kit::WindowHandle& FramedWindow = frame_windows_state.FramedWindow;
inline std::uint8_t& WorkWindowHeight = frame_windows_state.WorkWindowHeight;
inline bool& WidthErrorShown = frame_windows_state.WidthErrorShown;

inline constexpr std::string_view kStrikeAnyKey = " Strike any key ";

void OpenMainWindow(std::string_view title);
void OpenTitledMainWindow(std::string_view title);
void OpenBackdropWindow();
void PaintBackdrop();
void OpenWorkWindow(std::string_view title);
void CloseMainWindows();
void HideCursorOnEntry();
void HideCursorOnExit();
bool OpenFramedWindow(int x1, int x2, int y1, int y2, std::string_view title);
void PressAnyKey(int row);
void ShowWidthErrorBox(std::string_view title);
void ShowEnvSpaceAdvice(std::string_view title);
void ShowConfigCorruptWarning(std::string_view title);
// Waits for a key with the weekday, date and time running on the second-to-last row; when a
// key has come, writes `marker` (when not empty) at the right end of the current window's
// first row, then reads the key.
kit::KeyWord ShowStatusClock(std::string_view marker);

}  // namespace lb::common
