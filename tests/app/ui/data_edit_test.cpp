// The numeric entry field: label, evaluation on Enter, operator keys and the error boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "app/controls/ui/data_edit.h"
#include "tests/app/ui/ui_test_support.h"

namespace korva::ui {
namespace {

using testing::TMessageRecorder;

void Press(QWidget& widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &press);
}

void Type(QWidget& widget, const QString& text) {
  for (const QChar c : text) Press(widget, 0, QString(c));
}

TEST(DataEdit, LabelShowsCaptionAndUnitsAndFollowsTheEnabledState) {
  QLabel label;
  TDataEdit edit;
  EXPECT_EQ(edit.text(), QStringLiteral("0"));
  edit.setEditLabel(&label);
  edit.setCaption("Unit weight");
  edit.setUnitsString("F/L2^2");
  EXPECT_EQ(label.text(), QStringLiteral("Unit weight (lbs/ft^2)"));
  edit.setUnits(2);
  EXPECT_EQ(label.text(), QStringLiteral("Unit weight (kN/m^2)"));
  edit.setUnits(7);
  EXPECT_EQ(label.text(), QStringLiteral("Unit weight (F/L2^2)"));
  EXPECT_EQ(label.buddy(), &edit);
  edit.setEnabled(false);
  EXPECT_FALSE(label.isEnabled());
}

TEST(DataEdit, EnterEvaluatesAndAnOperatorExtendsTheSelectedValue) {
  TMessageRecorder boxes;
  TDataEdit edit;
  edit.setText("2*3");
  Press(edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), QStringLiteral("6"));
  EXPECT_TRUE(edit.valid());
  EXPECT_EQ(edit.selectedText(), QStringLiteral("6"));
  Type(edit, "*2");  // appended to the selected value, not replacing it
  EXPECT_EQ(edit.text(), QStringLiteral("6*2"));
  Press(edit, Qt::Key_Enter);
  EXPECT_EQ(edit.text(), QStringLiteral("12"));
  Type(edit, "5");  // a digit replaces the selection as usual
  EXPECT_EQ(edit.text(), QStringLiteral("5"));
  EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST(DataEdit, EntryErrorsShowTheirMessages) {
  struct Case {
    const char* name;
    bool integerOnly;
    const char* typed;
    const char* message;
    const char* textAfter;
  } const cases[] = {
      {"not an integer", true, "2.5", "Entry must be an integer.", "2.5"},
      {"not a valid integer", true, "2+", "Entry must be a valid integer.", "2+"},
      {"above the maximum", false, "150", "Entry must be less than or equal to 100", "100"},
      {"below the minimum", false, "-1", "Entry must be greater than or equal to 0", "0"},
      {"blank", false, "", "Entry could not be evaluated:\nentry cannot be blank", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMessageRecorder boxes;
    TDataEdit edit;
    edit.setIntegerOnly(c.integerOnly);
    edit.setMinVal(0);
    edit.setMaxVal(100);
    edit.setText(QString::fromLatin1(c.typed));
    EXPECT_FALSE(TDataEdit::ValidateEntry(&edit));
    EXPECT_EQ(boxes.messages, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfter));
  }
}

}  // namespace
}  // namespace korva::ui
