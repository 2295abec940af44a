// TResultsPanel: the results summary docked in the main window.
#include "app/main/results_panel.h"

#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/ui/message_boxes.h"
#include "app/controls/ui/window_arrangement.h"

namespace korva::ui {

namespace {

// The cells of a summary table; the first `textColumns` columns are texts on the left, the
// numbers after them line up on the right, as in the report.
void FillTable(QTableWidget* table, const std::vector<std::string>& headers,
               const std::vector<std::vector<std::string>>& cells, int textColumns) {
  table->clear();
  table->setRowCount(static_cast<int>(cells.size()));
  QStringList titles;
  for (const std::string& header : headers) titles << QString::fromStdString(header);
  table->setColumnCount(static_cast<int>(titles.size()));
  table->setHorizontalHeaderLabels(titles);
  for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
    const std::vector<std::string>& row = cells[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
      item->setTextAlignment(c < textColumns ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
      table->setItem(r, c, item);
    }
  }
}

QTableWidget* NewSummaryTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(false);
  return table;
}

}  // namespace

TResultTableDock::TResultTableDock(const QString& title, const QString& objectName, QWidget* parent)
    : QDockWidget(title, parent) {
  setObjectName(objectName);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 4);
  mNote = new QLabel(body);
  mNote->setWordWrap(true);
  layout->addWidget(mNote);
  mCaption = new QLabel(body);
  mCaption->setWordWrap(true);
  layout->addWidget(mCaption);
  mStale = new QLabel(tr(kOutOfDateText), body);
  mStale->setWordWrap(true);
  mStale->setStyleSheet(QString::fromLatin1(kOutOfDateStyle));
  mStale->hide();
  layout->addWidget(mStale);
  mTable = NewSummaryTable(body);
  layout->addWidget(mTable);
  setWidget(body);
}

void TResultTableDock::setOutOfDate(bool outOfDate) {
  if (outOfDate == mOutOfDate) return;
  mOutOfDate = outOfDate;
  mStale->setVisible(outOfDate);
  // The values stay readable, greyed, beside the note that says why.
  mTable->setStyleSheet(outOfDate ? QStringLiteral("QTableWidget { color: #808080; }") : QString());
}

TResultsPanel::TResultsPanel(QWidget* parent)
    : TResultTableDock(tr("Results Summary"), QStringLiteral("ResultsPanel"), parent) {
  mCaption->setObjectName(QStringLiteral("SummaryCaption"));
  mStale->setObjectName(QStringLiteral("OutOfDateNote"));
  showSummary({});
}

void TResultsPanel::showSummary(const app::TResultsSummary& summary) {
  const std::vector<std::vector<std::string>> cells = summary.cells();
  FillTable(mTable, summary.headers(), cells, 1);
  // What the numbers are, so that they are never read as design values.
  mCaption->setText(tr("%1 loading: ultimate (unfactored) capacities at the full pile penetration.")
                        .arg(summary.tension ? tr("Tension") : tr("Compression")));
  mCaption->setVisible(!cells.empty());
  mNote->setVisible(cells.empty());
  mNote->setText(tr("No results are loaded. Run the analysis (Computation > Run Analysis) to see the capacity of "
                    "each method here."));
  mTable->setVisible(!cells.empty());
  mTable->setToolTip(tr("At the full pile penetration. Plug Controls Tip: the end bearing is limited by the "
                        "friction of the soil plug inside the open-ended pile (an asterisk in the report)."));
  FitTableToContents(mTable);
}

TLayerSkinPanel::TLayerSkinPanel(QWidget* parent)
    : TResultTableDock(tr("Skin Friction by Layer"), QStringLiteral("LayerSkinPanel"), parent) {
  showTable({});
}

void TLayerSkinPanel::showTable(const app::TLayerSkinTable& table, int heightLimit) {
  const std::vector<std::vector<std::string>> cells = table.cells();
  FillTable(mTable, table.headers(), cells, 2);
  mCaption->setText(tr("Each soil layer's share of the ultimate skin friction at the pile tip."));
  mCaption->setToolTip(tr("The unit skin friction of each method integrated over the layer's part of the embedded "
                          "pile; the layers add up to the method's skin friction in the summary."));
  mCaption->setVisible(!cells.empty());
  mNote->setVisible(cells.empty());
  mNote->setText(tr("No results are loaded. Run the analysis (Computation > Run Analysis) to see each layer's "
                    "share of the skin friction here."));
  mTable->setVisible(!cells.empty());
  FitTableToContents(mTable);
  if (heightLimit > 0 && mTable->height() > heightLimit) {
    mTable->setFixedHeight(heightLimit);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTable->setMinimumWidth(mTable->minimumWidth() + mTable->verticalScrollBar()->sizeHint().width());
  }
}

}  // namespace korva::ui
