#pragma once
// Orvex::CStockCaptionBar: the caption strip above a stock panel. It titles
// the panel with the current stock ("code name"), or with the name of the
// market domain or block a list panel shows; the domain or block title
// stays until setDomain(-1) or setBlock(nullptr) brings the stock back.
// A left click on the code area (the left 60 pixels) while the stock is
// shown opens the code edit bound to the keyboard wizard; a stock chosen
// there becomes the panel's (attribute 6001) and is announced to the inner
// and outer groups.
//
// Made by the stock panel and owned by the panel's host; it keeps the
// panel, which it does not own. The wizard is a child of the host's parent
// widget (the host itself when it has none) and stays there. GUI thread
// only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMouseEvent;
class QResizeEvent;

namespace Orvex {

class CKeyGuy;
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

  // What the wizard chose: a stock other than the stored one switches the
  // panel to it; anything else only closes the entry.
  void keyguyFinished(QJsonObject content);

  QString title() const;
  QLineEdit* edit() const { return edit_; }
  QLabel* label() const { return label_; }
  CKeyGuy* keyGuy() const;
  bool stockValid() const { return stockValid_; }
  bool titleShown() const { return titleShown_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString stockTitle() const;
  void closeEntry();
  QString domainTitle(int domain) const;
  void showTitle(const QString& text);

  QLineEdit* edit_;
  QLabel* label_;
  CStockPanel* panel_;
  QPointer<CKeyGuy> keyGuy_;
  tagCodeWithMultiNames stock_{};
  bool stockValid_ = false;
  bool titleShown_ = false;
};

}  // namespace Orvex
