#pragma once
// Orvex::CHisProfitInfoDlg: the 180 x 80 popup of one day's return, a
// frameless child widget of its parent (it carries no window type). Mode 0
// shows a stock-pick profit day (title, date, daily return) for the
// strategy history profit panel; mode 1 a strategy's return beside the
// CSI 300 index's for the strategy centre. Draws through the context's
// skin. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CHisProfitInfoDlg : public QDialog {
  Q_OBJECT
 public:
  // Draws through the process's context (COrvexGlobal::Instance).
  explicit CHisProfitInfoDlg(QWidget* parent);
  // The same with `context`, which must outlive the popup.
  CHisProfitInfoDlg(COrvexGlobal& context, QWidget* parent);

  // 0 or 1; other values are ignored.
  void SetInfoMode(int mode);
  void SetProfitInfo(StrategyOnekey_Profit profit);
  void SetBsProfit(StrategyBS_Profit profit);
  // No repaint of its own.
  void SetTitleName(QString title);

  int infoMode() const { return mode_; }
  const QString& titleName() const { return title_; }
  const StrategyOnekey_Profit& profitInfo() const { return profit_; }
  const StrategyBS_Profit& bsProfitInfo() const { return bsProfit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawXG(QPainter& painter);
  void DrawStrategy(QPainter& painter);

  COrvexGlobal& context_;
  QString title_;
  StrategyOnekey_Profit profit_{20190117, 1.2};
  StrategyBS_Profit bsProfit_{};
  int mode_ = 0;
};

}  // namespace Orvex
