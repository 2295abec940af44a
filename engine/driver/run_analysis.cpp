// The run driver: the phases of one analysis from the run-names file to the last table.
#include "engine/driver/run_analysis.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/platform/file_identity.h"
#include "common/platform/path_text.h"
#include "engine/driver/capacity_pass.h"
#include "engine/driver/input_warnings.h"
#include "engine/driver/run_context.h"
#include "engine/io/input_data_file.h"
#include "engine/io/input_echo.h"
#include "engine/io/record_reader.h"
#include "engine/model/pile_section.h"

namespace korva {
namespace {

void WriteLines(RunContext& ctx, const std::vector<std::string>& lines, bool toReport, bool toConsole) {
  for (const std::string& line : lines) {
    if (toReport) ctx.report.Write(line);
    if (toConsole) ctx.Console(line);
  }
}

// A message as one clean line: control bytes (line ends, NUL) of paths and values
// become "?".
std::string OneLine(std::string text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return text;
}

// Stops the run with `problem`: written to the report (when open) and the console.
void Stop(RunContext& ctx, const std::string& text) {
  const std::string problem = OneLine(text);
  WriteLines(ctx, io::RunErrorLines(problem), ctx.report.isOpen(), true);
  ctx.result.status = 1;
  ctx.result.message = problem;
}

// Reads the input data file; returns false (the run stopped) on a problem.
bool ReadInput(RunContext& ctx, std::istream& in) {
  const std::string label = "INPUT DATA FILE " + platform::PathText(ctx.names.inputDataPath);
  try {
    io::ReadInputDataFile(in, label, ctx.input, ctx.soil, ctx.waterTableDepth);
  } catch (const io::InputError& e) {
    Stop(ctx, e.what());
    return false;
  }
  if (in.bad()) {
    Stop(ctx, "THE " + label + " COULD NOT BE READ.");
    return false;
  }
  return true;
}

// Reads the CPT data from the file named, or from `request.cptText` for in-process input
// (no text: no CPT points).
bool ReadCpt(RunContext& ctx, const RunRequest& request) {
  const std::string* cptText = request.cptText;
  if (request.inputText != nullptr && cptText == nullptr) return true;
  const std::filesystem::path& path = ctx.names.cptDataPath;
  const std::string label = "CPT DATA FILE " + platform::PathText(path);
  std::error_code ec;
  std::ifstream file;
  std::istringstream text;
  if (cptText != nullptr) {
    text.str(*cptText);
  } else {
    // A run without a CPT data file simply has no CPT points.
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    if (const std::string problem = io::InputFileProblem(path, label); !problem.empty()) {
      Stop(ctx, problem);
      return false;
    }
    file.open(path, std::ios::binary);
    if (!file) {
      Stop(ctx, "THE " + label + " CANNOT BE OPENED.");
      return false;
    }
  }
  std::istream& in = cptText != nullptr ? static_cast<std::istream&>(text) : file;
  int outOfOrder = 0;
  try {
    outOfOrder = io::ReadCptDataFile(in, label, ctx.cpt, &ctx.input.coneNetAreaRatio);
  } catch (const io::InputError& e) {
    Stop(ctx, e.what());
    return false;
  }
  if (outOfOrder > 0) {
    // Soundings written with three significant digits repeat depths; the cone resistance
    // between equal depths is that of the deeper row.
    ctx.report.Empty();
    ctx.report.Write("          WARNING - THE DEPTHS OF THE " + label + " DO NOT INCREASE AT LINE " +
                     std::to_string(outOfOrder) + ";");
    ctx.report.Write("          BETWEEN EQUAL DEPTHS THE DEEPER ROW IS USED.");
  }
  return true;
}

// Compares the soil profile with the pile tip plus two diameters. Returns false when
// the profile is too shallow to compute.
bool CheckSoilDepth(RunContext& ctx) {
  const AnalysisInput& input = ctx.input;
  const double required = input.embeddedLength() + 2.0 * input.outerDiameterInLengthUnits();
  if (ctx.soil.back().topDepth < required) {
    WriteLines(ctx, io::SoilTooShallowConsoleLines(required, ctx.labels), false, true);
  }
  if (input.profileBottomDepth < required) {
    const auto lines = io::ProfileTooShallowReportLines(input.profileBottomDepth, required, ctx.labels);
    WriteLines(ctx, lines, true, false);
    ctx.result.status = 1;
    ctx.result.message = lines[2].substr(10) + " " + lines[3].substr(10);
    return false;
  }
  return true;
}

// Counts the increments and checks them against the capacity and against the pile;
// adjusts the soil points to the increment. Returns false when the run stops.
bool PrepareProfile(RunContext& ctx) {
  const AnalysisInput& input = ctx.input;
  const long long segments = CountIncrements(input.profileBottomDepth, input.incrementLength);
  if (segments > kMaxIncrements) {
    WriteLines(ctx, io::SegmentLimitLines(segments), true, true);
    ctx.result.status = 1;
    ctx.result.message = "MORE THAN 500 INCREMENTS (" + std::to_string(segments) + ").";
    return false;
  }
  ctx.segmentCount = static_cast<int>(segments);
  const long long nodes = CountPileNodes(input.embeddedLength(), input.incrementLength);
  if (nodes > segments) {
    // The soil below the tip must hold at least one increment for the tip resistance.
    Stop(ctx, "THE INCREMENT OF PILE LENGTH IS TOO LONG: THE SOIL PROFILE BELOW THE PILE TIP "
              "IS SHORTER THAN ONE INCREMENT. USE A SHORTER INCREMENT.");
    return false;
  }
  AdjustSoilPoints(ctx.soil, input.incrementLength);
  return true;
}

// Opens the report or plot data output on its target; false when a file cannot be created.
bool OpenOutput(io::OutputFile& output, OutputTarget target, const std::filesystem::path& path, std::string& text) {
  switch (target) {
    case OutputTarget::kFile:
      return output.Open(path);
    case OutputTarget::kMemory:
      output.OpenInMemory(&text);
      return true;
    case OutputTarget::kNone:
      output.OpenInMemory(nullptr);
      return true;
  }
  return false;
}

// `value` with ten significant digits, upper case ("1.5E+300").
std::string ValueText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  std::string text(buffer, result.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Warns in the report and on the console about plot data fields that no number reader
// can read back; the desktop program skips them and shows the other results.
void WarnUnreadablePlotFields(RunContext& ctx) {
  const long long count = ctx.plot.unreadableFieldCount();
  if (count == 0) return;
  std::vector<std::string> lines = {"", "          WARNING - " + std::to_string(count) +
                                            " VALUE(S) DO NOT FIT THEIR COLUMN OF THE PLOT DATA FILE " +
                                            platform::PathText(ctx.names.plotDataPath) + ":"};
  for (const io::UnreadableField& field : ctx.plot.unreadableFields()) {
    std::string line = "            LINE " + std::to_string(field.line) + ", FIELD " + std::to_string(field.field);
    if (!field.name.empty()) line += ", " + field.name + " " + ValueText(field.value);
    line += ", WRITTEN AS \"" + field.text + "\"";
    lines.push_back(line);
  }
  if (count > static_cast<long long>(ctx.plot.unreadableFields().size())) lines.push_back("            ...");
  lines.push_back("          THE GRAPHS LEAVE THESE VALUES OUT.");
  WriteLines(ctx, lines, ctx.report.isOpen(), true);
}

std::vector<std::string> OutputErrorLines(const std::string& problem) {
  return {"", "", "          *** OUTPUT ERROR ***", "          " + problem,
          "          THE RESULTS OF THIS RUN ARE INCOMPLETE."};
}

// Closes the plot data file and the report, checking that every byte reached the disk.
// A failure stops the run (status 1) with a message on the console and, when the
// report itself is still sound, in the report.
void FinishOutput(RunContext& ctx) {
  std::string problem;
  if (ctx.plot.isOpen() && ctx.plot.good()) WarnUnreadablePlotFields(ctx);
  if (!ctx.plot.Close()) {
    problem = "THE PLOT DATA FILE " + platform::PathText(ctx.names.plotDataPath) +
              " COULD NOT BE WRITTEN COMPLETELY (" + ctx.plot.failure() + ").";
    if (ctx.report.isOpen()) WriteLines(ctx, OutputErrorLines(problem), true, false);
  }
  if (!ctx.report.Close()) {
    const std::string reportProblem = "THE OUTPUT FILE " + platform::PathText(ctx.names.reportPath) +
                                      " COULD NOT BE WRITTEN COMPLETELY (" + ctx.report.failure() + ").";
    problem = problem.empty() ? reportProblem : problem + " " + reportProblem;
  }
  if (problem.empty()) return;
  WriteLines(ctx, OutputErrorLines(problem), false, true);
  ctx.result.status = 1;
  ctx.result.message = ctx.result.message.empty() ? problem : ctx.result.message + " " + problem;
}

// True when `a` and `b` name the same file: by identity (device and inode on POSIX, volume
// serial number and file index on Windows, so links, hard links and different spellings of
// one path count) when both exist, by normalised absolute path otherwise.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  std::error_code aError;
  std::error_code bError;
  const bool aExists = std::filesystem::exists(a, aError);
  const bool bExists = std::filesystem::exists(b, bError);
  // A file that exists is never one that certainly does not: no need to resolve the paths,
  // unless the two spell one path ("sub/../in.dat" is missing while "sub" is, yet names the
  // input).
  if (!aError && !bError && aExists != bExists &&
      std::filesystem::absolute(a, ec).lexically_normal() != std::filesystem::absolute(b, ec).lexically_normal()) {
    return false;
  }
  if (aExists && bExists) {
    if (const std::optional<bool> same = platform::SameExistingFile(a, b)) return *same;
  }
  const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
  const std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
  return left == right;
}

// Refuses a run whose report or plot data file is one of its inputs, or both outputs the
// same file: opening the output would truncate what the run is about to read.
std::string OutputOverInputProblem(const io::RunNamesFile& names) {
  const std::pair<const char*, const std::filesystem::path*> outputs[] = {
      {"OUTPUT FILE", &names.reportPath}, {"PLOT DATA FILE", &names.plotDataPath}};
  const std::pair<const char*, const std::filesystem::path*> inputs[] = {
      {"INPUT DATA FILE", &names.inputDataPath}, {"CPT DATA FILE", &names.cptDataPath}};
  for (const auto& [outputKind, output] : outputs) {
    for (const auto& [inputKind, input] : inputs) {
      if (SameFile(*output, *input)) {
        return std::string("THE ") + outputKind + " " + platform::PathText(*output) + " IS THE " + inputKind + " " +
               platform::PathText(*input) + "; NO FILE WAS WRITTEN AND THE INPUT IS LEFT UNTOUCHED.";
      }
    }
  }
  // Both outputs may go to one device such as /dev/null, never to one file.
  const platform::FileKind reportKind = platform::InspectFile(names.reportPath).kind;
  const bool device = reportKind != platform::FileKind::Missing && reportKind != platform::FileKind::Regular;
  if (!device && SameFile(names.reportPath, names.plotDataPath)) {
    return "THE OUTPUT FILE AND THE PLOT DATA FILE ARE THE SAME FILE " + platform::PathText(names.reportPath) +
           "; NO FILE WAS WRITTEN.";
  }
  return {};
}

void Run(RunContext& ctx, const RunRequest& request) {
  ctx.names = request.names;
  ctx.console = request.console;
  ctx.input.tensionReductionFactor = 1.0;
  ctx.waterTableDepth = 99999.0;

  const auto banner = io::BannerLines(ctx.names.versionTag);
  WriteLines(ctx, banner, false, true);

  // Outputs kept in memory, or not at all, can overwrite no file.
  const bool writesFiles = request.reportTarget == OutputTarget::kFile || request.plotTarget == OutputTarget::kFile;
  if (const std::string problem = writesFiles ? OutputOverInputProblem(ctx.names) : std::string(); !problem.empty()) {
    Stop(ctx, problem);
    return;
  }
  if (!OpenOutput(ctx.report, request.reportTarget, ctx.names.reportPath, ctx.result.reportText)) {
    Stop(ctx, "THE OUTPUT FILE " + platform::PathText(ctx.names.reportPath) + " CANNOT BE CREATED.");
    return;
  }
  if (ctx.report.keepsText()) {
    WriteLines(ctx, banner, true, false);
    io::WriteFileBlock(ctx.report, ctx.names);
    io::WriteAnalysisTimestamp(ctx.report, request.clock ? request.clock() : io::CurrentLocalTime());
  }

  std::ifstream file;
  std::istringstream text;
  if (request.inputText != nullptr) {
    text.str(*request.inputText);
  } else {
    // Only a regular file of sane size is read: a FIFO would block the run and a device
    // such as /dev/zero never ends.
    if (const std::string problem =
            io::InputFileProblem(ctx.names.inputDataPath, "INPUT DATA FILE " + platform::PathText(ctx.names.inputDataPath));
        !problem.empty()) {
      Stop(ctx, problem);
      return;
    }
    file.open(ctx.names.inputDataPath, std::ios::binary);
    if (!file) {
      Stop(ctx, "THE INPUT DATA FILE " + platform::PathText(ctx.names.inputDataPath) + " CANNOT BE OPENED.");
      return;
    }
  }
  if (!OpenOutput(ctx.plot, request.plotTarget, ctx.names.plotDataPath, ctx.result.plotText)) {
    Stop(ctx, "THE PLOT DATA FILE " + platform::PathText(ctx.names.plotDataPath) + " CANNOT BE CREATED.");
    return;
  }
  ctx.plot.CheckNumberFields();
  ctx.capacityOnly = request.capacityOnly && !ctx.keepsText();
  if (!ReadInput(ctx, request.inputText != nullptr ? static_cast<std::istream&>(text) : file)) return;
  if (file.is_open()) file.close();
  ctx.labels = io::SelectUnitLabels(ctx.input.unitSystem);
  ctx.result.unitSystem = ctx.input.unitSystem;
  ctx.result.tension = ctx.input.tension();
  ctx.stress.criticalDepthSetting = ctx.input.criticalDepth;
  if (!ReadCpt(ctx, request)) return;

  if (!CheckSoilDepth(ctx)) return;
  WriteLines(ctx, {"", "", "         COMPUTATION IS PROCEEDING........"}, false, true);

  if (ctx.report.keepsText()) {
    io::WriteInputHeading(ctx.report);
    io::WriteInputEcho(ctx.report, ctx.input, ctx.soil, ctx.labels);
    io::WriteResultHeading(ctx.report);
  }

  if (!PrepareProfile(ctx)) return;
  WarnAboutConeData(ctx);
  RunCapacityPass(ctx, 1);
  RunCapacityPass(ctx, 2);
}

}  // namespace

namespace {

// The memory of one run context per thread, kept from run to run. A context holds
// megabytes of fixed-capacity arrays; obtaining and releasing that much for every run
// costs more than a small run itself where the allocator maps large blocks afresh each
// time (as it does once the dynamic mmap threshold is switched off). Each run still
// constructs a fresh context in it.
class ContextMemory {
 public:
  ContextMemory() = default;
  ContextMemory(const ContextMemory&) = delete;
  ContextMemory& operator=(const ContextMemory&) = delete;
  ~ContextMemory() {
    if (memory_ != nullptr) ::operator delete(memory_, std::align_val_t{alignof(RunContext)});
  }
  /// The memory, or null while a run of this thread already uses it.
  void* Take() {
    if (inUse_) return nullptr;
    if (memory_ == nullptr) memory_ = ::operator new(sizeof(RunContext), std::align_val_t{alignof(RunContext)});
    inUse_ = true;
    return memory_;
  }
  void Give() { inUse_ = false; }

