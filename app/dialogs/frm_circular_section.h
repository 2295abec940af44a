// TfrmCircularSection: the circular pile window: stick-up, diameters, lengths, the lower end
// section and the plug condition.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <array>

#include "app/dialogs/input_window.h"

class QLabel;

namespace korva::ui {

class TCircularPileSketch;
class TDataEdit;

/// Checks a stick-up entry as it is left: a negative length is reported, set to 0 and the
/// entry keeps the focus. Shared by both section windows.
void CheckStickupEntry(QWidget* window, TDataEdit* entry);

class TfrmCircularSection : public TInputWindow {
  Q_OBJECT
public:
  /// Entries in the order PSL, OD, ID, TL, ESL, EID, ZFL.
  enum Entry { kPsl, kOd, kId, kTl, kEsl, kEid, kZfl, kEntryCount };

  explicit TfrmCircularSection(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;
  TDataEdit* entry(Entry e) const { return mEntries[e]; }
  QGroupBox* plugGroup() const { return mPlugGroup; }
  QRadioButton* plugChoice(int condition) const { return mPlug[static_cast<std::size_t>(condition)]; }
  TCircularPileSketch* sketch() const { return mSketch; }

protected:
  void storeControls() override;

private:
  std::array<TDataEdit*, kEntryCount> mEntries{};
  QLabel* mEndNote;
  QGroupBox* mPlugGroup;
  std::array<QRadioButton*, 3> mPlug{};
  TCircularPileSketch* mSketch = nullptr;
};

}  // namespace korva::ui
