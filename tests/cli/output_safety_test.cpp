// Outputs of the command line that name one of the command's inputs, and the safe writer
// itself: FIFOs and devices written as streams, links, folders and full disks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/project/cpt_import_csv.h"
#include "cli/batch_command.h"
#include "cli/cpt_command.h"
#include "cli/run_command.h"
#include "common/safe_file.h"

namespace korva::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KORVA_SOURCE_DIR) / "examples";

struct Folder {
  fs::path path;
  Folder() {
    char name[] = "/tmp/korva_output_safety_XXXXXX";
    path = ::mkdtemp(name);
  }
  ~Folder() { fs::remove_all(path); }
};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in `folder` other than `expected`: temporaries left behind.
std::vector<std::string> Others(const fs::path& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
  }
  return others;
}

// A project with its CPT data, design and load-test companions in a folder of its own.
struct ProjectFolder : Folder {
  fs::path project = path / "P.kv7d";
  ProjectFolder() {
    fs::copy_file(kExamples / "offshore-pipe-si/offshore_pipe.kv7d", project);
    fs::copy_file(kExamples / "offshore-pipe-si/offshore_pipe.cpt", path / "P.cpt");
    std::ofstream(path / "P.kvdesign") << "{}\n";
  }
};

// Runs `body` in a child process (for limits that must not touch the test process);
// returns its exit code.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

struct OverInputCase {
  const char* name;
  // Sets the output option(s) of `options` within the project folder.
  std::function<void(RunOptions&, const fs::path& folder)> output;
  const char* expected;  // in the message
};

class RunOutputOverInput : public ::testing::TestWithParam<OverInputCase> {};

// Every output naming an input (by any spelling, a link or a hard link) is refused before
// the run: exit 2, a message naming the input, and every file of the project unchanged.
TEST_P(RunOutputOverInput, IsRefusedBeforeAnythingIsWritten) {
  ProjectFolder dir;
  ::link(dir.project.c_str(), (dir.path / "hard.json").c_str());
  fs::create_symlink(dir.project, dir.path / "soft.json");
  const std::string project = Bytes(dir.project);
  const std::string cpt = Bytes(dir.path / "P.cpt");
  RunOptions options;
  options.project = dir.project;
  options.design.load = 100.0;
  GetParam().output(options, dir.path);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find(GetParam().expected), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("; choose another name."), std::string::npos) << err.str();
  EXPECT_EQ(Bytes(dir.project), project);
  EXPECT_EQ(Bytes(dir.path / "P.cpt"), cpt);
  EXPECT_EQ(Bytes(dir.path / "P.kvdesign"), "{}\n");
  EXPECT_FALSE(fs::exists(dir.path / "P.kv7o"));  // the run did not start
}

const OverInputCase kOverInputCases[] = {
    {"JsonOverProject", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "P.kv7d"; },
     "is the project being read"},
    {"JsonOverProjectOtherSpelling", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "." / ".." / d.filename() / "P.kv7d"; },
     "is the project being read"},
    {"JsonOverHardLink", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "hard.json"; },
     "is the project being read"},
    {"JsonOverLink", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "soft.json"; },
     "is the project being read"},
    {"JsonOverCpt", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "P.cpt"; },
     "is the project's CPT data file"},
    {"JsonOverDesignFile", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "P.kvdesign"; },
     "is the project's design file"},
    {"JsonOverReport", [](RunOptions& o, const fs::path& d) { o.jsonFile = d / "P.kv7o"; },
     "is the report of this run"},
    {"CsvFolderHoldingTheProject",
     [](RunOptions& o, const fs::path& d) {
       fs::create_directory(d / "csv");
       fs::create_symlink(d / "P.kv7d", d / "csv" / "capacity.csv");
       o.csvDir = d / "csv";
     },
     "is the project being read"},
