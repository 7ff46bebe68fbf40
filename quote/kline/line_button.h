#pragma once
// Orvex::CLineButton: a removable tag, a rounded button carrying a text
// label and a small "X" button at its right end whose click emits
// delClick. The K-line chart shows it beside the selected trade line
// (SetLineType fills place, colour and text from the line); the condition
// stock-picking panel uses it as a condition item through SetInfo and
// GetInfo. A child widget; GUI thread only.

#include <quote/orvex_global.h>

#include <QPointF>
#include <QPushButton>
#include <QString>

class QLabel;

namespace Orvex {

struct DRAWLINE;

class ORVEX_EXPORT CLineButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 36;
  static constexpr int kDeleteWidth = 30;

  explicit CLineButton(QWidget* parent);

  // Shows `line` as the tag: 180 x 36 with its top left at centre moved by
  // (-60, -15), the line's colour as background, and for the trade kinds
  // the caption, the value and its change against `base` in percent. A
  // text the label cannot hold in the font it gets widens the tag. A null
  // line changes nothing.
  void SetLineType(DRAWLINE* line, QPointF centre, double base);
  void SetInfo(QString text);
  QString GetInfo() const;
  // The kind (nWay) of the line last shown; 0 before any.
  int type() const { return type_; }
  QPushButton* deleteButton() const { return del_; }
  QLabel* label() const { return label_; }

  // The tag's text for a line: "止盈：11.00 10.00%" for a take-profit line
  // at 11.00 over a base of 10.00; empty for kinds without a caption.
  // Without a usable base (0 or not finite) the change is left out.
  static QString lineText(const DRAWLINE& line, double base);
  // "#" and the colour in hexadecimal, upper case, at least six digits.
  static QString colourText(quint32 colour);

  void OnDel();

 signals:
  void delClick();

 protected:
  // Label 5 px in from the left, top and bottom, leaving 30 px on the
  // right for the delete button, which takes the full height.
  void resizeEvent(QResizeEvent* event) override;

 private:
  int type_ = 0;
  QPushButton* del_ = nullptr;
  QLabel* label_ = nullptr;
};

}  // namespace Orvex
