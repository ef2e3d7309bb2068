// The run-time's printer support: a text file on the DOS device LPT1, opened for writing in
// raw mode by its start section. Each write reaches the device at once.
#pragma once

#include "runtime/textfile.h"

namespace lb::runtime {

TextFile& PrinterFile();
// Opens PrinterFile() on "LPT1" and switches the device to raw mode (IOCTL 4400h/4401h). Sends
// nothing to the printer, whatever its state.
void PrinterUnitStart();

}  // namespace lb::runtime
