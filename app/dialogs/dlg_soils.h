// TDlgSoils: the properties window of one soil layer, with the values at the top and the
// bottom of the layer on the tab of its soil type.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <functional>
#include <vector>

class QGridLayout;

#include "app/project/program_data.h"

namespace korva::ui {

class TDataEdit;

/// Shows the reference chart of the adhesion factor: 1, 2 or 3 for Tomlinson graph A, B or C.
using TAdhesionChartHook = std::function<void(QWidget* parent, int chart)>;
/// Replaces the window that shows the adhesion charts (Tomlinson's chart window over the main
/// window by default); an empty hook restores the default.
void SetAdhesionChartHook(TAdhesionChartHook hook);

class TDlgSoils : public QDialog {
  Q_OBJECT
public:
  /// A top and a bottom entry of one property, with its caption label.
  struct TItem {
    QLabel* label = nullptr;
    TDataEdit* top = nullptr;
    TDataEdit* bottom = nullptr;
    int column = 0;
  };

  /// Builds the window for layer `row` (0-based) of the project's layer table and fills it.
  TDlgSoils(app::TProgramData& project, int row, QWidget* parent = nullptr);

  QTabWidget* tabs() const { return mTabs; }
  /// The item of a sub-table column on a tab (0 sand, 1 clay, 2 silt).
  const TItem& item(int tab, int column) const;
  QRadioButton* frictionChoice(int tab) const { return mAngleChoice[static_cast<std::size_t>(tab)]; }
  QRadioButton* blowCountChoice(int tab) const { return mBlowChoice[static_cast<std::size_t>(tab)]; }
  QComboBox* adhesionList() const { return mAdhesion; }
  QPushButton* adhesionButton() const { return mShowGraph; }
  QLabel* sandHeading(int line) const { return mSandHeading[static_cast<std::size_t>(line)]; }
  QWidget* adhesionGroup() const { return mAdhesionGroup; }
  /// The note under the friction angle / blow count choice of a tab (0 sand, 2 silt): it
  /// says which values a changed choice clears, or that the layer holds both.
  QLabel* choiceNote(int tab) const { return mChoiceNote[static_cast<std::size_t>(tab)]; }
  /// Says whether the layer's cone resistance qc is typed or comes from the CPT sounding.
  QLabel* coneSource() const { return mConeSource; }
  QPushButton* closeButton() const { return mClose; }
  QPushButton* cancelButton() const { return mCancel; }

  /// Fills the entries and applies the enabling rules.
  void FormActivate();
  /// Writes the entries into the layer's table. Returns false when the focused entry was
  /// refused. A value changes only when its entry was edited; the friction angles or the
  /// blow counts are cleared only when the user changed the choice between them.
  bool store();

  /// Close (accepted) stores the entries; Cancel, Escape and the title-bar button store
  /// nothing.
  void done(int result) override;

private:
  TItem& addItem(int tab, QGridLayout* grid, int gridRow, const QString& caption, const char* unitTemplate,
                 int column, bool integer = false);
  void applyRules();
  void adhesionChanged(int index);
  void updateChoiceNote(int tab);
  /// Values of a column at the top and bottom of the layer, as the table holds them.
  std::array<double, 2> storedPair(int column) const;

  app::TProgramData& mProject;
  int mRow;
  int mType;
  QTabWidget* mTabs;
  std::array<std::vector<TItem>, 3> mItems;
  std::array<QRadioButton*, 3> mAngleChoice{};
  std::array<QRadioButton*, 3> mBlowChoice{};
  std::array<QLabel*, 4> mSandHeading{};
  QComboBox* mAdhesion = nullptr;
  QPushButton* mShowGraph = nullptr;
  QWidget* mAdhesionGroup = nullptr;
  std::array<QWidget*, 3> mPages{};
  std::array<QLabel*, 3> mChoiceNote{};
  /// The friction angle choice of each tab as the window was filled.
  std::array<bool, 3> mAngleChosenAtStart{};
  int mAdhesionAtStart = 0;
  QPushButton* mClose = nullptr;
  QPushButton* mCancel = nullptr;
  QLabel* mConeSource = nullptr;
};

}  // namespace korva::ui
