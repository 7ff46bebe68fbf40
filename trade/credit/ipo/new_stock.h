#pragma once
// CNewStock: the credit account's new-share subscription page. The left
// column shows the account's quotas and the order panel (code, name, fixed
// price, purchasable quantity, quantity); the right column a switch bar
// over today's issues (410225), allotment numbers (411518) and winning
// results (411519). Quotas come from 410224, the purchasable quantity from
// 420410 and a confirmed subscription goes out as 420411. Every request
// goes through the page's login session and the trader; answers are
// connected with Qt's automatic connection, so they are handled on the GUI
// thread. The page owns its three grid models. GUI thread only.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <utility>

#include "common/controls/trade_interface.h"
#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/result_label.h"

class ComDataModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class CSwitchEx;

namespace CreditGrid {
class GridView;
}
namespace QelmTrade {
class IRequest;
class IResponse;
}  // namespace QelmTrade

struct Ui_CNewStock {
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QLabel* label_title = nullptr;
  QPushButton* teachBtn = nullptr;
  QLabel* label_limit = nullptr;
  QLabel* label_hu = nullptr;
  QLabel* label_hu_v = nullptr;
  QLabel* label_shen = nullptr;
  QLabel* label_shen_v = nullptr;
  QLabel* label_ke = nullptr;
  QLabel* label_ke_v = nullptr;
  QLabel* label_code = nullptr;
  QLineEdit* lineEdit_code = nullptr;
  QLabel* label_name = nullptr;
  QComboBox* comboBox_name = nullptr;
  QLabel* label_price = nullptr;
  QLineEdit* lineEdit_price = nullptr;
  QLabel* label_maxcanbuy = nullptr;
  QLabel* label_maxcanbuy_v = nullptr;
  QLabel* label_vol = nullptr;
  QSpinBox* spinBox = nullptr;
  QLabel* label_total_vol = nullptr;
  QPushButton* pushButton_buy = nullptr;
  QPushButton* pushButton_buys = nullptr;
  CSwitchEx* switchEx = nullptr;
  CResultLabel* resultLbl = nullptr;
  QStackedWidget* tabWidget = nullptr;
  QWidget* stackedWidgetPage1 = nullptr;
  QWidget* stackedWidgetPage2 = nullptr;
  QWidget* stackedWidgetPage3 = nullptr;
  CreditGrid::GridView* todayTable = nullptr;
  QLabel* label_1 = nullptr;
  QDateEdit* dateEdit_start = nullptr;
  QLabel* label_2 = nullptr;
  QDateEdit* dateEdit_end = nullptr;
  QPushButton* pushButton_query = nullptr;
  CreditGrid::GridView* selectTable = nullptr;
  QLabel* label_3 = nullptr;
  QDateEdit* dateEdit_start_win = nullptr;
  QLabel* label_4 = nullptr;
  QDateEdit* dateEdit_end_win = nullptr;
  QPushButton* pushButton_query_win = nullptr;
  CreditGrid::GridView* winingTable = nullptr;

  void setupUi(QWidget* page);
  void retranslateUi(QWidget* page);
};

// The help window's page. Only an https address is loaded; the window
// stays on that address's host. `trustedCertificate` (PEM) is accepted in
// place of a chain the system trusts, for a private help server.
struct NewStockSettings {
  QString helpUrl = QStringLiteral("https://help.tevra.com.cn/credit/xgsg.html");
  QByteArray trustedCertificate;
  // The delay before today's issues are asked again after a subscription.
  int requeryMs = 1000;
  // The delay before the quantity's text is selected.
  int selectMs = 100;
};
NewStockSettings& newStockSettings();

class CSendGuard;

class CNewStock : public CCreditPage {
  Q_OBJECT
 public:
  // One of today's issues.
  struct newStockInfo {
    QString stkcode;
    QString stkname;  // without board mark
    QString market;
    QString secuid;   // the session's first credit holder account of the market
    QString fixprice;
    QString mark;     // board mark, e.g. "(科)"
  };

