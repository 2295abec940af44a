// The recovery of an interrupted save on planted files: the fuzzer's bytes set the scene
// beside a project pair (what stands under the names of the two temporary files and the
// journal, and the journal's text), then the project is opened and saved. Recovery may
// complete, undo or refuse, but never follows a link, replaces the pair with anything but
// a regular file of a save, touches a file outside the pair, hangs on a FIFO or leaves the
// pair mixed after the next save.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "tests/fuzz/fuzz_checks.h"

namespace korva::fuzz {

// Bytes 0 and 1: what stands under the name of the project's and the CPT file's temporary
// (0 nothing, 1 a regular file, 2 a link to the victim, 3 a FIFO, 4 a hard link of the
// victim, 5 a folder); byte 2: the journal (0 a regular file, 1 a link to a file holding
// the text, 2 none). The rest is the journal's text, in which "@P", "@C", "@p" and "@c"
// stand for the project, the CPT file and their temporaries as a journal names a path
// (its length in bytes, a blank, the path).
inline std::string CheckJournalRecovery(std::string_view bytes, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  if (bytes.size() < 3 || bytes.size() > 4096) return {};
  std::error_code ignored;
  const fs::path folder = dir / "recovery";
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  const fs::path project = folder / "pile.kv7d";
  const fs::path cpt = folder / "pile.cpt";
  const fs::path victim = folder / "victim.txt";
  const fs::path temporaries[] = {folder / "pile.kv7d.saving-0badf00d", folder / "pile.cpt.saving-0badf00d"};
  {
    app::TProjectTables tables;
    app::TProgramData data(tables);
    data.FileName = project.string();
    data.Title = "Old design";
    app::WriteProjectFile(data);
  }
  const std::string oldProject = ReadBytes(project);
  const std::string oldCpt = ReadBytes(cpt);
  WriteBytes(victim, "the victim");
  std::string planted[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path& t = temporaries[i];
    switch (static_cast<unsigned char>(bytes[i]) % 6) {
      case 1:
        planted[i] = i == 0 ? oldProject : oldCpt;
        WriteBytes(t, planted[i]);
        break;
      case 2: fs::create_symlink(victim, t, ignored); break;
      case 3: ::mkfifo(t.c_str(), 0600); break;
      case 4: fs::create_hard_link(victim, t, ignored); break;
      case 5: fs::create_directory(t, ignored); break;
      default: break;
    }
  }
  std::string text(bytes.substr(3));
  const std::pair<std::string, fs::path> tokens[] = {
      {"@P", project}, {"@C", cpt}, {"@p", temporaries[0]}, {"@c", temporaries[1]}};
  for (const auto& [token, path] : tokens) {
    const std::string field = std::to_string(path.string().size()) + " " + path.string();
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + field.size())) {
      text.replace(at, token.size(), field);
    }
  }
  const fs::path journal = folder / "pile.kv7d.journal";
  switch (static_cast<unsigned char>(bytes[2]) % 3) {
    case 0: WriteBytes(journal, text); break;
    case 1:
      WriteBytes(folder / "journal-text", text);
      fs::create_symlink(folder / "journal-text", journal, ignored);
      break;
    default: break;
  }

  const auto pairIsWhole = [&]() -> std::string {
    for (const fs::path& path : {project, cpt}) {
      struct stat status {};
      if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
        return path.filename().string() + " is no longer a regular file of its own";
      }
    }
    if (ReadBytes(victim) != "the victim") return "the victim file was changed";
    return {};
  };
  app::TProjectTables tables;
  const app::TProjectReadResult read = app::CreateFromFile(tables, project, app::project_format::kKorva2015);
  if (std::string fault = pairIsWhole(); !fault.empty()) return "after opening: " + fault;
  const bool refused = read.notice.find("which a save does not create") != std::string::npos;
  if (refused && (ReadBytes(project) != oldProject || ReadBytes(cpt) != oldCpt)) {
    return "a refused recovery moved a file: " + read.notice;
  }
  try {
    read.project->FileName = project.string();
    read.project->Title = "New design";
    app::WriteProjectFile(*read.project);
  } catch (const std::exception& error) {
    return std::string("the save after the open failed: ") + error.what();
  }
  if (std::string fault = pairIsWhole(); !fault.empty()) return "after saving: " + fault;
  app::TProjectTables again;
  const app::TProjectReadResult reread = app::CreateFromFile(again, project, app::project_format::kKorva2015);
  if (!reread.ok || reread.project->Title != "New design" || !reread.notice.empty()) {
    return "the saved pair does not read back alone: " + reread.message + reread.notice;
  }
  fs::remove_all(folder, ignored);
  return {};
}

}  // namespace korva::fuzz
