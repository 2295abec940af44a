// Project files: writing the input data file with its CPT companion file, reading the
// current and the two earlier project formats, and the Save / Save As decisions.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/project/program_data.h"
#include "app/project/text_file.h"

namespace korva::app {

/// Project file formats, as the Open dialog's filter index gives them.
namespace project_format {
inline constexpr int kKorva2015 = 1;  // .kv7d, the current format
inline constexpr int kKorva2014 = 2;  // .kv6d
inline constexpr int kKorvaPlus5 = 3;  // .kvd, the oldest format
inline constexpr int kAllFiles = 4;   // read as the oldest format
}  // namespace project_format

inline constexpr const char* kOpenDialogFilter =
    "KORVA 2015(*.kv7d)|*.kv7d|KORVA 2014(*.kv6d)|*.kv6d|KORVA Plus 5(*.kvd)|*.kvd|All Files(*.*)|*.*";
inline constexpr const char* kSaveDialogFilter = "KORVA 2015(*.kv7d)|*.kv7d|All files (*.*)|*.*";
inline constexpr const char* kProjectDefaultExtension = "kv7";

/// Returns the format code for a path by its extension, compared in lower case: ".kv7d" 1,
/// ".kv6d" 2, anything else 3.
int FormatCodeForPath(const std::filesystem::path& path);

/// The CPT companion file of a project: beside the file the project's path resolves to (a
/// link to a project has its cone data beside the linked file), named with ".cpt".
std::filesystem::path CptPathFor(const std::filesystem::path& projectFile);

/// Completes or undoes an interrupted save of the project and its CPT file, for a caller
/// holding the project's lock (TSaveLock) that reads the files itself, as the engine does.
TSaveRecovery RecoverProjectFiles(const TSaveLock& lock, const std::filesystem::path& projectFile);

/// Why the project's text entries (title, designer's name, job number) cannot be written:
/// a line break in one of them; empty when they can.
std::string TextFieldProblem(const TProgramData& project);

/// Writes the project to `FileName` as the input data file (CRLF, Windows-1252), then its
/// CPT companion file (`CptFileName` := CptPathFor(`FileName`)). Refuses (EFileWriteError,
/// nothing written) a name that names no file and text entries with a line break
/// (TextFieldProblem). Normalises the model first:
/// print interval and increment length of 0 become 1, a circular section loses its tip
/// area, the profile bottom becomes the last layer's bottom depth, and the user-specified
/// unit values are zeroed unless "User Spec." is the load-transfer method or a selected
/// capacity method. Each file goes through a temporary file, so a failure leaves the old
/// file intact; failures raise EFileWriteError. Clears the modified mark on success.
/// The two files are replaced as one unit (WriteTextFilesTogether): after a failure or a
/// kill at any point the pair on disk is the old pair or the new one.
void WriteProjectFile(TProgramData& project, const TSaveStepObserver& observer = {});

/// Writes the CPT companion file of the project to path: the unit code and the point count,
/// then depth and qc per line (7 significant digits; qc in psf or kPa). Holds the lock of
/// the project (`FileName`) meanwhile.
void WriteCptFile(const TProgramData& project, const std::filesystem::path& path);

/// Returns the text of the input data file the project is saved as (CR LF, Windows-1252),
/// after the same normalisation as WriteProjectFile; for in-process runs. Raises
/// std::invalid_argument for text entries with a line break (TextFieldProblem).
std::string InputDataText(TProgramData& project);

/// Returns what a run reads of the project (the input data file and the CPT points) as they
/// stand, without changing the project: equal texts mean equal run inputs, so it tells
/// whether results are still those of the project shown.
std::string RunInputText(const TProgramData& project);

/// Returns the text of the project's CPT companion file, as WriteCptFile writes it.
std::string CptDataText(const TProgramData& project);

/// What reading a project file gave: the project (always present, partly read after a
/// failure) and, when reading stopped early, the message to show.
struct TProjectReadResult {
  std::unique_ptr<TProgramData> project;
  bool ok = true;
  std::string message;
  /// Set when an interrupted save of this project was found and completed, undone or
  /// refused before reading: what the user is told.
  std::string notice;
};

/// Creates a project from a file of the given format (1 current, 2 KORVA 2014, 3 or 4 KORVA
/// Plus 5). Items missing from the older formats get their documented values. When the
/// file cannot be opened or read to its end the result holds the message ("This file either
/// invalid or incomplete.", "Error on Line n Item m ...", or a count or soil type that no
/// project can hold) and the items read so far; the project then remembers the failure so
/// that its next Save asks for a name. The companion ".cpt" file (CptPathFor), when it
/// exists, supplies the CPT points. The project's lock (TSaveLock) is held while an
/// interrupted save is recovered (`notice`) and both files are read; another program's
/// save still running after kSaveLockWait makes the read fail with that message. The tables are reset first and the modified mark is cleared at the end.
TProjectReadResult CreateFromFile(TProjectTables& tables, const std::filesystem::path& fileName, int formatCode);

/// Creates a project from the texts of a current-format input data file and of its CPT
/// companion file (null: no CPT points), as CreateFromFile does from files; `fileName`
/// becomes the project's file name and labels the messages.
TProjectReadResult CreateFromText(TProjectTables& tables, std::string_view inputText, const std::string* cptText,
                                  const std::filesystem::path& fileName);

/// Reads a CPT companion file into the project's CPT points, converting qc to ksf (English)
/// and both values to the project's unit system when the file holds the other one. Raises
/// EInOutError when the file cannot be read.
void ReadCptFile(TProgramData& project, const std::filesystem::path& path);

/// What File > Save does with the current project.
enum class TSaveAction {
  Write,   ///< write to `FileName`
  SaveAs,  ///< ask for a name first
};

/// Returns SaveAs for a project never saved, one read from an earlier format, or one whose
/// reading failed; Write otherwise.
TSaveAction SaveAction(const TProgramData& project);

/// Returns the name the Save As dialog proposes: `FileName` with the extension ".kv7d".
std::string ProposedSaveAsName(const TProgramData& project);

/// Returns the Save As dialog's title for the project's display name.
std::string SaveAsDialogTitle(const std::string& displayName);

/// Saves the project under a name the user chose: sets `FileName`, forgets a failed read
/// and writes the project (raises EFileWriteError like WriteProjectFile).
void SaveProjectAs(TProgramData& project, const std::filesystem::path& fileName);

/// Reads a project of any format (by extension), switches it to `unitSystem` (1 or 2; 0
/// keeps its own) and writes it in the current format to `outFile` with its CPT companion
/// file. Returns false with `message` set when reading or writing fails; nothing is
/// written when the input could not be read completely.
/// An interrupted save of `inFile` found on reading goes to `notice` (when given).
bool ConvertProjectFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile, int unitSystem,
                        std::string& message, std::string* notice = nullptr);

}  // namespace korva::app
