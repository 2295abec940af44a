// The compiled part of the Python package korva: projects through the desktop program's
// project core, in-process runs of the engine and the batch runner of capacity studies.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/controls/unit_templates.h"
#include "app/project/design_methods.h"
#include "app/project/program_data.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"
#include "app/project/sample_rule.h"
#include "app/project/text_file.h"
#include "common/safe_file.h"
#include "common/typed_number.h"
#include "common/version.h"
#include "engine/driver/run_analysis.h"
#include "engine/io/run_names.h"
#include "python/cpt_binding.h"

namespace py = pybind11;
using namespace korva;

namespace {

constexpr const char* kVersionTag = korva::kVersion;

/// One layer property as the Python side names it: the column of the soil type's table.
struct PropertySpec {
  const char* name;
  int sand;  // column in the sand table, -1 when sand has no such property
  int clay;
  int silt;
};

// Properties that hold whole numbers are read and written as integers.
constexpr PropertySpec kProperties[] = {
    {"unit_weight", app::sand_column::kUnitWeight, app::clay_column::kUnitWeight, app::silt_column::kUnitWeight},
    {"friction_angle", app::sand_column::kFrictionAngle, -1, app::silt_column::kFrictionAngle},
    {"blow_count", app::sand_column::kBlowCount, -1, app::silt_column::kBlowCount},
    {"ko", app::sand_column::kKo, -1, app::silt_column::kKo},
    {"nq", app::sand_column::kNq, -1, -1},
    {"undrained_shear_strength", -1, app::clay_column::kUndrainedShearStrength,
     app::silt_column::kUndrainedShearStrength},
    {"remolded_shear_strength", -1, app::clay_column::kRemoldedShearStrength, -1},
    {"plasticity_index", -1, app::clay_column::kPlasticityIndex, -1},
    {"yield_stress_ratio", -1, app::clay_column::kYieldStressRatio, -1},
    {"qc", app::sand_column::kQc, app::clay_column::kQc, -1},
    {"user_skin_friction", app::sand_column::kUserSkinFriction, app::clay_column::kUserSkinFriction,
     app::silt_column::kUserSkinFriction},
    {"user_end_bearing", app::sand_column::kUserEndBearing, app::clay_column::kUserEndBearing,
     app::silt_column::kUserEndBearing},
    {"adhesion_method", -1, app::clay_column::kAdhesionMethod, -1},
};

const char* SoilName(int soil) {
  return soil == app::kSoilClay ? "clay" : soil == app::kSoilSilt ? "silt" : "sand";
}

int SoilCode(const std::string& name) {
  if (name == "sand") return app::kSoilSand;
  if (name == "clay") return app::kSoilClay;
  if (name == "silt") return app::kSoilSilt;
  throw py::value_error("soil type must be 'sand', 'clay' or 'silt', not '" + name + "'");
}

/// Returns the column of `property` for a soil type, or -1 when the soil has none.
int PropertyColumn(const std::string& property, int soil) {
  for (const PropertySpec& spec : kProperties) {
    if (property != spec.name) continue;
    return soil == app::kSoilClay ? spec.clay : soil == app::kSoilSilt ? spec.silt : spec.sand;
  }
  throw py::key_error("unknown layer property '" + property + "'");
}

/// A project held by Python: the tables and the scalars of the desktop program's core.
class Project {
 public:
  Project() : tables_(std::make_unique<app::TProjectTables>()) {
    data_ = std::make_unique<app::TProgramData>(*tables_);
  }

  /// Reads a project file of any of the three formats with its .cpt companion file.
  static std::unique_ptr<Project> Read(const std::filesystem::path& path) {
    auto project = std::make_unique<Project>();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      throw std::invalid_argument("project file not found: " + path.string());
    }
    app::TProjectReadResult read =
        app::CreateFromFile(*project->tables_, path, app::FormatCodeForPath(path));
    if (!read.ok) throw std::invalid_argument(path.string() + ": " + read.message);
    // An interrupted save completed, undone or refused on reading: a warning, as the
    // desktop program shows it in a message box.
    if (!read.notice.empty() && PyErr_WarnEx(PyExc_UserWarning, read.notice.c_str(), 1) != 0) {
      throw py::error_already_set();
    }
    project->data_ = std::move(read.project);
    return project;
  }

