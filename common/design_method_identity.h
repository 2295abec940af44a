// Who the design methods are: one identity table read by both the engine's method table and
// the desktop program's, so that the two agree by construction on each method's code, its
// place, its names and its traits.
#pragma once

// Header-only and free of engine types, like the Tomlinson graphs: the desktop program never
// links the engine.

#include <array>
#include <string_view>

namespace korva {

/// The design methods, in the order of the capacity tables, the plot data blocks and the
/// result curves (the identity table's order). The enumerators carry no values of their
/// own: the input file numbers the methods by `fileCode`.
enum class DesignMethod {
  kUserSpecified,
  kFhwa,
  kUsace,
  kRevisedLambda,
  kApi,
  kNgi,
  kIcpMtd,
  kFugro,
  kUwa,
  kUnified,
};

/// Number of design methods, and of selection flags in the input data file.
inline constexpr int kMethodCount = 10;

/// Selection flags every input data file of the current format carries; the flags of the
/// methods added later are written only when set and read only when present.
inline constexpr int kRequiredMethodFlags = 9;

/// One design method's identity and the traits that decide how the rest of the program
/// treats it.
struct MethodIdentity {
  DesignMethod method;
  /// Code in the input data file: the position of its selection flag from 1 and the value
  /// of the load-transfer method.
  int fileCode;
  /// The method's one name: in the report, the capacity summary, the JSON and CSV results,
  /// warnings, Python, curve legends, the design window, the calculation package and workbook
  /// sheets.
  std::string_view summaryName;
  /// The method reads cone resistance (a layer's own, else the CPT sounding's, else one from
  /// the blow count): the run checks the cone data for it and the desktop enables the qc
  /// items of the soil windows.
  bool coneBased = false;
  /// The method reads the friction angle of sand increments: the run names sand layers that
  /// have neither a friction angle nor a blow count for it.
  bool readsSandFrictionAngle = false;
  /// The method's clay friction reads the remolded shear strength (the sensitivity cu/cr).
  bool needsRemoldedStrength = false;
  /// The method's clay and silt rules read the cone (qt, fs) and not the undrained
  /// strength.
  bool clayFromCone = false;
  /// One of the CPT-based offshore methods of 2005 (NGI, ICP/MTD, Fugro, UWA): they share
  /// the clay rules, the end bearing routine and the plug check of an open pile.
  bool offshore2005 = false;
  /// The tip is the gross base with the soil plug in the unit end bearing itself: no coring
  /// resistance and no plug check.
  bool grossBaseOnly = false;
};

/// Every method, in table order (user-specified first, then by file code).
inline constexpr std::array<MethodIdentity, kMethodCount> kMethodIdentities = {{
    {DesignMethod::kUserSpecified, 5, "User-specified", false, false, false, false, false, false},
    {DesignMethod::kFhwa, 1, "FHWA", false, true, false, false, false, false},
    {DesignMethod::kUsace, 2, "USACE", false, true, false, false, false, false},
    {DesignMethod::kRevisedLambda, 3, "Revised Lambda", false, true, false, false, false, false},
    {DesignMethod::kApi, 4, "API RP 2A", false, true, false, false, false, false},
    {DesignMethod::kNgi, 6, "NGI", true, false, false, false, true, false},
    {DesignMethod::kIcpMtd, 7, "ICP/MTD", true, true, true, false, true, false},
    {DesignMethod::kFugro, 8, "Fugro", true, false, true, false, true, false},
    {DesignMethod::kUwa, 9, "UWA", true, true, true, false, true, false},
    {DesignMethod::kUnified, 10, "Unified", true, false, false, true, false, true},
}};

/// Index of a method in the table (and in arrays kept per method).
constexpr int MethodIndex(DesignMethod method) { return static_cast<int>(method); }

/// The identity of a method.
constexpr const MethodIdentity& IdentityOf(DesignMethod method) { return kMethodIdentities[MethodIndex(method)]; }

/// The identity of file code `code`, or nullptr for a code no method has.
constexpr const MethodIdentity* FindIdentityOfFileCode(int code) {
  for (const MethodIdentity& m : kMethodIdentities) {
    if (m.fileCode == code) return &m;
  }
  return nullptr;
}

// The table is complete and in enumerator order: row i is enumerator i, every file code
// 1..kMethodCount once.
static_assert([] {
  for (int i = 0; i < kMethodCount; ++i) {
    if (MethodIndex(kMethodIdentities[i].method) != i) return false;
  }
  for (int code = 1; code <= kMethodCount; ++code) {
    int rows = 0;
    for (const MethodIdentity& m : kMethodIdentities) rows += m.fileCode == code ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}());

}  // namespace korva
