// Project files: writing the input data file with its CPT companion file, reading the
// current and the two earlier project formats, and the Save / Save As decisions.
#include "app/project/project_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "app/controls/number_text.h"
#include "app/controls/unit_templates.h"
#include "app/controls/word_reader.h"
#include "app/project/text_file.h"
#include "common/platform/path_text.h"

namespace korva::app {

namespace {

// Digits of the general number format: the model's own reals and the table values.
constexpr int kModelDigits = 10;
constexpr int kTableDigits = 8;
// The CPT file keeps seven digits: with three, closely spaced readings would merge into
// equal depths.
constexpr int kCptDigits = 7;

// A value written with fewer digits than it holds must read back to within this share of
// itself.
constexpr double kReadBackTolerance = 1.0e-12;

// Significant digits to write x with: the file's own precision when that keeps the value
// to within floating-point noise (every typed value, and a value switched to the other
// unit system and back), otherwise `full` (a value converted once, or typed with more
// digits). So a unit switch and its reverse give back the numbers the engineer typed, and
// no switch loses digits.
int DigitsFor(double x, int digits, int full) {
  return GeneralReadsBack(x, digits, kReadBackTolerance) ? digits : full;
}

// Cone resistance is held in ksf but written in psf: 15 digits, so that the factor 1000
// there and back cannot change the last digit written.
std::string CptReal(double x) { return ExponentText(x, DigitsFor(x, kCptDigits, 15), 2); }

// Appends CptReal(x); a value typed with seven digits or fewer is formatted on the stack.
void AppendCptReal(std::string& text, double x) {
  char buffer[kGeneralTextCapacity];
  if (const char* end = WriteTypedExponent(x, kCptDigits, 2, buffer)) {
    text.append(buffer, static_cast<std::size_t>(end - buffer));
  } else {
    text += CptReal(x);
  }
}

/// One record of the file's text: values separated by single blanks, gathered on the stack
/// and appended to the text by end(). The model's values and the table values are written
/// with DigitsFor their precision, or else as they are held (the shortest text that reads
/// back exactly); each is formatted once.
class TRecord {
public:
  explicit TRecord(std::string& text) : mText(text) {}
  TRecord& add(std::string_view value) {
    if (value.size() > kLongestGathered) {
      // A long text goes to the file's text directly.
      flush();
      if (mHasText) mText += ' ';
      mText += value;
      mHasText = mHasText || !value.empty();
      return *this;
    }
    char* out = next(value.size());
    std::memcpy(out, value.data(), value.size());
    mUsed += value.size();
    mHasText = mHasText || !value.empty();
    return *this;
  }
  TRecord& add(int value) {
    constexpr std::size_t kLongestInteger = 11;
    char* out = next(kLongestInteger);
    mUsed += static_cast<std::size_t>(std::to_chars(out, out + kLongestInteger, value).ptr - out);
    mHasText = true;
    return *this;
  }
  TRecord& real(double value) { return kept(value, kModelDigits); }
  TRecord& table(double value) { return kept(value, kTableDigits); }
  /// Appends the record to the text: with a blank after its last value, or ending with the
  /// value, and the line end.
  void end(bool trailingBlank) {
    if (mUsed + 3 > sizeof mBuffer) flush();
    if (trailingBlank) mBuffer[mUsed++] = ' ';
    mBuffer[mUsed++] = '\r';
    mBuffer[mUsed++] = '\n';
    flush();
  }

private:
  static constexpr std::size_t kLongestGathered = 128;

  // Room for the next value of up to `size` characters, after the blank that separates it
  // from the record's text before it.
  char* next(std::size_t size) {
    if (mUsed + 1 + size > sizeof mBuffer) flush();
    if (mHasText) mBuffer[mUsed++] = ' ';
    return mBuffer + mUsed;
  }
  void flush() {
    mText.append(mBuffer, mUsed);
    mUsed = 0;
  }
  TRecord& kept(double value, int digits) {
    char* out = next(kGeneralTextCapacity);
    mUsed += static_cast<std::size_t>(WriteGeneralReadingBack(value, digits, 0, kReadBackTolerance, out) - out);
    mHasText = true;
    return *this;
  }

