// The desktop core keeps its own copy of most capacities and of the method table, since it
// never includes the engine; these tests hold the two copies together.
#include <gtest/gtest.h>

#include <string>

#include "app/plot/result_plots.h"
#include "app/project/design_methods.h"
#include "app/project/project_tables.h"
#include "engine/methods/method_table.h"
#include "engine/model/limits.h"

namespace korva {
namespace {

TEST(EngineAgreement, TheProjectTablesHoldWhatTheEngineAccepts) {
  EXPECT_EQ(app::kMaxCptPoints, kMaxCptPoints);
  EXPECT_EQ(app::kMaxExtraTzDepths, kMaxExtraTzDepths);
  EXPECT_EQ(app::kMaxSectionRows, kMaxSectionRows);
  // Each layer gives the engine two soil points, its top and its bottom.
  EXPECT_EQ(2 * app::kMaxLayers, kMaxSoilPoints);
  // The result loader takes every depth row and extra t-z curve the engine writes.
  EXPECT_GE(app::kMaxPlotDepthPoints, kMaxPileNodes);
  EXPECT_EQ(app::kMaxExtraTzCurves, kMaxExtraTzDepths);
}

TEST(EngineAgreement, MethodsAreNumberedOrderedAndNamedAsInTheEngine) {
  ASSERT_EQ(app::kMethodCount, kMethodCount);
  for (std::size_t i = 0; i < kMethodTable.size(); ++i) {
    const app::TDesignMethod& desktop = app::kDesignMethods[i];
    SCOPED_TRACE(std::string(desktop.summaryName));
    EXPECT_EQ(desktop.code, kMethodTable[i].fileCode);
    EXPECT_EQ(desktop.summaryName, kMethodTable[i].summaryName);
    EXPECT_EQ(desktop.coneBased, IdentityOf(kMethodTable[i].method).coneBased);
    EXPECT_EQ(desktop.readsSandFrictionAngle, IdentityOf(kMethodTable[i].method).readsSandFrictionAngle);
    EXPECT_EQ(app::kMethodCurveOrder[i], desktop.code);
  }
}

}  // namespace
}  // namespace korva
