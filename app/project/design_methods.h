// The design methods as the desktop program knows them, in one table: the code each has in
// the project file, its place in the capacity tables, plot data blocks and result curves, and
// the words shown for it. The codes, order, names and traits come from the identity table the
// engine shares (common/design_method_identity.h); only the window captions are the
// desktop's own.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/design_method_identity.h"

namespace korva::app {

/// Method codes shared by `LoadTransferMethod` and the indexes of `CapacityMethods`: the
/// file codes of the shared identity table.
namespace method {
constexpr int CodeOf(DesignMethod m) { return IdentityOf(m).fileCode; }
inline constexpr int kFhwa = CodeOf(DesignMethod::kFhwa);
inline constexpr int kUsace = CodeOf(DesignMethod::kUsace);
inline constexpr int kLambda = CodeOf(DesignMethod::kRevisedLambda);
inline constexpr int kApi = CodeOf(DesignMethod::kApi);
inline constexpr int kUserSpecified = CodeOf(DesignMethod::kUserSpecified);
inline constexpr int kNgi = CodeOf(DesignMethod::kNgi);
inline constexpr int kIcpMtd = CodeOf(DesignMethod::kIcpMtd);
inline constexpr int kFugro = CodeOf(DesignMethod::kFugro);
inline constexpr int kUwa = CodeOf(DesignMethod::kUwa);
inline constexpr int kUnified = CodeOf(DesignMethod::kUnified);
}  // namespace method

inline constexpr int kMethodCount = korva::kMethodCount;

/// One design method.
struct TDesignMethod {
  /// Code in the project file: the value of `LoadTransferMethod` and the position in
  /// `CapacityMethods`, 1..kMethodCount.
  int code;
  /// The method's one name: the engine's, in its report, capacity summary and messages, and
  /// the desktop's, in curve legends, the results summary, the design window, the
  /// calculation package and workbook sheets.
  std::string_view summaryName;
  /// Caption in the computation-methods window: with its mnemonic and the mark of the
  /// load-transfer curves it uses, (*), (**) or (***).
  std::string_view windowCaption;
  /// The method reads cone resistance (a layer's own, else the CPT sounding's).
  bool coneBased = false;
  /// The method reads the friction angle of sand.
  bool readsSandFrictionAngle = false;
  /// The method's clay friction reads the remolded shear strength.
  bool needsRemoldedStrength = false;
};

namespace design_methods_detail {

// The captions of the computation-methods window, in identity order.
inline constexpr std::array<std::string_view, kMethodCount> kWindowCaptions = {{
    "Load-transfer Units specified by &User (*)",
    "FHWA (Fe&deral Highway Administration) (*)",
    "USACE (U.S. Army Corps of &Engineers) (*)",
    "Revised &Lambda (*)",
    "&API RP 2A (American Petroleum Institute) (**)",
    "&NGI (Norwegian Geotechnical Institute) (**)",
    "&ICP/MTD (Imperial College of London) (**)",
    "Fugro (Offshore Driven Piles in Sand) (**)",
    "UWA (University of Western Australia) (**)",
    "Unified CPT-based Method, Sand and Cla&y (***)",
}};

}  // namespace design_methods_detail

/// Every method, in the order of the capacity tables, the plot data blocks and the result
/// curves (the shared identity table's order: user-specified first, then by code).
inline constexpr std::array<TDesignMethod, kMethodCount> kDesignMethods = [] {
  std::array<TDesignMethod, kMethodCount> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MethodIdentity& id = kMethodIdentities[i];
    rows[i] = {id.fileCode, id.summaryName, design_methods_detail::kWindowCaptions[i],
               id.coneBased, id.readsSandFrictionAngle, id.needsRemoldedStrength};
  }
  return rows;
}();

/// Returns true for a method code, 1..kMethodCount.
constexpr bool IsMethodCode(int code) { return code >= 1 && code <= kMethodCount; }

/// Returns the table row of a method code, or nullptr outside 1..kMethodCount.
constexpr const TDesignMethod* FindDesignMethod(int code) {
  for (const TDesignMethod& m : kDesignMethods) {
    if (m.code == code) return &m;
  }
  return nullptr;
}

/// Method codes in the order of capacity tables, plot data blocks and result curves.
inline constexpr std::array<int, kMethodCount> kMethodCurveOrder = [] {
  std::array<int, kMethodCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = kDesignMethods[i].code;
  return order;
}();

// The table is complete: every code 1..kMethodCount once.
static_assert([] {
  for (int code = 1; code <= kMethodCount; ++code) {
    int rows = 0;
    for (const TDesignMethod& m : kDesignMethods) rows += m.code == code ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}());

/// Returns the name of a method code ("FHWA", "Revised Lambda", "ICP/MTD", ...), empty
/// outside 1..kMethodCount.
inline std::string MethodShortName(int code) {
  const TDesignMethod* m = FindDesignMethod(code);
  return m != nullptr ? std::string(m->summaryName) : std::string();
}

}  // namespace korva::app
