// Saving a project and its CPT file as one unit: a failure or a kill at any point of a
// save leaves the old pair or the new pair, the next open finishes or undoes an
// interrupted save and says so, and a save respects read-only files, permissions and
// links.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/project/project_file.h"
#include "app/project/text_file.h"
#include "tests/app/project/project_test_support.h"

namespace korva::app {
namespace {

using test::ReadBytes;
using test::ScratchFolder;

struct Pair {
  std::string project;
  std::string cpt;
  bool operator==(const Pair&) const = default;
};

Pair ReadPair(const std::filesystem::path& project) {
  std::filesystem::path cpt = project;
  cpt.replace_extension(".cpt");
  return {ReadBytes(project), ReadBytes(cpt)};
}

void Describe(TProgramData& project, const std::string& title, int cptPoints) {
  project.Title = title;
  std::vector<TCptPoint> points;
  for (int i = 0; i < cptPoints; ++i) points.push_back({.depth = 0.5 * (i + 1), .qc = 100.0 + i});
  project.SetCptPoints(points);
}

// Saves `title` with `cptPoints` CPT points to `path` and returns the pair written (read
// beside the file `path` resolves to).
Pair Save(const std::filesystem::path& path, const std::string& title, int cptPoints,
          const TSaveStepObserver& observer = {}) {
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = path.string();
  Describe(project, title, cptPoints);
  WriteProjectFile(project, observer);
  return ReadPair(std::filesystem::canonical(path));
}

// Files in `folder` other than the project pair.
std::vector<std::string> Leftovers(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "pile.kv7d" && name != "pile.cpt") names.push_back(name);
  }
  return names;
}

// Runs `body` in a child process and returns its exit status; the child ends with
// _exit so that nothing of the test runner runs twice.
template <typename Body>
int InChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    int code = 0;
    try {
      code = body();
    } catch (...) {
      code = 99;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProjectSave, KillAtAnyStepLeavesTheOldOrTheNewPairAndOpenFinishesIt) {
  ScratchFolder reference;
  const Pair newPair = Save(reference / "pile.kv7d", "New design", 3);
  const char* const steps[] = {"written 1", "written 2", "committed", "renamed 2", "renamed 1", "done"};
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE(steps[k]);
    ScratchFolder folder;
    const std::filesystem::path path = folder / "pile.kv7d";
    const Pair oldPair = Save(path, "Old design", 1);
    const std::string stop = steps[k];
    const int code = InChild([&] {
      TProjectTables tables;
      TProgramData project(tables);
      project.FileName = path.string();
      Describe(project, "New design", 3);
      WriteProjectFile(project, [&](std::string_view step) {
        if (step == stop) ::_exit(42);  // killed here
      });
      return 0;
    });
    ASSERT_EQ(code, 42);
    const bool committed = k >= 2;
    // Before the next open the project file is already one of the two whole versions.
    const std::string project = ReadBytes(path);
    EXPECT_TRUE(project == oldPair.project || project == newPair.project);

    TProjectTables tables;
    const TProjectReadResult read = CreateFromFile(tables, path, project_format::kKorva2015);
    EXPECT_TRUE(read.ok) << read.message;
    EXPECT_EQ(ReadPair(path), committed ? newPair : oldPair);
    EXPECT_EQ(read.project->Title, committed ? "New design" : "Old design");
    EXPECT_EQ(read.project->CptPoints().size(), committed ? 3u : 1u);
    EXPECT_EQ(read.notice.empty(), k == std::size(steps) - 1) << read.notice;
    if (!read.notice.empty()) {
      EXPECT_NE(read.notice.find(committed ? "has now been completed" : "the files as saved before are kept"),
                std::string::npos)
          << read.notice;
    }
    EXPECT_TRUE(Leftovers(folder.path()).empty());
  }
}

// The disk fills while the CPT file is written: the project file had already gone out
// whole, but nothing replaces the old pair.
TEST(ProjectSave, FullDiskDuringTheCptFileKeepsTheOldPair) {
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  const Pair oldPair = Save(path, "Old design", 1);
  const int code = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8000, 8000};  // the project file fits, 1000 CPT points do not
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TProjectTables tables;
    TProgramData project(tables);
    project.FileName = path.string();
    Describe(project, "New design", 1000);
    try {
      WriteProjectFile(project);
    } catch (const EFileWriteError& error) {
      return std::string(error.what()).find("pile.cpt") != std::string::npos ? 3 : 4;
    }
    return 0;
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(ReadPair(path), oldPair);
  EXPECT_TRUE(Leftovers(folder.path()).empty());
}

