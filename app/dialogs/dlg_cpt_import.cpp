// TDlgCptImport: importing a cone sounding into the CPT data.
#include "app/dialogs/dlg_cpt_import.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/ui/dialog_keys.h"
#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/plot/cpt_plot.h"
#include "app/plot/ui/plot_form.h"
#include "app/project/cpt_import_ags.h"
#include "app/project/cpt_layer_use.h"
#include "app/project/cpt_import_gef.h"

namespace korva::ui {

using namespace app;

namespace {

constexpr int kPlotWidth = 340;
constexpr int kPlotHeight = 460;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

void FillUnits(QComboBox* box, const std::vector<std::string>& names) {
  for (const std::string& name : names) box->addItem(Text(name));
}

/// Selects a unit by name; an empty or unknown name leaves the box without a choice.
void SelectUnit(QComboBox* box, const std::string& name) { box->setCurrentIndex(box->findText(Text(name))); }

}  // namespace

TDlgCptImport::TDlgCptImport(int unitSystem, QWidget* parent)
    : QDialog(parent), mUnits(unitSystem == kEnglishUnits ? kEnglishUnits : kSiUnits), mFileName(new QLineEdit(this)),
      mFormat(new QLabel(this)), mCsvBox(new QGroupBox(tr("CSV columns"), this)), mDepthColumn(new QComboBox(this)),
      mDepthUnit(new QComboBox(this)), mQcColumn(new QComboBox(this)), mQcUnit(new QComboBox(this)),
      mSoundings(new QListWidget(this)), mPenetration(new QRadioButton(tr("&Penetration length"), this)),
      mCorrected(new QRadioButton(tr("&Corrected depth"), this)), mPreview(new QTableWidget(this)),
      mPlotView(new QLabel(this)), mMessage(new QLabel(this)) {
  setObjectName(QStringLiteral("DlgCptImport"));
  setWindowTitle(tr("Import Cone Penetration Test"));

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("File of cone data (GEF, AGS4 or CSV)"), this));
  auto* fileRow = new QHBoxLayout;
  mFileName->setReadOnly(true);
  mFileName->setMinimumWidth(300);
  auto* browse = new QPushButton(tr("&Browse..."), this);
  browse->setAutoDefault(false);
  fileRow->addWidget(mFileName, 1);
  fileRow->addWidget(browse);
  left->addLayout(fileRow);
  left->addWidget(mFormat);

  auto* csvGrid = new QGridLayout(mCsvBox);
  csvGrid->addWidget(new QLabel(tr("Depth"), this), 0, 0);
  csvGrid->addWidget(mDepthColumn, 0, 1);
  csvGrid->addWidget(mDepthUnit, 0, 2);
  csvGrid->addWidget(new QLabel(tr("Qc"), this), 1, 0);
  csvGrid->addWidget(mQcColumn, 1, 1);
  csvGrid->addWidget(mQcUnit, 1, 2);
  csvGrid->setColumnStretch(1, 1);
  FillUnits(mDepthUnit, CptLengthUnitNames());
  FillUnits(mQcUnit, CptStressUnitNames());
  left->addWidget(mCsvBox);
  mCsvBox->setVisible(false);

  left->addWidget(new QLabel(tr("Soundings in the file"), this));
  mSoundings->setMaximumHeight(90);
  left->addWidget(mSoundings);

  auto* depthBox = new QGroupBox(tr("Depth reference"), this);
  auto* depthRow = new QHBoxLayout(depthBox);
  depthRow->addWidget(mPenetration);
  depthRow->addWidget(mCorrected);
  mPenetration->setChecked(true);
  left->addWidget(depthBox);

  mPreview->setColumnCount(2);
  mPreview->setHorizontalHeaderLabels({mUnits == kEnglishUnits ? tr("Depth, ft") : tr("Depth, m"),
                                       mUnits == kEnglishUnits ? tr("Qc, ksf") : tr("Qc, kPa")});
  mPreview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  mPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mPreview->setMinimumHeight(160);
  left->addWidget(mPreview, 1);
  mMessage->setWordWrap(true);
  mMessage->setMinimumWidth(300);
  left->addWidget(mMessage);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  mPlotView->setFixedSize(kPlotWidth, kPlotHeight);
  mPlotView->setFrameShape(QFrame::StyledPanel);
  mPlotView->setAlignment(Qt::AlignCenter);
  columns->addWidget(mPlotView);

  auto* buttons = new QDialogButtonBox(this);
  mImport = buttons->addButton(tr("&Import"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  mImport->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(buttons);

  connect(browse, &QPushButton::clicked, this, &TDlgCptImport::browseClick);
  SetDefaultButton(this, mImport);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(mSoundings, &QListWidget::currentRowChanged, this, [this] { refresh(); });
  connect(mPenetration, &QRadioButton::toggled, this, [this] { refresh(); });
  for (QComboBox* box : {mDepthColumn, mDepthUnit, mQcColumn, mQcUnit}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { csvChanged(); });
  }
  mCorrected->setEnabled(false);
  showMessage(tr("Choose a GEF, AGS4 or CSV file of a cone sounding."), false);
}