  /// Creates a project from the texts of its input data and CPT files.
  static std::unique_ptr<Project> FromText(const std::string& input, const std::string& cpt,
                                           const std::string& fileName) {
    auto project = std::make_unique<Project>();
    app::TProjectReadResult read = app::CreateFromText(*project->tables_, input, &cpt, fileName);
    if (!read.ok) throw std::invalid_argument(fileName + ": " + read.message);
    project->data_ = std::move(read.project);
    return project;
  }

  void Write(const std::filesystem::path& path) {
    app::SaveProjectAs(*data_, path);
  }

  std::string InputText() { return app::InputDataText(*data_); }
  std::string CptText() const { return app::CptDataText(*data_); }

  std::unique_ptr<Project> Copy() { return FromText(InputText(), CptText(), data_->FileName); }

  app::TProgramData& data() { return *data_; }
  app::TProjectTables& tables() { return *tables_; }

  int LayerCount() const { return tables_->layerCount(); }

  void CheckLayer(int row) const {
    if (row < 0 || row >= tables_->layerCount()) {
      throw py::index_error("layer " + std::to_string(row) + " does not exist (the project has " +
                            std::to_string(tables_->layerCount()) + " layers)");
    }
  }

  double TopDepth(int row) const { return row == 0 ? 0.0 : tables_->bottomDepth(row - 1); }

  /// Returns the column of a property of layer `row`.
  const app::TColumn& LayerColumn(int row, const std::string& property) const {
    CheckLayer(row);
    const int soil = tables_->soilType(row);
    const int column = PropertyColumn(property, soil);
    if (column < 0) throw py::key_error(std::string("a ") + SoilName(soil) + " layer has no '" + property + "'");
    return tables_->layerData(row).column(column);
  }

  /// Returns the top and bottom value of a property of layer `row`.
  std::pair<double, double> LayerValue(int row, const std::string& property) const {
    const app::TColumn& c = LayerColumn(row, property);
    if (c.columnClass() == app::ColumnClass::Int) return {c.getInteger(0), c.getInteger(1)};
    return {c.getFloat(0), c.getFloat(1)};
  }

  /// The same for Python: integers for the whole-number columns (blow count, adhesion
  /// method), floats for the others.
  py::tuple LayerValueObject(int row, const std::string& property) const {
    const app::TColumn& c = LayerColumn(row, property);
    if (c.columnClass() == app::ColumnClass::Int) return py::make_tuple(c.getInteger(0), c.getInteger(1));
    return py::make_tuple(c.getFloat(0), c.getFloat(1));
  }

  void SetLayerValue(int row, const std::string& property, double top, double bottom) {
    CheckLayer(row);
    const int soil = tables_->soilType(row);
    const int column = PropertyColumn(property, soil);
    if (column < 0) throw py::key_error(std::string("a ") + SoilName(soil) + " layer has no '" + property + "'");
    app::TGridTable& data = tables_->layerData(row);
    app::TColumn& c = data.column(column);
    if (c.columnClass() == app::ColumnClass::Int) {
      if (top != std::round(top) || bottom != std::round(bottom)) {
        throw py::value_error("'" + property + "' takes whole numbers");
      }
      c.setInteger(0, static_cast<int>(top));
      c.setInteger(1, static_cast<int>(bottom));
    } else {
      c.setFloat(0, top);
      c.setFloat(1, bottom);
    }
  }

  std::string LayerUnit(int row, const std::string& property) const {
    CheckLayer(row);
    const int column = PropertyColumn(property, tables_->soilType(row));
    if (column < 0) return {};
    const app::TColumn& c = tables_->layerData(row).column(column);
    if (c.columnClass() != app::ColumnClass::Float) return {};
    const auto& unitTemplate = static_cast<const app::TFloatColumn&>(c).unitsTemplate();
    return unitTemplate.empty() ? std::string() : app::ExpandUnitNames(unitTemplate, data_->UnitSystem);
  }

  std::vector<std::string> LayerProperties(int row) const {
    CheckLayer(row);
    std::vector<std::string> names;
    for (const PropertySpec& spec : kProperties) {
      if (PropertyColumn(spec.name, tables_->soilType(row)) >= 0) names.emplace_back(spec.name);
    }
    return names;
  }

  double LayerScalar(int row, int column) const {
    CheckLayer(row);
    return tables_->soilLayers.column(column).getFloat(row);
  }
  void SetLayerScalar(int row, int column, double value) {
    CheckLayer(row);
    tables_->soilLayers.column(column).setFloat(row, value);
  }

