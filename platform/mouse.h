// The mouse driver (interrupt 33h), present or absent by the machine's setting.
#pragma once

namespace lb::platform::mouse {

bool Reset();  // 0000h: true when a driver is installed
void SetLimits(int min_col, int max_col, int min_row, int max_row);  // 0007h / 0008h, pixels
// 0005h: a press since the last call, text cells 1-based
bool ButtonPressed(int& col, int& row);

struct Limits {
  int min_col = 0, max_col = 639, min_row = 0, max_row = 199;
};
Limits GetLimits();  // what SetLimits set (the driver's defaults before)

}  // namespace lb::platform::mouse
