// The drives' journal: every kind of DOS change undone by the playback of a load, kept by a
// commit, and the journal's own edges (a record cut short, a save that got through, a playback
// cut short).
#include "platform/detail/drive_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

namespace fs = std::filesystem;
namespace journal = lb::platform::detail::journal;

class DriveJournalTest : public lb::platform::testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    Insert('A');
    fs::remove(Root('A'));  // a floppy's folder is made by the first write to it
    Put('C', "KEEP.TXT", "kept as it was");
    Put('C', "LOG.TXT", "line 1\r\n");
    Put('C', "SUB/INNER.DAT", "inner");
    Put('C', "AUTOEXEC.BAT", "PATH=C:\\OLD\r\n");
    Put('C', "AUTOEXEC.BAK", "PATH=C:\\OLDER\r\n");
    Dir('C', "EMPTY");
    fs::create_symlink("/bin/sh", Root('C') / "PROG.EXE");
    // Files a day old, so that a time put back differs from the time of the change.
    for (const char* f : {"KEEP.TXT", "LOG.TXT", "SUB/INNER.DAT", "AUTOEXEC.BAT", "AUTOEXEC.BAK"})
      fs::last_write_time(Root('C') / f,
                          fs::last_write_time(Root('C') / f) - std::chrono::hours(24));
  }
  // Every entry below the drives' folders: kind, content or link target, and with `times` a
  // file's time.
  std::map<std::string, std::string> Drives(bool times = true) const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Folder() / "drives")) {
      std::string what;
      if (e.is_symlink())
        what = "link " + fs::read_symlink(e.path()).string();
      else if (e.is_directory())
        what = "dir";
      else
        what = HostText(e.path());
      if (times && e.is_regular_file())
        what += " @" + std::to_string(e.last_write_time().time_since_epoch().count());
      out[e.path().lexically_relative(Folder()).string()] = what;
    }
    return out;
  }
  static void Commit() {
    CloseAllFiles();
    journal::SyncChanges();
    journal::Commit(false);
  }
};

void WriteText(Handle h, const std::string& s) {
  std::uint16_t done = 0;
  ASSERT_EQ(WriteFile(h, s.data(), std::uint16_t(s.size()), done), 0);
  ASSERT_EQ(done, s.size());
}

void Rewrite(const std::string& path, const std::string& text) {
  Handle h = 0;
  ASSERT_EQ(CreateFile(path, 0, h), 0) << path;
  WriteText(h, text);
  ASSERT_EQ(CloseFile(h), 0);
}

// Writes `text` at `at` (-1: the end) of an existing file, or cuts it there when `text` is "".
void Patch(const std::string& path, std::int32_t at, const std::string& text) {
  Handle h = 0;
  ASSERT_EQ(OpenFile(path, OpenMode::ReadWrite, h), 0) << path;
  std::uint32_t pos = 0;
  ASSERT_EQ(at < 0 ? SeekFile(h, 0, SeekFrom::End, pos) : SeekFile(h, at, SeekFrom::Start, pos), 0);
  if (text.empty()) {
    std::uint16_t done = 0;
    ASSERT_EQ(WriteFile(h, "", 0, done), 0);
  } else {
    WriteText(h, text);
  }
  ASSERT_EQ(CloseFile(h), 0);
}

struct Change {
  const char* name;
  std::function<void()> make;
};

