// FOLDBACK's program-directory lookup: the frame's, except that a directory found by searching
// is recorded in the FOLDBACK variable only after the user agreed on the offer screen.
#pragma once

#include "kit/module_state.h"

namespace lb::dirstack {

// The module's state with its start values; `offer_state = OfferState{}` puts them back.
struct OfferState {
  bool OfferAnswer = false;
};
inline kit::ModuleState<OfferState> offer_state;

// The screen that explains the FOLDBACK and LBCFG variables and asks whether to set FOLDBACK
// now; sets OfferAnswer.
void OfferEnvironmentSetting();
// The frame's lookup with the offer before the variable is set; N ends the run with
// ProgramVariable.
void LocateProgramDir();

}  // namespace lb::dirstack
