// The in-process run interface shared by the engine library, the command line and tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/report_writer.h"
#include "engine/io/run_names.h"

namespace korva {

/// Receives one console line at a time (without its line end).
using ConsoleSink = std::function<void(std::string_view line)>;

/// Supplies the local date and time printed in the report.
using Clock = std::function<io::LocalTime()>;

/// Where a run's report or plot data go.
enum class OutputTarget {
  kFile,    ///< the file named in the run-names
  kMemory,  ///< returned in `RunResult::reportText` / `RunResult::plotText`
  kNone,    ///< not kept at all (the returned results are complete without them)
};

/// Everything one analysis needs: the version tag and the four file paths, a clock and
/// a console. An empty clock uses the machine's local time; an empty console discards
/// the lines.
struct RunRequest {
  io::RunNamesFile names;
  Clock clock;
  ConsoleSink console;
  /// In-process input: when not null, the input data (and, when `cptText` is not null,
  /// the CPT data) are read from these texts, laid out as the files would be; the paths
  /// in `names` then only name the files in the report and in messages.
  const std::string* inputText = nullptr;
  const std::string* cptText = nullptr;
  OutputTarget reportTarget = OutputTarget::kFile;
  OutputTarget plotTarget = OutputTarget::kFile;
  /// The capacity tables alone: the load-transfer stage (t-z and Q-w curves, load
  /// settlement, verification curves) is left out. For callers that read only capacities,
  /// such as the samples of a probabilistic study; honoured only when neither the report
  /// nor the plot data is kept, so that no written output lacks its sections.
  bool capacityOnly = false;
};

/// Result of one method at the full embedded length.
struct MethodSummary {
  int methodCode = 0;         // file code: 1 FHWA ... 9 UWA
  std::string methodName;     // e.g. "API RP 2A"
  double penetration = 0.0;   // feet or metres
  double skinFriction = 0.0;  // kips or kN
  double endBearing = 0.0;    // end bearing in compression, self weight in tension
  double ultimateCapacity = 0.0;
};

/// One printed capacity row of one method (feet or metres, kips or kN, ksf or kPa).
struct CapacityRowDetail {
  double penetration = 0.0;
  double skinFriction = 0.0;
  double endBearing = 0.0;  // self weight in tension
  double ultimateCapacity = 0.0;
  double unitSkinFriction = 0.0;
  int plugFlag = 1;  // 2 when the plug friction of an open pile controls the tip
};

/// A load-transfer curve as the plot data file carries it: depth below the ground (feet
/// or metres) and points (t in psi or kPa, z in inches or metres; or Q in kips or kN and
/// w in inches or metres for the tip curve).
struct CurveDetail {
  int number = 0;
  double depth = 0.0;
  std::vector<std::pair<double, double>> points;
};

/// Every result of a run in the units of the plot data file, for post-processing.
struct RunDetails {
  struct Method {
    int methodCode = 0;
    std::string methodName;
    std::vector<CapacityRowDetail> rows;
  };
  struct DistributionRow {
    double depth = 0.0;  // from the pile head, feet or metres
    double load = 0.0;   // kips or kN
    double movement = 0.0;
  };
  struct SettlementPoint {
    double topLoad = 0.0;
    double topMovement = 0.0;
    double tipLoad = 0.0;
    double tipMovement = 0.0;
  };
  int loadTransferMethod = 0;
  std::vector<Method> methods;
  std::vector<CurveDetail> tzCurves;
  CurveDetail tipCurve;
  /// One list of rows (tip up) per assumed tip movement.
  std::vector<std::vector<DistributionRow>> distributions;
  std::vector<SettlementPoint> settlement;
  /// Verification curves inside the soil (numbered by their place in the request).
  std::vector<CurveDetail> extraTzCurves;
};

/// Outcome of one analysis.
struct RunResult {
  /// 0 when the run went through all phases, 1 when it stopped (see `message`).
  int status = 0;
  int unitSystem = 1;
  bool tension = false;
  std::vector<MethodSummary> methods;
  /// The message that stopped the run, empty for status 0.
  std::string message;
  /// The run's warnings, each once, in the order the report gives them (without the
  /// report's indent): inputs the run could not use as entered and what it took instead.
  std::vector<std::string> warnings;
  /// All results of a completed run.
  RunDetails details;
  /// The report and the plot data file (CR LF line ends) when their target is memory.
  std::string reportText;
  std::string plotText;
};

/// Runs one complete analysis on a fresh run context. Never throws: every failure is a
/// message in the report (when it could be created) and on the console, and status 1.
RunResult RunAnalysis(const RunRequest& request);

/// Reads the run-names file `namesFile` and runs the analysis it names, as the engine's
/// exported entry point does with "names.dat" in the working directory.
RunResult RunFromNamesFile(const std::filesystem::path& namesFile, const Clock& clock,
                           const ConsoleSink& console);

}  // namespace korva
