// The two screens of the stored default path: the editor (the path line editor on the default
// path, stored in TRAILMAP.DAT and offered as the active path) and the restore screen (the
// active and the default path one above the other, then the default made PATH on
// confirmation).
#pragma once

namespace lb::pathman {

// Menu item "modify/view deFault path"; also TMX's default-path maintenance.
void EditDefaultPathScreen();
// Menu item "restore default Path".
void RestoreDefaultPathScreen();

}  // namespace lb::pathman
