// Tomlinson's adhesion charts and their window.
#include "app/plot/ui/chart_form.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "app/controls/ui/dialog_keys.h"
#include "app/plot/plot_layout.h"
#include "app/plot/ui/qt_canvas.h"

namespace korva::app {

namespace {

using Curves = TomlinsonGraphs;

struct TChartCurve {
  const Curves::Curve* values;
  const char* label;
};

// The curves of a chart with the penetration ratios they stand for (embedded length in the
// clay over pile diameter).
std::vector<TChartCurve> ChartCurves(TomlinsonGraph graph) {
  switch (graph) {
    case TomlinsonGraph::kA:
      return {{&Curves::kA2, "L/D < 10"}, {&Curves::kA1, "L/D = 20"}, {&Curves::kA3, "L/D > 40"}};
    case TomlinsonGraph::kB:
      return {{&Curves::kB1, "L/D < 10"}, {&Curves::kB2, "L/D > 20"}};
    case TomlinsonGraph::kC:
      return {{&Curves::kC1, "L/D < 10"}, {&Curves::kC2, "L/D > 40"}};
  }
  return {};
}

constexpr double kMaxStrengthPsf = 5000.0;
constexpr double kMaxAlpha = 1.2;

}  // namespace

TAdhesionChart::TAdhesionChart(TomlinsonGraph graph, QWidget* parent) : QWidget(parent), mGraph(graph) {
  setMinimumSize(300, 300);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString TAdhesionChart::title() const {
  switch (mGraph) {
    case TomlinsonGraph::kA: return tr("(a) Piles driven through overlying sands or sandy gravels");
    case TomlinsonGraph::kB: return tr("(b) Piles driven through soft clay");
    case TomlinsonGraph::kC: return tr("(c) Piles without different overlying strata");
  }
  return {};
}

void TAdhesionChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect(), Qt::white);
  const int f = std::max(11, std::min(width(), height()) / 28);
  const QFont text = PlotFont(f);
  const QFont bold = PlotFont(f, true);
  painter.setFont(text);
  const QFontMetrics metrics(text);

  // Room for the title above, tick labels and axis titles left and below.
  const QRect area(QPoint(3 * f + metrics.horizontalAdvance("0.0"), 3 * f),
                   QPoint(width() - 2 * f, height() - 4 * f));
  if (area.width() < 50 || area.height() < 50) return;
  auto px = [&](double cuPsf, double alpha) {
    return QPointF(area.left() + cuPsf / kMaxStrengthPsf * area.width(),
                   area.bottom() - alpha / kMaxAlpha * area.height());
  };

  painter.setFont(bold);
  painter.drawText(QRect(0, 0, width(), 2 * f + f / 2), Qt::AlignCenter | Qt::TextWordWrap, title());
  painter.setFont(text);

  // Grid and ticks: every 1000 lb/ft² and every 0.2 of α.
  for (int k = 0; k <= 5; ++k) {
    const QPointF p = px(k * 1000.0, 0);
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    painter.drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(p.x() - 3 * f, area.bottom() + f / 4, 6 * f, f + f / 2), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(k * 1000));
  }
  for (int k = 0; k <= 6; ++k) {
    const QPointF p = px(0, k * 0.2);
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    painter.drawLine(QPointF(area.left(), p.y()), QPointF(area.right(), p.y()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, p.y() - f, area.left() - f / 3, 2 * f), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(k * 0.2, 'f', 1));
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(area);
  painter.drawText(QRect(area.left(), area.bottom() + 3 * f / 2, area.width(), 2 * f), Qt::AlignHCenter | Qt::AlignTop,
                   tr("Undrained shear strength (lb/ft²)"));
  painter.save();
  painter.translate(f / 4, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, 0, area.height(), f + f / 2), Qt::AlignCenter, tr("Adhesion factor α"));
  painter.restore();

  // The curves from their own points; the strength axis of the values is in ksf.
  int n = 0;
  for (const TChartCurve& curve : ChartCurves(mGraph)) {
    const TRgb c = CurvePalette(n + 1);  // black is the frame's colour
    painter.setPen(QPen(QColor(c.r, c.g, c.b), std::max(2, f / 6)));
    QPolygonF line;
    for (int k = 0; k < Curves::kPointCount; ++k) {
      line << px(Curves::kCohesionKsf[static_cast<std::size_t>(k)] * 1000.0, (*curve.values)[static_cast<std::size_t>(k)]);
    }
    painter.drawPolyline(line);
    // Labels along the right end, stacked so that curves ending at one value stay readable.
    const QPointF end = line.back();
    painter.drawText(QPointF(end.x() + f / 3, end.y() - f / 3 - n * (f / 4)), tr(curve.label));
    ++n;
  }
}

TChartForm::TChartForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Tomlinson Adhesion Factor"));
  resize(1078, 494);
  auto* box = new QVBoxLayout(this);
  auto* charts = new QHBoxLayout;
  ChartA = new TAdhesionChart(TomlinsonGraph::kA, this);
  ChartB = new TAdhesionChart(TomlinsonGraph::kB, this);
  ChartC = new TAdhesionChart(TomlinsonGraph::kC, this);
  charts->addWidget(ChartA);
  charts->addWidget(ChartB);
  charts->addWidget(ChartC);
  box->addLayout(charts, 1);
  Button1 = new QPushButton(tr("Close"), this);
  korva::ui::SetDefaultButton(this, Button1);
  connect(Button1, &QPushButton::clicked, this, &QDialog::close);
  box->addWidget(Button1, 0, Qt::AlignRight);
}

void TChartForm::showChart(std::optional<TomlinsonGraph> graph) {
  for (TAdhesionChart* chart : {ChartA, ChartB, ChartC}) chart->setVisible(!graph || chart->graph() == *graph);
}

TChartForm* ShowChartForm(QMdiArea* area, std::optional<TomlinsonGraph> graph) {
  auto* form = new TChartForm(area != nullptr ? area->window() : nullptr);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->showChart(graph);
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  return form;
}

}  // namespace korva::app