void TDlgCptImport::browseClick() {
  const QString start = mFileName->text().isEmpty() ? QDir::currentPath() : QFileInfo(mFileName->text()).path();
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("Cone Penetration Test File"), start,
      tr("GEF files (*.gef *.GEF);;AGS4 files (*.ags *.AGS);;CSV and text files (*.csv *.txt *.CSV *.TXT);;"
         "All Files (*)"));
  if (!chosen.isEmpty()) openFile(chosen);
}

bool TDlgCptImport::openFile(const QString& path) {
  mFileName->setText(QDir::toNativeSeparators(path));
  mTable.reset();
  mFile = TCptFile{};
  const std::filesystem::path file(path.toStdU16String());
  std::string text;
  std::string problem;
  bool readable = true;
  if (!LoadCptText(file, text, problem)) {
    mFile.message = problem;
    readable = false;
  } else {
    const TCptFileFormat format = DetectCptFileFormat(text);
    mFile.format = format;
    if (format == TCptFileFormat::Gef) {
      mFile = ReadGefCpt(text, file.stem().string());
    } else if (format == TCptFileFormat::Ags) {
      mFile = ReadAgsCpt(text);
    } else {
      mTable = ReadCsvTable(text);
      if (!mTable->ok) mFile.message = mTable->message;
    }
  }
  mFormat->setText(readable ? tr("Format: %1").arg(CptFileFormatName(mFile.format))
                            : tr("Format: not a readable GEF, AGS4 or CSV file"));

  // The CSV columns are chosen here; the other formats name their own.
  mFilling = true;
  mCsvBox->setVisible(mTable && mTable->ok);
  for (QComboBox* box : {mDepthColumn, mQcColumn}) box->clear();
  if (mTable && mTable->ok) {
    for (const std::string& name : mTable->header) {
      mDepthColumn->addItem(Text(name));
      mQcColumn->addItem(Text(name));
    }
    const TCsvColumns guess = GuessCsvColumns(*mTable);
    mDepthColumn->setCurrentIndex(guess.depth);
    mQcColumn->setCurrentIndex(guess.qc);
    SelectUnit(mDepthUnit, guess.depthUnit);
    SelectUnit(mQcUnit, guess.qcUnit);
  }
  mFilling = false;
  if (mTable && mTable->ok) {
    csvChanged();
  } else {
    showFile();
  }
  return mFile.ok;
}

void TDlgCptImport::csvChanged() {
  if (mFilling || !mTable || !mTable->ok) return;
  TCsvColumns columns;
  columns.depth = mDepthColumn->currentIndex();
  columns.qc = mQcColumn->currentIndex();
  columns.depthUnit = mDepthUnit->currentText().toStdString();
  columns.qcUnit = mQcUnit->currentText().toStdString();
  const std::filesystem::path file(mFileName->text().toStdU16String());
  mFile = BuildCsvSounding(*mTable, columns, file.stem().string());
  showFile();
}

