// The undo journal that keeps the files on the machine's drives old-or-new together with the
// machine's state. A step runs from one save of the state to the next. Before the first change
// of an entry in a step, the journal (drives.journal in the machine folder, made once and kept)
// is given what puts the entry back, and synced, so the change is never on the disk without
// it. The save syncs the changed entries, stores the state and ends the step in the journal. A
// step that a load finds in the journal did not finish: it is played back, last change first,
// unless the state files were replaced since it began (the step's save got through, and its
// changes stay).
#pragma once

#include <cstdint>
#include <filesystem>

namespace lb::platform::detail::journal {

inline constexpr const char* kJournalFile = "drives.journal";

// Each is called under the machine's lock right before the change it names, with the host
// paths the change works on. False when the journal could not keep what undoes the change,
// with errno set: the change must not be made then.
bool BeforeWrite(const std::filesystem::path& file, std::uint64_t from);  // bytes from `from` on
// The same through an open host descriptor, whatever its file is called now (`known` where the
// host can't tell); a file removed since is nobody's to put back.
bool BeforeWriteTo(int fd, const std::filesystem::path& known, std::uint64_t from);
bool BeforeCreate(const std::filesystem::path& entry);  // a new file or folder (and its parents)
bool BeforeRemove(const std::filesystem::path& entry);  // a file, a link or an empty folder
bool BeforeRename(const std::filesystem::path& from, const std::filesystem::path& to);
// A create that was refused: an entry found there after all is not the step's to take away.
void CreateRefused(const std::filesystem::path& entry);

// True while the step has changes the journal can undo.
bool Pending();
// Before the state is stored: the step's changes on the disk. Throws MachineError.
void SyncChanges();
// After the save: the step is done (`state_stored`: the state files were replaced, which marks
// the step done by itself). Throws MachineError.
void Commit(bool state_stored);
// At a load, and for a step whose state is not stored: plays back or drops the journal in
// `folder`, and forgets this process's step. True when it put changes back (what is kept about
// the drives' contents is to be counted again). Throws MachineError when a change can't be put
// back (the journal stays for the next load).
bool Settle(const std::filesystem::path& folder);

}  // namespace lb::platform::detail::journal
