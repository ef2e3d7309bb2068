/*
 * Puts a question between finding the program directory by a search and recording it in the
 * environment. The frame's lookup gets a callback, which draws the explanation, asks, and either
 * returns or ends the run. The screen mixes fixed lines with lines composed from the program's
 * name and directory, all placed relative to one top row. The answer passes from the screen to the
 * callback through OfferAnswer.
 */
#include "dirstack/envoffer.h"

#include <string>
#include <string_view>

#include "common/endmessage.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/progdir.h"
#include "common/scramble.h"
#include "kit/edit.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"

namespace lb::dirstack {

namespace {

// The module's own names for its state.
bool& OfferAnswer = offer_state.OfferAnswer;

// The offer's texts, two hexadecimal digits a character. The full lines are 56 characters
// long, so they all start in one column.
struct OfferLine {
  int row;  // below R
  std::string_view hex;
};
// Rows 1 and 8 are left out for the two lines composed at run time, and 6, 11, 14 and 16 stay
// blank. A changed text must keep its padding: centring goes by length, so a shorter line would
// start further right than its neighbours.
constexpr OfferLine kOfferLines[] = {
    {0,
     "5468652020456E7669726F6E6D656E7420205661726961626C6573202020"
     "2020202020202020202020202020202020202020202020202020"},
    {2,
     "68617665206E6F74206265656E2070726576696F75736C79207365742E20"
     "4974206973207265636F6D6D656E646564207468617420616C6C"},
    {3,
     "4C616E7465726E62726F6F6B2028544D292070726F6772616D2066696C65"
     "7320626520636F6E7461696E6564202077697468696E206F6E65"},
    {4,
     "447269766520616E64204469726563746F72792C2020616E642074686174"
     "205061746820626520636F6E7461696E6564206F6E20796F7572"},
    {5,
     "444F5320506174682E202020202020202020202020202020202020202020"
     "2020202020202020202020202020202020202020202020202020"},
    {7,
     "496620617420746869732074696D6520796F7520776F756C64206C696B65"
     "20666F7220757320746F20736574202E202E202E202020202020"},
    {9,
     "2E202E202E2069742077696C6C20616C6C6F7720746869732070726F6772"
     "616D20746F2072756E2020696E646570656E64656E7420206F66"},
    {10,
     "6F74686572204C616E7465726E62726F6F6B2070726F6772616D732E2020"
     "2020202020202020202020202020202020202020202020202020"},
    {12,
     "416674657220657865637574696F6E2C2020686F77657665722C2020796F"
     "752073686F756C64202061646420207468652020636C61757365"},
    {13,
     "534554204C424346473D44726976655C506174686E616D6520696E20796F"
     "7572204155544F455845432E4241542066696C652E2020202020"},
    {15,
     "5365652070726F6772616D20446F63756D656E746174696F6E20666F7220"
     "6675727468657220696E666F726D6174696F6E2E202020202020"},
};
constexpr int kVariablesRow = 1;  // "LBCFG or " + ProgName
constexpr std::string_view kVariablesHex = "4C42434647206F7220";
constexpr int kSettingRow = 8;  // ProgName + " to " + HomeDir
constexpr std::string_view kToHex = "20746F20";
constexpr int kQuestionRow = 17;  // "Do you wish to set " + ProgName + " value now?"
constexpr std::string_view kQuestionHex = "446F20796F75207769736820746F2073657420";
constexpr std::string_view kValueNowHex = "2076616C7565206E6F773F";

void PutOfferLine(int row, std::string_view text) {
  kit::PutTextCentered(row, text, kit::ActiveTextAttribute, kit::Coords::Screen);
}

// The callback has no result, so returning is itself the consent: the lookup then goes on to set
// the variable. On N the error exit ends the run and control does not get back to the lookup.
void AskToRecord() {
  OfferEnvironmentSetting();
  if (!OfferAnswer) common::ErrorExit(common::ExitKind::ProgramVariable);
}

}  // namespace

void OfferEnvironmentSetting() {
  common::Hooks.OpenMainWindow(common::UnscrambleText(common::ProgramTitle));
  // With 25 rows this is 12 - 8 = 4, so the text starts on screen row 4 and the question stands on
  // row 21.
  const int r = kit::ScreenRows / 2 - 8;
  common::SoundAlarm();
  const std::string prog = kit::UpperString(common::ProgName.str());
  const std::string home = kit::UpperString(common::HomeDir.str());
  for (const OfferLine& line : kOfferLines) PutOfferLine(r + line.row, common::HexToText(line.hex));
  PutOfferLine(r + kVariablesRow, common::HexToText(kVariablesHex) + prog);
  PutOfferLine(r + kSettingRow, prog + common::HexToText(kToHex) + home);
  // The question's row and column are screen positions, as those of the text lines are. The
  // setting is not put back afterwards.
  kit::EditCoordsInWindow = false;
  OfferAnswer =
      kit::AskYesNo(common::HexToText(kQuestionHex) + prog + common::HexToText(kValueNowHex),
                    r + kQuestionRow, kit::ScreenColumns / 2 - 20, kit::ActiveTextAttribute, 'Y');
  // Runs for either answer, before AskToRecord looks at OfferAnswer.
  kit::DestroyTextWindow(common::MessageWindow);
}

void LocateProgramDir() {
  common::LocateProgramDirWith(&AskToRecord);
}

}  // namespace lb::dirstack
