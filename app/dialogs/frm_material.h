// TfrmMaterial: the pile material window: pile type with its end and section choices, the
// taper angle and the axial stiffness data.
#pragma once

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "app/dialogs/input_window.h"

class QLabel;

namespace korva::ui {

class TDataEdit;

/// Returns the cross-section area the material window shows for "Calculate from Pile
/// Section": the tip area of H-piles and square precast piles, the ring area of steel pipe
/// and circular precast piles and the full circle of the others (in^2, or m^2 in SI units).
double ComputedSectionArea(const app::TProgramData& project, int pileType, bool circularPrecast);

class TfrmMaterial : public TInputWindow {
  Q_OBJECT
public:
  explicit TfrmMaterial(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  /// The pile type button of a pile type code (1..7).
  QRadioButton* pileTypeButton(int type) const { return mTypes[static_cast<std::size_t>(type - 1)]; }
  QRadioButton* steelOpen() const { return mSteelOpen; }
  QRadioButton* steelClosed() const { return mSteelClosed; }
  QRadioButton* precastCircular() const { return mPrecastCircular; }
  QRadioButton* precastSquare() const { return mPrecastSquare; }
  QRadioButton* precastOpen() const { return mPrecastOpen; }
  QRadioButton* precastClosed() const { return mPrecastClosed; }
  TDataEdit* taperEntry() const { return mTaper; }
  TDataEdit* modulusEntry() const { return mModulus; }
  QRadioButton* areaChoice(int mode) const { return mAreaModes[static_cast<std::size_t>(mode)]; }
  QLineEdit* computedArea() const { return mComputedArea; }
  /// The unit shown beside the computed area (in^2 or m^2).
  QLabel* computedAreaUnit() const { return mComputedAreaUnit; }
  TDataEdit* constantArea() const { return mConstantArea; }
  QPushButton* dataButton() const { return mDataButton; }
  /// Says which values the last choice cleared (hidden when none).
  QLabel* ruleNote() const { return mRuleNote; }

  /// "Close": closes the window when the modulus is greater than zero, otherwise warns and
  /// focuses the modulus entry.
  void CloseClick();

protected:
  void storeControls() override;

private:
  void applyRules(bool afterActivation);
  int pileType() const;

  std::array<QRadioButton*, 7> mTypes{};
  QRadioButton* mSteelOpen;
  QRadioButton* mSteelClosed;
  QRadioButton* mPrecastCircular;
  QRadioButton* mPrecastSquare;
  QRadioButton* mPrecastOpen;
  QRadioButton* mPrecastClosed;
  TDataEdit* mTaper;
  QLabel* mTaperLabel;
  QLabel* mTaperNote;
  TDataEdit* mModulus;
  std::array<QRadioButton*, 3> mAreaModes{};
  QLineEdit* mComputedArea;
  QLabel* mComputedAreaUnit = nullptr;
  QLabel* mConstantAreaUnit = nullptr;
  TDataEdit* mConstantArea;
  QPushButton* mDataButton;
  QLabel* mRuleNote = nullptr;
  bool mFilling = false;
};

}  // namespace korva::ui
