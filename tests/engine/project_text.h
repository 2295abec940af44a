// A small valid input data file whose records tests change one at a time.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korva::test {

/// An English closed-end 24 in pipe pile, 50 ft long, in one sand layer 0 to 60 ft,
/// API RP 2A selected. Lines are numbered from 1 as in the file.
class ProjectText {
 public:
  ProjectText()
      : lines_{
            "Test Pile",
            "Tester",
            "T-1",
            "1 1 2 1 ",
            "0 0 24 0 29000000 50 0",
            "0 0",
            "0 1 1 0 4 0",
            "0 0 0 1 0 0 0 0 0 ",
            "60 0",
            "0.0 1 0.8 60 35 20 ",
            "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
            "60 1 0.8 60 35 20 ",
            "0 0 0.0 20 0.0 0.0 0 0 0 1 1 0 ",
            "0",
            "0 1",
            "0 0",
            "2 0",
            "0 0",
            "50 0",
            "0 0",
        } {}

  /// Replaces line `number` (from 1).
  ProjectText& Set(int number, std::string text) {
    lines_.at(static_cast<std::size_t>(number - 1)) = std::move(text);
    return *this;
  }
  const std::string& Get(int number) const { return lines_.at(static_cast<std::size_t>(number - 1)); }
  std::vector<std::string>& lines() { return lines_; }

  std::string Text(const char* lineEnd = "\r\n") const {
    std::string text;
    for (const std::string& line : lines_) text += line + lineEnd;
    return text;
  }

  void Write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << Text();
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace korva::test
