#include "trade/settings/form_builder.h"

#include <QCoreApplication>
#include <QFontMetrics>

namespace formbuilder {

QFont font(bool bold) {
  QFont f(kFontFamily);
  f.setPointSize(11);
  f.setBold(bold);
  return f;
}

QString T(const char* text) { return QCoreApplication::translate("CDealSetupWidget", text); }

QWidget* addPage(QStackedWidget* stack, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  stack->addWidget(page);
  return page;
}

QLabel* Page::heading(const char* text, QFrame** lineOut) {
  if (y_ > 10) y_ += 6;
  auto* label = new QLabel(T(text), page_);
  label->setFont(font(true));
  const int width = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 6;
  label->setGeometry(kHeadingX, y_, width, 20);
  auto* line = new QFrame(page_);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(kHeadingX + width + 4, y_ + 10, 520 - width - kHeadingX, 1);
  if (lineOut) *lineOut = line;
  y_ += 30;
  return label;
}

QLabel* Page::row(const char* text, QWidget* control, int width) {
  QLabel* label = nullptr;
  if (text) {
    label = new QLabel(T(text), page_);
    label->setGeometry(kLabelX, y_, controlX_ - kLabelX - 4, kRowHeight);
  }
  control->setParent(page_);
  control->setGeometry(controlX_, y_, width, kRowHeight);
  y_ += step_;
  return label;
}

QComboBox* Page::combo(const char* text, const char* name, QLabel** labelOut) {
  auto* box = new QComboBox(page_);
  box->setObjectName(name);
  QLabel* label = row(text, box);
  if (labelOut) *labelOut = label;
  return box;
}

QLineEdit* Page::edit(const char* text, const char* name, QLabel** labelOut) {
  auto* edit = new QLineEdit(page_);
  edit->setObjectName(name);
  QLabel* label = row(text, edit);
  if (labelOut) *labelOut = label;
  return edit;
}

QCheckBox* Page::check(const char* text, const char* name) {
  auto* box = new QCheckBox(T(text), page_);
  box->setObjectName(name);
  box->setGeometry(kLabelX, y_, 480, kRowHeight);
  y_ += step_;
  return box;
}

QLabel* Page::note(QWidget* control, const char* text) {
  auto* label = new QLabel(T(text), page_);
  const QRect g = control->geometry();
  label->setGeometry(g.right() + 8, g.y(), 520 - g.right() - 8, kRowHeight);
  return label;
}

}  // namespace formbuilder