  std::string& mText;
  char mBuffer[256];
  std::size_t mUsed = 0;
  bool mHasText = false;  // a value with text is in the record, so the next one needs a blank
};

constexpr bool kEndsWithBlank = true;
constexpr bool kEndsWithValue = false;

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = platform::PathText(path.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool UserValuesKept(const TProgramData& project) {
  return project.LoadTransferMethod == method::kUserSpecified || project.MethodSelected(method::kUserSpecified);
}

void NormaliseForWriting(TProgramData& project) {
  TProjectTables& tables = project.Tables();
  if (project.PrintEvery < 1) project.PrintEvery = 1;
  if (project.IsCircular) project.NoncircularTipArea = 0.0;
  if (project.IncrementLength <= 0.0) project.IncrementLength = 1.0;
  if (tables.layerCount() > 0) project.ProfileBottomDepth = tables.bottomDepth(tables.layerCount() - 1);
  if (UserValuesKept(project)) return;
  for (int row = 0; row < tables.layerCount(); ++row) {
    const int soil = tables.soilType(row);
    if (soil != kSoilSand && soil != kSoilClay) continue;
    TGridTable& data = tables.layerData(row);
    for (int location = 0; location < 2; ++location) {
      data.column(sand_column::kUserSkinFriction).setFloat(location, 0.0);
      data.column(sand_column::kUserEndBearing).setFloat(location, 0.0);
    }
  }
}

// Records A and B of one soil point: location 0 is the layer's top, 1 its bottom.
void WriteSoilPoint(std::string& text, const TProjectTables& tables, int row, int location) {
  const int soil = tables.soilType(row);
  const TGridTable& data = tables.layerData(row);
  auto value = [&](int column) { return data.column(column).getFloat(location); };
  auto integer = [&](int column) { return data.column(column).getInteger(location); };
  auto layer = [&](int column) { return tables.soilLayers.column(column).getFloat(row); };

  TRecord a(text);
  if (location == 0) {
    if (row == 0) {
      a.add("0.0");
    } else {
      a.table(tables.bottomDepth(row - 1));
    }
  } else {
    a.table(tables.bottomDepth(row));
  }
  a.add(soil);
  switch (soil) {
    case kSoilClay:
      a.add("0.0").table(value(clay_column::kUnitWeight)).add("0.0").add("0.0");
      break;
    case kSoilSilt:
      a.table(value(silt_column::kKo)).table(value(silt_column::kUnitWeight)).table(value(silt_column::kFrictionAngle));
      a.add("0.0");
      break;
    default:  // sand; the reader refuses other codes, so only sand remains
      a.table(value(sand_column::kKo)).table(value(sand_column::kUnitWeight)).table(value(sand_column::kFrictionAngle));
      a.table(value(sand_column::kNq));
      break;
  }
  a.end(kEndsWithBlank);

  TRecord b(text);
  b.table(layer(layer_column::kMaxSideFriction)).table(layer(layer_column::kMaxEndBearing));
  switch (soil) {
    case kSoilClay:
      b.table(value(clay_column::kUndrainedShearStrength))
          .table(value(clay_column::kRemoldedShearStrength))
          .table(value(clay_column::kYieldStressRatio))
          .table(value(clay_column::kPlasticityIndex))
          .table(value(clay_column::kQc))
          .table(value(clay_column::kUserSkinFriction))
          .table(value(clay_column::kUserEndBearing));
      break;
    case kSoilSilt:
      b.table(value(silt_column::kUndrainedShearStrength)).add(integer(silt_column::kBlowCount));
      for (int k = 0; k < 5; ++k) b.add("0.0");
      break;
    default:
      b.add("0.0").add(integer(sand_column::kBlowCount)).add("0.0").add("0.0");
      b.table(value(sand_column::kQc)).table(value(sand_column::kUserSkinFriction)).table(value(sand_column::kUserEndBearing));
      break;
  }
  b.table(layer(layer_column::kSideFrictionFactor)).table(layer(layer_column::kEndBearingFactor));
  b.add(soil == kSoilClay ? integer(clay_column::kAdhesionMethod) : 0);
  b.end(kEndsWithBlank);
}

// Appends one text line: Windows-1252 for a run's input, UTF-8 (encoded when saved) for
// the project file.
void TextLine(std::string& text, const std::string& line, bool windows1252) {
  // ASCII is the same in both.
  const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  text += windows1252 && !ascii ? EncodeWindows1252(line) : line;
  text += "\r\n";
}

// The input data file. Only the three text lines can hold other than ASCII characters, so
// only they are encoded for a run; the records are ASCII in either encoding.
std::string InputDataFileText(const TProgramData& p, bool windows1252 = false) {
  const TProjectTables& tables = p.Tables();
  const TGridTable& sections = tables.sectionAreas;
  std::string text;
  // About 100 characters per record line, so the text is allocated once.
  text.reserve(p.Title.size() + p.DesignerName.size() + p.JobNumber.size() + 512 +
               static_cast<std::size_t>(tables.layerCount()) * 400 +
               static_cast<std::size_t>(tables.TblTZDepth.rowCount() + sections.rowCount()) * 40);
  TextLine(text, p.Title, windows1252);
  TextLine(text, p.DesignerName, windows1252);
  TextLine(text, p.JobNumber, windows1252);
  TRecord(text).add(p.UnitSystem).add(p.PrintEvery).add(2 * tables.layerCount()).add(p.IsClosedEnd ? 1 : 0)
      .end(kEndsWithBlank);
  TRecord pile(text);
  if (p.IsCircular) {
    pile.add("0");
  } else {
    pile.real(p.NoncircularPerimeter);
  }
  pile.real(p.NoncircularTipArea).real(p.OuterDiameter).real(p.InnerDiameter).real(p.ElasticModulus);
  pile.real(p.TotalLength).real(p.StickupLength);
  pile.end(kEndsWithValue);
  TRecord(text).real(p.EndSectionLength).real(p.EndSectionInnerDiameter).end(kEndsWithValue);
  TRecord(text)
      .real(p.ZeroFrictionLength)
      .real(p.IncrementLength)
      .add(p.PileType)
      .real(p.TaperAngle)
      .add(p.LoadTransferMethod)
      .add(p.TZFactorMode)
      .end(kEndsWithValue);
  // The first nine flags always; the flag of a method added later only when it (or one
  // after it) is set, so that a project not selecting it is the file older programs read.
  int flags = kRequiredMethodFlags;
  for (int code = kRequiredMethodFlags + 1; code <= kMethodCount; ++code) {
    if (p.CapacityMethods[static_cast<std::size_t>(code)] != 0) flags = code;
  }
  TRecord methods(text);
  for (int code = 1; code <= flags; ++code) methods.add(p.CapacityMethods[static_cast<std::size_t>(code)]);
  methods.end(kEndsWithBlank);
  TRecord(text).table(p.ProfileBottomDepth).real(p.ConstantSectionArea).end(kEndsWithValue);
  for (int row = 0; row < tables.layerCount(); ++row) {
    WriteSoilPoint(text, tables, row, 0);
    WriteSoilPoint(text, tables, row, 1);
  }
  TRecord(text).add(p.PrintExtraTZ).end(kEndsWithValue);
  if (p.PrintsExtraTz()) {
    TRecord(text).add(tables.TblTZDepth.rowCount()).end(kEndsWithValue);
    for (int row = 0; row < tables.TblTZDepth.rowCount(); ++row) {
      TRecord(text).table(tables.TblTZDepth.column(0).getFloat(row)).end(kEndsWithBlank);
    }
  }
  TRecord(text).add(p.LoadingType).real(p.TensionReductionFactor).end(kEndsWithValue);
  TRecord(text).add(p.ClayCondition).add(p.PlugCondition).end(kEndsWithValue);
  TRecord(text).add(sections.rowCount()).add(p.AreaMode).end(kEndsWithValue);
  if (sections.rowCount() >= 2) {
    for (int row = 0; row < sections.rowCount(); ++row) {
      TRecord(text).table(sections.column(0).getFloat(row)).table(sections.column(1).getFloat(row)).end(kEndsWithValue);
    }
  }
  TRecord(text).add(p.CriticalDepthMode).real(p.CriticalDepth).end(kEndsWithValue);
  return text;
}

// ---------------------------------------------------------------------------------------
// Reading

class TProjectReader {
public:
  TProjectReader(TProgramData& project, TWordReader& reader, int format)
      : p(project), tables(project.Tables()), in(reader), format(format) {}

  void read();

private:
  bool since2014() const { return format == project_format::kKorva2015 || format == project_format::kKorva2014; }
  bool is2015() const { return format == project_format::kKorva2015; }
  void skip() { in.readFloat(); }
  int readSoilType(int row);
  void readLayerRow(int row, int location);
  void readLayers();
  [[noreturn]] static void fail(const std::string& message) { throw EInOutError(message); }

  TProgramData& p;
  TProjectTables& tables;
  TWordReader& in;
  int format;
};

int TProjectReader::readSoilType(int row) {
  const int soil = in.readInteger();
  if (soil < kSoilSand || soil > kSoilSilt) {
    fail("Soil layer " + std::to_string(row + 1) + " has the soil type " + std::to_string(soil) +
         "; only 1 (sand), 2 (clay) and 3 (silt) are known.");
  }
  return soil;
}

void TProjectReader::readLayerRow(int row, int location) {
  TGridTable& data = tables.layerData(row);
  auto value = [&](int column) { data.column(column).setFloat(location, in.readFloat()); };
  auto integer = [&](int column) { data.column(column).setInteger(location, in.readInteger()); };
  auto layer = [&](int column) { tables.soilLayers.column(column).setFloat(row, in.readFloat()); };
  switch (tables.soilType(row)) {
    case kSoilClay:
      skip();
      value(clay_column::kUnitWeight);
      skip();
      skip();
      layer(layer_column::kMaxSideFriction);
      layer(layer_column::kMaxEndBearing);
      value(clay_column::kUndrainedShearStrength);
      value(clay_column::kRemoldedShearStrength);
      value(clay_column::kYieldStressRatio);
      value(clay_column::kPlasticityIndex);
      value(clay_column::kQc);
      value(clay_column::kUserSkinFriction);
      value(clay_column::kUserEndBearing);
      if (!since2014()) return;
      layer(layer_column::kSideFrictionFactor);
      layer(layer_column::kEndBearingFactor);
      data.column(clay_column::kAdhesionMethod).setInteger(location, 0);
      if (is2015()) integer(clay_column::kAdhesionMethod);
      return;
    case kSoilSilt:
      value(silt_column::kKo);
      value(silt_column::kUnitWeight);
      value(silt_column::kFrictionAngle);
      skip();
      layer(layer_column::kMaxSideFriction);
      layer(layer_column::kMaxEndBearing);
      value(silt_column::kUndrainedShearStrength);
      integer(silt_column::kBlowCount);
      for (int k = 0; k < 5; ++k) skip();
      layer(layer_column::kSideFrictionFactor);
      layer(layer_column::kEndBearingFactor);
      if (is2015()) skip();
      return;
    default:  // sand
      value(sand_column::kKo);
      value(sand_column::kUnitWeight);
      value(sand_column::kFrictionAngle);
      value(sand_column::kNq);
      layer(layer_column::kMaxSideFriction);
      layer(layer_column::kMaxEndBearing);
      skip();
      integer(sand_column::kBlowCount);
      skip();
      skip();
      value(sand_column::kQc);
      value(sand_column::kUserSkinFriction);
      value(sand_column::kUserEndBearing);
      if (!since2014()) return;
      layer(layer_column::kSideFrictionFactor);
      layer(layer_column::kEndBearingFactor);
      if (is2015()) skip();
      return;
  }
}

void TProjectReader::readLayers() {
  TColumn& soilType = tables.soilLayers.column(layer_column::kSoilType);
  for (int row = 0; row < tables.soilLayers.rowCount(); ++row) {
    skip();  // the top depth is the bottom of the layer above
    soilType.setInteger(row, readSoilType(row));
    readLayerRow(row, 0);
    tables.soilLayers.column(layer_column::kBottomDepth).setFloat(row, in.readFloat());
    // A different type at the bottom replaces the layer's property table.
    soilType.setInteger(row, readSoilType(row));
    readLayerRow(row, 1);
  }
}

void TProjectReader::read() {
  p.Title = in.readLine();
  p.DesignerName = in.readLine();
  p.JobNumber = in.readLine();
  p.SetUnits(in.readInteger());
  p.PrintEvery = in.readInteger();
  const int pointCount = in.readInteger();
  const int layers = static_cast<int>(RoundHalfEven(pointCount / 2.0));
  if (layers < 0 || layers > kMaxLayers) {
    fail("This file lists " + std::to_string(layers) + " soil layers; a project holds 0 to " +
         std::to_string(kMaxLayers) + " layers.");
  }
  tables.soilLayers.setRowCount(layers);
  // Files written before the closed-end flag existed have three items on this line.
  if (in.wordCount() == 4) p.IsClosedEnd = in.readInteger() == 1;

  p.NoncircularPerimeter = in.readFloat();
  p.IsCircular = p.NoncircularPerimeter == 0.0;
  p.NoncircularTipArea = in.readFloat();
  p.OuterDiameter = in.readFloat();
  p.InnerDiameter = in.readFloat();
  p.ElasticModulus = in.readFloat();
  p.TotalLength = in.readFloat();
  if (since2014()) p.StickupLength = in.readFloat();
  p.EndSectionLength = in.readFloat();
  p.EndSectionInnerDiameter = in.readFloat();
  p.ZeroFrictionLength = in.readFloat();
  p.IncrementLength = in.readFloat();
  p.PileType = in.readInteger();
  p.TaperAngle = in.readFloat();
  p.LoadTransferMethod = in.readInteger();
  if (since2014()) {
    p.TZFactorMode = in.readInteger();
    for (int code = 1; code <= kMethodCount; ++code) {
      // A later method's flag is on the line only when written (see the writer).
      const bool present = code <= kRequiredMethodFlags || in.wordCount() >= static_cast<std::size_t>(code);
      p.CapacityMethods[static_cast<std::size_t>(code)] = present ? in.readInteger() : 0;
    }
  } else {
    // The oldest format ran every method it knew (the first nine); the user's own values
    // only when asked for.
    for (int code = 1; code <= kRequiredMethodFlags; ++code) p.CapacityMethods[static_cast<std::size_t>(code)] = 1;
    p.CapacityMethods[method::kUserSpecified] = p.LoadTransferMethod == method::kUserSpecified ? 1 : 0;
  }
  p.ProfileBottomDepth = in.readFloat();
  p.ConstantSectionArea = in.readFloat();
  readLayers();

  p.PrintExtraTZ = in.readInteger();
  if (p.PrintsExtraTz()) {
    const int count = in.readInteger();
    if (count < 0 || count > kMaxExtraTzDepths) {
      fail("This file lists " + std::to_string(count) + " depths for extra t-z curves; a project holds at most " +
           std::to_string(kMaxExtraTzDepths) + ".");
    }
    tables.TblTZDepth.setRowCount(count);
    for (int row = 0; row < count; ++row) tables.TblTZDepth.column(0).setFloat(row, in.readFloat());
  }
  p.LoadingType = in.readInteger();
  p.TensionReductionFactor = in.readFloat();
  p.ClayCondition = in.readInteger();
  p.PlugCondition = in.readInteger();
  const int sectionCount = in.readInteger();
  if (sectionCount > kMaxSectionRows) {
    fail("This file lists " + std::to_string(sectionCount) + " cross-section rows; a project holds at most " +
         std::to_string(kMaxSectionRows) + ".");
  }
  const bool areaModeGiven = in.wordCount() >= 2;
  if (areaModeGiven) p.AreaMode = in.readInteger();
  if (sectionCount > 1) {
    tables.sectionAreas.setRowCount(sectionCount);
    for (int row = 0; row < sectionCount; ++row) {
      tables.sectionAreas.column(0).setFloat(row, in.readFloat());
      tables.sectionAreas.column(1).setFloat(row, in.readFloat());
    }
  }
  if (!areaModeGiven) {
    p.AreaMode = tables.sectionAreas.rowCount() >= 2 ? area_mode::kTable
                 : p.ConstantSectionArea != 0.0     ? area_mode::kConstant
                                                    : area_mode::kFromDimensions;
  }
  if (since2014()) {
    p.CriticalDepthMode = in.readInteger();
    p.CriticalDepth = in.readFloat();
  }
}

// True when `word` reads back as a finite number.
bool ReadsBackAsNumber(const std::string& word) {
  double value = 0.0;
  const char* first = word.data();
  const char* last = first + word.size();
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

// What the `item`-th value (from 0) of line `line` (from 0) of the input data file is.
std::string InputItemName(std::size_t line, std::size_t item, int layerCount) {
  static const std::vector<std::vector<const char*>> kRecords = {
      {}, {}, {},
      {"unit system", "print interval", "number of soil points", "closed-end flag"},
      {"perimeter", "tip area", "outside diameter", "inside diameter", "modulus of elasticity", "total length",
       "stick-up length"},
      {"end section length", "end section inside diameter"},
      {"zero friction length", "increment length", "pile type", "taper angle", "load-transfer method",
       "t-z factor mode"},
      {"capacity method flags"},
      {"soil profile depth", "constant section area"}};
  static const std::vector<const char*> kSoilA = {"depth", "soil type", "Ko", "unit weight", "friction angle", "Nq"};
  static const std::vector<const char*> kSoilB = {
      "maximum side friction", "maximum end bearing", "undrained shear strength",
      "remolded shear strength or blow count", "yield stress ratio", "plasticity index", "cone resistance",
      "user unit skin friction", "user unit end bearing", "reduction factor on side friction",
      "reduction factor on end bearing", "adhesion method"};
  const auto pick = [&](const std::vector<const char*>& names) {
    return item < names.size() ? std::string(names[item]) : "value " + std::to_string(item + 1);
  };
  if (line < kRecords.size()) return pick(kRecords[line]);
  const std::size_t soilLine = line - kRecords.size();
  if (soilLine < static_cast<std::size_t>(4 * layerCount)) {
    const std::size_t layer = soilLine / 4 + 1;
    const bool bottom = (soilLine / 2) % 2 == 1;
    return "layer " + std::to_string(layer) + (bottom ? " bottom " : " top ") +
           pick(soilLine % 2 == 0 ? kSoilA : kSoilB);
  }
  return "value " + std::to_string(item + 1) + " of line " + std::to_string(line + 1);
}

// Refuses to write a number the project's own readers would reject: a value that is not
// finite (an overflow of a unit conversion) or that rounds beyond the largest number.
// `name` says what a value is, by line and item (both from 0).
template <typename Name>
void CheckNumbersReadBack(const std::filesystem::path& path, const std::string& text, std::size_t firstNumberLine,
                          Name name) {
  std::size_t line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (line >= firstNumberLine) {
      std::size_t item = 0;
      std::size_t at = start;
      while (at < end) {
        while (at < end && text[at] == ' ') ++at;
        if (at == end) break;
        const std::size_t wordEnd = std::min(text.find(' ', at), end);
        const std::string word = text.substr(at, wordEnd - at);
        if (!ReadsBackAsNumber(word)) {
          throw EFileWriteError("Could not write the file \"" + platform::PathText(path) + "\": the " + name(line, item) +
                                " would be written as \"" + word +
                                "\", which no reader takes as a number (the value overflows, for example after a "
                                "unit conversion). Nothing was written.");
        }
        ++item;
        at = wordEnd;
      }
    }
    ++line;
    start = end + 2;
  }
}

}  // namespace

std::filesystem::path CptPathFor(const std::filesystem::path& projectFile) {
  std::filesystem::path path = projectFile;
  try {
    path = ResolvedPath(projectFile);
  } catch (const EFileWriteError&) {
    // A chain of too many links: the save itself says so.
  }
  return path.replace_extension(".cpt");
}

TSaveRecovery RecoverProjectFiles(const TSaveLock& lock, const std::filesystem::path& projectFile) {
  return CompleteInterruptedSave(lock, {projectFile, CptPathFor(projectFile)});
}

int FormatCodeForPath(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".kv7d") return project_format::kKorva2015;
  if (extension == ".kv6d") return project_format::kKorva2014;
  return project_format::kKorvaPlus5;
}

namespace {

/// The line after the points that names the sounding's source; readers of the points
/// (the engine among them) stop before it.
constexpr std::string_view kCptSourceTag = "source ";

/// The line that opens the piezocone block after the points (and the source line): the
/// cone's net area ratio, then sleeve friction and pore pressure per point ("*" where
/// not given, psf or kPa like qc). Written only when a point has either value, so the
/// file of a sounding without them is the file older programs read; they, and the
/// engine's readers of the points, stop before it.
constexpr std::string_view kCptPiezoconeTag = "piezocone ";

void AppendCptValue(std::string& text, double value, double factor) {
  if (std::isfinite(value)) {
    AppendCptReal(text, value * factor);
  } else {
    text += '*';
  }
}

/// The CPT data file without its source line: the unit code and count, then the points.
std::string CptPointsText(const TProgramData& project) {
  // The CPT window holds qc in ksf; the data file, like the input data file, in psf.
  const double qcFactor = project.IsEnglish() ? 1000.0 : 1.0;
  const std::vector<TCptPoint>& points = project.CptPoints();
  std::string text;
  // Two values of at most 16 characters per line.
  text.reserve(32 + points.size() * 40);
  text += project.IsEnglish() ? " 1 " : " 2 ";
  text += std::to_string(points.size());
  text += "\r\n";
  for (const TCptPoint& point : points) {
    text += "  ";
    AppendCptReal(text, point.depth);
    text += "  ";
    AppendCptReal(text, point.qc * qcFactor);
    text += "\r\n";
  }
  return text;
}

}  // namespace

std::string CptDataText(const TProgramData& project) {
  std::string text = CptPointsText(project);
  if (!project.CptSoundingSource.empty() && project.CptPointCount() > 0) {
    std::string source = project.CptSoundingSource;
    for (char& c : source) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    TTextFileBuilder line;
    line.line(std::string(kCptSourceTag) + source);
    text += line.text();
  }
  const std::vector<TCptPoint>& points = project.CptPoints();
  if (HasPiezoconeValues(points)) {
    const double factor = project.IsEnglish() ? 1000.0 : 1.0;
    text.reserve(text.size() + 32 + points.size() * 40);
    text += kCptPiezoconeTag;
    AppendCptReal(text, project.CptNetAreaRatio);
    text += "\r\n";
    for (const TCptPoint& point : points) {
      text += "  ";
      AppendCptValue(text, point.fs, factor);
      text += "  ";
      AppendCptValue(text, point.u2, factor);
      text += "\r\n";
    }
  }
  return text;
}

std::string TextFieldProblem(const TProgramData& project) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"title", &project.Title}, {"designer's name", &project.DesignerName}, {"job number", &project.JobNumber}};
  for (const auto& [name, text] : fields) {
    if (text->find_first_of("\r\n") != std::string::npos) {
      return std::string("the ") + name +
             " holds a line break, which the project file cannot hold (each of its lines is one entry). "
             "Write it on one line.";
    }
  }
  return {};
}

