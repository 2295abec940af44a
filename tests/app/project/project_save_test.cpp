// Saving a project and its CPT file as one unit: a failure or a kill at any point of a
// save leaves the old pair or the new pair, the next open finishes or undoes an
// interrupted save and says so, and a save respects read-only files, permissions and
// links.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Saves `title` with `cptPoints` CPT points to `path` and returns the pair written.
Pair Save(const std::filesystem::path& path, const std::string& title, int cptPoints) {
  TProjectTables tables;
  TProgramData project(tables);
  project.FileName = path.string();
  Describe(project, title, cptPoints);
  WriteProjectFile(project);
  return ReadPair(path);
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

}  // namespace
}  // namespace korva::app
