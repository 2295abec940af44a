// The run-names file: version tag, paths, line ends and missing lines.
#include "engine/io/run_names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/golden.h"

namespace korva::io {
namespace {

RunNamesRead ReadNames(const std::string& text) {
  test::TempDir dir;
  const auto path = dir.path() / "names.dat";
  std::ofstream(path, std::ios::binary) << text;
  return ReadRunNamesFile(path);
}

TEST(RunNamesFile, ReadsTagAndPathsWithEitherLineEnd) {
  for (const char* end : {"\r\n", "\n"}) {
    const std::string e = end;
    const RunNamesRead r = ReadNames("2015.7.1" + e + "/data/Pile A.kv7d  " + e + "/data/Pile A.kv7o" + e +
                                     "/data/Pile A.kv7p" + e + "/data/Pile A.cpt" + e);
    ASSERT_TRUE(r.names) << r.error;
    EXPECT_EQ(r.names->versionTag, "2015.7.1    ");
    EXPECT_EQ(r.names->inputDataPath, "/data/Pile A.kv7d");  // trailing blanks and CR removed
    EXPECT_EQ(r.names->reportPath, "/data/Pile A.kv7o");
    EXPECT_EQ(r.names->cptDataPath, "/data/Pile A.cpt");
  }
}

TEST(RunNamesFile, VersionTagIsCutAt12Characters) {
  const RunNamesRead r = ReadNames("2015.7.1-beta-build-7\na.kv7d\na.kv7o\na.kv7p\na.cpt\n");
  ASSERT_TRUE(r.names);
  EXPECT_EQ(r.names->versionTag, "2015.7.1-bet");
}

TEST(RunNamesFile, MissingOrOverlongLinesAreErrors) {
  EXPECT_NE(ReadNames("2015.7.1\n").error.find("GIVES NO PATH OF THE INPUT DATA FILE ON LINE 2"), std::string::npos);
  EXPECT_NE(ReadNames("2015.7.1\na.kv7d\na.kv7o\n").error.find("PLOT DATA FILE ON LINE 4"), std::string::npos);
  // Without line 5 the run simply has no CPT data file.
  const RunNamesRead noCpt = ReadNames("2015.7.1\na.kv7d\na.kv7o\na.kv7p\n");
  ASSERT_TRUE(noCpt.names);
  EXPECT_TRUE(noCpt.names->cptDataPath.empty());

  const std::string path255 = "/" + std::string(250, 'p') + ".kv7d";  // 256 characters
  EXPECT_NE(ReadNames("v\n" + path255 + "\na\nb\n").error.find("IS LONGER THAN 255 CHARACTERS"), std::string::npos);
  // 255 characters, some of them two bytes long in UTF-8, are accepted.
  std::string accented = "/";
  for (int i = 0; i < 249; ++i) accented += "\xC3\xA9";  // e with acute accent
  accented += ".kv7d";
  ASSERT_EQ(accented.size(), 1u + 2 * 249 + 5);
  EXPECT_TRUE(ReadNames("v\n" + accented + "\na\nb\n").names);
  EXPECT_NE(ReadRunNamesFile("/nonexistent/names.dat").error.find("CANNOT BE OPENED"), std::string::npos);
}

}  // namespace
}  // namespace korva::io
