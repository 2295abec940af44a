// The command table of the main window: every menu, menu item and toolbar button with its
// caption, shortcut, icon and handler, read once to build the menus and the toolbar.
#pragma once

#include <QKeySequence>
#include <span>

namespace korva::ui {

class TMainForm;

/// The result plots and commands of the Graphics menu, in menu order.
enum class TResultPlot {
  UnitSkinFriction,
  SkinFriction,
  TipResistance,
  TotalCapacity,
  LoadDistribution,
  Combined,
  AxialLoadSettlement,
  TzCurves,
  ExtraTzCurves,
  QwCurve,
  ExportToExcel,
};
inline constexpr int kResultPlotCount = 11;

/// The menus of the main window, in menu-bar order (Units is the submenu of Options).
enum class TMenuId { File, Data, Options, Units, Computation, Graphics, Window, Help };
inline constexpr int kMenuCount = 8;

/// A command handler: runs the command on the main window.
using TCommandHandler = void (*)(TMainForm&);

/// One menu: its caption and what happens as it opens.
struct TMenuDefinition {
  TMenuId id;
  const char* caption;
  /// The menu it is a submenu of (its first item), or itself for a menu of the menu bar.
  TMenuId parent;
  /// True when the active window's edits are stored as the menu opens, so that its items act
  /// on the project as shown.
  bool storesEdits;
  /// Brings the items up to date as the menu opens (enabled, checked, recent files); may be null.
  TCommandHandler refresh;
};

/// What a row of the command table puts into its menu.
enum class TItemKind {
  Command,
  Separator,
  /// The recent-file items, then a separator; both hidden while the list is empty.
  RecentFiles,
  /// A separator, then an item for each open child window (hidden while none is open).
  WindowList,
};

/// How a command shows a check mark.
enum class TCheck { None, Toggle, OneOfMenu };

/// The toolbar button of a command: its object name (which also names its icon), its hint
/// (text, status tip and the start of its tooltip) and its place on the toolbar.
struct TToolbarButton {
  const char* name = nullptr;
  const char* hint = nullptr;
  /// 1 for the leftmost button; 0 for a command without a button.
  int place = 0;
  bool separatorAfter = false;
};

/// One row of the command table. Commands are found by their object name (`action(name)`).
struct TCommand {
  TMenuId menu;
  TItemKind kind = TItemKind::Command;
  const char* name = nullptr;
  const char* caption = nullptr;
  TCommandHandler handler = nullptr;
  QKeyCombination key = {};
  QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
  TCheck check = TCheck::None;
  TToolbarButton button = {};
};

/// The menus in menu-bar order.
std::span<const TMenuDefinition> MainWindowMenus();
/// The commands in menu order; the toolbar takes the buttons in the order of their places.
std::span<const TCommand> MainWindowCommands();

}  // namespace korva::ui