 private:
  void* memory_ = nullptr;
  bool inUse_ = false;
};
thread_local ContextMemory tContextMemory;

// A run context in the thread's kept memory (on the heap when that is in use),
// destroyed at the end of the run.
class ScopedContext {
 public:
  ScopedContext() : memory_(tContextMemory.Take()) {
    // Default-initialised: each member starts from its own initialiser, without the whole
    // context being cleared once more beforehand.
    ctx_ = memory_ != nullptr ? new (memory_) RunContext : new RunContext;
  }
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;
  ~ScopedContext() {
    if (memory_ == nullptr) {
      delete ctx_;
      return;
    }
    ctx_->~RunContext();
    tContextMemory.Give();
  }
  RunContext& operator*() const { return *ctx_; }
  RunContext* operator->() const { return ctx_; }

 private:
  void* memory_;
  RunContext* ctx_;
};

}  // namespace

RunResult RunAnalysis(const RunRequest& request) {
  ScopedContext ctx;
  try {
    Run(*ctx, request);
  } catch (const std::exception& e) {
    Stop(*ctx, std::string("THE ANALYSIS STOPPED UNEXPECTEDLY: ") + e.what());
  }
  FinishOutput(*ctx);
  return std::move(ctx->result);
}

RunResult RunFromNamesFile(const std::filesystem::path& namesFile, const Clock& clock,
                           const ConsoleSink& console) {
  io::RunNamesRead read = io::ReadRunNamesFile(namesFile);
  if (!read.names) {
    const std::string problem = OneLine(read.error);
    if (console) {
      for (const std::string& line : io::RunErrorLines(problem)) console(line);
    }
    RunResult result;
    result.status = 1;
    result.message = problem;
    return result;
  }
  return RunAnalysis({*read.names, clock, console});
}

}  // namespace korva
