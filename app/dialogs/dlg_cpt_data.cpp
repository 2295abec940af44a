// TDlgCptData: the CPT data window.
#include "app/dialogs/dlg_cpt_data.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/controls/ui/data_edit.h"
#include "app/controls/ui/message_boxes.h"
#include "app/controls/word_reader.h"
#include "app/dialogs/dlg_cpt_import.h"
#include "app/project/cpt_layer_use.h"
#include "app/plot/cpt_plot.h"
#include "app/plot/ui/plot_form.h"

namespace korva::ui {

using namespace app;

namespace {

constexpr const char* kReadError = "There was an error reading the input CPT file.";
constexpr const char* kDepthsNotIncreasing =
    "The depths in the CPT file do not increase from one data line to the next.\rPlease check the file.";

/// The plot texts of a view.
struct TViewTexts {
  const char* caption;
  const char* xEnglish;
  const char* xSi;
  const char* curve;
};

TViewTexts ViewTexts(TCptView view) {
  switch (view) {
    case TCptView::Qc:
      return {"CPT Profile", "Qc, ksf", "Qc, kPa", "CPT Data"};
    case TCptView::Spt:
      return {"Converted SPT from CPT Data", "SPT, N", "SPT, N", "Converted SPT"};
    case TCptView::Su:
      break;
  }
  return {"Converted Undrained Shear Strength Su from CPT Data", "Undrained Shear Strength Su, k/ft^2",
          "Undrained Shear Strength Su, kPa", "Converted Su"};
}

/// A graph window keeps the ranges it was opened with; a plot whose points change gets a
/// new window.
void ClosePlotWindow(const TGraphPlot& plot) {
  TPlotForm* form = PlotWindow(plot);
  if (form == nullptr) return;
  QWidget* frame = PlotFrame(form);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) frame = sub;
  delete frame;
}

}  // namespace

TCptReadResult ReadCptFile(const QString& path, int dataLines, int headerLines, int columns, double ua) {
  TCptReadResult result;
  const int lines = std::min(dataLines, kMaxCptPoints);
  try {
    TWordReader reader(std::filesystem::path(path.toStdU16String()));
    for (int i = 0; i < headerLines; ++i) reader.readLine();
    for (int i = 0; i < lines; ++i) {
      TCptPoint point;
      for (int column = 0; column < columns; ++column) {
        const double value = reader.readFloat();
        if (column == 0) point.depth = value;
        if (column == 1) point.qc = ua * value;
      }
      if (!result.points.empty() && point.depth <= result.points.back().depth) result.depthsIncrease = false;
      result.points.push_back(point);
      if (!reader.atEnd()) reader.readLine();
    }
  } catch (const std::exception&) {
    result.error = true;
  }
  return result;
}

double CptViewValue(TCptView view, double qc, int units) {
  switch (view) {
    case TCptView::Qc:
      return qc;
    case TCptView::Spt:
      return units == kSiUnits ? qc / 280.0 : qc * 47.875 / 280.0;
    case TCptView::Su:
      break;
  }
  return qc / 15.0;
}

