// The "Export to Excel" dialog: a check list of the result plots from which the chosen ones
// are written into a spreadsheet workbook that then opens in the user's spreadsheet program.
#include "app/dialogs/dlg_export.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/ui/message_boxes.h"
#include "app/plot/workbook_export.h"

namespace korva::ui {

namespace {

constexpr const char* kWorkbookSuffix = ".xlsx";

QString AskForWorkbook(QWidget* parent, const QString& proposedPath) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Export to Excel"), proposedPath,
                                      QStringLiteral("Excel Workbook (*.xlsx)"));
}

bool OpenWithSystem(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace

TDlgExport::TDlgExport(std::vector<app::TGraphPlot*> plots, std::vector<bool> enabled, QString defaultFolder,
                       QString baseName, QWidget* parent)
    : QDialog(parent),
      CheckListBoxPlots(new QListWidget),
      Button1(new QPushButton(QStringLiteral("Select All"))),
      Button2(new QPushButton(QStringLiteral("Unselect All"))),
      Button3(new QPushButton(QStringLiteral("Generate Excel File"))),
      Button4(new QPushButton(QStringLiteral("Close Window"))),
      Label1(new QLabel(QStringLiteral("An Excel workbook file will be written where you choose "
                                       "(beside the project unless you pick another folder)."))),
      Label2(new QLabel(QStringLiteral("Please wait until all the data has been written to the file."))),
      Label3(new QLabel(QStringLiteral("The file then opens in your spreadsheet program; it is already saved."))),
      mPlots(std::move(plots)),
      mEnabled(std::move(enabled)),
      mDefaultFolder(std::move(defaultFolder)),
      mBaseName(std::move(baseName)),
      mChooseFile(AskForWorkbook),
      mOpenFile(OpenWithSystem) {
  setWindowTitle(QStringLiteral("Export to Excel"));

  auto* group = new QGroupBox(QStringLiteral("Available Plots"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(CheckListBoxPlots);
  CheckListBoxPlots->setMinimumWidth(320);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) buttons->addWidget(button);
  buttons->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(group, 1);
  top->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  for (QLabel* label : {Label1, Label2, Label3}) {
    label->setWordWrap(true);
    layout->addWidget(label);
  }

  // Generating the workbook is the window's action.
  SetDefaultButton(this, Button3);
  connect(Button1, &QPushButton::clicked, this, &TDlgExport::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TDlgExport::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TDlgExport::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TDlgExport::Button4Click);
  // Unchecking the last entry by hand disables Generate at once, so that it never writes a
  // workbook with nothing but its Legend.
  connect(CheckListBoxPlots, &QListWidget::itemChanged, this, [this] { CheckGenerateBtn(); });

  FormActivate();
}

void TDlgExport::FormActivate() {
  const QSignalBlocker quiet(CheckListBoxPlots);
  CheckListBoxPlots->clear();
  for (std::size_t i = 0; i < mPlots.size(); ++i) {
    const app::TGraphPlot& plot = *mPlots[i];
    auto* item = new QListWidgetItem(QString::fromStdString(plot.Caption), CheckListBoxPlots);
    // A plot whose command is enabled can still be empty (extra t-z curves asked for at no
    // depth); it has nothing to chart.
    const bool available = i < mEnabled.size() && mEnabled[i] && app::PlotHasChartData(plot);
    item->setFlags(available ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                             : Qt::NoItemFlags);
    item->setCheckState(available ? Qt::Checked : Qt::Unchecked);
  }
  CheckGenerateBtn();
}

void TDlgExport::CheckGenerateBtn() { Button3->setEnabled(GetNPlots() > 0); }

int TDlgExport::GetNPlots() const {
  int count = 0;
  for (int i = 0; i < CheckListBoxPlots->count(); ++i) {
    if (CheckListBoxPlots->item(i)->checkState() == Qt::Checked) ++count;
  }
  return count;
}

QString TDlgExport::proposedPath() const {
  const QString name = (mBaseName.isEmpty() ? QStringLiteral("plots") : mBaseName) + kWorkbookSuffix;
  return QDir(mDefaultFolder).filePath(name);
}

void TDlgExport::Button1Click() {
  const QSignalBlocker quiet(CheckListBoxPlots);
  for (int i = 0; i < CheckListBoxPlots->count(); ++i) {
    QListWidgetItem* item = CheckListBoxPlots->item(i);
    if (item->flags() & Qt::ItemIsEnabled) item->setCheckState(Qt::Checked);
  }
  CheckGenerateBtn();
}

void TDlgExport::Button2Click() {
  const QSignalBlocker quiet(CheckListBoxPlots);
  for (int i = 0; i < CheckListBoxPlots->count(); ++i) {
    QListWidgetItem* item = CheckListBoxPlots->item(i);
    if (item->flags() & Qt::ItemIsEnabled) item->setCheckState(Qt::Unchecked);
  }
  CheckGenerateBtn();
}

void TDlgExport::Button3Click() {
  QString path = mChooseFile(this, proposedPath());
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(kWorkbookSuffix), Qt::CaseInsensitive)) path += kWorkbookSuffix;

  std::vector<const app::TGraphPlot*> chosen;
  for (int i = 0; i < CheckListBoxPlots->count(); ++i) {
    if (CheckListBoxPlots->item(i)->checkState() == Qt::Checked) chosen.push_back(mPlots[static_cast<std::size_t>(i)]);
  }
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = app::WriteResultWorkbook(std::filesystem::path(path.toStdU16String()), chosen, &error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    ShowMessage(this, TMessageKind::Warning, QStringLiteral("The workbook could not be written."),
                QString::fromStdString(error));
    return;
  }
  if (!mOpenFile(path)) {
    ShowInformation(this, QStringLiteral("The workbook was written to %1, but no program was found to open it.")
                              .arg(QDir::toNativeSeparators(path)));
  }
}

void TDlgExport::Button4Click() { close(); }

}  // namespace korva::ui
