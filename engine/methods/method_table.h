// The design methods in one table: how each is numbered in the input file, where it sits
// in the capacity tables and plot blocks, the words the report and the summaries use for
// it, and the routines that compute it. Adding a method means its identity row
// (common/design_method_identity.h), a row here and its formulas in a file of its own.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/design_method_identity.h"
#include "engine/methods/fhwa.h"
#include "engine/methods/offshore_methods.h"
#include "engine/methods/onshore_methods.h"
#include "engine/methods/unified_method.h"
#include "engine/methods/unit_transfer.h"

namespace korva {

/// A method's unit skin friction along the pile: fills the outer (and, when it computes
/// them, inner) unit friction of every increment and accumulates the skin friction.
/// Report lines of its rules go to `messages` and inputs it lacked to `missing`.
using UnitTransferFn = void (*)(const MethodInputs& in, UnitTransferResult& result,
                                std::vector<std::string>* messages, std::vector<MissingInput>* missing);

/// A method's own unit end bearing (ksf or kPa) at the top and bottom of an increment;
/// methods without one bear by the onshore rules of ComputeUnitEndBearing.
using UnitEndBearingFn = StressPair (*)(const MethodInputs& in, int increment);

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
  // The traits shared with the desktop program (cone-based, offshore, ...) are read from
  // the identity table itself: IdentityOf(method).
  /// The method's unit skin friction; null for the user-specified method, whose unit
  /// values come from the soil data.
  UnitTransferFn unitTransfer = nullptr;
  /// The method's own unit end bearing, or null for the onshore rules.
  UnitEndBearingFn unitEndBearing = nullptr;
};

namespace method_table_detail {

// A row from the method's identity and the engine's own columns.
constexpr MethodInfo Row(DesignMethod method, int pass, std::string_view title, int indent, std::string_view echo,
                         std::string_view flag, UnitTransferFn transfer, UnitEndBearingFn bearing) {
  const MethodIdentity& id = IdentityOf(method);
  return {method, id.fileCode, pass, title, indent, id.summaryName, echo, flag, transfer, bearing};
}

template <DesignMethod M>
StressPair OffshoreBearing(const MethodInputs& in, int increment) {
  return OffshoreUnitEndBearing(M, in, increment);
}

inline void Fhwa(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*, std::vector<MissingInput>*) {
  FhwaUnitTransfer(in, r);
}
inline void Usace(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*, std::vector<MissingInput>*) {
  UsaceUnitTransfer(in, r);
}
inline void Lambda(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*,
                   std::vector<MissingInput>*) {
  RevisedLambdaUnitTransfer(in, r);
}
inline void Api(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*, std::vector<MissingInput>*) {
  ApiUnitTransfer(in, r);
}
inline void Ngi(const MethodInputs& in, UnitTransferResult& r, std::vector<std::string>*,
                std::vector<MissingInput>* missing) {
  NgiUnitTransfer(in, r, missing);
}

}  // namespace method_table_detail

/// Every method, in the order the capacity passes compute them and of the capacity tables,
/// the plot data blocks and the result curves (the identity table's order).
inline constexpr std::array<MethodInfo, kMethodCount> kMethodTable = [] {
  namespace d = method_table_detail;
  return std::array<MethodInfo, kMethodCount>{{
      d::Row(DesignMethod::kUserSpecified, 1, "* GENERAL METHOD *", 29, "- Load-transfer Units specified by User",
             "USER-SPECIFIED FLAG", nullptr, nullptr),
      d::Row(DesignMethod::kFhwa, 1, "*  FED. HWY. METHOD  *", 28, "- FHWA (Federal Highway Administration)",
             "FHWA FLAG", &d::Fhwa, nullptr),
      d::Row(DesignMethod::kUsace, 1, "* ARMY CORPS METHOD  *", 28, "- USACE (U.S. Army Corps of Engineers)",
             "USACE FLAG", &d::Usace, nullptr),
      d::Row(DesignMethod::kRevisedLambda, 1, "*  LAMBDA 2 METHOD   *", 28, "- Revised Lambda", "REVISED LAMBDA FLAG",
             &d::Lambda, nullptr),
      d::Row(DesignMethod::kApi, 2, "*  API RP-2A (1994)  *", 28, "- API RP 2A (American Petroleum Institute)",
             "API RP 2A FLAG", &d::Api, nullptr),
      d::Row(DesignMethod::kNgi, 2, "*  NORWEIGIAN GEOTECHNICAL INSTITUTE (NGI) METHOD  *", 10,
             "- NGI (Norwegian Geotechnical Institute)", "NGI FLAG", &d::Ngi,
             &d::OffshoreBearing<DesignMethod::kNgi>),
      d::Row(DesignMethod::kIcpMtd, 2, "*  IMPERIAL COLLEGE (MTD) METHOD  *", 20,
             "- ICP/MTD (Imperial College of London)", "ICP/MTD FLAG", &IcpUnitTransfer,
             &d::OffshoreBearing<DesignMethod::kIcpMtd>),
      d::Row(DesignMethod::kFugro, 2, "*    FUGRO 2004 (FUGRO) METHOD    *", 20,
             "- FUGRO (Offshore Driven Piles in Sand)", "FUGRO FLAG", &FugroUnitTransfer,
             &d::OffshoreBearing<DesignMethod::kFugro>),
      d::Row(DesignMethod::kUwa, 2, "*  UNIV. OF WESTERN AUSTRALIA (UWA) METHOD  *", 13,
             "- UWA (University of Western Australia)", "UWA FLAG", &UwaUnitTransfer,
             &d::OffshoreBearing<DesignMethod::kUwa>),
      d::Row(DesignMethod::kUnified, 2, "*  UNIFIED CPT-BASED METHOD  *", 22,
             "- Unified CPT-based method (Lehane et al.)", "UNIFIED FLAG", &UnifiedUnitTransfer,
             &UnifiedUnitEndBearing),
  }};
}();

/// The table row of a method.
constexpr const MethodInfo& InfoOf(DesignMethod method) { return kMethodTable[MethodIndex(method)]; }

/// The table row of a file code 1 to kMethodCount; any other code gives API RP 2A, the
/// default load-transfer method.
constexpr const MethodInfo& InfoOfFileCode(int code) {
  for (const MethodInfo& info : kMethodTable) {
    if (info.fileCode == code) return info;
  }
  return InfoOf(DesignMethod::kApi);
}

// Each row is its method's, in identity order, computed by capacity pass 1 or 2. That
// every method but the user-specified one has its unit transfer is checked by a test:
// under the sanitizers a function's address is not a constant.
static_assert([] {
  for (int i = 0; i < kMethodCount; ++i) {
    const MethodInfo& info = kMethodTable[i];
    if (info.method != kMethodIdentities[i].method) return false;
    if (info.capacityPass != 1 && info.capacityPass != 2) return false;
  }
  return true;
}());

}  // namespace korva