TEST(ProjectSave, ReadOnlyFileIsRefusedAndPermissionsAreKept) {
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  const Pair oldPair = Save(path, "Old design", 1);

  ::chmod(path.c_str(), 0444);
  try {
    Save(path, "New design", 2);
    FAIL() << "a read-only project must not be replaced";
  } catch (const EFileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadPair(path), oldPair);

  ::chmod(path.c_str(), 0640);
  Save(path, "New design", 2);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_TRUE(Leftovers(folder.path()).empty());
}

TEST(ProjectSave, LinkedProjectIsSavedIntoItsTarget) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "real");
  const std::filesystem::path target = folder / "real" / "pile.kv7d";
  Save(target, "Old design", 1);
  const std::filesystem::path link = folder / "pile.kv7d";
  std::filesystem::create_symlink(target, link);

  const Pair written = Save(link, "New design", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), written.project);
  EXPECT_NE(written.project.find("New design"), std::string::npos);
}

TEST(ProjectSave, SomethingElseThanAFileInTheWayIsRefused) {
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  const Pair oldPair = Save(path, "Old design", 1);
  std::filesystem::remove(folder / "pile.cpt");
  std::filesystem::create_directory(folder / "pile.cpt");
  EXPECT_THROW(Save(path, "New design", 2), EFileWriteError);
  EXPECT_EQ(ReadBytes(path), oldPair.project);
}

