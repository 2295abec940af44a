// TfrmComputationMethods: the computation methods window: the load-transfer method, the methods for
// pile capacity, the critical depth for sand, the clay condition and the type of loading.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "app/dialogs/input_window.h"

namespace korva::ui {

class TDataEdit;

/// Turns every silt layer into sand, keeping unit weight, friction angle, blow counts and Ko
/// of both rows (silt is analysed only when USACE is the one and only capacity method).
void TurnSiltIntoSand(app::TProjectTables& tables);

class TfrmComputationMethods : public TInputWindow {
  Q_OBJECT
public:
  explicit TfrmComputationMethods(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;

  /// Controls by method code 1..kMethodCount.
  QRadioButton* transferButton(int code) const { return mTransfer[static_cast<std::size_t>(code - 1)]; }
  QCheckBox* capacityBox(int code) const { return mCapacity[static_cast<std::size_t>(code - 1)]; }
  QLabel* lsLabel(int code) const { return mLs[static_cast<std::size_t>(code - 1)]; }
  QRadioButton* criticalDepthChoice(int mode) const { return mCritical[static_cast<std::size_t>(mode)]; }
  TDataEdit* criticalDepthEntry() const { return mCriticalDepth; }
  QRadioButton* drained() const { return mDrained; }
  QRadioButton* undrained() const { return mUndrained; }
  QRadioButton* compression() const { return mCompression; }
  QRadioButton* tension() const { return mTension; }
  TDataEdit* tensionFactor() const { return mTensionFactor; }
  /// The note that says which silt layers become sand when the window is stored.
  QLabel* siltNote() const { return mSiltNote; }

  void SelectAllClick();
  void ClearSelectionsClick();

protected:
  void storeControls() override;

private:
  void applyRules();
  int transferMethod() const;
  std::array<bool, app::kMethodCount> checkedMethods() const;
  /// Returns true when storing the window turns silt layers into sand: the user changed the
  /// capacity methods here to a selection other than USACE alone.
  bool siltGoes() const;
  void updateSiltNote();

  std::array<QRadioButton*, app::kMethodCount> mTransfer{};
  std::array<QCheckBox*, app::kMethodCount> mCapacity{};
  std::array<QLabel*, app::kMethodCount> mLs{};
  QRadioButton* mUnfactored;
  QRadioButton* mReduced;
  std::array<QRadioButton*, 3> mCritical{};
  QLabel* mCriticalNote;
  QLabel* mCriticalDepthLabel;
  TDataEdit* mCriticalDepth;
  QRadioButton* mDrained;
  QRadioButton* mUndrained;
  QRadioButton* mCompression;
  QRadioButton* mTension;
  QLabel* mTensionLabel;
  QLabel* mTensionNote;
  TDataEdit* mTensionFactor;
  QLabel* mSiltNote = nullptr;
  std::array<bool, app::kMethodCount> mMethodsAtStart{};
  bool mFilling = false;
};

}  // namespace korva::ui