  /// Appends a layer (or sets the only, still empty, one of a new project).
  int AddLayer(const std::string& soilName, double bottomDepth) {
    const int soil = SoilCode(soilName);
    int row = tables_->layerCount();
    if (row >= app::kMaxLayers) throw py::value_error("a project holds at most " + std::to_string(app::kMaxLayers) + " layers");
    if (row > 0 && !(bottomDepth > tables_->bottomDepth(row - 1))) {
      throw py::value_error("the bottom of a layer must lie below the bottom of the layer above");
    }
    if (!(bottomDepth > 0.0)) throw py::value_error("the bottom depth of a layer must be above 0");
    tables_->soilLayers.setRowCount(row + 1);
    tables_->soilLayers.column(app::layer_column::kSoilType).setInteger(row, soil);
    tables_->soilLayers.column(app::layer_column::kBottomDepth).setFloat(row, bottomDepth);
    return row;
  }

  void ClearLayers() { tables_->soilLayers.setRowCount(0); }

 private:
  std::unique_ptr<app::TProjectTables> tables_;
  std::unique_ptr<app::TProgramData> data_;
};

/// A numpy array of the values; doubles as typed (TypedNumber), as korva run writes them.
template <typename T>
py::array_t<T> Array(const std::vector<T>& values) {
  py::array_t<T> out(static_cast<py::ssize_t>(values.size()));
  auto view = out.template mutable_unchecked<1>();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if constexpr (std::is_same_v<T, double>) {
      view(static_cast<py::ssize_t>(i)) = TypedNumber(values[i]);
    } else {
      view(static_cast<py::ssize_t>(i)) = values[i];
    }
  }
  return out;
}

py::dict CurveDict(const CurveDetail& curve) {
  std::vector<double> x;
  std::vector<double> y;
  for (const auto& [first, second] : curve.points) {
    x.push_back(first);
    y.push_back(second);
  }
  py::dict d;
  d["number"] = curve.number;
  d["depth"] = TypedNumber(curve.depth);
  d["x"] = Array(x);
  d["y"] = Array(y);
  return d;
}

/// A run's results, held as the engine handed them over and converted into Python values
/// and numpy arrays part by part when Python first asks for them: the capacity tables and
/// the run's messages at once, the load-transfer curves (the bulk: a few hundred small
/// arrays) only when they are read.
struct RunOutcome {
  RunResult result;
  std::vector<std::string> console;
};

/// What every caller reads of a run: (status, message, unit system, tension, report,
/// console lines, warnings, load-transfer method, methods as (code, name)). The rest is
/// converted when read.
py::tuple OutcomeHead(const RunOutcome& outcome) {
  const RunResult& r = outcome.result;
  py::list methods;
  for (const RunDetails::Method& m : r.details.methods) methods.append(py::make_tuple(m.methodCode, m.methodName));
  return py::make_tuple(r.status, r.message, r.unitSystem, r.tension, r.reportText, outcome.console, r.warnings,
                        r.details.loadTransferMethod, methods);
}

/// The summary of each method at the full embedded length.
py::list OutcomeSummaries(const RunOutcome& outcome) {
  py::list summaries;
  for (const MethodSummary& m : outcome.result.methods) {
    py::dict s;
    s["code"] = m.methodCode;
    s["name"] = m.methodName;
    s["penetration"] = m.penetration;
    s["skin_friction"] = m.skinFriction;
    s["end_bearing"] = m.endBearing;
    s["ultimate_capacity"] = m.ultimateCapacity;
    summaries.append(s);
  }
  return summaries;
}

/// Column `column` of method `method`'s capacity table (0 penetration, 1 skin friction,
/// 2 end bearing or self weight, 3 ultimate capacity, 4 unit skin friction, 5 plug flag),
/// typed as korva run writes the numbers.
py::array OutcomeColumn(const RunOutcome& outcome, std::size_t method, int column) {
  const auto& methods = outcome.result.details.methods;
  if (method >= methods.size() || column < 0 || column > 5) throw py::index_error("no such column of the results");
  const auto& rows = methods[method].rows;
  const auto n = static_cast<py::ssize_t>(rows.size());
  if (column == 5) {
    py::array_t<int> plug(n);
    int* out = plug.mutable_data();
    for (py::ssize_t i = 0; i < n; ++i) out[i] = rows[static_cast<std::size_t>(i)].plugFlag;
    return std::move(plug);
  }
  static constexpr double CapacityRowDetail::*kMembers[] = {&CapacityRowDetail::penetration, &CapacityRowDetail::skinFriction,
                                                             &CapacityRowDetail::endBearing, &CapacityRowDetail::ultimateCapacity,
                                                             &CapacityRowDetail::unitSkinFriction};
  const double CapacityRowDetail::*member = kMembers[column];
  py::array_t<double> values(n);
  double* out = values.mutable_data();
  for (py::ssize_t i = 0; i < n; ++i) out[i] = TypedNumber(rows[static_cast<std::size_t>(i)].*member);
  return std::move(values);
}