void TDlgCptImport::showFile() {
  mFilling = true;
  mSoundings->clear();
  for (const TCptSounding& sounding : mFile.soundings) {
    QString item = Text(sounding.id);
    if (!sounding.location.empty()) item += QStringLiteral("  (") + Text(sounding.location) + QStringLiteral(")");
    mSoundings->addItem(item);
  }
  mSoundings->setEnabled(mFile.soundings.size() > 1);
  if (!mFile.soundings.empty()) mSoundings->setCurrentRow(0);
  mFilling = false;
  refresh();
}

void TDlgCptImport::refresh() {
  if (mFilling) return;
  mPoints = TCptPoints{};
  const int row = mSoundings->currentRow();
  if (!mFile.ok || row < 0 || row >= static_cast<int>(mFile.soundings.size())) {
    mCorrected->setEnabled(false);
    mPoints.message = mFile.message.empty() ? "Choose a sounding." : mFile.message;
  } else {
    const TCptSounding& sounding = mFile.soundings[static_cast<std::size_t>(row)];
    mCorrected->setEnabled(sounding.hasCorrectedDepth);
    if (!sounding.hasCorrectedDepth && mCorrected->isChecked()) {
      const QSignalBlocker blocker(mPenetration);
      mPenetration->setChecked(true);
    }
    const TCptDepthReference depth =
        mCorrected->isChecked() ? TCptDepthReference::Corrected : TCptDepthReference::Penetration;
    mPoints = SoundingPoints(sounding, depth, mUnits);
  }

  const std::vector<TCptPoint>& points = mPoints.points;
  mPreview->setRowCount(static_cast<int>(points.size()));
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const TCptPoint& point = points[static_cast<std::size_t>(i)];
    mPreview->setItem(i, 0, new QTableWidgetItem(Text(FormatGeneral(point.depth, 6))));
    mPreview->setItem(i, 1, new QTableWidgetItem(Text(FormatGeneral(point.qc, 6))));
  }

  if (points.empty()) {
    mPlotView->setPixmap(QPixmap());
    mPlotView->setText(tr("No points to show"));
  } else {
    mPlot.SetLineCount(1);
    mPlot.line(0).Points = CptCurvePoints(points);
    mPlot.line(0).Name = "CPT Data";
    mPlot.SetUnits(mUnits);
    mPlot.Caption = soundingName().toStdString();
    mPlot.XCaption = mUnits == kEnglishUnits ? "Qc, ksf" : "Qc, kPa";
    mPlot.YCaption = mUnits == kEnglishUnits ? "Depth, ft" : "Depth, m";
    mPlot.XUnits.clear();
    mPlot.YUnits.clear();
    mPlot.XOnTop = true;
    mPlot.Markers = 0;
    mPlot.ShowLegend = false;
    mPlotView->setPixmap(QPixmap::fromImage(RenderPlotImage(mPlot, kPlotWidth - 4, kPlotHeight - 4)));
  }
  showMessage(Text(DescribeCptPoints(mPoints, mUnits)), !mPoints.ok);
  mImport->setEnabled(mPoints.ok);
}

QString TDlgCptImport::summary() const { return Text(DescribeCptPoints(mPoints, mUnits)); }

QString TDlgCptImport::soundingName() const {
  const int row = mSoundings->currentRow();
  if (row < 0 || row >= static_cast<int>(mFile.soundings.size())) return {};
  return Text(mFile.soundings[static_cast<std::size_t>(row)].id);
}

std::string TDlgCptImport::source() const {
  const std::string file = QFileInfo(mFileName->text().trimmed()).fileName().toStdString();
  return CptSoundingSourceText(file, soundingName().toStdString(), mFile.format);
}

void TDlgCptImport::showMessage(const QString& text, bool fault) {
  mMessage->setText(text);
  mMessage->setStyleSheet(fault ? QStringLiteral("color: #b00000;") : QString());
}

}  // namespace korva::ui