#ifdef KORVA_WITH_PDF
    {"PdfOverProject", [](RunOptions& o, const fs::path& d) { o.pdfFile = d / "P.kv7d"; }, "is the project being read"},
    {"PdfOverCpt", [](RunOptions& o, const fs::path& d) { o.pdfFile = d / "P.cpt"; },
     "is the project's CPT data file"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, RunOutputOverInput, ::testing::ValuesIn(kOverInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatchOutputOverInput, SummaryOverAProjectIsRefusedBeforeAnyRun) {
  ProjectFolder dir;
  const std::string project = Bytes(dir.project);
  for (const char* summary : {"P.kv7d", "P.cpt"}) {
    BatchOptions options;
    options.inputs = {dir.path};
    options.summary = dir.path / summary;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(BatchCommand(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("; choose another name."), std::string::npos) << err.str();
    EXPECT_EQ(Bytes(dir.project), project);
    EXPECT_FALSE(fs::exists(dir.path / "P.kv7o"));
  }
}

TEST(BatchCommand, ListsEveryKv7dThatIsNotARegularFile) {
  ProjectFolder dir;
  fs::create_directory(dir.path / "folder.kv7d");
  ASSERT_EQ(::mkfifo((dir.path / "pipe.kv7d").c_str(), 0600), 0);
  fs::create_symlink(dir.path / "missing", dir.path / "dangling.kv7d");
  BatchOptions options;
  options.inputs = {dir.path};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(BatchCommand(options, out, err), kExitCompleted) << err.str();
  for (const char* name : {"folder.kv7d", "pipe.kv7d", "dangling.kv7d"}) {
    EXPECT_NE(err.str().find("skipped " + (dir.path / name).string() + ": not a regular file"), std::string::npos)
        << err.str();
  }
}

TEST(RunCommand, ResistanceFactorsWithoutADesignLoadIsAnError) {
  ProjectFolder dir;
  RunOptions options;
  options.project = dir.project;
  options.design.resistanceFactors = "0.45";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find("--resistance-factors needs a design load"), std::string::npos) << err.str();
}

struct CompanionCase {
  const char* name;
  std::function<void(RunOptions&, const fs::path& folder)> prepare;
  const char* expected;
};

class RunRefusesCompanion : public ::testing::TestWithParam<CompanionCase> {};

// A design file that is a FIFO or a device, holds numbers out of range, or a design load too
// large to print: the run is refused at once (a FIFO never hangs it) and nothing is written.
TEST_P(RunRefusesCompanion, BeforeTheRun) {
  ProjectFolder dir;
  RunOptions options;
  options.project = dir.project;
  GetParam().prepare(options, dir.path);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find(GetParam().expected), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir.path / "P.kv7o"));
}