// Savers and openers of one project exclude each other: a process saving two versions in
// turn while this one opens the project never leaves, nor lets the opener read, a pair of
// two saves.
TEST(ProjectSave, ConcurrentSavesAndOpensNeverMixThePair) {
  // A memory file system where there is one: the many saves then wait for no disk.
  std::error_code error;
  ScratchFolder folder(std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "");
  const std::filesystem::path path = folder / "pile.kv7d";
  Save(path, "One point", 1);
  constexpr int kRounds = 300;
  const auto start = std::chrono::steady_clock::now();
  const pid_t saver = ::fork();
  if (saver == 0) {
    int code = 0;
    try {
      for (int i = 0; i < kRounds; ++i) Save(path, i % 2 == 0 ? "Three points" : "One point", i % 2 == 0 ? 3 : 1);
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  }
  int mixed = 0;
  int opened = 0;
  for (int status = 0; ::waitpid(saver, &status, WNOHANG) == 0 || opened == 0; ++opened) {
    TProjectTables tables;
    const TProjectReadResult read = CreateFromFile(tables, path, project_format::kKorva2015);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(read.notice.empty()) << read.notice;  // a running save is never "recovered"
    const std::size_t expected = read.project->Title == "Three points" ? 3u : 1u;
    if (read.project->CptPoints().size() != expected) ++mixed;
    if (opened > 100 * kRounds) break;
  }
  int status = 0;
  ::waitpid(saver, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(mixed, 0) << "of " << opened << " opens";
  TProjectTables tables;
  const TProjectReadResult last = CreateFromFile(tables, path, project_format::kKorva2015);
  EXPECT_EQ(last.project->Title, "One point");  // the saver's last version
  EXPECT_EQ(last.project->CptPoints().size(), 1u);
  EXPECT_TRUE(last.notice.empty()) << last.notice;
  EXPECT_TRUE(Leftovers(folder.path()).empty());  // no journal, temporary or lock file
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(ProjectSave, AnOpenWaitsForTheLockAndThenGivesUpWithAMessage) {
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  Save(path, "Old design", 1);
  {
    const TSaveLock held(path);
    EXPECT_TRUE(held.held());
    EXPECT_TRUE(std::filesystem::exists(folder / "pile.kv7d.lock"));
    try {
      const TSaveLock second(folder / "." / "pile.kv7d", std::chrono::milliseconds(50));
      FAIL() << "a second holder of the lock";
    } catch (const EFileWriteError& error) {
      EXPECT_NE(std::string(error.what()).find("is being saved or opened by another program"), std::string::npos);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "pile.kv7d.lock"));
  // A planted link under the lock's name is refused, not followed.
  std::filesystem::create_symlink(folder / "victim", folder / "pile.kv7d.lock");
  EXPECT_THROW(Save(path, "New design", 2), EFileWriteError);
  EXPECT_FALSE(std::filesystem::exists(folder / "victim"));
}

// A save cut after its journal is complete is completed by an open under any spelling of
// the project's path: relative, with "." or "..", through a linked folder or a link to
// the file.
TEST(ProjectSave, AnInterruptedSaveIsCompletedWhateverThePathsSpelling) {
  ScratchFolder reference;
  const Pair newPair = Save(reference / "pile.kv7d", "New design", 3);
  const std::vector<std::function<std::filesystem::path(const ScratchFolder&)>> spellings = {
      [](const ScratchFolder& f) { return std::filesystem::relative(f / "pile.kv7d"); },
      [](const ScratchFolder& f) { return f.path() / "." / "pile.kv7d"; },
      [](const ScratchFolder& f) { return f.path() / "sub" / ".." / "pile.kv7d"; },
      [](const ScratchFolder& f) {
        std::filesystem::create_directory_symlink(f.path(), f / "linked");
        return f.path() / "linked" / "pile.kv7d";
      },
      [](const ScratchFolder& f) {
        std::filesystem::create_symlink(f / "pile.kv7d", f / "link.kv7d");
        return f.path() / "link.kv7d";
      },
  };
  for (std::size_t k = 0; k < spellings.size(); ++k) {
    SCOPED_TRACE(k);
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "sub");
    const std::filesystem::path path = folder / "pile.kv7d";
    Save(path, "Old design", 1);
    ASSERT_EQ(InChild([&] {
                Save(path, "New design", 3, [](std::string_view step) {
                  if (step == "committed") ::_exit(42);
                });
                return 0;
              }),
              42);
    const std::filesystem::path spelt = spellings[k](folder);
    TProjectTables tables;
    const TProjectReadResult read = CreateFromFile(tables, spelt, project_format::kKorva2015);
    EXPECT_NE(read.notice.find("has now been completed"), std::string::npos) << read.notice;
    EXPECT_EQ(read.project->CptPoints().size(), 3u);
    EXPECT_EQ(ReadPair(path), newPair);
  }
}

// Journal text naming `temporary` for the project and the real CPT temporary for its cone
// data, as a save writes it.
std::string JournalNaming(const std::filesystem::path& temporary, const std::filesystem::path& cptTemporary,
                          const std::filesystem::path& folder) {
  std::string text = "KORVA SAVE JOURNAL\n";
  for (const std::filesystem::path& path : {temporary, folder / "pile.kv7d", cptTemporary, folder / "pile.cpt"}) {
    text += std::to_string(path.string().size()) + " " + path.string() + "\n";
  }
  return text + "END\n";
}

// Recovery moves only files a save creates: a journal whose temporary is a link, a FIFO,
// a hard link or another user's file is refused with a message and nothing moves, and
// the next save replaces the pair without touching what the journal named.
TEST(ProjectSave, RecoveryRefusesFilesASaveDoesNotCreate) {
  struct Plant {
    const char* name;
    std::function<void(const std::filesystem::path& temporary, const std::filesystem::path& victim)> make;
    const char* cause;
    bool needsAdministrator = false;  // to give a file to another user
  };
  const Plant plants[] = {
      {"link", [](const auto& t, const auto& v) { std::filesystem::create_symlink(v, t); }, "it is a link"},
      {"fifo", [](const auto& t, const auto&) { ::mkfifo(t.c_str(), 0600); }, "not a regular file"},
      {"hard link", [](const auto& t, const auto& v) { std::filesystem::create_hard_link(v, t); }, "hard links"},
      {"other owner",
       [](const auto& t, const auto&) {
         test::WriteBytes(t, "planted");
         ASSERT_EQ(::chown(t.c_str(), 1, 1), 0);
       },
       "another user", true},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.name);
    if (plant.needsAdministrator && ::geteuid() != 0) continue;
    ScratchFolder folder;
    const std::filesystem::path path = folder / "pile.kv7d";
    const Pair oldPair = Save(path, "Old design", 1);
    const std::filesystem::path victim = folder / "victim.txt";
    test::WriteBytes(victim, "the victim");
    const std::filesystem::path temporary = folder / "pile.kv7d.saving-0badf00d";
    const std::filesystem::path cptTemporary = folder / "pile.cpt.saving-0badf00d";
    plant.make(temporary, victim);
    test::WriteBytes(cptTemporary, " 1 0\r\n");
    test::WriteBytes(folder / "pile.kv7d.journal", JournalNaming(temporary, cptTemporary, folder.path()));

    TProjectTables tables;
    const TProjectReadResult read = CreateFromFile(tables, path, project_format::kKorva2015);
    EXPECT_TRUE(read.ok) << read.message;
    EXPECT_NE(read.notice.find("which a save does not create (" ), std::string::npos) << read.notice;
    EXPECT_NE(read.notice.find(plant.cause), std::string::npos) << read.notice;
    EXPECT_EQ(ReadPair(path), oldPair);
    EXPECT_TRUE(std::filesystem::exists(folder / "pile.kv7d.journal"));

    Save(path, "New design", 2);
    EXPECT_EQ(ReadBytes(victim), "the victim");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(std::filesystem::exists(folder / "pile.kv7d.journal"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
  }
  // The journal itself as a link: refused too, and its target untouched.
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  const Pair oldPair = Save(path, "Old design", 1);
  test::WriteBytes(folder / "elsewhere", "KORVA SAVE JOURNAL\nEND\n");
  std::filesystem::create_symlink(folder / "elsewhere", folder / "pile.kv7d.journal");
  TProjectTables tables;
  EXPECT_NE(CreateFromFile(tables, path, project_format::kKorva2015).notice.find("it is a link"), std::string::npos);
  EXPECT_EQ(ReadPair(path), oldPair);
  EXPECT_EQ(ReadBytes(folder / "elsewhere"), "KORVA SAVE JOURNAL\nEND\n");
}

// Saved through a link, the project and its CPT file both go beside the linked file, and
// an open through the link reads that CPT file.
TEST(ProjectSave, ThroughALinkBothFilesGoBesideTheTarget) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "real");
  const std::filesystem::path target = folder / "real" / "pile.kv7d";
  Save(target, "Old design", 1);
  std::filesystem::create_symlink(target, folder / "pile.kv7d");

  Save(folder / "pile.kv7d", "New design", 3);
  EXPECT_FALSE(std::filesystem::exists(folder / "pile.cpt"));
  TProjectTables tables;
  const TProjectReadResult viaLink = CreateFromFile(tables, folder / "pile.kv7d", project_format::kKorva2015);
  EXPECT_EQ(viaLink.project->Title, "New design");
  EXPECT_EQ(viaLink.project->CptPoints().size(), 3u);
  EXPECT_EQ(CptPathFor(folder / "pile.kv7d"), folder.path() / "real" / "pile.cpt");
}

// Text entries with a line break cannot be read back line by line: refused, nothing written.
TEST(ProjectSave, TextEntriesWithALineBreakAreRefused) {
  const struct {
    std::string TProgramData::*field;
    const char* text;
    const char* name;
  } cases[] = {{&TProgramData::Title, "Pile\nA", "title"},
               {&TProgramData::Title, "Pile\r", "title"},
               {&TProgramData::DesignerName, "J.\r\nDoe", "designer's name"},
               {&TProgramData::JobNumber, "\n", "job number"}};
  ScratchFolder folder;
  const std::filesystem::path path = folder / "pile.kv7d";
  const Pair oldPair = Save(path, "Old design", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TProjectTables tables;
    TProgramData project(tables);
    project.FileName = path.string();
    project.*c.field = c.text;
    try {
      WriteProjectFile(project);
      FAIL() << "written";
    } catch (const EFileWriteError& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("the ") + c.name + " holds a line break"),
                std::string::npos)
          << error.what();
    }
    EXPECT_THROW(InputDataText(project), std::invalid_argument);
    EXPECT_EQ(ReadPair(path), oldPair);
  }
}

TEST(ProjectSave, ANameThatNamesNoFileIsRefused) {
  ScratchFolder folder;
  for (const std::string name : {std::string(), (folder.path() / "").string(), (folder / ".").string()}) {
    TProjectTables tables;
    TProgramData project(tables);
    project.FileName = "kept.kv7d";
    EXPECT_THROW(SaveProjectAs(project, name), EFileWriteError) << name;
    EXPECT_EQ(project.FileName, "kept.kv7d");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace korva::app
