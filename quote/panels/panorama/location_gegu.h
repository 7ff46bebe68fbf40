#pragma once
// Orvex::LocationGegu: the 200 x 165 card the market panorama shows beside
// a cell: name and code, last price and change with an arrow, the place in
// the ranking and the indicator with its grade badge. A movable frameless
// dialog; the panorama makes it a child of its host and moves it in host
// coordinates. getStkInfo stores the values and does not repaint.
// GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>

#include "common/dialogs/movable_ui.h"

namespace OrvexSkin { class CSkinImplement; }

namespace Orvex {

class ORVEX_EXPORT LocationGegu : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 165;

  // Draws with the skin given (not owned; null: the process's skin).
  explicit LocationGegu(QWidget* parent, OrvexSkin::CSkinImplement* skin = nullptr);

  void getStkInfo(QString name, QString code, double price, double change, int place,
                  QString indicator, double value);

  const QString& name() const { return name_; }
  const QString& code() const { return code_; }
  double price() const { return price_; }
  double change() const { return change_; }
  int place() const { return place_; }
  const QString& indicator() const { return indicator_; }
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawQuote(QPainter& painter, OrvexSkin::CSkinImplement& skin);
  void drawIndicator(QPainter& painter, OrvexSkin::CSkinImplement& skin);

  OrvexSkin::CSkinImplement* skin_;
  QString name_;
  QString code_;
  double price_ = 0;
  double change_ = 0;
  int place_ = 0;
  QString indicator_;
  double value_ = 0;
};

}  // namespace Orvex