std::string RunInputText(const TProgramData& project) { return InputDataFileText(project) + CptPointsText(project); }

std::string InputDataText(TProgramData& project) {
  if (const std::string problem = TextFieldProblem(project); !problem.empty()) throw std::invalid_argument(problem);
  NormaliseForWriting(project);
  return InputDataFileText(project, /*windows1252=*/true);
}

void WriteCptFile(const TProgramData& project, const std::filesystem::path& path) {
  // An open of the project must not take this save's temporary file for a leftover.
  const TSaveLock lock(platform::PathFromText(project.FileName));
  WriteTextFileReplacing(path, CptDataText(project));
}

void WriteProjectFile(TProgramData& project, const TSaveStepObserver& observer) {
  const std::filesystem::path projectPath = platform::PathFromText(project.FileName);
  if (projectPath.filename().empty() || projectPath.filename() == "." || projectPath.filename() == "..") {
    throw EFileWriteError("Could not write the file \"" + project.FileName + "\": it names no file. Nothing was written.");
  }
  if (const std::string problem = TextFieldProblem(project); !problem.empty()) {
    throw EFileWriteError("Could not write the file \"" + project.FileName + "\": " + problem +
                          " Nothing was written.");
  }
  NormaliseForWriting(project);
  const std::filesystem::path cptPath = CptPathFor(projectPath);
  const std::string cptFileName = platform::PathText(cptPath);
  const std::string inputText = InputDataFileText(project);
  const std::string cptText = CptDataText(project);
  const int layers = project.Tables().layerCount();
  CheckNumbersReadBack(projectPath, inputText, 3,
                       [&](std::size_t line, std::size_t item) { return InputItemName(line, item, layers); });
  CheckNumbersReadBack(cptPath, CptPointsText(project), 1, [](std::size_t line, std::size_t item) {
    return std::string(item == 0 ? "depth" : "cone resistance") + " of CPT point " + std::to_string(line);
  });
  // The project and its cone data are replaced as one unit: never the new project with
  // the old cone data. Through a link both go beside the file it points to.
  WriteTextFilesTogether({{projectPath, inputText}, {cptPath, cptText}}, observer);
  project.CptFileName = cptFileName;
  project.Tables().SetModified(false);
}