const CompanionCase kCompanionCases[] = {
    {"DesignFileFifo",
     [](RunOptions&, const fs::path& d) {
       fs::remove(d / "P.kvdesign");
       ::mkfifo((d / "P.kvdesign").c_str(), 0600);
     },
     "it is not a regular file"},
    {"DesignFileDevZero",
     [](RunOptions&, const fs::path& d) {
       fs::remove(d / "P.kvdesign");
       fs::create_symlink("/dev/zero", d / "P.kvdesign");
     },
     "it is not a regular file"},
    {"MethodCodeBeyondInt",
     [](RunOptions&, const fs::path& d) {
       std::ofstream(d / "P.kvdesign") << R"({"resistanceFactors": [{"code": 4294967297, "skin": 0.5}]})";
     },
     "method code 4294967297 is not 1 to 10"},
    {"DesignLoadTooLargeInTheFile",
     [](RunOptions&, const fs::path& d) { std::ofstream(d / "P.kvdesign") << R"({"compressionLoad": 1e300})"; },
     "too large to print"},
    {"DesignLoadTooLargeOnTheCommandLine", [](RunOptions& o, const fs::path&) { o.design.load = 1e300; },
     "--design-load: The design load is too large to print"},
    {"LoadTestFifo",
     [](RunOptions& o, const fs::path& d) {
       ::mkfifo((d / "P.kvloadtest").c_str(), 0600);
       o.loadTest = fs::path();
     },
     "it is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunRefusesCompanion, ::testing::ValuesIn(kCompanionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ImportCase {
  const char* name;
  std::function<void(CptImportOptions&, const fs::path& folder)> prepare;
  const char* expected;
};

class CptImportRefuses : public ::testing::TestWithParam<ImportCase> {};

// Soundings the engine would refuse, files that are not regular text, the project's own CPT
// file as the sounding, and names too long for a message: refused, the project's files kept.
TEST_P(CptImportRefuses, WithAMessageAndNothingWritten) {
  ProjectFolder dir;
  const std::string cpt = Bytes(dir.path / "P.cpt");
  CptImportOptions options;
  options.project = dir.project;
  options.file = dir.path / "s.csv";
  GetParam().prepare(options, dir.path);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(CptImportCommand(options, out, err), kExitUsage);
  EXPECT_NE(err.str().find(GetParam().expected), std::string::npos) << err.str();
  EXPECT_LT(err.str().size(), 400u) << err.str();
  EXPECT_EQ(Bytes(dir.path / "P.cpt"), cpt);
}

const ImportCase kImportCases[] = {
    {"TinyValue",
     [](CptImportOptions&, const fs::path& d) {
       std::ofstream(d / "s.csv") << "depth [m],qc [MPa]\n1,1e-320\n2,3\n";
     },
     "too small to describe a soil"},
    {"Utf16",
     [](CptImportOptions&, const fs::path& d) {
       const std::u16string text = u"\uFEFFdepth [m],qc [MPa]\n1,2\n";
       std::ofstream(d / "s.csv", std::ios::binary)
           .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
     },
     "it is UTF-16 text; save it as UTF-8"},
    {"Fifo", [](CptImportOptions&, const fs::path& d) { ::mkfifo((d / "s.csv").c_str(), 0600); },
     "it is not a regular file"},
    {"TheProjectsOwnCptFile", [](CptImportOptions& o, const fs::path& d) { o.file = d / "P.cpt"; },
     "is the sounding file being imported; choose another name."},
    {"LongSoundingName",
     [](CptImportOptions& o, const fs::path&) {
       o.file = fs::path(KORVA_SOURCE_DIR) / "tests/data/cpt_import/borssele_wfs1_2a_excerpt.ags";
       o.sounding = std::string(5000, 'X');
     },
     "no sounding named XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX..."},
};

INSTANTIATE_TEST_SUITE_P(Cases, CptImportRefuses, ::testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 60 MB table of (nearly) empty fields is read within a small multiple of its size.
TEST(CsvTable, EmptyFieldsTakeLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory in the address space the limit caps";
#endif
  Folder dir;
  {
    std::ofstream csv(dir.path / "empty.csv", std::ios::binary);
    csv << "depth,qc\n";
    const std::string line = "1" + std::string(999, ',');  // one value, 999 empty fields
    for (int i = 0; i < 60000; ++i) csv << line << '\n';
  }
  const int code = InChild([&] {
    const rlimit limit{1u << 30, 1u << 30};  // address space: some 16 times the file, with the program
    ::setrlimit(RLIMIT_AS, &limit);
    const app::TCsvTable table = app::ReadCsvTableFile(dir.path / "empty.csv");
    return table.ok && table.rowCount() == 60000 && table.row(5).size() == 1000 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

TEST(SafeWriter, ReplacesARegularFileAndLeavesNoTemporary) {
  Folder dir;
  const fs::path target = dir.path / "r.json";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(WriteFileSafely(target, "new", error)) << error;
  EXPECT_EQ(Bytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(Others(dir.path, {"r.json"}).empty());
}

// A link is kept and the file it leads to replaced; a planted NAME.tmp link is never used.
TEST(SafeWriter, FollowsALinkAndKeepsItAndIgnoresAPlantedTemporary) {
  Folder dir;
  fs::create_directory(dir.path / "real");
  std::ofstream(dir.path / "real" / "r.json") << "old";
  std::ofstream(dir.path / "victim.txt") << "victim";
  fs::create_symlink(dir.path / "real" / "r.json", dir.path / "r.json");
  fs::create_symlink(dir.path / "victim.txt", dir.path / "r.json.tmp");
  fs::create_symlink(dir.path / "victim.txt", dir.path / "real" / "r.json.tmp");
  std::string error;
  ASSERT_TRUE(WriteFileSafely(dir.path / "r.json", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path / "r.json"));
  EXPECT_EQ(Bytes(dir.path / "real" / "r.json"), "new");
  EXPECT_EQ(Bytes(dir.path / "victim.txt"), "victim");
  EXPECT_TRUE(Others(dir.path / "real", {"r.json", "r.json.tmp"}).empty());
}

struct RefusedTarget {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;
  const char* reason;
};

class SafeWriterRefuses : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(SafeWriterRefuses, WithAReasonAndWithoutChangingAnything) {
  Folder dir;
  const fs::path target = GetParam().make(dir.path);
  const std::vector<std::string> before = Others(dir.path, {});
  std::string error;
  EXPECT_FALSE(WriteFileSafely(target, "new", error));
  EXPECT_NE(error.find("Cannot write " + target.string() + ": " + GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(Others(dir.path, {}), before);
}

const RefusedTarget kRefusedTargets[] = {
    {"Folder", [](const fs::path& d) { fs::create_directory(d / "out"); return d / "out"; }, "it is a folder"},
    {"DanglingLink", [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "out"); return d / "out"; },
     "it is not a regular file"},
    {"LinkLoop", [](const fs::path& d) { fs::create_symlink(d / "out", d / "out"); return d / "out"; },
     "it is not a regular file"},
    {"MissingFolder", [](const fs::path& d) { return d / "no" / "out.json"; }, "No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SafeWriterRefuses, ::testing::ValuesIn(kRefusedTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO is written as a stream and stays a FIFO; a device node too (made in the test's
// own folder, never the system's).
TEST(SafeWriter, WritesAFifoAndADeviceInPlace) {
  Folder dir;
  const fs::path fifo = dir.path / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = Bytes(fifo); });
  std::string error;
  EXPECT_TRUE(WriteFileSafely(fifo, "through the pipe", error)) << error;
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  const fs::path null = dir.path / "null";
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_TRUE(WriteFileSafely(null, "discarded", error)) << error;
    EXPECT_TRUE(fs::is_character_file(null));
  }
  const fs::path full = dir.path / "full";
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    EXPECT_FALSE(WriteFileSafely(full, "no room", error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file(full));
  }
  EXPECT_TRUE(Others(dir.path, {"out.fifo", "null", "full"}).empty());
}

// The disk fills during the write: the old file stays whole, a new one is not made, and
// no temporary is left.
TEST(SafeWriter, FullDiskLeavesTheOldFileAndNoTemporary) {
  Folder dir;
  std::ofstream(dir.path / "old.csv") << "old";
  const int code = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const std::string big(5000, 'x');
    const bool a = WriteFileSafely(dir.path / "old.csv", big, error);
    const bool b = WriteFileSafely(dir.path / "new.csv", big, error);
    return !a && !b && error.find("Cannot write") == 0 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Bytes(dir.path / "old.csv"), "old");
  EXPECT_TRUE(Others(dir.path, {"old.csv"}).empty());
}

struct ReadCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;
  ReadStatus status;
  const char* reason;
};

class RegularFileReader : public ::testing::TestWithParam<ReadCase> {};

// Never waits on a FIFO, never reads a device, never reads past its cap.
TEST_P(RegularFileReader, ReadsOnlyRegularFilesWithinTheCap) {
  Folder dir;
  const fs::path path = GetParam().make(dir.path);
  std::string bytes;
  std::string error;
  EXPECT_EQ(ReadRegularFile(path, 100, bytes, error), GetParam().status);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

const ReadCase kReadCases[] = {
    {"Regular", [](const fs::path& d) { std::ofstream(d / "f") << "text"; return d / "f"; }, ReadStatus::Read, ""},
    {"Missing", [](const fs::path& d) { return d / "none"; }, ReadStatus::Missing, "does not exist"},
    {"Fifo", [](const fs::path& d) { ::mkfifo((d / "p").c_str(), 0600); return d / "p"; }, ReadStatus::Refused,
     "it is not a regular file"},
    {"DevZero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "z"); return d / "z"; },
     ReadStatus::Refused, "it is not a regular file"},
    {"Folder", [](const fs::path& d) { return d; }, ReadStatus::Refused, "it is not a regular file"},
    {"TooLong", [](const fs::path& d) { std::ofstream(d / "f") << std::string(101, 'x'); return d / "f"; },
     ReadStatus::Refused, "longer than the 100 bytes"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegularFileReader, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::cli