py::list CurveList(const std::vector<CurveDetail>& curves) {
  py::list out;
  for (const CurveDetail& c : curves) out.append(CurveDict(c));
  return out;
}

py::list OutcomeDistributions(const RunOutcome& outcome) {
  py::list distributions;
  for (const auto& rows : outcome.result.details.distributions) {
    std::vector<double> depth, load, movement;
    for (const auto& row : rows) {
      depth.push_back(row.depth);
      load.push_back(row.load);
      movement.push_back(row.movement);
    }
    py::dict dd;
    dd["depth"] = Array(depth);
    dd["load"] = Array(load);
    dd["movement"] = Array(movement);
    distributions.append(dd);
  }
  return distributions;
}

py::dict OutcomeSettlement(const RunOutcome& outcome) {
  std::vector<double> topLoad, topMove, tipLoad, tipMove;
  for (const auto& p : outcome.result.details.settlement) {
    topLoad.push_back(p.topLoad);
    topMove.push_back(p.topMovement);
    tipLoad.push_back(p.tipLoad);
    tipMove.push_back(p.tipMovement);
  }
  py::dict settlement;
  settlement["top_load"] = Array(topLoad);
  settlement["top_movement"] = Array(topMove);
  settlement["tip_load"] = Array(tipLoad);
  settlement["tip_movement"] = Array(tipMove);
  return settlement;
}

io::RunNamesFile NamesFor(const std::filesystem::path& project, const std::filesystem::path& outDir) {
  io::RunNamesFile names;
  names.versionTag = io::VersionTagField(kVersionTag);
  std::filesystem::path stem = outDir / project.stem();
  names.inputDataPath = project;
  names.reportPath = std::filesystem::path(stem).replace_extension(".kv7o");
  names.plotDataPath = std::filesystem::path(stem).replace_extension(".kv7p");
  names.cptDataPath = std::filesystem::path(project).replace_extension(".cpt");
  return names;
}

