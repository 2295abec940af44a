// The calculation package as a PDF, drawn with QPainter on a QPdfWriter.
#include "app/design/pdf/calculation_package.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>

#include "app/design/design_plots.h"
#include "app/loadtest/interpretation.h"
#include "app/loadtest/load_test.h"
#include "app/loadtest/load_test_comparison.h"
#include "app/loadtest/load_test_plot.h"
#include "app/plot/cpt_plot.h"
#include "app/plot/layer_skin.h"
#include "app/plot/results_summary.h"
#include "app/project/cpt_layer_use.h"
#include "app/plot/plot_renderer.h"
#include "app/plot/ui/qt_canvas.h"
#include "app/project/project_file.h"
#include "common/safe_file.h"

namespace korva::app {

namespace {

constexpr int kDpi = 300;
constexpr double kMarginMm = 15.0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string PileTypeName(const TProgramData& p) {
  switch (p.PileType) {
    case pile_type::kSteelPipe:
      return "Steel pipe pile";
    case pile_type::kTimber:
      return "Timber pile";
    case pile_type::kPrecastConcrete:
      return p.IsCircular ? "Precast concrete pile (circular/tubular)" : "Precast concrete pile (square/rectangular)";
    case pile_type::kRaymondStepTaper:
      return "Raymond step-taper pile";
    case pile_type::kRaymondUniformTaper:
      return "Raymond uniform-taper pile";
    case pile_type::kHPile:
      return "H-pile";
    case pile_type::kMonotubeTaper:
      return "Tapered portion of monotube pile";
    default:
      return "Pile type " + std::to_string(p.PileType);
  }
}

std::string SoilName(int type) {
  switch (type) {
    case kSoilSand:
      return "Sand";
    case kSoilClay:
      return "Clay";
    case kSoilSilt:
      return "Silt";
    default:
      return "?";
  }
}

std::string Pad(std::string text, std::size_t width, bool right = true) {
  if (text.size() >= width) return " " + text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

/// Text of the gap that starts a section: a section that does not fit on the rest of a page
/// starts a new page, unless it is longer than a page itself.
constexpr const char* kBlockStart = "section";

/// One line of the flowing text pages.
struct TFlowLine {
  enum Kind { Heading, Text, Mono, Gap } kind = Text;
  std::string text;
};

/// Lines of a fixed-column table: a header of one or more lines per column ('\n' between
/// them), a rule, then the rows; the first column is left-aligned, the others right-aligned.
std::vector<std::string> MonoTable(const std::vector<std::string>& headers,
                                   const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::vector<std::string>> headerLines;
  std::size_t headerHeight = 1;
  for (const std::string& header : headers) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = header.find('\n'); at != std::string::npos; at = header.find('\n', from)) {
      parts.push_back(header.substr(from, at - from));
      from = at + 1;
    }
    parts.push_back(header.substr(from));
    headerHeight = std::max(headerHeight, parts.size());
    headerLines.push_back(std::move(parts));
  }
  std::vector<std::size_t> widths(headers.size(), 0);
  for (std::size_t c = 0; c < headers.size(); ++c) {
    for (const std::string& part : headerLines[c]) widths[c] = std::max(widths[c], part.size());
    for (const std::vector<std::string>& row : rows) {
      if (c < row.size()) widths[c] = std::max(widths[c], row[c].size());
    }
  }
  auto line = [&](auto cell) {
    std::string text;
    for (std::size_t c = 0; c < headers.size(); ++c) {
      const std::string value = cell(c);
      const std::string pad(widths[c] - std::min(widths[c], value.size()), ' ');
      text += (c == 0 ? "" : "  ") + (c == 0 ? value + pad : pad + value);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::vector<std::string> lines;
  for (std::size_t h = 0; h < headerHeight; ++h) {
    // Header parts sit at the bottom of their column's header block.
    lines.push_back(line([&](std::size_t c) {
      const std::vector<std::string>& parts = headerLines[c];
      const std::size_t skip = headerHeight - parts.size();
      return h < skip ? std::string() : parts[h - skip];
    }));
  }
  std::size_t total = 0;
  for (std::size_t w : widths) total += w + 2;
  lines.push_back(std::string(total > 2 ? total - 2 : 0, '-'));
  for (const std::vector<std::string>& row : rows) {
    lines.push_back(line([&](std::size_t c) { return c < row.size() ? row[c] : std::string(); }));
  }
  return lines;
}

/// A column's header as one line: its header lines joined, blanks collapsed.
std::string ColumnTitle(const TColumn& column) {
  std::string joined;
  for (int i = 0; i < column.headerLineCount(); ++i) joined += " " + column.headerLine(i);
  std::string title;
  for (char c : joined) {
    if (c == ' ' && (title.empty() || title.back() == ' ')) continue;
    title += c;
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

/// Wraps a column header onto lines of at most `width` characters, at its blanks.
std::string WrappedHeader(const std::string& header, std::size_t width) {
  std::string wrapped;
  std::size_t lineLength = 0;
  std::size_t from = 0;
  while (from < header.size()) {
    std::size_t to = header.find(' ', from);
    if (to == std::string::npos) to = header.size();
    const std::string word = header.substr(from, to - from);
    from = to + 1;
    if (word.empty()) continue;
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped += word;
    lineLength += word.size();
  }
  return wrapped;
}

/// The three ways a page's flowing lines grow: running text, fixed-column text, and a
/// heading that opens a new block.
auto FlowAppenders(std::vector<TFlowLine>& lines) {
  auto text = [&lines](std::string s) { lines.push_back({TFlowLine::Text, std::move(s)}); };
  auto mono = [&lines](std::string s) { lines.push_back({TFlowLine::Mono, std::move(s)}); };
  auto heading = [&lines](std::string s) {
    lines.push_back({TFlowLine::Gap, kBlockStart});
    lines.push_back({TFlowLine::Heading, std::move(s)});
  };
  return std::tuple{text, mono, heading};
}

std::vector<TFlowLine> TitlePage(const TProgramData& p, const TPackageInfo& info, const std::string& fileName,
                                 const TDesignOptions& design, const TResultsSummary& summary,
                                 const TLayerSkinTable& layerSkin) {
  std::vector<TFlowLine> lines;
  auto [text, mono, heading] = FlowAppenders(lines);
  lines.push_back({TFlowLine::Heading, "Calculation package: axial capacity of a single driven pile"});
  mono("Project title : " + p.Title);
  mono("Designer      : " + p.DesignerName);
  mono("Job number    : " + p.JobNumber);
  mono("Date          : " + info.date);
  mono("Program       : KORVA " + info.programVersion);
  mono("Project file  : " + fileName);
  mono("Revision      : " + (design.signOff.revision.empty() ? std::string("-") : design.signOff.revision));
  lines.push_back({TFlowLine::Gap, {}});
  // The sign-off block, with room to sign by hand where nothing was entered.
  const TSignOff& s = design.signOff;
  auto cell = [](const std::string& value, std::size_t blank) { return value.empty() ? std::string(blank, '_') : value; };
  for (const std::string& line :
       MonoTable({"", "Name", "Date", "Signature"},
                 {{"Prepared by", cell(s.prepared.name, 24), cell(s.prepared.date, 10), std::string(18, '_')},
                  {"Checked by", cell(s.checked.name, 24), cell(s.checked.date, 10), std::string(18, '_')},
                  {"Approved by", cell(s.approved.name, 24), cell(s.approved.date, 10), std::string(18, '_')}})) {
    mono(line);
  }

  heading("Capacity at the pile tip");
  const bool tension = p.IsTension();
  text(std::string("Loading: ") + (tension ? "tension (uplift)" : "compression") +
       ". The values are ULTIMATE (unfactored) capacities of each method at the pile tip; the design-load "
       "section below gives the " +
       (design.approach == TSafetyApproach::FactorOfSafety ? "allowable" : "factored") + " capacities.");
  if (summary.rows.empty()) {
    text("No capacity table could be read from the results.");
  } else {
    std::vector<std::string> headers;
    for (const std::string& h : summary.headers()) headers.push_back(WrappedHeader(h, 11));
    for (const std::string& line : MonoTable(headers, summary.cells())) mono(line);
    text("Plug Controls Tip: the end bearing is limited by the friction of the soil plug inside the open-ended "
         "pile. Load Transfer: the method used for the load-transfer and settlement analysis.");
  }
  if (!layerSkin.methods.empty()) {
    heading("Skin friction by soil layer");
    text("Each soil layer's share of the ultimate skin friction at the pile tip: the unit skin friction of the "
         "method integrated over the layer's part of the embedded pile.");
    std::vector<std::string> headers;
    for (const std::string& h : layerSkin.headers()) headers.push_back(WrappedHeader(h, 11));
    for (const std::string& line : MonoTable(headers, layerSkin.cells())) mono(line);
  }
  return lines;
}

std::vector<TFlowLine> InputSummary(const TProgramData& p) {
  const bool english = p.UnitSystem == kEnglishUnits;
  const std::string len = english ? " ft" : " m";
  const std::string dia = english ? " in" : " mm";
  const std::string area = english ? " in^2" : " m^2";
  std::vector<TFlowLine> lines;
  auto [text, mono, heading] = FlowAppenders(lines);

  heading("Input summary");
  text(std::string("Units: ") + (english ? "English (kips, ft, in)" : "SI (kN, m, mm)") + ".   Loading: " +
       (p.IsTension() ? "tension" : "compression") + ".");
  std::string pile = "Pile: " + PileTypeName(p);
  if (p.PileType == pile_type::kSteelPipe || (p.PileType == pile_type::kPrecastConcrete && p.IsCircular)) {
    pile += p.IsClosedEnd ? ", closed-ended" : ", open-ended";
  }
  text(pile + ".");
  if (p.IsCircular) {
    std::string d = "Outside diameter " + FixedText(p.OuterDiameter, 2) + dia;
    if (p.PileType == pile_type::kSteelPipe || p.PileType == pile_type::kPrecastConcrete) {
      d += ", inside diameter " + FixedText(p.InnerDiameter, 2) + dia;
    }
    if (p.EndSectionLength > 0.0) {
      d += "; end section " + FixedText(p.EndSectionLength, 2) + len + " long, inside diameter " +
           FixedText(p.EndSectionInnerDiameter, 2) + dia;
    }
    if (p.TaperAngle != 0.0) d += "; taper angle " + FixedText(p.TaperAngle, 3) + " degrees";
    text(d + ".");
  } else {
    text("Perimeter " + FixedText(p.NoncircularPerimeter, 2) + dia + ", tip area " +
         FixedText(p.NoncircularTipArea, 2) + area + ".");
  }
  text("Total length " + FixedText(p.TotalLength, 2) + len + ", stick-up " + FixedText(p.StickupLength, 2) + len +
       ", zero-friction length " + FixedText(p.ZeroFrictionLength, 2) + len + ", increment " +
       FixedText(p.IncrementLength, 2) + len + ", results printed every " + std::to_string(p.PrintEvery) +
       " increment(s).");
  static const char* const kArea[] = {"calculated from the pile section", "constant", "varying with depth (table)"};
  std::string stiffness = "Modulus of elasticity " + FixedText(p.ElasticModulus, 0) + (english ? " psi" : " kPa") +
                          "; cross-section area " + kArea[std::clamp(p.AreaMode, 0, 2)];
  if (p.AreaMode == 1) stiffness += " " + FixedText(p.ConstantSectionArea, 3) + area;
  text(stiffness + ".");
  std::string methods;
  for (int code : kMethodCurveOrder) {
    if (!p.MethodSelected(code)) continue;
    methods += (methods.empty() ? "" : ", ") + MethodShortName(code);
  }
  text("Capacity methods: " + methods + ".   Load-transfer method: " + MethodShortName(p.LoadTransferMethod) + ".");
  static const char* const kPlug[] = {"internal plug calculated by the program", "plugged", "unplugged"};
  text(std::string("Plug: ") + kPlug[std::clamp(p.PlugCondition, 0, 2)] + ".   t-z and Q-w curves from " +
       (p.TZFactorMode == 1 ? "reduced" : "unfactored") + " unit side friction and tip resistance.");
  static const char* const kCritical[] = {"original recommendations (10 to 20 pile diameters by density)",
                                          "at an effective stress of 3,500 psf (185 kPa)", "at a user-specified depth"};
  std::string critical = std::string("Critical depth for sand (USACE): ") + kCritical[std::clamp(p.CriticalDepthMode, 0, 2)];
  if (p.CriticalDepthMode == 2) critical += " of " + FixedText(p.CriticalDepth, 2) + len;
  text(critical + ".   Clay: " + (p.ClayCondition == 1 ? "drained" : "undrained") + " condition.");
  if (p.IsTension()) text("Tension reduction factor on skin friction: " + FactorText(p.TensionReductionFactor) + ".");
  text("Water table: none is entered; the effective (buoyant below the water) unit weights of the layers give the "
       "stresses.");
  if (p.CptPointCount() > 0) {
    text("CPT profile: " + std::to_string(p.CptPointCount()) + " points" +
         (p.CptSoundingSource.empty() ? std::string() : " from " + p.CptSoundingSource) + " (graph below).");
  }

  heading("Soil layers");
  const TProjectTables& t = p.Tables();
  const std::string uw = english ? "(lb/ft3)" : "(kN/m3)";
  const std::string st = english ? "(lb/ft2)" : "(kN/m2)";
  mono(Pad("Layer", 6, false) + Pad("Soil", 6, false) + Pad("Top", 9) + Pad("Bottom", 9) + Pad("Eff. unit weight", 18) +
       Pad("Friction angle", 16) + Pad("Shear strength", 20));
  mono(Pad("", 12, false) + Pad("(" + len.substr(1) + ")", 9) + Pad("(" + len.substr(1) + ")", 9) + Pad(uw, 18) +
       Pad("(degrees)", 16) + Pad(st, 20));
  double top = 0.0;
  for (int i = 0; i < t.layerCount(); ++i) {
    const int soil = t.soilType(i);
    const TGridTable& data = t.layerData(i);
    auto pair = [&data](int column, int decimals) {
      return FixedText(data.column(column).getFloat(0), decimals) + "/" +
             FixedText(data.column(column).getFloat(1), decimals);
    };
    std::string angle = "-";
    std::string strength = "-";
    if (soil == kSoilSand) angle = pair(sand_column::kFrictionAngle, 1);
    if (soil == kSoilSilt) {
      angle = pair(silt_column::kFrictionAngle, 1);
      strength = pair(silt_column::kUndrainedShearStrength, 0);
    }
    if (soil == kSoilClay) strength = pair(clay_column::kUndrainedShearStrength, 0);
    const int weightColumn = soil == kSoilClay ? clay_column::kUnitWeight : sand_column::kUnitWeight;
    mono(Pad(std::to_string(i + 1), 6, false) + Pad(SoilName(soil), 6, false) + Pad(FixedText(top, 2), 9) +
         Pad(FixedText(t.bottomDepth(i), 2), 9) + Pad(pair(weightColumn, 1), 18) + Pad(angle, 16) +
         Pad(strength, 20));
    top = t.bottomDepth(i);
  }
  text("Values at the top and the bottom of each layer; every property of each layer follows.");

  // Every value of every layer the run reads, as entered: the layer's row of the layer table
  // and its property table, top and bottom.
  const std::vector<TLayerCone> cones = LayerConeSources(p);
  top = 0.0;
  for (int i = 0; i < t.layerCount(); ++i) {
    const int soil = t.soilType(i);
    heading("Layer " + std::to_string(i + 1) + ": " + SoilName(soil) + ", " + FixedText(top, 2) + " to " +
            FixedText(t.bottomDepth(i), 2) + len);
    std::vector<std::vector<std::string>> rows;
    const TGridTable& data = t.layerData(i);
    for (int c = 0; c < data.columnCount(); ++c) {
      const TColumn& column = data.column(c);
      if (!column.shown()) continue;
      rows.push_back({ColumnTitle(column), column.getText(0), column.getText(1)});
    }
    for (int c : {layer_column::kMaxSideFriction, layer_column::kMaxEndBearing, layer_column::kSideFrictionFactor,
                  layer_column::kEndBearingFactor}) {
      const TColumn& column = t.soilLayers.column(c);
      std::string value = column.getText(i);
      if ((c == layer_column::kMaxSideFriction || c == layer_column::kMaxEndBearing) && column.getFloat(i) == 0.0) {
        value += " (no limit)";
      }
      if (c == layer_column::kMaxSideFriction && column.getFloat(i) == kUseApiFrictionLimit) value += " (API table)";
      rows.push_back({ColumnTitle(column), value, ""});
    }
    for (const std::string& line : MonoTable({"Property", "Top", "Bottom"}, rows)) mono(line);
    for (const TLayerCone& cone : cones) {
      if (cone.row != i) continue;
      const std::string source = ConeSourceText(p, cone.source);
      if (!source.empty()) text("Cone resistance qc: " + source + ".");
    }
    top = t.bottomDepth(i);
  }
  return lines;
}

std::vector<TFlowLine> DesignSection(const TDesignStep& step, const TDesignOptions& design, bool tension) {
  std::vector<TFlowLine> lines;
  lines.push_back({TFlowLine::Gap, kBlockStart});
  lines.push_back({TFlowLine::Heading, "Design load and required penetration"});
  if (!step.check) {
    lines.push_back({TFlowLine::Text, std::string("No design load is given for ") +
                                          (tension ? "tension" : "compression") + " loading."});
    return lines;
  }
  for (const std::string& line : step.tableLines) lines.push_back({TFlowLine::Mono, line});
  lines.push_back({TFlowLine::Gap, {}});
  lines.push_back({TFlowLine::Text,
                   "The required penetration is the first penetration at which the " +
                       std::string(design.approach == TSafetyApproach::FactorOfSafety ? "allowable" : "factored") +
                       " capacity reaches the design load, interpolated linearly between the printed rows."});
  if (design.approach == TSafetyApproach::ResistanceFactors) {
    lines.push_back({TFlowLine::Text,
                     tension ? "Factored uplift resistance = phi_uplift x skin friction + self weight (a positive "
                               "self weight reduced by phi_uplift, a buoyant one taken in full)."
                             : "Factored resistance = phi_skin x skin friction + phi_tip x end bearing."});
    lines.push_back({TFlowLine::Text,
                     "Default factors from AASHTO LRFD Table 10.5.5.2.3-1 (static analysis): FHWA 0.35 "
                     "(alpha-method; Nordlund/Thurman in sand 0.45), Revised Lambda 0.40 (lambda-method); "
                     "other methods as entered by the engineer."});
  } else {
    lines.push_back({TFlowLine::Text, "Allowable capacity = ultimate capacity / factor of safety."});
  }
  return lines;
}

/// Draws pages with a header and a footer around a body rectangle.
class TPackagePainter {
public:
  TPackagePainter(QPainter& painter, QRect page, const TProgramData& project, const TPackageInfo& info)
      : mPainter(painter), mPage(page), mProject(project), mInfo(info) {
    mTextFont = PlotFont(std::lround(10.0 * kDpi / 72.0));
    mHeadingFont = PlotFont(std::lround(12.0 * kDpi / 72.0), true);
    mSmallFont = PlotFont(std::lround(8.0 * kDpi / 72.0));
    mMonoFont = ReportFont(10.0);
    mMonoFont.setPixelSize(std::lround(8.5 * kDpi / 72.0));
    const int header = QFontMetrics(mSmallFont, mPainter.device()).height() * 2;
    mBody = page.adjusted(0, header, 0, -header);
  }

  QRect body() const { return mBody; }
  QFont monoFont(int columns) const {
    QFont f = mMonoFont;
    // Long report lines shrink the font so that every column stays on the page.
    const double advance = QFontMetricsF(f, mPainter.device()).horizontalAdvance(QLatin1Char('M'));
    if (columns > 0 && advance * columns > mBody.width()) {
      f.setPixelSize(std::max(8, static_cast<int>(f.pixelSize() * mBody.width() / (advance * columns))));
    }
    return f;
  }
  int lineHeight(const QFont& font) const { return QFontMetrics(font, mPainter.device()).lineSpacing(); }
  int height(const TFlowLine& line) const {
    switch (line.kind) {
      case TFlowLine::Heading:
        return lineHeight(mHeadingFont) * 3 / 2;
      case TFlowLine::Mono:
        return lineHeight(mMonoFont);
      case TFlowLine::Gap:
        return lineHeight(mTextFont) / 2;
      case TFlowLine::Text:
        break;
    }
    return textHeight(line.text);
  }
  int textHeight(const std::string& text) const {
    const QRect r = QFontMetrics(mTextFont, mPainter.device())
                        .boundingRect(QRect(0, 0, mBody.width(), 100000), Qt::TextWordWrap, Q(text));
    return r.height() + lineHeight(mTextFont) / 4;
  }

  void drawFlow(const TFlowLine& line, int& y) {
    const int h = height(line);
    switch (line.kind) {
      case TFlowLine::Heading:
        mPainter.setFont(mHeadingFont);
        mPainter.drawText(QRect(mBody.left(), y, mBody.width(), h), Qt::AlignLeft | Qt::AlignBottom, Q(line.text));
        break;
      case TFlowLine::Mono: {
        // A line too long for the page is set smaller rather than cut at the margin.
        const QFont font = monoFont(static_cast<int>(line.text.size()));
        mPainter.setFont(font);
        mPainter.drawText(QPoint(mBody.left(), y + QFontMetrics(font, mPainter.device()).ascent()), Q(line.text));
        break;
      }
      case TFlowLine::Text:
        mPainter.setFont(mTextFont);
        mPainter.drawText(QRect(mBody.left(), y, mBody.width(), h), Qt::TextWordWrap, Q(line.text));
        break;
      case TFlowLine::Gap:
        break;
    }
    y += h;
  }

  void frame(int number, int count) {
    mPainter.setPen(Qt::black);
    mPainter.setFont(mSmallFont);
    const int h = QFontMetrics(mSmallFont, mPainter.device()).height();
    const QRect top(mPage.left(), mPage.top(), mPage.width(), h);
    mPainter.drawText(top, Qt::AlignLeft, Q(mProject.Title));
    mPainter.drawText(top, Qt::AlignRight, QStringLiteral("KORVA calculation package"));
    mPainter.drawLine(mPage.left(), mPage.top() + h + h / 4, mPage.right(), mPage.top() + h + h / 4);
    const QRect bottom(mPage.left(), mPage.bottom() - h, mPage.width(), h);
    mPainter.drawLine(mPage.left(), bottom.top() - h / 4, mPage.right(), bottom.top() - h / 4);
    mPainter.drawText(bottom, Qt::AlignLeft,
                      Q("Job " + mProject.JobNumber + "   " + mInfo.date + "   KORVA " + mInfo.programVersion));
    mPainter.drawText(bottom, Qt::AlignRight,
                      QStringLiteral("Page %1 of %2").arg(number).arg(count));
  }

  void drawGraph(TGraphPlot& plot, const QRect& area) {
    const std::optional<TAxisRange> range = FullRange(plot);
    if (!range || plot.lineCount() == 0) {
      mPainter.setFont(mTextFont);
      mPainter.drawText(area, Qt::AlignCenter, Q(plot.Caption + ": no data"));
      return;
    }
    // A caption above the graph, then the graph in the remaining area.
    mPainter.setFont(mHeadingFont);
    const int captionHeight = lineHeight(mHeadingFont) * 3 / 2;
    mPainter.drawText(QRect(area.left(), area.top(), area.width(), captionHeight), Qt::AlignHCenter | Qt::AlignTop,
                      Q(plot.Caption));
    const int base = static_cast<int>(std::lround(14.0 * kDpi / 96.0));
    const TPixelRect output{area.left(), area.top() + captionHeight, area.right() + 1, area.bottom() + 1};
    TRenderState state;
    state.mode = TOutputMode::Printer;
    state.legend = ActivateCurves(plot);
    state.layout = PrinterLayout(plot, output, kDpi, kDpi, FontPx(plot.SizeFont, base));
    state.range = *range;
    mPainter.save();
    TQtCanvas canvas(mPainter, base);
    RenderPlot(canvas, plot, state);
    mPainter.restore();
  }

private:
  QPainter& mPainter;
  QRect mPage;
  QRect mBody;
  const TProgramData& mProject;
  const TPackageInfo& mInfo;
  QFont mTextFont;
  QFont mHeadingFont;
  QFont mSmallFont;
  QFont mMonoFont;
};

void CopyLine(const TLine& from, TLine& to, const std::string& name) {
  to.Points = from.Points;
  to.Name = name;
}

/// Builds the capacity-versus-penetration graph of one method: skin friction, end bearing
/// (self weight), ultimate and factored capacity, the design load and the required
/// penetration.
void MethodGraph(TGraphPlot& graph, const TResultPlots& plots, int curve, const TProgramData& project,
                 const std::optional<TDesignCheck>& check, const TDesignOptions& design) {
  const bool tension = project.IsTension();
  const std::string name = plots.pltTotal.line(curve).DisplayName();
  graph.Caption = "Capacity versus penetration: " + name;
  graph.XCaption = "Capacity";
  graph.XUnits = "F1";
  graph.YCaption = "Penetration";
  graph.YUnits = "L2";
  graph.XOnTop = true;
  graph.Markers = 0;
  graph.SetUnits(plots.pltTotal.Units());
  graph.SetLineCount(3);
  CopyLine(plots.pltSkin.line(curve), graph.line(0), "Skin friction");
  CopyLine(plots.pltTip.line(curve), graph.line(1), tension ? "Self weight" : "End bearing");
  CopyLine(plots.pltTotal.line(curve), graph.line(2), "Ultimate capacity");
  const std::vector<TMethodCapacity> capacities = CapacitiesFromPlots(plots, project);
  if (curve >= static_cast<int>(capacities.size())) return;
  const TMethodCapacity& m = capacities[static_cast<std::size_t>(curve)];
  const TAppliedFactors factors = FactorsFor(design, m.methodCode, tension);
  if (factors.valid) {
    graph.SetLineCount(4);
    TLine& factored = graph.line(3);
    factored.Name = (design.approach == TSafetyApproach::FactorOfSafety ? "Allowable capacity (" : "Factored capacity (") +
                    factors.text + ")";
    factored.Points.clear();
    for (const TCapacityRow& row : m.rows) factored.Points.push_back({FactoredCapacity(row, factors, tension), row.penetration});
  }
  if (check) {
    TPlotGuide guide{check->load, DesignLoadLabel(*check), {}, {}, {}};
    const TRequiredPenetration& r = check->methods[static_cast<std::size_t>(curve)];
    if (r.status == TRequiredStatus::Reached) {
      guide.marks.push_back({{check->load, r.penetration},
                             "required " + FixedText(r.penetration, 2) +
                                 (check->unitSystem == kEnglishUnits ? " ft" : " m")});
    }
    graph.Guides.push_back(std::move(guide));
  }
}

}  // namespace

std::string PackageDate(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return !in.bad();
}

// The lines of the load-test page, empty when the project has no test; the measured curve
// is added to the load-settlement graph.
std::vector<TFlowLine> LoadTestSection(const TProgramData& project, TResultPlots& plots) {
  const TLoadTestRead read = ReadLoadTestFile(LoadTestFilePath(project.FileName));
  std::vector<TFlowLine> lines;
  if (!read.exists) return lines;
  lines.push_back({TFlowLine::Heading, "Load test"});
  if (!read.test) {
    lines.push_back({TFlowLine::Text, "The load test file is not used: " + read.error});
    return lines;
  }
  const TLoadTest& test = *read.test;
  AddMeasuredCurve(plots.pltAxial, test, project.UnitSystem);
  std::string when = "Tested " + (test.date.empty() ? std::string("(date not given)") : test.date);
  if (test.daysSinceDriving) when += ", " + FactorText(*test.daysSinceDriving) + " days after driving";
  lines.push_back({TFlowLine::Text, when + "; " + std::to_string(test.points.size()) + " readings."});
  if (!test.note.empty()) lines.push_back({TFlowLine::Text, "Note: " + test.note});
  if (!test.source.empty()) lines.push_back({TFlowLine::Text, "Source: " + test.source});
  // Every method's total capacity against penetration, as drawn.
  std::vector<TPredictedCapacity> predictions;
  for (int i = 0; i < plots.pltTotal.lineCount(); ++i) {
    TPredictedCapacity p;
    p.name = plots.pltTotal.line(i).DisplayName();
    for (const TFloatPoint& point : plots.pltTotal.line(i).Points) {
      if (!p.penetration.empty() && !(point.Y > p.penetration.back())) continue;
      p.penetration.push_back(point.Y);
      p.capacity.push_back(point.X);
    }
    predictions.push_back(std::move(p));
  }
  std::vector<std::string> notes;
  const TInterpretationPile pile = InterpretationPileOf(project, test, notes);
  const TLoadTestComparison comparison = CompareLoadTest(test, pile, predictions, project.UnitSystem, std::move(notes));
  lines.push_back({TFlowLine::Gap, ""});
  for (const std::string& line : LoadTestTableLines(comparison)) lines.push_back({TFlowLine::Mono, line});
  return lines;
}

/// One line of the report as the appendix prints it: the text without the report's
/// carriage-control column, whether the report starts a page there, and whether the line is
/// a row of a table (a number first).
struct TAppendixLine {
  std::string text;
  bool newPage = false;
  bool tableRow = false;
};

bool StartsWithNumber(const std::string& text) {
  const std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  std::size_t i = at;
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

std::vector<TAppendixLine> AppendixLines(const std::vector<std::string>& reportLines) {
  std::vector<TAppendixLine> lines;
  for (std::string line : reportLines) {
    TAppendixLine out;
    // "1" in the first column is the report's page feed: it starts a page and is not printed.
    if (!line.empty() && line.front() == '1') {
      out.newPage = true;
      line.erase(0, 1);
    }
    // No control character reaches the page (a form feed, a stray carriage return).
    std::string clean;
    for (char c : line) {
      if (c == '\t') {
        clean += ' ';
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        clean += c;
      }
    }
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    out.text = std::move(clean);
    out.tableRow = StartsWithNumber(out.text);
    lines.push_back(std::move(out));
  }
  return lines;
}

std::vector<std::vector<std::string>> PaginateAppendix(const std::vector<TAppendixLine>& lines, std::size_t firstPage,
                                                       std::size_t perPage) {
  std::vector<std::vector<std::string>> pages(1);
  std::size_t room = firstPage;
  // The heading of the table being printed: the text lines just above its first row.
  std::vector<std::string> heading;
  std::vector<std::string> recentText;
  auto newPage = [&]() {
    pages.emplace_back();
    room = perPage;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TAppendixLine& line = lines[i];
    // A report page break starts a page only when less than a third of this one is left, so
    // that short report pages do not leave the package's pages half empty.
    if (line.newPage && !pages.back().empty()) {
      if (room < std::max<std::size_t>(perPage / 3, 1)) {
        newPage();
      } else {
        pages.back().push_back("");
        --room;
      }
    }
    if (line.tableRow && (i == 0 || !lines[i - 1].tableRow)) heading = recentText;
    if (room == 0) {
      newPage();
      // A table continued on a new page repeats its heading.
      if (line.tableRow && i > 0 && lines[i - 1].tableRow && !heading.empty() && heading.size() + 1 < perPage) {
        for (const std::string& h : heading) pages.back().push_back(h);
        room -= heading.size();
      }
    }
    if (pages.back().empty() && line.text.empty()) continue;  // no blank line at the top of a page
    pages.back().push_back(line.text);
    --room;
    if (line.tableRow) continue;
    if (line.text.empty()) {
      recentText.clear();
    } else {
      recentText.push_back(line.text);
      if (recentText.size() > 6) recentText.erase(recentText.begin());
    }
  }
  return pages;
}

namespace {

// Splits the text flow into pages of `height`: a block (from one kBlockStart gap to the
// next) that fits on a page starts a new page rather than being split, and no page begins
// with a gap.
std::vector<std::vector<TFlowLine>> PaginateFlow(const std::vector<TFlowLine>& flow, const TPackagePainter& pp,
                                                 int height) {
  std::vector<std::vector<TFlowLine>> pages(1);
  int used = 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    int h = pp.height(flow[i]);
    if (flow[i].kind == TFlowLine::Gap && flow[i].text == kBlockStart) {
      int section = 0;
      for (std::size_t j = i; j < flow.size(); ++j) {
        if (j > i && flow[j].kind == TFlowLine::Gap && flow[j].text == kBlockStart) break;
        section += pp.height(flow[j]);
      }
      if (used + section > height && section <= height) h = height + 1;
    }
    if (used + h > height && !pages.back().empty()) {
      pages.emplace_back();
      used = 0;
      if (flow[i].kind == TFlowLine::Gap) continue;  // no gap at the top of a page
    }
    used += h;
    pages.back().push_back(flow[i]);
  }
  return pages;
}

// The graphs of the package: the CPT profile, one capacity graph per method, then the
// graphs that go two to a page.
struct TPackageGraphs {
  TGraphPlot cpt;
  bool withCpt = false;
  std::vector<std::unique_ptr<TGraphPlot>> methods;
  /// In page order, two to a page: the method graphs, the total capacity of all methods
  /// with the design load, t-z and Q-w curves, load distribution and load settlement.
  std::vector<TGraphPlot*> halves;
};

void BuildPackageGraphs(TPackageGraphs& graphs, TResultPlots& plots, const TProgramData& project,
                        const std::optional<TDesignCheck>& check, const TDesignOptions& design) {
  if (project.CptPointCount() > 0) {
    TGraphPlot& cpt = graphs.cpt;
    cpt.Caption = "CPT profile";
    cpt.XCaption = "Cone resistance, qc";
    cpt.XUnits = "F1/L2^2";
    cpt.YCaption = "Depth";
    cpt.YUnits = "L2";
    cpt.XOnTop = true;
    cpt.Markers = 0;
    cpt.SetUnits(project.UnitSystem);
    cpt.SetLineCount(1);
    cpt.line(0).Points = CptCurvePoints(project.CptPoints());
    cpt.line(0).Name = "CPT";
    graphs.withCpt = true;
  }
  for (int curve = 0; curve < plots.pltTotal.lineCount(); ++curve) {
    auto graph = std::make_unique<TGraphPlot>();
    MethodGraph(*graph, plots, curve, project, check, design);
    graphs.methods.push_back(std::move(graph));
  }
  // Graphs go two to a page, in order, so that no page is left half empty while a graph
  // follows.
  for (const std::unique_ptr<TGraphPlot>& graph : graphs.methods) graphs.halves.push_back(graph.get());
  if (graphs.methods.size() > 1) graphs.halves.push_back(&plots.pltTotal);
  for (TGraphPlot* graph : {&plots.pltTZcurves, &plots.pltQw, &plots.pltLoad, &plots.pltAxial}) {
    graphs.halves.push_back(graph);
  }
  if (plots.pltExtraTZ.lineCount() > 0 && project.PrintsExtraTz()) graphs.halves.push_back(&plots.pltExtraTZ);
}

// The report appendix: a monospaced font wide enough for its longest line (at least 80
// columns) and its lines split into pages, the first below the appendix heading.
struct TAppendixLayout {
  QFont mono;
  int lineHeight = 0;
  std::vector<std::vector<std::string>> pages;
};

TAppendixLayout LayoutAppendix(const std::vector<std::string>& reportLines, const TPackagePainter& pp, int height) {
  const std::vector<TAppendixLine> appendix = AppendixLines(reportLines);
  std::size_t columns = 0;
  for (const TAppendixLine& line : appendix) columns = std::max(columns, line.text.size());
  TAppendixLayout layout;
  layout.mono = pp.monoFont(static_cast<int>(std::max<std::size_t>(columns, 80)));
  layout.lineHeight = pp.lineHeight(layout.mono);
  const int headingHeight = pp.height({TFlowLine::Heading, "Appendix"});
  const std::size_t firstPageLines =
      static_cast<std::size_t>(std::max(1, (height - headingHeight) / layout.lineHeight));
  const std::size_t perPage = static_cast<std::size_t>(std::max(1, height / layout.lineHeight));
  layout.pages = PaginateAppendix(appendix, firstPageLines, perPage);
  return layout;
}

// Draws every page with its frame (header, footer, "page n of count") into the writer.
void DrawPages(QPdfWriter& writer, QPainter& painter, TPackagePainter& pp,
               const std::vector<std::function<void()>>& pages, const std::filesystem::path& pdf) {
  const int count = static_cast<int>(pages.size());
  for (int n = 0; n < count; ++n) {
    if (n > 0 && !writer.newPage()) {
      painter.end();
      throw EPackageError("Cannot write the calculation package " + pdf.string() + ".");
    }
    painter.setPen(Qt::black);
    pages[static_cast<std::size_t>(n)]();
    painter.setPen(Qt::black);
    pp.frame(n + 1, count);
  }
  if (!painter.end()) throw EPackageError("Cannot write the calculation package " + pdf.string() + ".");
}

// Hands the drawn package to the safe writer.
void SavePackage(const QByteArray& bytes, const std::filesystem::path& pdf) {
  std::string cause;
  if (!WriteFileSafely(pdf, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), cause)) {
    const std::string prefix = "Cannot write " + pdf.string() + ": ";
    if (cause.rfind(prefix, 0) == 0) cause.erase(0, prefix.size());
    throw EPackageError("Cannot write the calculation package " + pdf.string() + ": " + cause);
  }
}

}  // namespace

void WriteCalculationPackage(const TProgramData& project, TResultPlots& plots,
                             const std::vector<std::string>& reportLines, const TDesignOptions& design,
                             const TPackageInfo& info, const std::filesystem::path& pdf) {
  const bool tension = project.IsTension();
  const TDesignStep step = DesignStepOfPlots(plots, project, design);
  ApplyDesignGuides(plots, step.check);

  // The package is drawn into memory (a few MB) and handed whole to the safe writer, which
  // refuses an output over an input, writes through a temporary and keeps pipes as pipes.
  if (!project.FileName.empty()) {
    if (std::string e = OutputOverInput(pdf, ProjectFileInputs(project.FileName)); !e.empty()) {
      throw EPackageError(e);
    }
  }
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  QPdfWriter writer(&file);
  writer.setResolution(kDpi);
  writer.setTitle(Q("Calculation package: " + project.Title));
  writer.setCreator(Q("KORVA " + info.programVersion));
  writer.setPageLayout(QPageLayout(QPageSize(info.paper == TPaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                                   QPageLayout::Portrait, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&writer)) throw EPackageError("Cannot write the calculation package " + pdf.string() + ".");
  const QRect page = writer.pageLayout().paintRectPixels(kDpi).translated(
      -writer.pageLayout().paintRectPixels(kDpi).topLeft());
  TPackagePainter pp(painter, page, project, info);
  const QRect body = pp.body();

  // Every page is a drawing routine; the count is known before the first is drawn.
  std::vector<std::function<void()>> pages;

  // Text pages: title block, input summary, soil layers and the design table, flowed.
  const TResultsSummary summary = SummariseResults(plots, project, ReportTableEnds(reportLines));
  std::vector<TFlowLine> flow =
      TitlePage(project, info, std::filesystem::path(project.FileName).filename().string(), design, summary,
                LayerSkinFriction(plots, project));
  for (TFlowLine& line : DesignSection(step, design, tension)) flow.push_back(std::move(line));
  for (TFlowLine& line : InputSummary(project)) flow.push_back(std::move(line));
  const std::vector<std::vector<TFlowLine>> textPages = PaginateFlow(flow, pp, body.height());
  for (const std::vector<TFlowLine>& lines : textPages) {
    pages.push_back([&pp, &lines, body]() {
      int y = body.top();
      for (const TFlowLine& line : lines) pp.drawFlow(line, y);
    });
  }

  // Graphs: the CPT profile on a page of its own, the others two to a page.
  const QRect upper(body.left(), body.top(), body.width(), body.height() / 2 - body.height() / 40);
  const QRect lower(body.left(), body.top() + body.height() / 2 + body.height() / 40, body.width(),
                    body.height() / 2 - body.height() / 40);
  TPackageGraphs graphs;
  BuildPackageGraphs(graphs, plots, project, step.check, design);
  if (graphs.withCpt) pages.push_back([&pp, &graphs, body]() { pp.drawGraph(graphs.cpt, body); });
  for (std::size_t i = 0; i < graphs.halves.size(); i += 2) {
    TGraphPlot* first = graphs.halves[i];
    TGraphPlot* second = i + 1 < graphs.halves.size() ? graphs.halves[i + 1] : nullptr;
    pages.push_back([&pp, first, second, upper, lower]() {
      pp.drawGraph(*first, upper);
      if (second != nullptr) pp.drawGraph(*second, lower);
    });
  }
  // The load test beside the project: its curve beside the computed one (also on the page
  // above), the interpreted capacities and every method against them.
  const std::vector<TFlowLine> loadTest = LoadTestSection(project, plots);
  if (!loadTest.empty()) {
    pages.push_back([&pp, &plots, &loadTest, body, lower]() {
      int y = body.top();
      for (const TFlowLine& line : loadTest) pp.drawFlow(line, y);
      pp.drawGraph(plots.pltAxial, lower);
    });
  }

  // Appendix: the report in a monospaced font, with its own heading on the first page.
  const TAppendixLayout appendix = LayoutAppendix(reportLines, pp, body.height());
  for (std::size_t n = 0; n < appendix.pages.size(); ++n) {
    pages.push_back([&pp, &painter, &appendix, body, n]() {
      int y = body.top();
      if (n == 0) pp.drawFlow({TFlowLine::Heading, "Appendix: analysis report"}, y);
      painter.setFont(appendix.mono);
      const int ascent = QFontMetrics(appendix.mono, painter.device()).ascent();
      for (const std::string& line : appendix.pages[n]) {
        painter.drawText(QPoint(body.left(), y + ascent), Q(line));
        y += appendix.lineHeight;
      }
    });
  }

  DrawPages(writer, painter, pp, pages, pdf);
  file.close();
  SavePackage(bytes, pdf);
}

void WriteCalculationPackageFromFiles(const TPackageFiles& files, const TDesignOptions& design,
                                      const TPackageInfo& info, const std::filesystem::path& pdf) {
  std::unique_ptr<QGuiApplication> application;
  if (QCoreApplication::instance() == nullptr) {
    // No display is needed: the package only draws into the PDF writer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "korva";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  TProjectTables tables;
  TProjectReadResult read = CreateFromFile(tables, files.project, FormatCodeForPath(files.project));
  if (!read.ok) {
    throw EPackageError("Cannot read the project " + files.project.string() + ": " + read.message);
  }
  TResultPlots plots;
  std::string cause;
  if (!LoadPlotData(plots, *read.project, files.plotData, &cause)) {
    throw EPackageError("Cannot read the plot data file " + files.plotData.string() + ": " + cause);
  }
  std::vector<std::string> report;
  if (!ReadTextLines(files.report, report)) {
    throw EPackageError("Cannot read the report " + files.report.string() + ".");
  }
  WriteCalculationPackage(*read.project, plots, report, design, info, pdf);
}

}  // namespace korva::app
