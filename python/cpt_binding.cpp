// The cone-sounding readers of the desktop program for Python: korva.read_cpt gives a
// sounding's readings in the file's units, and korva.Project.cpt converts readings into the
// project's CPT points exactly as the desktop program's import does.
#include "python/cpt_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/project/cpt_import.h"
#include "app/project/cpt_sounding.h"

namespace py = pybind11;

namespace korva::python {
namespace {

py::array_t<double> Column(const std::vector<app::TCptReading>& readings, double app::TCptReading::*member) {
  py::array_t<double> out(static_cast<py::ssize_t>(readings.size()));
  auto view = out.mutable_unchecked<1>();
  for (std::size_t i = 0; i < readings.size(); ++i) view(static_cast<py::ssize_t>(i)) = readings[i].*member;
  return out;
}

py::object UnitName(const std::optional<app::TCptUnit>& unit) {
  return unit ? py::object(py::str(unit->name)) : py::object(py::none());
}

/// Reads `path` and returns the chosen sounding: readings as arrays, units and metadata.
py::dict ReadCpt(const std::filesystem::path& path, const std::string& sounding) {
  const app::TCptFile file = app::ReadCptImportFile(path);
  if (!file.ok) throw std::invalid_argument(path.string() + ": " + file.message);
  std::string message;
  const std::optional<std::size_t> index = app::FindCptSounding(file, sounding, message);
  if (!index) {
    std::string names;
    for (const app::TCptSounding& other : file.soundings) names += (names.empty() ? "" : ", ") + other.id;
    throw std::invalid_argument(path.string() + ": " + message + " (soundings: " + names + ")");
  }
  const app::TCptSounding& s = file.soundings[*index];
  py::dict d;
  d["format"] = std::string(app::CptFileFormatName(file.format));
  py::list ids;
  for (const app::TCptSounding& other : file.soundings) ids.append(other.id);
  d["soundings"] = ids;
  d["sounding"] = s.id;
  d["location"] = s.location;
  d["penetration"] = Column(s.readings, &app::TCptReading::penetration);
  d["corrected"] = Column(s.readings, &app::TCptReading::corrected);
  d["qc"] = Column(s.readings, &app::TCptReading::qc);
  d["fs"] = Column(s.readings, &app::TCptReading::fs);
  d["u2"] = Column(s.readings, &app::TCptReading::u2);
  d["has_corrected_depth"] = s.hasCorrectedDepth;
  d["depth_unit"] = s.depthUnit.name;
  d["qc_unit"] = s.qcUnit.name;
  d["fs_unit"] = UnitName(s.fsUnit);
  d["u2_unit"] = UnitName(s.u2Unit);
  py::list columns;
  for (const app::TCptColumn& c : s.columns) columns.append(py::make_tuple(c.name, c.unit));
  d["columns"] = columns;
  return d;
}

/// Converts readings (depth and qc in the named units) into CPT points of the unit system:
/// an (n x 2) array of depth and qc, and the sentence the desktop program shows for an import.
py::tuple CptPoints(const std::vector<double>& depth, const std::vector<double>& qc, const std::string& depthUnit,
                    const std::string& qcUnit, int unitSystem) {
  if (depth.size() != qc.size()) throw std::invalid_argument("depth and qc must have the same length");
  const std::optional<app::TCptUnit> length = app::CptLengthUnit(depthUnit);
  if (!length) throw std::invalid_argument("unknown depth unit '" + depthUnit + "'");
  const std::optional<app::TCptUnit> stress = app::CptStressUnit(qcUnit);
  if (!stress) throw std::invalid_argument("unknown cone resistance unit '" + qcUnit + "'");
  app::TCptSounding sounding;
  sounding.depthUnit = *length;
  sounding.qcUnit = *stress;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < depth.size(); ++i) {
    sounding.readings.push_back({depth[i], nan, qc[i], nan, nan, static_cast<int>(i) + 1});
  }
  const app::TCptPoints points = app::SoundingPoints(sounding, app::TCptDepthReference::Penetration, unitSystem);
  if (!points.ok) throw std::invalid_argument(points.message);
  py::array_t<double> out({static_cast<py::ssize_t>(points.points.size()), py::ssize_t{2}});
  auto view = out.mutable_unchecked<2>();
  for (std::size_t i = 0; i < points.points.size(); ++i) {
    view(static_cast<py::ssize_t>(i), 0) = points.points[i].depth;
    view(static_cast<py::ssize_t>(i), 1) = points.points[i].qc;
  }
  return py::make_tuple(out, app::DescribeCptPoints(points, unitSystem));
}

}  // namespace

void BindCpt(py::module_& m) {
  m.def("read_cpt", &ReadCpt, py::arg("path"), py::arg("sounding") = std::string());
  m.def("cpt_points", &CptPoints, py::arg("depth"), py::arg("qc"), py::arg("depth_unit"), py::arg("qc_unit"),
        py::arg("unit_system"));
}

}  // namespace korva::python