namespace {

void ReadCptWords(TProgramData& project, TWordReader& in, const std::filesystem::path& path) {
  const int fileUnits = in.readInteger() == kEnglishUnits ? kEnglishUnits : kSiUnits;
  const int count = in.readInteger();
  if (count < 0 || count > kMaxCptPoints) {
    throw EInOutError("The CPT file " + platform::PathText(path) + " lists " + std::to_string(count) +
                      " points; it may hold 0 to " + std::to_string(kMaxCptPoints) + ".");
  }
  const double toKsf = fileUnits == kEnglishUnits ? 1.0 / 1000.0 : 1.0;
  const double depthFactor = ConversionFactor(fileUnits, project.UnitSystem, "L2");
  const double qcFactor = ConversionFactor(fileUnits, project.UnitSystem, "F1/L2^2");
  std::vector<TCptPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    TCptPoint point;
    point.depth = in.readFloat() * depthFactor;
    point.qc = in.readFloat() * toKsf * qcFactor;
    points.push_back(point);
  }
  project.SetCptPoints(points);
  // The source line after the points, when the sounding was imported, and the
  // piezocone block, when the sounding gave sleeve friction or pore pressure.
  project.CptSoundingSource.clear();
  project.CptNetAreaRatio = 0.8;
  if (!in.atEnd()) in.readLine();
  while (!in.atEnd()) {
    const std::string line = in.readLine();
    if (line.rfind(kCptSourceTag, 0) == 0) {
      std::string source = line.substr(kCptSourceTag.size());
      while (!source.empty() && (source.back() == ' ' || source.back() == '\r')) source.pop_back();
      project.CptSoundingSource = source;
    } else if (line.rfind(kCptPiezoconeTag, 0) == 0) {
      TWordReader ratio = TWordReader::fromText(line.substr(kCptPiezoconeTag.size()));
      const double a = ratio.readFloat();
      if (!(a >= 0.0 && a <= 1.0)) {
        throw EInOutError("The CPT file " + platform::PathText(path) + " gives the cone a net area ratio of " +
                          FormatGeneral(a) + "; it lies between 0 and 1.");
      }
      project.CptNetAreaRatio = a;
      const auto star = [](std::string_view word) { return word == "*"; };
      for (TCptPoint& point : points) {
        point.fs = in.readFloatOrSkip(star).value_or(std::numeric_limits<double>::quiet_NaN()) * toKsf * qcFactor;
        point.u2 = in.readFloatOrSkip(star).value_or(std::numeric_limits<double>::quiet_NaN()) * toKsf * qcFactor;
      }
      project.SetCptPoints(points);
      break;
    }
  }
}

