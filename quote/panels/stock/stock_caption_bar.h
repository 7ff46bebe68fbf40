#pragma once
// Orvex::CStockCaptionBar: the caption strip above a stock panel. It titles
// the panel with the current stock ("code name"), or with the name of the
// market domain or block a list panel shows; the domain or block title
// stays until setDomain(-1) or setBlock(nullptr) brings the stock back.
// It carries the code edit of the stock-code entry (hidden here).
//
// Made by the stock panel and owned by the panel's host; it keeps the
// panel, which it does not own. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QWidget>

class QLabel;
class QLineEdit;

namespace Orvex {

class CStockPanel;
struct BlockData;

class ORVEX_EXPORT CStockCaptionBar : public QWidget {
  Q_OBJECT
 public:
  explicit CStockCaptionBar(CStockPanel* panel);

  // The invalid stock clears the valid flag and changes nothing else.
  void setCurrentStock(const tagCodeWithMultiNames& stock);
  // -1: the stock; 100-199, 200-299, 300-1300: area, industry and concept
  // block number domain - 100 (- 200, - 300), empty beyond the configured
  // blocks; any other id: its name in the configuration's domain names.
  void setDomain(int domain);
  // Null: the stock.
  void setBlock(const BlockData* block);

  QString title() const;
  bool stockValid() const { return stockValid_; }
  bool titleShown() const { return titleShown_; }

 private:
  QString stockTitle() const;
  QString domainTitle(int domain) const;
  void showTitle(const QString& text);

  QLineEdit* edit_;
  QLabel* label_;
  CStockPanel* panel_;
  tagCodeWithMultiNames stock_{};
  bool stockValid_ = false;
  bool titleShown_ = false;
};

}  // namespace Orvex