  CNewStock(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~CNewStock() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override;
  void SetElementInfo(QString info) override;

  // The text before the first "(", or the whole name.
  static QString RemoveStkNameType(QString name);
  // The board mark of an issue by "substktype" and code.
  static QString boardMark(const QString& substktype, const QString& code);
  // The remarks of an issue record (only for "substktype" 1, 7, 8, 9).
  static QStringList remarks(const QString& substktype, const QString& gain, const QString& vote,
                             const QString& vie, const QString& zcz);

  Ui_CNewStock* form() { return &ui; }
  ComDataModel* todayModel() const { return m_pTodayModel; }
  ComDataModel* selectModel() const { return m_pSelectModel; }
  ComDataModel* winModel() const { return m_pWinModel; }
  const QHash<QString, newStockInfo>& issues() const { return m_newStockInfo; }
  const QList<QMap<QString, QString>>& issueList() const { return m_stockList; }
  // The issues the one-click list offers: those not subscribed yet.
  QList<QMap<QString, QString>> batchIssues() const;
  QString shanghaiQuota() const { return m_shLimit; }
  QString shenzhenQuota() const { return m_szLimit; }
  QString starQuota() const { return m_kcLimit; }
  QString chosenMark() const { return m_chosenMark; }
  bool firstRefreshPending() const { return m_firstRefresh; }
  // The subscriptions' lock, single and batch: off while one is out and,
  // after a time-out, until the form is changed or the page refreshed.
  CSendGuard* sendGuard() const { return m_guard; }
  // The open help window, or null.
  QWidget* helpWindow() const;
  // The batch frames made so far that still exist.
  QList<QWidget*> batchFrames() const;

 signals:
  void signal_closeWidget();

 public slots:
  void OnclickedQuery();
  void OnclickedQuery_win();
  void OnclickedBuy();
  void OnclickedBuys();
  void OnHandleBuys(QHash<QString, int> codes);
  void OnReqWts(QString detail, int count);
  void onTeachBtnClicked();
  void onSwitchClicked(int index);
  void SpinBoxCanBuyChange(int value);
  void StockNameChange(const QString& name);
  void OnClickedTodayTable(const QModelIndex& index);
  void OnDoubleClickedTodayTable(const QModelIndex& index);

  void OnReqTodayStockInfo();
  // OnReqTodayStockInfo after the requery delay, on a timer of the page's.
  void requeryTodayLater();
  // An information box once the answer being handled is done with.
  void notice(const QString& title, const QString& text);
  // Tells the account's pages (this one too) that its funds may have moved.
  void fundsMoved();
  void OnReqLimitMoney();
  void OnReqCanBuy(QString code);
  void OnReqWt(QString code, int qty);
  void setQueryStatus(int status, QString text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Params = QList<QPair<const char*, QString>>;
  using Handler = void (CNewStock::*)(const QelmTrade::IResponse*);

  void InitWidget();
  void InitConnect();
  void initModelAndGrid();
  void initDateEdit(QDateEdit* edit);
  // Prepares, fills and sends one request; the request number, or 0 when
  // it was not sent (no trader or session, or refused: "请求失败!").
  int sendRequest(const char* funcid, const Params& params, Handler handler, const char* logTag);
  void sendQuery(const char* funcid, QDateEdit* start, QDateEdit* end, Handler handler, const char* logTag);
  QString creditFund() const;

  void OnRspTodayStockInfo(const QelmTrade::IResponse* rsp);
  void OnRspLimitMoney(const QelmTrade::IResponse* rsp);
  void OnRspCanBuy(const QelmTrade::IResponse* rsp);
  void OnRspWt(const QelmTrade::IResponse* rsp);
  void OnRspQuery(const QelmTrade::IResponse* rsp);
  void OnRspQuery_win(const QelmTrade::IResponse* rsp);
  void OnRspWts(const QelmTrade::IResponse* rsp);
  // The batch order's detail of the codes still among today's issues:
  // "market,code,account,price,quantity;" each; their number in `count`.
  QString batchDetail(const QHash<QString, int>& codes, int* count) const;

  void stageIssue(const QelmTrade::IResponse* rsp, int row);
  bool isCreditHolder(const QString& market, const QString& secuid) const;
  void codeBoxChanged();
  void showInvalidCode();
  void clearPanelValues();
  // The quantity shown is the one the user typed for the issue shown.
  bool quantityTyped() const;

  Ui_CNewStock ui;
  ComDataModel* m_pTodayModel = nullptr;
  ComDataModel* m_pSelectModel = nullptr;
  ComDataModel* m_pWinModel = nullptr;
  QHash<QString, newStockInfo> m_newStockInfo;
  QString m_lastCode;
  // The quantity the user last typed and the issue it was typed for: while
  // the box still shows it for that issue, the purchasable quantity's
  // answers leave it alone (over a refresh and a reconnect too); another
  // issue chosen, or the box filled since, starts over.
  QString m_typedQuantity;
  QString m_quantityCode;
  QString m_shLimit = QStringLiteral("0");
  QString m_szLimit = QStringLiteral("0");
  QString m_kcLimit = QStringLiteral("0");
  QString m_chosenMark;
  QList<QMap<QString, QString>> m_stockList;
  bool m_firstRefresh = true;
  CSendGuard* m_guard = nullptr;
  // What the issues' answers filled in the order panel (the fixed price,
  // the purchasable quantity), and what the quotas' answers filled.
  CAnswerFigures m_issueFigures;
  CAnswerFigures m_quotaFigures;
};