// Reads the project from `in` in the given format; false with `message` set on failure.
bool ReadProjectWords(TProgramData& project, int formatCode,
                      const std::function<TWordReader()>& open, std::string& message) {
  const int format = formatCode == project_format::kKorva2015 || formatCode == project_format::kKorva2014
                         ? formatCode
                         : project_format::kKorvaPlus5;
  try {
    TWordReader in = open();
    TProjectReader(project, in, format).read();
  } catch (const std::exception& error) {
    message = error.what();
    return false;
  }
  return true;
}

}  // namespace

void ReadCptFile(TProgramData& project, const std::filesystem::path& path) {
  TWordReader in(path);
  ReadCptWords(project, in, path);
}

namespace {

// The frame both project readers share: a fresh project read through `open`, then its
// cone data through `readCone` (when given), whose failure marks the read failed too; a
// failed read forces Save As and nothing counts as modified.
TProjectReadResult ReadProjectAndCone(TProjectTables& tables, const std::filesystem::path& fileName, int formatCode,
                                      const std::function<TWordReader()>& open,
                                      const std::function<void(TProgramData&)>& readCone) {
  TProjectReadResult result;
  result.project = std::make_unique<TProgramData>(tables);
  TProgramData& project = *result.project;
  project.FileName = platform::PathText(fileName);
  project.UnitSystem = kEnglishUnits;
  tables.clearRows();
  result.ok = ReadProjectWords(project, formatCode, open, result.message);
  tables.ensureMinimumRows();
  if (readCone) {
    try {
      readCone(project);
    } catch (const std::exception& error) {
      if (result.ok) result.message = error.what();
      result.ok = false;
    }
  }
  project.ReadFailed = !result.ok;
  tables.SetModified(false);
  return result;
}

}  // namespace

