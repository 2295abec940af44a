// Design load and safety approach of a project, and the companion file that keeps them
// beside the project file (PROJECT.kvdesign, JSON) so that the input data file, which the
// engine and older programs read, stays exactly as it is.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/design_method_identity.h"

namespace korva::app {

/// How the ultimate capacity is reduced to the capacity compared with the design load.
enum class TSafetyApproach {
  FactorOfSafety,     ///< allowable capacity = ultimate capacity / FS
  ResistanceFactors,  ///< factored resistance = phi_skin x skin friction + phi_tip x end bearing
};

/// Resistance factors of one method; an empty factor has not been entered.
struct TResistanceFactors {
  std::optional<double> skin;    ///< skin friction in compression
  std::optional<double> tip;     ///< end bearing in compression
  std::optional<double> uplift;  ///< skin friction in tension
  friend bool operator==(const TResistanceFactors&, const TResistanceFactors&) = default;
};

/// Where a default resistance factor comes from, for the tables that show it.
struct TFactorSource {
  const char* aashtoMethod;  ///< the static-analysis method of the AASHTO table, or ""
  const char* note;          ///< how the default was chosen
};

inline constexpr double kDefaultCompressionFactorOfSafety = 2.5;
inline constexpr double kDefaultTensionFactorOfSafety = 3.0;
/// Kilonewtons in one kip (4.448 221 615 260 5 kN).
inline constexpr double kKilonewtonsPerKip = 4.4482216152605;

/// One signature of the calculation package: who and when (a free text, e.g. "2026-12-13").
struct TSignature {
  std::string name;
  std::string date;
  friend bool operator==(const TSignature&, const TSignature&) = default;
};

/// The sign-off block of the calculation package.
struct TSignOff {
  std::string revision;
  TSignature prepared;
  TSignature checked;
  TSignature approved;
  friend bool operator==(const TSignOff&, const TSignOff&) = default;
};

/// The design options of a project. Loads carry their own unit system, so that switching
/// the project's units never changes a stored load: it is converted where it is used.
struct TDesignOptions {
  std::optional<double> compressionLoad;
  std::optional<double> tensionLoad;
  /// Unit system of the two loads: 1 kips, 2 kN.
  int loadUnitSystem = 1;
  TSafetyApproach approach = TSafetyApproach::FactorOfSafety;
  double compressionFactorOfSafety = kDefaultCompressionFactorOfSafety;
  double tensionFactorOfSafety = kDefaultTensionFactorOfSafety;
  /// Resistance factors by method file code 1..kMethodCount (index 0 unused).
  std::array<TResistanceFactors, korva::kMethodCount + 1> factors{};
  /// Revision and signatures printed on the package's first page.
  TSignOff signOff;
  friend bool operator==(const TDesignOptions&, const TDesignOptions&) = default;
};

/// Returns new-project design options: no load, factors of safety 2.5 (compression) and 3.0
/// (tension), and the resistance factors of AASHTO LRFD Table 10.5.5.2.3-1 for the methods
/// that appear there (FHWA: alpha-method 0.35; Revised Lambda: lambda-method 0.40); the
/// other methods and every uplift factor are left for the engineer to enter.
TDesignOptions DefaultDesignOptions();

/// Returns the source of the default factors of a method code (1..kMethodCount).
TFactorSource DefaultFactorSource(int methodCode);

/// Returns the design load for a loading direction converted into `unitSystem` (1 kips,
/// 2 kN), or nothing when none is given.
std::optional<double> DesignLoadIn(const TDesignOptions& options, bool tension, int unitSystem);

/// Messages for bad entries, empty when the value is acceptable.
std::string DesignLoadError(double load);
/// Design loads from this value up are refused: the design table could not print them.
inline constexpr double kMaxDesignLoad = 1e9;
std::string ResistanceFactorError(double factor);
std::string FactorOfSafetyError(double factor);

/// Returns the first problem of a set of options (a load not above 0, a factor of safety
/// below 1, an entered resistance factor outside (0, 1]), or an empty text.
std::string DesignOptionsError(const TDesignOptions& options);

/// Returns the companion file of a project: the project path with the extension ".kvdesign".
std::filesystem::path DesignFilePath(const std::filesystem::path& projectPath);

/// Raised when a design file cannot be read or written, or holds a value it may not; what()
/// is the message for the user, naming the file and the item.
class EDesignFile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Reads a design file; nothing when the file is missing. A file that cannot be read, is not
/// valid JSON, holds a value of the wrong kind or a value outside its range throws
/// EDesignFile naming the file and the item.
std::optional<TDesignOptions> ReadDesignFile(const std::filesystem::path& path);

/// Writes a design file through a temporary file renamed over it, so a failed write leaves
/// the old file intact; throws EDesignFile when it cannot be written.
void WriteDesignFile(const std::filesystem::path& path, const TDesignOptions& options);

/// Returns the text of a factor for tables: up to three decimals ("0.35", "2.5").
std::string FactorText(double factor);

}  // namespace korva::app