const Change kChanges[] = {
    {"rewritten", [] { Rewrite("C:\\KEEP.TXT", "new text"); }},
    {"emptied", [] { Rewrite("C:\\KEEP.TXT", ""); }},
    {"added to", [] { Patch("C:\\LOG.TXT", -1, "line 2\r\n"); }},
    {"added to, then changed inside",
     [] {
       Patch("C:\\LOG.TXT", -1, "line 2\r\n");
       Patch("C:\\LOG.TXT", 0, "LINE");
     }},
    {"added to, then cut short of its old end",
     [] {
       Patch("C:\\LOG.TXT", -1, "line 2\r\n");
       Patch("C:\\LOG.TXT", 3, "");
     }},
    {"two handles on one file",
     [] {
       Handle a = 0, b = 0;
       ASSERT_EQ(OpenFile("C:\\KEEP.TXT", OpenMode::ReadWrite, a), 0);
       ASSERT_EQ(OpenFile("C:\\KEEP.TXT", OpenMode::Write, b), 0);
       WriteText(a, "AAAA");
       WriteText(b, "BB");
     }},
    {"made new", [] { Rewrite("C:\\NEW.TXT", "new file"); }},
    {"made on a floppy whose folder is not there yet", [] { Rewrite("A:\\NEW.TXT", "x"); }},
    {"deleted", [] { ASSERT_EQ(DeleteFile("C:\\KEEP.TXT"), 0); }},
    {"deleted after a change",
     [] {
       Patch("C:\\LOG.TXT", -1, "more");
       ASSERT_EQ(DeleteFile("C:\\LOG.TXT"), 0);
     }},
    {"deleted and made again",
     [] {
       ASSERT_EQ(DeleteFile("C:\\KEEP.TXT"), 0);
       Rewrite("C:\\KEEP.TXT", "another");
     }},
    {"a program link deleted", [] { ASSERT_EQ(DeleteFile("C:\\PROG.EXE"), 0); }},
    {"renamed, then written",
     [] {
       ASSERT_EQ(RenameFile("C:\\KEEP.TXT", "C:\\SUB\\MOVED.TXT"), 0);
       Patch("C:\\SUB\\MOVED.TXT", 0, "MOVED");
     }},
    {"renamed, and a new file in its place",
     [] {
       ASSERT_EQ(RenameFile("C:\\KEEP.TXT", "C:\\OTHER.TXT"), 0);
       Rewrite("C:\\KEEP.TXT", "in its place");
     }},
    {"renamed twice",
     [] {
       ASSERT_EQ(RenameFile("C:\\KEEP.TXT", "C:\\ONE.TXT"), 0);
       ASSERT_EQ(RenameFile("C:\\ONE.TXT", "C:\\TWO.TXT"), 0);
     }},
    {"a directory made and filled",
     [] {
       ASSERT_EQ(MakeDirectory("C:\\NEWDIR"), 0);
       ASSERT_EQ(MakeDirectory("C:\\NEWDIR\\DEEPER"), 0);
       Rewrite("C:\\NEWDIR\\DEEPER\\F.TXT", "f");
     }},
    {"an empty directory removed", [] { ASSERT_EQ(RemoveDirectory("C:\\EMPTY"), 0); }},
    {"a directory emptied and removed",
     [] {
       ASSERT_EQ(DeleteFile("C:\\SUB\\INNER.DAT"), 0);
       ASSERT_EQ(RemoveDirectory("C:\\SUB"), 0);
       Rewrite("C:\\SUB", "a file where the directory was");
     }},
    {"a directory renamed, then a file in it written",
     [] {
       ASSERT_EQ(RenameFile("C:\\SUB", "C:\\SUB2"), 0);
       Patch("C:\\SUB2\\INNER.DAT", -1, " and more");
     }},
    // A batch file's PATH statement rewritten through a work file, with the old file kept as
    // .BAK.
    {"a batch file rewritten through a work file", [] {
       Rewrite("C:\\AUTOEXEC.$$$", "PATH=C:\\NEW\r\n");
       ASSERT_EQ(DeleteFile("C:\\AUTOEXEC.BAK"), 0);
       ASSERT_EQ(RenameFile("C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAK"), 0);
       ASSERT_EQ(RenameFile("C:\\AUTOEXEC.$$$", "C:\\AUTOEXEC.BAT"), 0);
     }}};

class EveryChange : public DriveJournalTest, public ::testing::WithParamInterface<Change> {};

TEST_P(EveryChange, IsUndoneByTheNextLoadAndKeptByACommit) {
  const auto before = Drives();
  GetParam().make();
  CloseAllFiles();
  const auto after = Drives(false);
  ASSERT_NE(Drives(), before) << "the change changed nothing";
  ASSERT_TRUE(journal::Pending());
  EXPECT_TRUE(journal::Settle(Folder()));  // the load after a kill
  EXPECT_EQ(Drives(), before);
  EXPECT_FALSE(journal::Settle(Folder())) << "a step left to put back";

  GetParam().make();
  Commit();
  EXPECT_EQ(Drives(false), after);
  EXPECT_FALSE(journal::Settle(Folder())) << "a step left to put back";
  EXPECT_EQ(Drives(false), after);
}