TProjectReadResult CreateFromFile(TProjectTables& tables, const std::filesystem::path& fileName, int formatCode) {
  const std::filesystem::path cptPath = CptPathFor(fileName);
  // No save of these files runs while they are read, and a save cut short (a crash, a
  // kill, a full disk) is finished or undone first, so the project and its cone data are
  // always a pair of one save.
  std::optional<TSaveLock> lock;
  std::string notice;
  std::string busy;
  try {
    lock.emplace(fileName);
    notice = RecoverProjectFiles(*lock, fileName).notice;
  } catch (const std::exception& error) {
    (lock ? notice : busy) = error.what();
  }
  // Without its cone data a saved project would overwrite the companion file with none.
  std::error_code ignored;
  std::function<void(TProgramData&)> readCone;
  if (busy.empty() && std::filesystem::is_regular_file(cptPath, ignored)) {
    readCone = [&](TProgramData& project) { ReadCptFile(project, cptPath); };
  }
  TProjectReadResult result = ReadProjectAndCone(
      tables, fileName, formatCode,
      [&] {
        if (!busy.empty()) throw EInOutError(busy);
        return TWordReader(fileName);
      },
      readCone);
  result.notice = std::move(notice);
  return result;
}

TProjectReadResult CreateFromText(TProjectTables& tables, std::string_view inputText, const std::string* cptText,
                                  const std::filesystem::path& fileName) {
  std::function<void(TProgramData&)> readCone;
  if (cptText != nullptr) {
    readCone = [&](TProgramData& project) {
      TWordReader in = TWordReader::fromText(*cptText);
      ReadCptWords(project, in, CptPathFor(fileName));
    };
  }
  return ReadProjectAndCone(tables, fileName, project_format::kKorva2015,
                            [&] { return TWordReader::fromText(inputText); }, readCone);
}

