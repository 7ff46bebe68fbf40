#pragma once
// CQueryAssetStockModel: the positions of the credit account (or, in its
// ordinary variant, of the ordinary account) from 420503, every page of a
// query loop fetched in turn, on top of the account summary of
// CAccountAssetModel. It records the subscription keys ("SH"/"SZ"/"--" and
// the code) each loop saw, so the page can subscribe last prices, and
// re-values rows and the summary from pushed last-price records. Loops
// start at most once per 3000 ms; pushed changes reach the grid at most
// once per 3001 ms and only while the page is visible. The clock is
// milliseconds since local midnight and replaceable for tests. GUI thread
// only.

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "trade/credit/common/account_asset_model.h"
#include "trade/credit/common/credit_numbers.h"

class CQueryAssetStockModel : public CAccountAssetModel {
  Q_OBJECT
 public:
  CQueryAssetStockModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool credit, QWidget* parent);
  ~CQueryAssetStockModel() override;

  void setModelForCollatera();
  void startNewQueryLoop();
  // The next loop starts at once, however soon after the last one (the
  // rows listed are from before the gateway link was lost).
  void forgetLastLoop();
  void sendQueryStockReq();
  void handleQueryStockRes(const QelmTrade::IResponse* rsp);
  void resetQuery() override;
  void updateAssetStock();

  int getDataSize() const;
  QString getStkCodeByIndex(int row) const;
  // 可用数量 of the first row of `code`; -1 when none is listed.
  int queryPositionQty(const QString& code) const;
  std::vector<std::string> getAddList() const;
  std::vector<std::string> getDelList() const;
  std::vector<std::string> getAllSubscribed() const;

  void newHqHandle(int busiType, QByteArray data);
  void updateRowData(int row, const credit::Amount& delta);
  void setNotifyEnable(bool on) { m_bNotify = on; }

  // 0 idle, 1 a page request out, 2 a page being handled.
  int stockQueryStatus() const { return m_nStockQueryStatus; }
  bool isCredit() const { return m_bCredit; }
  void setClock(std::function<qint64()> msSinceMidnight) { m_clock = std::move(msSinceMidnight); }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  qint64 now() const;
  // Whole-row colours by the first profit column.
  void applyColorRule();

  qint64 m_nLastPublish = 0;
  bool m_bNotify = false;
  QString m_strPostStr;
  bool m_bCredit;
  int m_nStockQueryStatus = 0;
  qint64 m_nLastLoopStart = 0;
  std::unordered_set<std::string> m_previousCodes;
  std::unordered_set<std::string> m_currentCodes;
  std::function<qint64()> m_clock;
};