/// Runs the project in-process. The engine runs without the GIL on texts taken from the
/// project beforehand, so other Python threads may run (and change projects) meanwhile.
/// With `outDir` the report and the plot data file are also written there.
std::unique_ptr<RunOutcome> RunProject(Project& project, const std::string& outDir, bool report) {
  const std::string input = project.InputText();
  const std::string cpt = project.CptText();
  const std::filesystem::path fileName = project.data().FileName;
  std::vector<std::string> console;
  RunResult result;
  {
    py::gil_scoped_release release;
    RunRequest request;
    request.names = NamesFor(fileName, outDir.empty() ? fileName.parent_path() : std::filesystem::path(outDir));
    request.console = [&console](std::string_view line) { console.emplace_back(line); };
    request.inputText = &input;
    request.cptText = &cpt;
    request.reportTarget = !outDir.empty() ? OutputTarget::kFile : report ? OutputTarget::kMemory : OutputTarget::kNone;
    request.plotTarget = outDir.empty() ? OutputTarget::kNone : OutputTarget::kFile;
    result = RunAnalysis(request);
    if (!outDir.empty() && report) {
      // The report was written to its file; hand its text back as well.
      std::ifstream in(request.names.reportPath, std::ios::binary);
      result.reportText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return std::make_unique<RunOutcome>(RunOutcome{std::move(result), std::move(console)});
}

/// Runs the base project once per row of `factors` (samples x targets), each sample made
/// by the project core's sample rule (app::TSampleRule: which values a target's factor
/// multiplies), and returns per run the status and message and, per selected method, the
/// ultimate capacity at every printed penetration. Runs without the GIL; the report and
/// plot data are not kept. A target is a layer property by its Python name, or
/// "qc_scale", the layer's cone resistance.
py::dict RunSamples(const std::string& input, const std::string& cpt, const std::string& fileName,
                    const std::vector<std::pair<int, std::string>>& targetList,
                    py::array_t<double, py::array::c_style | py::array::forcecast> factorArray) {
  if (factorArray.ndim() != 2 || factorArray.shape(1) != static_cast<py::ssize_t>(targetList.size())) {
    throw py::value_error("factors must be a (samples x targets) array");
  }
  std::unique_ptr<Project> project = Project::FromText(input, cpt, fileName);
  std::vector<app::TSampleTarget> targets;
  for (const auto& [layer, property] : targetList) {
    project->CheckLayer(layer);
    if (property == "qc_scale") {
      targets.push_back({layer, app::kLayerConeResistance});
      continue;
    }
    const int soil = project->tables().soilType(layer);
    const int column = PropertyColumn(property, soil);
    if (column < 0) throw py::key_error(std::string("a ") + SoilName(soil) + " layer has no '" + property + "'");
    targets.push_back({layer, column});
  }
  const app::TSampleRule rule(project->data(), std::move(targets));
  const py::ssize_t samples = factorArray.shape(0);
  const auto factors = factorArray.unchecked<2>();

  std::vector<int> statuses(static_cast<std::size_t>(samples), 0);
  std::vector<std::string> messages(static_cast<std::size_t>(samples));
  std::vector<int> methodCodes;
  std::vector<std::string> methodNames;
  std::vector<double> penetrations;
  std::vector<double> totals;  // samples x methods x rows, NaN where a run gave nothing
  {
    py::gil_scoped_release release;
    io::RunNamesFile names = NamesFor(fileName, std::filesystem::path(fileName).parent_path());
    std::vector<std::vector<double>> runTotals(static_cast<std::size_t>(samples));
    for (py::ssize_t s = 0; s < samples; ++s) {
      rule.Apply(project->data(), std::span<const double>(factors.data(s, 0), rule.targetCount()));
      const std::string sampleInput = project->InputText();
      const std::string sampleCpt = rule.changesCpt() ? project->CptText() : cpt;
      RunRequest request;
      request.names = names;
      request.inputText = &sampleInput;
      request.cptText = &sampleCpt;
      request.reportTarget = OutputTarget::kNone;
      request.plotTarget = OutputTarget::kNone;
      request.capacityOnly = true;  // a sample's capacities are all the study reads
      const RunResult result = RunAnalysis(request);
      statuses[static_cast<std::size_t>(s)] = result.status;
      messages[static_cast<std::size_t>(s)] = result.message;
      if (result.status != 0) continue;
      if (methodCodes.empty()) {
        for (const RunDetails::Method& m : result.details.methods) {
          methodCodes.push_back(m.methodCode);
          methodNames.push_back(m.methodName);
        }
        if (!result.details.methods.empty()) {
          for (const CapacityRowDetail& row : result.details.methods.front().rows) penetrations.push_back(row.penetration);
        }
      }
      std::vector<double>& out = runTotals[static_cast<std::size_t>(s)];
      out.assign(methodCodes.size() * penetrations.size(), std::numeric_limits<double>::quiet_NaN());
      for (std::size_t m = 0; m < result.details.methods.size() && m < methodCodes.size(); ++m) {
        const auto& rows = result.details.methods[m].rows;
        for (std::size_t i = 0; i < rows.size() && i < penetrations.size(); ++i) {
          out[m * penetrations.size() + i] = rows[i].ultimateCapacity;
        }
      }
    }
    const std::size_t width = methodCodes.size() * penetrations.size();
    totals.assign(static_cast<std::size_t>(samples) * width, std::numeric_limits<double>::quiet_NaN());
    for (py::ssize_t s = 0; s < samples; ++s) {
      const auto& out = runTotals[static_cast<std::size_t>(s)];
      if (out.size() == width) std::copy(out.begin(), out.end(), totals.begin() + s * static_cast<py::ssize_t>(width));
    }
  }
  py::array_t<double> totalArray({samples, static_cast<py::ssize_t>(methodCodes.size()),
                                  static_cast<py::ssize_t>(penetrations.size())});
  std::copy(totals.begin(), totals.end(), totalArray.mutable_data());
  py::dict d;
  d["status"] = Array(statuses);
  d["messages"] = messages;
  d["method_codes"] = methodCodes;
  d["method_names"] = methodNames;
  d["penetration"] = Array(penetrations);
  d["capacity"] = totalArray;
  return d;
}

// Scalar attributes of the project: Python name, member, and the unit template (empty
// when the value has no unit).
#define KORVA_SCALAR(cls, name, member, doc) \
  cls.def_property(                           \
      name, [](Project& p) { return p.data().member; }, [](Project& p, decltype(app::TProgramData::member) v) { \
        p.data().member = v; }, doc)


// The safe writer and the regular-file reader (common/safe_file.h) for the Python parts, so
// that their outputs and inputs follow the same rules as the command line's. Failures raise
// OSError with the writer's message.
[[noreturn]] void RaiseOsError(const std::string& message) {
  PyErr_SetString(PyExc_OSError, message.c_str());
  throw py::error_already_set();
}

void WriteFileForPython(const std::filesystem::path& path, const py::bytes& data,
                        const std::vector<std::pair<std::filesystem::path, std::string>>& inputs) {
  std::vector<InputFile> files;
  for (const auto& [input, role] : inputs) files.push_back({input, role});
  const std::string_view bytes(data);
  std::string error;
  bool written = false;
  {
    py::gil_scoped_release release;
    written = WriteFileSafely(path, bytes, error, files);
  }
  if (!written) RaiseOsError(error);
}

py::bytes ReadFileForPython(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  std::string bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(path, maxBytes, bytes, error);
  if (status == ReadStatus::Missing) {
    PyErr_SetString(PyExc_FileNotFoundError, error.c_str());
    throw py::error_already_set();
  }
  if (status != ReadStatus::Read) RaiseOsError(error);
  return py::bytes(bytes);
}

std::string OutputCheckForPython(const std::filesystem::path& output,
                                 const std::vector<std::pair<std::filesystem::path, std::string>>& inputs) {
  std::vector<InputFile> files;
  for (const auto& [input, role] : inputs) files.push_back({input, role});
  if (std::string e = OutputOverInput(output, files); !e.empty()) return e;
  return OutputRefusal(output);
}

std::vector<std::pair<std::filesystem::path, std::string>> ProjectFilesForPython(const std::filesystem::path& project) {
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  for (const InputFile& input : ProjectFileInputs(project)) files.emplace_back(input.path, input.role);
  return files;
}

}  // namespace

// Load tests (load_test_module.cpp).
namespace korva {
void BindLoadTests(py::module_& m);
}

PYBIND11_MODULE(_korva, m) {
  m.doc() = "Compiled core of the korva package (use the korva package itself).";
  // Projects that cannot be read or written raise korva.ProjectError (a ValueError).
  py::register_exception<std::invalid_argument>(m, "ProjectError", PyExc_ValueError);

  py::class_<Project> project(m, "Project");
  project.def(py::init<>())
      .def_static("read", &Project::Read, py::arg("path"))
      .def_static("from_text", &Project::FromText, py::arg("input_text"), py::arg("cpt_text"), py::arg("file_name"))
      .def("write",
           [](Project& p, const std::filesystem::path& path) {
             try {
               p.Write(path);
             } catch (const app::EFileWriteError& e) {
               throw std::invalid_argument(e.what());
             }
           },
           py::arg("path"))
      .def("input_text", &Project::InputText)
      .def("validation_messages", [](Project& p) { return app::ValidationMessages(p.data()); })
      .def("cpt_text", &Project::CptText)
      .def("copy", &Project::Copy)
      .def("set_units", [](Project& p, int system) {
        if (system != app::kEnglishUnits && system != app::kSiUnits) {
          throw py::value_error("unit system must be " + std::to_string(app::kEnglishUnits) + " or " +
                                std::to_string(app::kSiUnits));
        }
        p.data().SetUnits(system);
      })
      .def_property_readonly("unit_system", [](Project& p) { return p.data().UnitSystem; })
      .def("unit_label", [](Project& p, const std::string& unitTemplate) {
        return app::ExpandUnitNames(unitTemplate, p.data().UnitSystem);
      })
      .def("layer_count", &Project::LayerCount)
      .def("layer_soil", [](Project& p, int row) {
        p.CheckLayer(row);
        return std::string(SoilName(p.tables().soilType(row)));
      })
      .def("layer_top", [](Project& p, int row) {
        p.CheckLayer(row);
        return p.TopDepth(row);
      })
      .def("layer_bottom", [](Project& p, int row) {
        p.CheckLayer(row);
        return p.tables().bottomDepth(row);
      })
      .def("set_layer_bottom", [](Project& p, int row, double depth) {
        p.CheckLayer(row);
        const double top = p.TopDepth(row);
        if (!(depth > top)) throw py::value_error("the bottom of a layer must lie below its top");
        if (row + 1 < p.LayerCount() && !(depth < p.tables().bottomDepth(row + 1))) {
          throw py::value_error("the bottom of a layer must lie above the bottom of the layer below");
        }
        p.tables().soilLayers.column(app::layer_column::kBottomDepth).setFloat(row, depth);
      })
      .def("layer_value", &Project::LayerValueObject)
      .def("set_layer_value", &Project::SetLayerValue)
      .def("layer_unit", &Project::LayerUnit)
      .def("layer_properties", &Project::LayerProperties)
      .def("layer_scalar", &Project::LayerScalar)
      .def("set_layer_scalar", &Project::SetLayerScalar)
      .def("add_layer", &Project::AddLayer)
      .def("clear_layers", &Project::ClearLayers)
      .def_property(
          "cpt",
          [](Project& p) {
            const auto points = p.data().CptPoints();
            py::array_t<double> out({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
            auto v = out.mutable_unchecked<2>();
            for (std::size_t i = 0; i < points.size(); ++i) {
              v(static_cast<py::ssize_t>(i), 0) = points[i].depth;
              v(static_cast<py::ssize_t>(i), 1) = points[i].qc;
            }
            return out;
          },
          [](Project& p, py::array_t<double, py::array::c_style | py::array::forcecast> a) {
            if (a.ndim() != 2 || (a.shape(1) != 2 && a.shape(0) != 0)) {
              throw py::value_error("CPT points must be an (n x 2) array of depth and qc");
            }
            if (a.shape(0) > app::kMaxCptPoints) {
              throw py::value_error("a project holds at most " + std::to_string(app::kMaxCptPoints) + " CPT points");
            }
            std::vector<app::TCptPoint> points;
            auto v = a.unchecked<2>();
            for (py::ssize_t i = 0; i < a.shape(0); ++i) {
              app::TCptPoint point;
              point.depth = v(i, 0);
              point.qc = v(i, 1);
              if (!std::isfinite(point.qc) || !std::isfinite(point.depth)) throw py::value_error("CPT points must be finite");
              points.push_back(point);
            }
            p.data().SetCptPoints(points);
            // Points set from Python are no longer the imported sounding the file named.
            p.data().CptSoundingSource.clear();
          })
      .def_property(
          "methods",
          [](Project& p) {
            std::vector<int> codes;
            for (int code = 1; code <= app::kMethodCount; ++code) {
              if (p.data().MethodSelected(code)) codes.push_back(code);
            }
            return codes;
          },
          [](Project& p, const std::vector<int>& codes) {
            std::array<int, app::kMethodCount + 1> flags{};
            for (int code : codes) {
              if (!app::IsMethodCode(code)) {
                throw py::value_error("method codes run from 1 to " + std::to_string(app::kMethodCount) + ", not " +
                                     std::to_string(code));
              }
              flags[static_cast<std::size_t>(code)] = 1;
            }
            p.data().CapacityMethods = flags;
          })
      .def_property(
          "extra_tz_depths",
          [](Project& p) {
            std::vector<double> depths;
            if (p.data().PrintsExtraTz()) {
              for (int r = 0; r < p.tables().TblTZDepth.rowCount(); ++r) {
                depths.push_back(p.tables().TblTZDepth.column(0).getFloat(r));
              }
            }
            return depths;
          },
          [](Project& p, const std::vector<double>& depths) {
            if (depths.size() > static_cast<std::size_t>(app::kMaxExtraTzDepths)) {
              throw py::value_error("a project holds at most " + std::to_string(app::kMaxExtraTzDepths) +
                                    " extra t-z depths");
            }
            p.data().PrintExtraTZ = depths.empty() ? 0 : 1;
            p.tables().TblTZDepth.setRowCount(depths.empty() ? 1 : static_cast<int>(depths.size()));
            for (std::size_t i = 0; i < depths.size(); ++i) {
              p.tables().TblTZDepth.column(0).setFloat(static_cast<int>(i), depths[i]);
            }
          });
  KORVA_SCALAR(project, "file_name", FileName, "");
  KORVA_SCALAR(project, "title", Title, "");
  KORVA_SCALAR(project, "designer", DesignerName, "");
  KORVA_SCALAR(project, "job_number", JobNumber, "");
  KORVA_SCALAR(project, "print_every", PrintEvery, "");
  KORVA_SCALAR(project, "noncircular_perimeter", NoncircularPerimeter, "");
  KORVA_SCALAR(project, "constant_section_area", ConstantSectionArea, "");
  KORVA_SCALAR(project, "noncircular_tip_area", NoncircularTipArea, "");
  KORVA_SCALAR(project, "outer_diameter", OuterDiameter, "");
  KORVA_SCALAR(project, "inner_diameter", InnerDiameter, "");
  KORVA_SCALAR(project, "elastic_modulus", ElasticModulus, "");
  KORVA_SCALAR(project, "stickup_length", StickupLength, "");
  KORVA_SCALAR(project, "total_length", TotalLength, "");
  KORVA_SCALAR(project, "end_section_length", EndSectionLength, "");
  KORVA_SCALAR(project, "end_section_inner_diameter", EndSectionInnerDiameter, "");
  KORVA_SCALAR(project, "zero_friction_length", ZeroFrictionLength, "");
  KORVA_SCALAR(project, "increment_length", IncrementLength, "");
  KORVA_SCALAR(project, "taper_angle", TaperAngle, "");
  KORVA_SCALAR(project, "load_transfer_method", LoadTransferMethod, "");
  KORVA_SCALAR(project, "pile_type", PileType, "");
  KORVA_SCALAR(project, "loading_type", LoadingType, "");
  KORVA_SCALAR(project, "clay_condition", ClayCondition, "");
  KORVA_SCALAR(project, "plug_condition", PlugCondition, "");
  KORVA_SCALAR(project, "area_mode", AreaMode, "");
  KORVA_SCALAR(project, "tension_reduction_factor", TensionReductionFactor, "");
  KORVA_SCALAR(project, "is_circular", IsCircular, "");
  KORVA_SCALAR(project, "closed_end", IsClosedEnd, "");
  KORVA_SCALAR(project, "tz_factor_mode", TZFactorMode, "");
  KORVA_SCALAR(project, "critical_depth_mode", CriticalDepthMode, "");
  KORVA_SCALAR(project, "critical_depth", CriticalDepth, "");

  py::class_<RunOutcome>(m, "RunOutcome", "A run's results, converted part by part when first read.")
      .def("head", &OutcomeHead, "Status, messages and the methods (code, name).")
      .def("summaries", &OutcomeSummaries)
      .def("column", &OutcomeColumn, py::arg("method"), py::arg("column"))
      .def("tz_curves", [](const RunOutcome& o) { return CurveList(o.result.details.tzCurves); })
      .def("tip_curve", [](const RunOutcome& o) { return CurveDict(o.result.details.tipCurve); })
      .def("extra_tz_curves", [](const RunOutcome& o) { return CurveList(o.result.details.extraTzCurves); })
      .def("load_distributions", &OutcomeDistributions)
      .def("load_settlement", &OutcomeSettlement);
  m.def("run_project", &RunProject, py::arg("project"), py::arg("out_dir") = std::string(),
        py::arg("report") = true);
  m.def("run_samples", &RunSamples, py::arg("input_text"), py::arg("cpt_text"), py::arg("file_name"),
        py::arg("targets"), py::arg("factors"));
  m.def("method_name", &app::MethodShortName);
  m.def("write_file", &WriteFileForPython, py::arg("path"), py::arg("data"),
        py::arg("inputs") = std::vector<std::pair<std::filesystem::path, std::string>>{});
  m.def("is_regular_file", [](const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
  }, py::arg("path"), "Whether `path` names a regular file (links followed); false on any error.");
  m.def("read_file", &ReadFileForPython, py::arg("path"), py::arg("max_bytes"));
  m.def("output_check", &OutputCheckForPython, py::arg("output"), py::arg("inputs"));
  m.def("project_files", &ProjectFilesForPython, py::arg("project"));
  m.attr("MAX_COMPANION_FILE_BYTES") = kMaxCompanionFileBytes;
  m.attr("MAX_IMPORT_FILE_BYTES") = kMaxImportFileBytes;
  // Code -> the name the results give each method, from the desktop core's method table.
  py::dict summaryNames;
  for (const app::TDesignMethod& method : app::kDesignMethods) {
    summaryNames[py::int_(method.code)] = std::string(method.summaryName);
  }
  m.attr("METHOD_SUMMARY_NAMES") = summaryNames;
  m.attr("VERSION") = kVersionTag;
  korva::BindLoadTests(m);
  python::BindCpt(m);
}