TSaveAction SaveAction(const TProgramData& project) {
  if (project.FileName == kNewProjectFileName || project.ReadFailed) return TSaveAction::SaveAs;
  return LowerExtension(project.FileName) == ".kv7d" ? TSaveAction::Write : TSaveAction::SaveAs;
}

std::string ProposedSaveAsName(const TProgramData& project) {
  std::filesystem::path path = platform::PathFromText(project.FileName);
  if (LowerExtension(path) != ".kv7d") path.replace_extension(".kv7d");
  return platform::PathText(path);
}

std::string SaveAsDialogTitle(const std::string& displayName) { return "Save " + displayName + " As"; }

void SaveProjectAs(TProgramData& project, const std::filesystem::path& fileName) {
  const std::string previous = project.FileName;
  project.FileName = platform::PathText(fileName);
  try {
    WriteProjectFile(project);
  } catch (...) {
    project.FileName = previous;
    throw;
  }
  project.ReadFailed = false;
}

bool ConvertProjectFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile, int unitSystem,
                        std::string& message, std::string* notice) {
  TProjectTables tables;
  TProjectReadResult read = CreateFromFile(tables, inFile, FormatCodeForPath(inFile));
  if (notice != nullptr) *notice = read.notice;
  if (!read.ok) {
    message = platform::PathText(inFile) + ": " + read.message;
    return false;
  }
  TProgramData& project = *read.project;
  if (unitSystem == kEnglishUnits || unitSystem == kSiUnits) project.SetUnits(unitSystem);
  try {
    SaveProjectAs(project, outFile);
  } catch (const EFileWriteError& error) {
    message = error.what();
    return false;
  }
  return true;
}

}  // namespace korva::app
