// TfrmNCsection: the noncircular pile window: stick-up, perimeter, tip area and lengths.
#pragma once

#include <array>

#include "app/dialogs/input_window.h"

namespace korva::ui {

class TDataEdit;

class TfrmNCsection : public TInputWindow {
  Q_OBJECT
public:
  /// Entries in the order PSL, perimeter, tip area, TL, ZFL.
  enum Entry { kPsl, kPerimeter, kTipArea, kTl, kZfl, kEntryCount };

  explicit TfrmNCsection(TInputWindowHost& host, QWidget* parent = nullptr);

  void FormActivate() override;
  TDataEdit* entry(Entry e) const { return mEntries[e]; }

protected:
  void storeControls() override;

private:
  std::array<TDataEdit*, kEntryCount> mEntries{};
};

}  // namespace korva::ui