TDlgCptData::TDlgCptData(TInputWindowHost& host, QWidget* parent)
    : TInputWindow(host, parent), mFileName(new QLineEdit(this)), mEditFile(new QPushButton(tr("Edit File"), this)),
      mImport(new QPushButton(tr("&Import..."), this)), mDataLines(new TDataEdit(this)), mHeaderLines(new TDataEdit(this)), mColumns(new TDataEdit(this)),
      mUa(new TDataEdit(this)), mSoundingNote(new QLabel(this)) {
  setObjectName(QStringLiteral("DlgCptData"));
  setWindowTitle(tr("Data of Cone Penetration Test"));
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(new QLabel(tr("Name of file for input cone data"), this));
  auto* fileRow = new QHBoxLayout;
  mFileName->setMinimumWidth(360);
  auto* browse = new QPushButton(tr("&Browse..."), this);
  fileRow->addWidget(mFileName, 1);
  fileRow->addWidget(browse);
  fileRow->addWidget(mEditFile);
  fileRow->addWidget(mImport);
  layout->addLayout(fileRow);
  mSoundingNote->setObjectName(QStringLiteral("soundingNote"));
  mSoundingNote->setWordWrap(true);
  mSoundingNote->setFrameShape(QFrame::StyledPanel);
  mSoundingNote->setMargin(4);
  layout->addWidget(mSoundingNote);

  auto* grid = new QGridLayout;
  int row = 0;
  const auto addEntry = [&](TDataEdit* edit, const char* caption) {
    auto* label = new QLabel(tr(caption), this);
    label->setBuddy(edit);
    edit->setMaximumWidth(90);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  };
  for (TDataEdit* edit : {mDataLines, mHeaderLines, mColumns}) edit->setIntegerOnly(true);
  mDataLines->setMinVal(2);
  mDataLines->setMaxVal(kMaxCptPoints);
  mHeaderLines->setMinVal(0);
  mHeaderLines->setMaxVal(50);
  mColumns->setMinVal(2);
  mColumns->setMaxVal(20);
  addEntry(mDataLines, "Number of data lines to be read from the file");
  addEntry(mHeaderLines, "Number of header lines in file containing cone data");
  addEntry(mColumns, "Number of data columns per line to be read from the data file");
  grid->addWidget(new QLabel(tr("( The first two columns are reserved for Depth and  Qc )"), this), row++, 0, 1, 2);
  addEntry(mUa, "Unit conversion factor for stress, Ua");
  grid->addWidget(new QLabel(tr("( ksf is required for English units and kPa is used for S.I. units)"), this), row++,
                  0, 1, 2);
  grid->addWidget(new QLabel(tr("(Ex. Ua=1000 if MPa instead of kPa is used in the field CPT data.)"), this), row++,
                  0, 1, 2);
  layout->addLayout(grid);
  // Ua belongs to this window only; every new window starts from 1.
  mUa->setNumber(1.0);
  mDataLines->setNumber(2);
  mColumns->setNumber(2);

  const std::array<const char*, 3> captions = {" Graphics Button - Qc versus depth",
                                               " Graphics Button - Converted SPT versus depth",
                                               " Graphics Button - Converted Su versus depth"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* button = new QPushButton(tr(captions[i]), this);
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    mViewButtons[i] = button;
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, i] { showView(static_cast<TCptView>(i)); });
  }

  QPushButton* close = addCloseRow(layout);
  for (QPushButton* button : {browse, mEditFile, mImport, close}) button->setAutoDefault(false);

  connect(mFileName, &QLineEdit::textChanged, this,
          [this](const QString& text) { mEditFile->setEnabled(!text.trimmed().isEmpty()); });
  connect(browse, &QPushButton::clicked, this, &TDlgCptData::browseClick);
  connect(mEditFile, &QPushButton::clicked, this,
          [this] { this->host().editInWordProcessor(mFileName->text().trimmed()); });
  connect(close, &QPushButton::clicked, this, &TDlgCptData::closeFrame);
  connect(mImport, &QPushButton::clicked, this, &TDlgCptData::importClick);
  mEditFile->setEnabled(false);
}

void TDlgCptData::FormActivate() {
  const TProgramData& p = project();
  mFileName->setText(QString::fromStdString(p.CptSourceFile));
  mEditFile->setEnabled(!mFileName->text().trimmed().isEmpty());
  mDataLines->setNumber(p.CptDataLines);
  mHeaderLines->setNumber(p.CptHeaderLines);
  mColumns->setNumber(p.CptColumns);
  mShownCounts = {mDataLines->number(), mHeaderLines->number(), mColumns->number()};
  showSounding();
}

void TDlgCptData::showSounding() {
  const TProgramData& p = project();
  QStringList lines{QString::fromStdString(SoundingDescription(p))};
  if (p.CptPointCount() > 0) {
    for (const std::string& line : SoundingUseStatement(p)) lines << QString::fromStdString(line);
  }
  mSoundingNote->setText(lines.join('\n'));
}

