#include "common/dirfield.h"

#include "common/color_schemes.h"
#include "common/dirspec.h"
#include "common/endmessage.h"
#include "kit/screen.h"
#include "kit/strings.h"

namespace lb::common {

namespace {

constexpr kit::Attr kColorEditing = 0x0B, kMonoEditing = 0x70;
constexpr std::string_view kFixedStart = "A:\\";

}  // namespace

void SetDirFieldColors() {
  if (kit::DisplayAdapterKind >= kit::DisplayAdapter::Cga) {
    kit::SetEntryPromptColor(MainColor);
    kit::SetEntryEditingColor(kColorEditing);
  } else {
    kit::SetEntryEditingColor(kMonoEditing);
  }
  kit::SetEntryValueColor(MainColor);
}

std::string DirFieldPicture(int positions) {
  const int rest = positions - int(kFixedStart.size());
  return std::string(kFixedStart) + std::string(std::size_t(rest > 0 ? rest : 0), '!');
}

bool DirFieldUntouched(std::string_view s) {
  return s.empty() || s == ":" || s == ":\\";
}

bool CheckDirFieldForm(const kit::EntryField& field, std::size_t most, std::string& work,
                       std::uint8_t& code, std::string& message) {
  work = kit::UpperString(kit::StripBoth(field.Text())).substr(0, most);
  if (DirFieldUntouched(work)) {
    code = kDirFieldEmpty;
    message = "No Data Specified. Hit <ESC> to Exit without Changes.";
    return false;
  }
  if (work.size() > 3) StripPathEnd(work);
  if (!IsValidDirSpec(work)) {
    code = kDirFieldBadForm;
    message = "Invalid Drive and/or Directory Character(s) Specified.";
    return false;
  }
  return true;
}

void ShowDirFieldError(int row, std::string_view message, void (*wait_key)()) {
  SoundAlarm();
  kit::PutTextCentered(row, message, kit::ActiveTextAttribute);
  kit::CursorHide();
  kit::PutTextCentered(row + 1, "Strike Any Key To Return To Editing.", kit::ActiveTextAttribute);
  wait_key();
  kit::PutTextCentered(row, std::string(60, ' '), kit::ActiveTextAttribute);
  kit::PutTextCentered(row + 1, std::string(50, ' '), kit::ActiveTextAttribute);
}

}  // namespace lb::common
