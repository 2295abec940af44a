// The design file the desktop program writes beside a project (PROJECT.kvdesign) against its
// JSON Schema, validated by python3-jsonschema (the tool the run and study outputs are checked
// with in the Python tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/design/design_options.h"

namespace korva {
namespace {

std::filesystem::path Folder() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korva_output_schema_test";
  std::filesystem::create_directories(dir);
  return dir;
}

int Validate(const std::filesystem::path& document) {
  const std::string command = std::string(KORVA_PYTHON) +
                              " -c \"import json, sys, jsonschema; "
                              "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), "
                              "cls=jsonschema.Draft202012Validator)\" '" +
                              document.string() + "' '" KORVA_SOURCE_DIR "/docs/schemas/design.schema.json'";
  return std::system(command.c_str());
}

TEST(OutputSchema, DesignFilesOfEveryApproachFollowTheSchema) {
  app::TDesignOptions defaults = app::DefaultDesignOptions();
  app::TDesignOptions loads = defaults;
  loads.compressionLoad = 1e-4;  // written as typed, and still a number the schema takes
  loads.tensionLoad = 250.5;
  loads.loadUnitSystem = 2;
  loads.approach = app::TSafetyApproach::ResistanceFactors;
  loads.factors[4].skin = 0.45;
  loads.factors[4].uplift = 1.0;
  int n = 0;
  for (const app::TDesignOptions& options : {defaults, loads}) {
    const std::filesystem::path path = Folder() / ("design" + std::to_string(n++) + ".kvdesign");
    app::WriteDesignFile(path, options);
    EXPECT_EQ(Validate(path), 0) << path;
  }
  // The check is a real one: a file without its schemaVersion is refused.
  const std::filesystem::path bad = Folder() / "bad.kvdesign";
  app::WriteDesignFile(bad, defaults);
  std::system(("sed -i '/schemaVersion/d' '" + bad.string() + "'").c_str());
  EXPECT_NE(Validate(bad), 0);
  std::filesystem::remove_all(Folder());
}

}  // namespace
}  // namespace korva