void TDlgCptData::browseClick() {
  const QString start = mFileName->text().trimmed();
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("CPT Data File"), start.isEmpty() ? QDir::currentPath() : start,
      tr("CPT records (*.txt *.acc *.TXT *.ACC);;All Files (*)"));
  if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
  mFileName->setText(QDir::toNativeSeparators(chosen));
}

void TDlgCptData::importClick() {
  TDlgCptImport dialog(units(), this);
  dialog.browseClick();
  if (dialog.fileName()->text().isEmpty()) return;
  if (dialog.exec() != QDialog::Accepted || dialog.points().empty()) return;
  const TCptPoints& accepted = dialog.importedPoints();
  applyImport(accepted.points, accepted.reduced ? dialog.summary() : QString(), dialog.source());
  offerSoundingForLayers();
}

std::vector<int> TDlgCptData::offerSoundingForLayers() {
  TProgramData& p = project();
  std::vector<std::string> reached;
  for (const TLayerCone& layer : LayerConeSources(p)) {
    if (layer.covered && (layer.source == TConeSource::Typed || layer.source == TConeSource::Mixed)) {
      reached.push_back(std::to_string(layer.row + 1));
    }
  }
  QStringList statement;
  for (const std::string& line : SoundingUseStatement(p)) statement << QString::fromStdString(line);
  std::vector<int> changed;
  if (reached.empty()) {
    ShowInformation(this, statement.join('\n'));
    return changed;
  }
  QString layers;
  for (std::size_t i = 0; i < reached.size(); ++i) layers += (i == 0 ? "" : ", ") + QString::fromStdString(reached[i]);
  const TAnswer answer =
      AskYesNoCancel(this, statement.join('\n') + QStringLiteral("\n\n") +
                               tr("Make layer(s) %1 take their cone resistance from the sounding? Their qc is then "
                                  "set to 0 at the top and the bottom, which means \"from the sounding\".")
                                   .arg(layers));
  if (answer != TAnswer::Yes) return changed;
  changed = UseSoundingForLayers(p);
  if (!changed.empty()) markModified();
  showSounding();
  return changed;
}

TGraphPlot* TDlgCptData::applyImport(const std::vector<TCptPoint>& points, const QString& notice,
                                     const std::string& source) {
  // As if typed: the points replace the project's CPT points, in the project's units.
  TGraphPlot& qc = host().cptPlot();
  ClosePlotWindow(qc);
  const std::vector<TCptPoint> before = project().CptPoints();
  const bool changed = before.size() != points.size() ||
                       !std::equal(before.begin(), before.end(), points.begin(), [](const auto& a, const auto& b) {
                         return a.depth == b.depth && a.qc == b.qc;
                       });
  const bool sourceChanged = project().CptSoundingSource != source;
  project().SetCptPoints(points);
  if (changed || sourceChanged) markModified();
  project().CptSoundingSource = source;
  // The points no longer come from the text file named above: without a name the view
  // buttons show the imported points instead of reading that file over them.
  if (changed) mFileName->clear();
  showSounding();
  if (!notice.isEmpty()) ShowInformation(this, notice);
  const TViewTexts texts = ViewTexts(TCptView::Qc);
  qc.SetLineCount(1);
  qc.line(0).Points = CptCurvePoints(project().CptPoints());
  qc.SetUnits(units());
  qc.Caption = texts.caption;
  qc.XCaption = units() == kSiUnits ? texts.xSi : texts.xEnglish;
  qc.YCaption = units() == kSiUnits ? "Depth, m" : "Depth, ft";
  qc.XUnits.clear();
  qc.YUnits.clear();
  qc.XOnTop = true;
  qc.line(0).Name = texts.curve;
  if (qc.pointCount() == 0) return nullptr;
  return ShowPlot(host().mdiArea(), qc) != nullptr ? &qc : nullptr;
}

