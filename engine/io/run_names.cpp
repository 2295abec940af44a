// The run-names file: the version tag and the four file paths of one run.
#include "engine/io/run_names.h"

#include <fstream>

#include "common/platform/file_identity.h"
#include "common/platform/path_text.h"
#include "engine/model/limits.h"

namespace korva::io {
namespace {

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.pop_back();
  }
  return line;
}

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t CharacterCount(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

std::string VersionTagField(std::string_view text) {
  std::string tag(text.substr(0, 12));
  tag.resize(12, ' ');
  return tag;
}

std::string InputFileProblem(const std::filesystem::path& path, const std::string& label) {
  const platform::FileFacts facts = platform::InspectFile(path);
  if (facts.kind == platform::FileKind::Missing) return "THE " + label + " CANNOT BE OPENED.";
  if (facts.kind != platform::FileKind::Regular) {
    return "THE " + label + " CANNOT BE OPENED: IT IS NOT A REGULAR FILE.";
  }
  const std::uintmax_t size = facts.size;
  if (size > kMaxInputFileBytes) {
    return "THE " + label + " IS " + std::to_string(size) + " BYTES LONG, MORE THAN THE " +
           std::to_string(kMaxInputFileBytes) + " BYTES ANY PROJECT NEEDS; IT IS NOT READ.";
  }
  return {};
}

RunNamesRead ReadRunNamesFile(const std::filesystem::path& path) {
  RunNamesRead result;
  if (std::string problem = InputFileProblem(path, "RUN-NAMES FILE " + platform::PathText(path)); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "THE RUN-NAMES FILE " + platform::PathText(path) + " CANNOT BE OPENED.";
    return result;
  }
  static const char* const kLineNames[] = {"VERSION", "INPUT DATA FILE", "OUTPUT FILE",
                                           "PLOT DATA FILE", "CPT DATA FILE"};
  std::string lines[5];
  int read = 0;
  for (std::string line; read < 5 && std::getline(in, line); ++read) {
    if (read == 0) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines[0] = line;
    } else {
      lines[read] = StripLineEnd(line);
    }
  }
  for (int i = 1; i < 5; ++i) {
    const bool required = i < 4;
    if (required && (i >= read || lines[i].empty())) {
      result.error = "THE RUN-NAMES FILE " + platform::PathText(path) + " GIVES NO PATH OF THE " +
                     kLineNames[i] + " ON LINE " + std::to_string(i + 1) + ".";
      return result;
    }
    if (CharacterCount(lines[i]) > static_cast<std::size_t>(kMaxPathLength)) {
      result.error = "THE PATH OF THE " + std::string(kLineNames[i]) + " ON LINE " +
                     std::to_string(i + 1) + " OF THE RUN-NAMES FILE " + platform::PathText(path) +
                     " IS LONGER THAN 255 CHARACTERS.";
      return result;
    }
  }
  RunNamesFile names;
  names.versionTag = VersionTagField(lines[0]);
  // The paths are UTF-8 text on every system.
  names.inputDataPath = platform::PathFromText(lines[1]);
  names.reportPath = platform::PathFromText(lines[2]);
  names.plotDataPath = platform::PathFromText(lines[3]);
  names.cptDataPath = platform::PathFromText(lines[4]);
  result.names = std::move(names);
  return result;
}

}  // namespace korva::io
