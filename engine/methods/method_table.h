// The design methods in one table: how each is numbered in the input file, where it sits
// in the capacity tables and plot blocks, and the words the report and the summaries use
// for it. Adding a method means a row here plus its formulas.
#pragma once

#include <array>
#include <string_view>

#include "engine/methods/unit_transfer.h"

namespace korva {

struct MethodInfo {
  DesignMethod method;
  /// Code in the input file (`CapacityMethods` position from 1, `LoadTransferMethod`).
  int fileCode;
  /// Capacity pass (1 or 2) that computes the method and writes its table; the first
  /// pass writes the plot data header.
  int capacityPass;
  /// Boxed title of the method's capacity table, and the blanks before it.
  std::string_view reportTitle;
  int titleIndent;
  /// Name in the capacity summary, the JSON and CSV results and report warnings.
  std::string_view summaryName;
  /// Line of the input echo that lists the selected methods.
  std::string_view echoName;
  /// Name of the method's selection flag in input-file messages.
  std::string_view flagName;
  /// The method reads cone resistance (a layer's own, else the CPT sounding's, else one
  /// from the blow count): the run checks the cone data of the project for it.
  bool coneBased = false;
  /// The method reads the friction angle of sand increments: the run names sand layers
  /// that have neither a friction angle nor a blow count for it.
  bool readsSandFrictionAngle = false;
};

/// Every method, in the order the capacity passes compute them and of the capacity tables,
/// the plot data blocks and the result curves (user-specified first, then by file code).
inline constexpr std::array<MethodInfo, kMethodCount> kMethodTable = {{
    {DesignMethod::kUserSpecified, 5, 1, "* GENERAL METHOD *", 29, "User-specified",
     "- Load-transfer Units specified by User", "USER-SPECIFIED FLAG", false, false},
    {DesignMethod::kFhwa, 1, 1, "*  FED. HWY. METHOD  *", 28, "FHWA", "- FHWA (Federal Highway Administration)",
     "FHWA FLAG", false, true},
    {DesignMethod::kUsace, 2, 1, "* ARMY CORPS METHOD  *", 28, "USACE", "- USACE (U.S. Army Corps of Engineers)",
     "USACE FLAG", false, true},
    {DesignMethod::kRevisedLambda, 3, 1, "*  LAMBDA 2 METHOD   *", 28, "Revised Lambda", "- Revised Lambda",
     "REVISED LAMBDA FLAG", false, true},
    {DesignMethod::kApi, 4, 2, "*  API RP-2A (1994)  *", 28, "API RP 2A", "- API RP 2A (American Petroleum Institute)",
     "API RP 2A FLAG", false, true},
    {DesignMethod::kNgi, 6, 2, "*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *", 10, "NGI",
     "- NGI (Norwegian Geotechnical Institute)", "NGI FLAG", true, false},
    {DesignMethod::kIcpMtd, 7, 2, "*  IMPERIAL COLLEGE (MTD) METHOD  *", 20, "ICP/MTD",
     "- ICP/MTD (Imperial College of London)", "ICP/MTD FLAG", true, true},
    {DesignMethod::kFugro, 8, 2, "*    FUGRO 2004 (FUGRO) METHOD    *", 20, "Fugro",
     "- FUGRO (Offshore Driven Piles in Sand)", "FUGRO FLAG", true, false},
    {DesignMethod::kUwa, 9, 2, "*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *", 13, "UWA",
     "- UWA (University of Western Australia)", "UWA FLAG", true, true},
}};

/// The table row of a method.
constexpr const MethodInfo& InfoOf(DesignMethod method) {
  for (const MethodInfo& info : kMethodTable) {
    if (info.method == method) return info;
  }
  return kMethodTable[0];
}

/// The table row of a file code 1 to 9; any other code gives API RP 2A, the default
/// load-transfer method.
constexpr const MethodInfo& InfoOfFileCode(int code) {
  for (const MethodInfo& info : kMethodTable) {
    if (info.fileCode == code) return info;
  }
  return InfoOf(DesignMethod::kApi);
}

// The table is complete: every file code once.
static_assert([] {
  for (const MethodInfo& info : kMethodTable) {
    if (info.capacityPass != 1 && info.capacityPass != 2) return false;
  }
  for (int code = 1; code <= kMethodCount; ++code) {
    int rows = 0;
    for (const MethodInfo& info : kMethodTable) rows += info.fileCode == code ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}());

}  // namespace korva
