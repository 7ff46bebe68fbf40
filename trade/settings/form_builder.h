#pragma once
// Helpers that lay out the settings pages at fixed positions: bold section
// headings with a one-pixel line to their right, labels indented under
// them and a control column to the right of the labels.

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QString>

namespace formbuilder {

// The skins' CJK font at the form's sizes.
inline constexpr char kFontFamily[] = "Noto Sans CJK SC";
QFont font(bool bold);
// Text translated in the context of the settings widget.
QString T(const char* text);
QWidget* addPage(QStackedWidget* stack, const char* name);

class Page {
 public:
  static constexpr int kHeadingX = 10;
  static constexpr int kLabelX = 30;
  static constexpr int kRowHeight = 24;

  // controlX: left edge of the control column.
  Page(QWidget* page, int controlX, int rowStep = 34) : page_(page), controlX_(controlX), step_(rowStep) {}

  QLabel* heading(const char* text, QFrame** line = nullptr);
  QLabel* row(const char* label, QWidget* control, int width = 150);
  QComboBox* combo(const char* label, const char* name, QLabel** labelOut = nullptr);
  QLineEdit* edit(const char* label, const char* name, QLabel** labelOut = nullptr);
  QCheckBox* check(const char* text, const char* name);
  // A note to the right of a control of the same row.
  QLabel* note(QWidget* control, const char* text);
  void skip(int pixels) { y_ += pixels; }
  int y() const { return y_; }

 private:
  QWidget* page_;
  int controlX_;
  int step_;
  int y_ = 10;
};

}  // namespace formbuilder
