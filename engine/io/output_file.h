// Line-by-line output of the report and the plot data file.
#pragma once

#include <filesystem>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/fortran_format.h"

namespace korva::io {

/// A number field of the plot data file that a blank-separated number reader cannot
/// read back: asterisks for a value wider than its column, or an exponent of three
/// digits written without its letter E.
struct UnreadableField {
  long long line = 0;  // 1-based line of the file
  int field = 0;       // 1-based blank-separated field of that line
  std::string text;    // the field as written
  std::string name;    // what the value is, when the writer named it
  double value = 0.0;  // the value, when named
};

/// A value written to a line, with the name the report gives it.
struct NamedValue {
  const char* name;
  double value;
};

/// A text file written strictly in sequence, each line ended by CR LF so that the
/// report reads the same in every editor the desktop users have. Every write is checked:
/// the first failure (disk full, file removed, device error) is kept with the system's
/// reason, and Close() reports whether everything reached the file.
///
/// A file on disk is written to a new temporary file beside it ("NAME.tmp-" and eight hex
/// digits, created exclusively, never through a link) and put in its place by Close, only
/// when every write succeeded: a run killed or failing midway leaves the file as it was.
/// A link is followed to the file it names; a device or pipe is written as a stream and
/// never replaced.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes the temporary file of an output never closed.
  ~OutputFile();

  /// Starts the file; returns false when it cannot be created (a folder, a read-only
  /// file, a folder that cannot be written).
  bool Open(const std::filesystem::path& path);
  /// Collects the lines in `text` (CR LF ended) instead of a file; a null `text` discards
  /// them, for in-process runs whose caller reads only the returned results.
  void OpenInMemory(std::string* text);
  bool isOpen() const { return handle_ != -1 || inMemory_; }
  /// False for an output opened in memory without a text: its lines go nowhere, so the
  /// run need not format them.
  bool keepsText() const { return !inMemory_ || text_ != nullptr; }
  /// Returns false when a write has failed (disk full, file removed underneath).
  bool good() const { return failure_.empty(); }
  /// The system's reason for the first failed write or close, empty while none failed.
  const std::string& failure() const { return failure_; }
  /// Writes out what is buffered, closes the file and puts it in place; returns true only
  /// when every byte was written and the file closed and put in place cleanly (otherwise
  /// the temporary file is removed and the former file stays). Closing a file never
  /// opened, or already closed, returns whether its writes had succeeded.
  bool Close();

  void Write(std::string_view text) { Write(text, false); }
  /// A line whose fields prove it readable skips the field-by-field check.
  void Write(const Line& line) { Write(line.view(), line.numbersOnly()); }
  /// Writes `count` empty lines.
  void Empty(int count = 1);

  /// Makes every later line be checked field by field as numbers (the plot data file).
  void CheckNumberFields() { checkNumbers_ = true; }
  /// Fields written that a number reader cannot read (at most the first 20).
  const std::vector<UnreadableField>& unreadableFields() const { return unreadable_; }
  /// True when the line written last holds an unreadable field.
  bool lastLineUnreadable() const;
  /// Names the fields of the line written last, in field order, so that a warning can
  /// say which value did not fit.
  void NameFields(std::initializer_list<NamedValue> fields);
  /// How many unreadable fields were written in all.
  long long unreadableFieldCount() const { return unreadableCount_; }

 private:
  void Write(std::string_view text, bool numbersOnly);
  void NoteFailure(const std::string& cause);
  /// Writes straight to the file; false (failure noted) when the write fails.
  bool WriteThrough(const char* data, std::size_t size);
  /// Closes the handle and removes the temporary file, ignoring failures.
  void Discard();
  void CheckFields(std::string_view text);
  /// Hands the lines collected so far to the stream; false after a failed write.
  bool FlushLines();

  std::intptr_t handle_ = -1;  // the system's handle of the open file, -1 when none
  std::filesystem::path temporary_;  // empty for a device or pipe written in place
  std::filesystem::path target_;
  // Lines are collected here and reach the stream in large blocks, one write per block
  // rather than two per line; the stream itself is unbuffered.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  bool inMemory_ = false;
  std::string* text_ = nullptr;
  std::string failure_;
  bool checkNumbers_ = false;
  long long lineCount_ = 0;
  long long unreadableCount_ = 0;
  std::vector<UnreadableField> unreadable_;
};

}  // namespace korva::io
