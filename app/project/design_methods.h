// The design methods as the desktop program knows them, in one table: the code each has in
// the project file, its place in the capacity tables, plot data blocks and result curves, and
// the words shown for it. Adding a method means a row here (and its formulas in the engine).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korva::app {

/// Method codes shared by `LoadTransferMethod` and the indexes of `CapacityMethods`.
namespace method {
inline constexpr int kFhwa = 1;
inline constexpr int kUsace = 2;
inline constexpr int kLambda = 3;
inline constexpr int kApi = 4;
inline constexpr int kUserSpecified = 5;
inline constexpr int kNgi = 6;
inline constexpr int kIcpMtd = 7;
inline constexpr int kFugro = 8;
inline constexpr int kUwa = 9;
}  // namespace method

inline constexpr int kMethodCount = 9;

/// One design method.
struct TDesignMethod {
  /// Code in the project file: the value of `LoadTransferMethod` and the position in
  /// `CapacityMethods`, 1..9.
  int code;
  /// The method's one name: the engine's, in its report, capacity summary and messages, and
  /// the desktop's, in curve legends, the results summary, the design window, the
  /// calculation package and workbook sheets.
  std::string_view summaryName;
  /// Caption in the computation-methods window: with its mnemonic and the mark of the
  /// load-transfer curves it uses, (*) or (**).
  std::string_view windowCaption;
  /// The method reads cone resistance (a layer's own, else the CPT sounding's), as the
  /// engine's method table says.
  bool coneBased = false;
  /// The method reads the friction angle of sand, as the engine's method table says.
  bool readsSandFrictionAngle = false;
};

/// Every method, in the order of the capacity tables, the plot data blocks and the result
/// curves: user-specified first, then by code.
inline constexpr std::array<TDesignMethod, kMethodCount> kDesignMethods = {{
    {method::kUserSpecified, "User-specified", "Load-transfer Units specified by &User (*)", false, false},
    {method::kFhwa, "FHWA", "FHWA (Fe&deral Highway Administration) (*)", false, true},
    {method::kUsace, "USACE", "USACE (U.S. Army Corps of &Engineers) (*)", false, true},
    {method::kLambda, "Revised Lambda", "Revised &Lambda (*)", false, true},
    {method::kApi, "API RP 2A", "&API RP 2A (American Petroleum Institute) (**)", false, true},
    {method::kNgi, "NGI", "&NGI (Norwegian Geotechnical Institute) (**)", true, false},
    {method::kIcpMtd, "ICP/MTD", "&ICP/MTD (Imperial College of London) (**)", true, true},
    {method::kFugro, "Fugro", "Fugro (Offshore Driven Piles in Sand) (**)", true, false},
    {method::kUwa, "UWA", "UWA (University of Western Australia) (**)", true, true},
}};

/// Returns true for a method code, 1..9.
constexpr bool IsMethodCode(int code) { return code >= 1 && code <= kMethodCount; }

/// Returns the table row of a method code, or nullptr outside 1..9.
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

// The table is complete: every code 1..9 once.
static_assert([] {
  for (int code = 1; code <= kMethodCount; ++code) {
    int rows = 0;
    for (const TDesignMethod& m : kDesignMethods) rows += m.code == code ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}());

/// Returns the name of a method code ("FHWA", "Revised Lambda", "ICP/MTD", ...), empty
/// outside 1..9.
inline std::string MethodShortName(int code) {
  const TDesignMethod* m = FindDesignMethod(code);
  return m != nullptr ? std::string(m->summaryName) : std::string();
}

}  // namespace korva::app
