// Load tests in the Python module: the comparison of a test with a run's capacity tables,
// and the statistics and plot of many tests, by the desktop core's load-test code.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/loadtest/interpretation.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_comparison.h"
#include "app/loadtest/load_test_summary.h"
#include "app/project/project_file.h"
#include "app/project/project_tables.h"

namespace py = pybind11;

namespace korva {

namespace {

using TMethodTable = std::tuple<int, std::string, std::vector<double>, std::vector<double>>;
using TPair = std::tuple<std::string, int, std::string, std::string, double, double, bool>;

// The comparison's JSON text for the project given by its input text, or a ValueError
// naming the load-test file and the item at fault.
std::string CompareLoadTest(const std::string& inputText, const std::string& fileName, const std::string& loadTestPath,
                            const std::vector<TMethodTable>& methods, int unitSystem) {
  const app::TLoadTestRead read = app::ReadLoadTestFile(loadTestPath);
  if (!read.exists) throw py::value_error("no load test: " + loadTestPath + " does not exist");
  if (!read.test) throw py::value_error(read.error);
  app::TProjectTables tables;
  app::TProjectReadResult project = app::CreateFromText(tables, inputText, nullptr, fileName);
  if (!project.ok || !project.project) throw py::value_error(fileName + ": " + project.message);
  std::vector<std::string> notes;
  const app::TInterpretationPile pile = app::InterpretationPileOf(*project.project, *read.test, notes);
  std::vector<app::TPredictedCapacity> predictions;
  for (const auto& [code, name, penetration, capacity] : methods) predictions.push_back({code, name, penetration, capacity});
  const app::TLoadTestComparison comparison =
      app::CompareLoadTest(*read.test, pile, predictions, unitSystem, std::move(notes));
  return app::LoadTestJsonText(*read.test, comparison);
}

app::TCriterion Criterion(const std::string& key) {
  app::TCriterion criterion;
  if (!app::CriterionFromKey(key, criterion)) {
    throw py::value_error("criterion must be davisson, chinKondner, tenPercentDiameter or maximumLoad, not " + key);
  }
  return criterion;
}

std::vector<app::TLoadTestPair> Pairs(const std::vector<TPair>& pairs) {
  std::vector<app::TLoadTestPair> list;
  for (const auto& [project, code, method, criterion, predicted, measured, extrapolated] : pairs) {
    list.push_back({project, code, method, Criterion(criterion), predicted, measured, extrapolated});
  }
  return list;
}

}  // namespace

void BindLoadTests(py::module_& m) {
  m.def("load_test_compare", &CompareLoadTest, py::arg("input_text"), py::arg("file_name"), py::arg("load_test_path"),
        py::arg("methods"), py::arg("unit_system"));
  m.def(
      "load_test_summary",
      [](const std::vector<TPair>& pairs, const std::string& criterion, const std::vector<std::string>& skipped) {
        const std::vector<app::TLoadTestPair> list = Pairs(pairs);
        const app::TCriterion c = Criterion(criterion);
        return py::make_tuple(app::LoadTestSummaryJson(list, c, skipped), app::LoadTestSummaryCsv(list),
                              app::LoadTestSummarySvg(list, c));
      },
      py::arg("pairs"), py::arg("criterion"), py::arg("skipped"));
}

}  // namespace korva