TGraphPlot* TDlgCptData::showView(TCptView view) {
  // An entry that cannot be read is refused before anything is read.
  for (TDataEdit* edit : {mDataLines, mHeaderLines, mColumns, mUa}) {
    if (!edit->validateEntry()) return nullptr;
  }
  const QString name = mFileName->text().trimmed();
  const int units = project().UnitSystem;
  TCptReadResult read;
  if (name.isEmpty() && project().CptPointCount() > 0) {
    // Points imported from a sounding (or kept with the project) without a text file
    // behind them: the views show them as they are.
    read.points = project().CptPoints();
  } else {
    if (!QFileInfo(name).isFile()) {
      ShowInformation(this, QStringLiteral("File ") + name + QStringLiteral(" does not exist"));
      return nullptr;
    }
    read = ReadCptFile(name, static_cast<int>(std::lround(mDataLines->number())),
                       static_cast<int>(std::lround(mHeaderLines->number())),
                       static_cast<int>(std::lround(mColumns->number())), mUa->number());
  }

  // The project keeps the qc points read; the graphs, qc and its conversions, are views of them.
  TGraphPlot& qc = host().cptPlot();
  ClosePlotWindow(qc);
  const std::vector<TCptPoint> before = project().CptPoints();
  const bool changed = before.size() != read.points.size() ||
                       !std::equal(before.begin(), before.end(), read.points.begin(), [](const auto& a, const auto& b) {
                         return a.depth == b.depth && a.qc == b.qc;
                       });
  if (changed) {
    // Points that agree in depth and qc are left as the project holds them, with the
    // sleeve friction and pore pressure a text file of two columns does not carry.
    project().SetCptPoints(read.points);
    markModified();
    // Points read from the text file named above: no longer the imported sounding.
    project().CptSoundingSource.clear();
  }
  showSounding();

  TGraphPlot& plot = view == TCptView::Qc ? qc : host().cptViewPlot();
  ClosePlotWindow(plot);
  plot.SetLineCount(1);
  plot.line(0).Points = CptCurvePoints(read.points);
  for (TFloatPoint& point : plot.line(0).Points) point.X = CptViewValue(view, point.X, units);
  const TViewTexts texts = ViewTexts(view);
  plot.SetUnits(units);
  plot.Caption = texts.caption;
  plot.XCaption = units == kSiUnits ? texts.xSi : texts.xEnglish;
  plot.YCaption = units == kSiUnits ? "Depth, m" : "Depth, ft";
  plot.XUnits.clear();
  plot.YUnits.clear();
  plot.XOnTop = true;
  plot.line(0).Name = texts.curve;

  if (read.error) ShowInformation(this, tr(kReadError));
  if (!read.depthsIncrease) ShowMessage(this, TMessageKind::Warning, tr(kDepthsNotIncreasing));
  if (plot.pointCount() == 0) return nullptr;
  return ShowPlot(host().mdiArea(), plot) != nullptr ? &plot : nullptr;
}

void TDlgCptData::storeControls() {
  TProgramData& p = project();
  const std::string name = mFileName->text().trimmed().toStdString();
  const std::array<std::pair<int*, TDataEdit*>, 3> counts = {
      {{&p.CptDataLines, mDataLines}, {&p.CptHeaderLines, mHeaderLines}, {&p.CptColumns, mColumns}}};
  std::array<double, 3> shown{};
  try {
    for (std::size_t i = 0; i < counts.size(); ++i) shown[i] = counts[i].second->number();
  } catch (...) {
    return;
  }
  // A project without CPT data holds counts of 0 that show raised to their least values; a
  // window left as it was filled does not make them the project's.
  if (name == p.CptSourceFile && shown == mShownCounts) return;
  store(p.CptSourceFile, name);
  for (std::size_t i = 0; i < counts.size(); ++i) store(*counts[i].first, static_cast<int>(std::lround(shown[i])));
  mShownCounts = shown;
}

}  // namespace korva::ui
