// Free-format reading of the numeric records of the engine's input files.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::io {

/// Tag of the line that opens the piezocone block of a CPT data file.
inline constexpr std::string_view kPiezoconeTag = "piezocone";

/// Raised for input that the run cannot use; the message is a complete upper-case
/// sentence for the report and the console.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads a text file record by record. Text records are fixed-width reads of one line.
/// A numeric record starts on a new line; its values are separated by blanks or commas,
/// a record whose line runs out continues on the next line, and values after the last
/// one needed are ignored up to the line end. Lines may end with LF or CR LF.
class RecordReader {
 public:
  /// `fileLabel` names the file in messages, e.g. "INPUT DATA FILE /data/pile.kv7d".
  RecordReader(std::istream& in, std::string fileLabel);

  /// Starts the record called `name` (e.g. "RECORD 4") on the next line, after the checks
  /// still pending from the record before it (CheckRecord). `name` is a string literal:
  /// it is kept, not copied.
  void BeginRecord(const char* name) { BeginRecord(name, kNoNumber, ""); }

  /// Starts the record called prefix + number + suffix, e.g. "RECORD 13 (EXTRA T-Z DEPTH "
  /// 3 ")"; `prefix` and `suffix` are string literals. The name is written out only when a
  /// message needs it.
  void BeginRecord(const char* prefix, int number, const char* suffix);

  /// Returns the next line cut or padded to `width` characters; throws InputError at
  /// the end of the file.
  std::string ReadText(std::size_t width);

  /// Returns the next value of the current record as a finite real; `item` names it in
  /// messages. Throws InputError when the file ends or the value is not a number.
  double ReadReal(const char* item);

  /// Returns the next value as an integer; a real with no fraction ("2.0") is accepted.
  int ReadInteger(const char* item);

  // Reads of a value with its bounds. The value is returned at once; its check waits for
  // the end of the record (CheckRecord, or the next record), so that a value that is not a
  // number is reported before a value out of range and a message names every line the
  // record has taken. The checks run in the order of the reads.

  /// ReadReal, then RequireRange(value, low, high, item).
  double ReadReal(const char* item, double low, double high);

  /// ReadReal, then RequirePositive(value, item) and RequireRange(value, low, high, item).
  double ReadPositiveReal(const char* item, double low, double high);

  /// ReadRealOrMissing, then RequireRange(value, low, high, item) of a value given.
  double ReadRealOrMissing(const char* item, double low, double high);

  /// ReadInteger, then RequireCode(value, low, high, item).
  int ReadInteger(const char* item, int low, int high);

  /// ReadInteger of the code called `item`, whose check names it "<item> CODE" (the code
  /// of the unit system, the pile type, the loading...).
  int ReadCode(const char* item, int low, int high);

  /// Runs the checks of the values read with bounds since the last call, in reading order;
  /// the first that fails throws InputError.
  void CheckRecord();

  /// Reads lines up to one that starts with `tag` and continues the current record after
  /// the tag; false (nothing more to read) when the file ends first.
  bool SkipToLineStartingWith(std::string_view tag);

  /// Reads the next value like ReadReal, except that "*" (a value not given) gives NaN.
  double ReadRealOrMissing(const char* item);

  /// Returns true when the current line holds another value of the record (after blanks
  /// and the comma that closes the previous value); never moves to the next line.
  bool HasValueOnLine() const;

  /// Throws InputError with `problem` prefixed by the file, record and line.
  [[noreturn]] void Fail(const std::string& problem) const;

  // Checks of values already read. Each fails the current record (InputError naming the
  // file, the record and the lines read so far) with a sentence naming `item`. A record
  // reads all its values first and checks them afterwards, so a value that is not a
  // number is reported before a value out of range; the reads with bounds above queue
  // these checks for CheckRecord.

  /// Fails unless the integer code `code` lies in [low, high].
  void RequireCode(int code, int low, int high, const char* item) const;

  /// Fails unless `value` is greater than 0.
  void RequirePositive(double value, const char* item) const;

  /// Fails unless `value` lies in [low, high]. A value other than 0 of a magnitude below
  /// 1.0E-30 fails as well: it describes no pile or soil and only drives the results out
  /// of any printable range.
  void RequireRange(double value, double low, double high, const char* item) const;

  int lineNumber() const { return lineNumber_; }

 private:
  // A check of a value read with bounds, run by CheckRecord.
  // The item is a string literal of the caller, so that queuing a check allocates nothing
  // once the queue has grown to a record's size.
  struct PendingCheck {
    const char* item = "";
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;
    bool code = false;        // RequireCode of the integer value, else RequireRange
    bool positive = false;    // RequirePositive before RequireRange
    bool codeSuffix = false;  // the message names the item "<item> CODE"
  };

  // The number of a record name that has none.
  static constexpr int kNoNumber = -1;

  bool NextLine();
  // The next value as written; valid up to the next read of a line.
  std::string_view NextToken(const char* item);
  // The current record's name, e.g. "RECORD 10 (SOIL POINT 3, FIRST LINE)".
  std::string RecordName() const;

  std::istream& in_;
  std::string fileLabel_;
  // The current record's name as its parts: prefix, number (kNoNumber: none) and suffix.
  const char* recordPrefix_ = "";
  int recordNumber_ = kNoNumber;
  const char* recordSuffix_ = "";
  std::string line_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
  int recordLine_ = 0;
  bool afterValue_ = false;
  std::vector<PendingCheck> pending_;
};

/// Returns `value` as messages show it: at most ten significant digits, shortest form.
std::string MessageNumber(double value);

/// Parses `text` as a finite real number: optional sign, digits with an optional point,
/// optional exponent with E or D. Returns false for anything else (including "nan",
/// "inf" and hexadecimal forms).
bool ParseReal(std::string_view text, double& value);

}  // namespace korva::io
