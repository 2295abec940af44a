// Checks of the project's input that the analysis engine would refuse, made before a run so
// that the desktop program can name and mark the offending entry in its input window.
#pragma once

#include <string>
#include <vector>

#include "app/project/program_data.h"

namespace korva::app {

/// Every check the desktop program makes before it hands a project to the engine. This list
/// is the one place that names them: RunInputProblems makes those that mark an entry,
/// ValidationMessages (program_data.h) the two of the pile material window.
enum class TPreRunCheck {
  TaperAngle,             ///< FHWA on a tapered pile: the taper gives a negative tip diameter
  ElasticModulus,         ///< no modulus of elasticity
  OuterDiameter,          ///< a circular pile without outside diameter
  InnerDiameter,          ///< a circular pile's inside diameter not below its outside diameter
  NoncircularPerimeter,   ///< a noncircular pile without perimeter
  NoncircularTipArea,     ///< a noncircular pile without tip area
  LayerBottomDepth,       ///< layer bottoms at the ground line or out of order
  LayerIntegerRange,      ///< a whole-number property (blow count, ...) outside its range
  CriticalDepth,          ///< USACE with a user-specified critical depth of 0
  SandWithoutStrength,    ///< a sand layer with neither friction angle nor blow count
};

/// A pre-run check and what the engine itself does with a project it refuses.
struct TPreRunCheckInfo {
  TPreRunCheck check;
  /// False: the engine stops such a run too; the desktop refuses first so that it can name
  /// and mark the entry. True: the engine would run the project under a rule of its own,
  /// and the desktop refuses it all the same, for the reason given.
  bool engineRuns;
  const char* reason;
};

/// The checks, with the engine's side of each. Nothing else is refused: every value the
/// engine takes under a settled rule of its own (a remolded shear strength of 0 under
/// ICP/MTD, Fugro or UWA; a cone resistance of 0; no cone data at all) runs, and the run
/// box shows the engine's warning.
inline constexpr TPreRunCheckInfo kPreRunChecks[] = {
    {TPreRunCheck::TaperAngle, true, "a pile whose tip diameter is negative does not exist"},
    {TPreRunCheck::ElasticModulus, false, ""},
    {TPreRunCheck::OuterDiameter, false, ""},
    {TPreRunCheck::InnerDiameter, false, ""},
    {TPreRunCheck::NoncircularPerimeter, false, ""},
    {TPreRunCheck::NoncircularTipArea, false, ""},
    {TPreRunCheck::LayerBottomDepth, false, ""},
    {TPreRunCheck::LayerIntegerRange, false, ""},
    {TPreRunCheck::CriticalDepth, false, ""},
    {TPreRunCheck::SandWithoutStrength, true,
     "the engine takes the friction angle as 0 (or the last one derived above) and the "
     "capacity of every method that reads it drops without cause"},
};

/// The input window and entry a problem belongs to.
enum class TInputPlace {
  CircularOuterDiameter,
  CircularInnerDiameter,
  NoncircularPerimeter,
  NoncircularTipArea,
  LayerBottomDepth,   ///< the "Depth at Bottom" cell of layer `row` in the soil layers window
  LayerProperty,      ///< column `column` at location `location` (0 top, 1 bottom) of layer `row`
  CriticalDepth,      ///< the user-specified critical depth of the computation methods window
};

/// One value the engine cannot use, with the message that names it.
struct TInputProblem {
  TInputPlace place = TInputPlace::CircularOuterDiameter;
  int row = -1;
  int column = -1;
  int location = -1;
  std::string message;
  TPreRunCheck check = TPreRunCheck::OuterDiameter;
};

/// Returns the problems found, in window order (pile section, soil layers, layer
/// properties, methods); empty when the project may be handed to the engine. Checked: OD
/// above 0 and ID below OD for circular piles, perimeter and tip area above 0 for
/// noncircular ones, layer bottoms below the ground line and increasing, every ranged
/// integer column of the layer properties within its range (blow counts 0 to 100), a friction
/// angle or blow count in every sand layer when a selected method reads the friction angle
/// of sand, and a user-specified critical depth above 0 when USACE uses it.
std::vector<TInputProblem> RunInputProblems(const TProgramData& project);

/// The checks of kPreRunChecks that refuse the project, from RunInputProblems and
/// ValidationMessages together, each once.
std::vector<TPreRunCheck> PreRunRefusals(const TProgramData& project);

}  // namespace korva::app
