// TDlgSoilLayers: the soil layers window, one row per layer of the layer table with its soil
// type, bottom depth, limits and reduction factors, and the layer commands.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "app/dialogs/input_window.h"

namespace korva::ui {

class TDataEdit;

/// Changes the soil type of layer `row` (0-based): the layer gets a fresh property table of
/// the new type; the unit weight and the user-specified values of both rows survive, and
/// friction angle, blow counts and Ko pass between sand and silt, the undrained shear
/// strength between clay and silt.
void ChangeSoilType(app::TProjectTables& tables, int row, int soilType);

/// Returns whether the soil type lists offer "Silt": only when USACE is the one and only
/// method selected for capacity.
bool SiltOffered(const app::TProgramData& project);

class TDlgSoilLayers : public TInputWindow {
  Q_OBJECT
public:
  explicit TDlgSoilLayers(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  QTableWidget* grid() const { return mGrid; }
  QPushButton* insertButton() const { return mInsert; }
  QPushButton* addButton() const { return mAdd; }
  QPushButton* deleteButton() const { return mDelete; }
  QCheckBox* confirmDeletion() const { return mConfirm; }
  /// Says which values the last change of a soil type cleared.
  QLabel* typeNote() const { return mTypeNote; }
  /// Says per layer whether its cone resistance qc is typed or comes from the sounding.
  QLabel* coneNote() const { return mConeNote; }
  /// The current layer (0-based).
  int currentRow() const { return mCurrentRow; }
  void setCurrentRow(int row) { mCurrentRow = row; }
  QPushButton* editButton(int row) const;
  QComboBox* typeList(int row) const;
  /// The numeric entry of a row and grid column (2 depth, 3 and 4 maxima, 5 and 6 factors).
  TDataEdit* entry(int row, int column) const;

  void AddLayerClick();
  void InsertLayerClick();
  void DeleteLayerClick();
  /// Opens the properties window of a layer (modal).
  void EditLayerClick(int row);

protected:
  void storeControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fillRow(int row);
  void typeChanged(int row, int index);
  void enableButtons();
  void setNewLayer(int row);
  /// Puts the cursor in the bottom depth of a new layer, its value selected for overwrite.
  void focusNewLayer(int row);
  void showConeSources();

  QTableWidget* mGrid;
  QPushButton* mInsert;
  QPushButton* mAdd;
  QPushButton* mDelete;
  QCheckBox* mConfirm;
  QLabel* mTypeNote = nullptr;
  QLabel* mConeNote = nullptr;
  int mCurrentRow = 0;
  bool mFilling = false;
};

}  // namespace korva::ui