INSTANTIATE_TEST_SUITE_P(Changes, EveryChange, ::testing::ValuesIn(kChanges), [](const auto& p) {
  std::string name;
  for (const char* c = p.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST_F(DriveJournalTest, AStepThatChangesNothingWritesNoJournal) {
  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\KEEP.TXT", OpenMode::ReadWrite, h), 0);
  char buf[64];
  std::uint16_t done = 0;
  ASSERT_EQ(ReadFile(h, buf, sizeof buf, done), 0);
  CloseFile(h);
  EXPECT_EQ(RenameFile("C:\\NONE.TXT", "C:\\ALSO.TXT"), err::kFileNotFound);
  EXPECT_EQ(DeleteFile("C:\\NONE.TXT"), err::kFileNotFound);
  EXPECT_FALSE(journal::Pending());
  EXPECT_FALSE(fs::exists(Folder() / journal::kJournalFile));
}

TEST_F(DriveJournalTest, EachStepIsUndoneOnItsOwn) {
  Rewrite("C:\\KEEP.TXT", "first step");
  Commit();
  const auto after_first = Drives();
  Rewrite("C:\\KEEP.TXT", "second step");
  Rewrite("C:\\NEW.TXT", "second step");
  journal::Settle(Folder());
  EXPECT_EQ(Drives(), after_first);
}

// A kill in the middle of a record leaves it cut short: its change was not made yet, and the
// records before it are played back as they are.
TEST_F(DriveJournalTest, ARecordCutShortCountsAsNeverMade) {
  const auto before = Drives();
  Rewrite("C:\\KEEP.TXT", "changed");
  Patch("C:\\LOG.TXT", 0, "X");  // a second record
  auto expected = before;
  expected["drives/C/LOG.TXT"] = Drives()["drives/C/LOG.TXT"];  // the change its record lost
  // The second record's copy of LOG.TXT damaged, as a write cut short leaves it.
  const fs::path j = Folder() / journal::kJournalFile;
  const std::string bytes = HostText(j);
  const std::string name = "drives/C/LOG.TXT";
  const std::size_t at = bytes.find(name);
  ASSERT_NE(at, std::string::npos);
  {
    std::fstream f(j, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(at + name.size() + 1));
    f.put(char(bytes[at + name.size() + 1] ^ 0x55));
  }
  EXPECT_TRUE(journal::Settle(Folder()));
  EXPECT_EQ(Drives(), expected);

  // A journal cut short in its head: nothing was changed yet.
  Rewrite("C:\\KEEP.TXT", "changed again");
  auto kept = Drives();
  std::ofstream(j, std::ios::binary) << "LBUN";
  EXPECT_FALSE(journal::Settle(Folder()));
  EXPECT_EQ(Drives(), kept);
}

// The save replaced the state files: the step got through, whatever is left of its journal.
TEST_F(DriveJournalTest, AJournalOfAStepWhoseStateWasStoredIsDropped) {
  std::ofstream(Folder() / "machine.cfg") << "old";
  std::ofstream(Folder() / "memory.img") << "old";
  Rewrite("C:\\KEEP.TXT", "changed");
  const auto after = Drives();
  std::ofstream(Folder() / "machine.cfg.new") << "new";
  fs::rename(Folder() / "machine.cfg.new", Folder() / "machine.cfg");
  EXPECT_FALSE(journal::Settle(Folder()));
  EXPECT_EQ(Drives(), after);
  EXPECT_FALSE(journal::Settle(Folder()));
}

// A playback killed at any point goes on at the next load where it stopped.
TEST_F(DriveJournalTest, APlaybackCutShortEndsAtTheNextLoad) {
  const auto before = Drives();
  for (int round = 0; round < 3; ++round) {
    int i = 0;
    for (const Change& c : kChanges) {
      SCOPED_TRACE(c.name);
      c.make();
      CloseAllFiles();
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        journal::Settle(Folder());
        ::_exit(0);
      }
      std::this_thread::sleep_for(std::chrono::microseconds((round * 397 + ++i * 131) % 1500));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      journal::Settle(Folder());
      ASSERT_EQ(Drives(), before) << "round " << round;
    }
  }
}

// A create refused because an entry appeared there after all leaves that entry alone.
TEST_F(DriveJournalTest, ARefusedCreateTakesNothingAway) {
  const fs::path late = Root('C') / "LATE.TXT";
  ASSERT_TRUE(journal::BeforeCreate(late));
  std::ofstream(late) << "someone else's";
  journal::CreateRefused(late);
  journal::Settle(Folder());
  EXPECT_EQ(HostText(late), "someone else's");
}

}  // namespace
}  // namespace lb::platform::dos
