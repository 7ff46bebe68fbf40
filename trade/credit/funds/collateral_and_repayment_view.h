#pragma once
// CCollateralAndRepaymentView: securities repayment ("XQHQ", 现券还券),
// collateral transfer out ("DBZC", 担保品转出) and in ("DBZR", 担保品转入).
// A complete code asks 420421 for the candidates (credit holder accounts
// of each answer row's market, or the ordinary account's holdings for a
// transfer in; several are chosen in XSelectDialog), repayment asks 420410
// for the repayable quantity, and the confirmed order goes as 420415
// (kind 2) or 410427 (kind 1). The positions/orders/trades container sits
// beside the form; a double-clicked position fills the code and F6/F7/F8
// switch its tabs. GUI thread only; answers arrive through OnResponse.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/sent_input.h"

class CCreditCaption;
class CQueryTradeInfoView;
class CSendGuard;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class XLineEdit;
class XSelectDialog;

struct Ui_CCollateralAndRepaymentView {
  QHBoxLayout* horizontalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* stkCodeLbl = nullptr;
  XLineEdit* stkCodeLedt = nullptr;
  QLabel* stkNameLbl = nullptr;
  QLabel* stkNameShowLbl = nullptr;
  QLabel* secuidLbl = nullptr;
  QComboBox* secuidCombx = nullptr;
  QLabel* numberLbl = nullptr;
  QLineEdit* numberLedt = nullptr;
  QLabel* resetLbl = nullptr;
  QHBoxLayout* btnsHlayout = nullptr;
  QPushButton* confirmBtn = nullptr;
  QLabel* availableVolumeLbl = nullptr;
  void setupUi(QWidget* page);
};

class CCollateralAndRepaymentView : public CCreditPage {
  Q_OBJECT
 public:
  // What a mode text decides.
  struct Mode {
    const char* mode;
    const char* pageType;
    const char* operation;  // untranslated
    const char* title;
    const char* numberLabel;
    const char* buttonText;
    const char* bsflag;
    const char* availFormat;
    bool red;
    bool toCredit;
  };
  // The three modes; a text that is none of them gives the first.
  static const Mode& modeOf(const QString& mode);

  CCollateralAndRepaymentView(QelmTrade::ITrade* trade, QString params, QString mode, QWidget* parent = nullptr);
  ~CCollateralAndRepaymentView() override;

  // Asked by the user: the container again, and a form a time-out left
  // locked free.
  void RefreshFormInfo() override;

  void stockCodeDone(const QString& code);
  void indexChanged(int index);
  void handleQueryStockInfoResp(const QelmTrade::IResponse* rsp);
  void handleQueryCanBuy(const QelmTrade::IResponse* rsp);
  void handleSecRepaymentResp(const QelmTrade::IResponse* rsp);
  void sendSecRepaymentReq();

  void sendQueryStockInfoReq();
  void sendQueryCanBuy();
  bool checkBeforeSend();
  void handleErrRsp(const QelmTrade::IResponse* rsp);
  void resetInput();

  const Ui_CCollateralAndRepaymentView& form() const { return ui; }
  CCreditCaption* caption() const { return m_caption; }
  CQueryTradeInfoView* tradeInfoView() const { return m_tradeInfoView; }
  XSelectDialog* selectDialog() const { return m_selectDialog; }
  CSendGuard* sendGuard() const { return m_guard; }
  const QString& mode() const { return m_mode; }
  const QString& operation() const { return m_operation; }
  const QString& title() const { return m_title; }
  const QString& bsflag() const { return m_bsflag; }
  const QString& availFormat() const { return m_availFormat; }
  bool toCredit() const { return m_toCredit; }
  int queryState() const { return m_queryState; }
  const QVector<QVector<QString>>& stockRows() const { return m_stockRows; }
  const QStringList& secuidList() const { return m_secuidList; }
  const QMap<QString, QString>& secuidMarket() const { return m_secuidMarket; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The container beside the form, and its tabs by shortcut.
  void createTradeInfoView(const QString& params, bool credit);
  void switchTradeTab(int tab);
  void refreshTradeInfo();
  // The fund account of a request: ordinary or credit.
  QByteArray fundAccount(bool ordinary) const;
  void showAvailable(const QString& quantity);
  // An information box "提示" once the answer being handled is done with.
  void notice(const QString& text);
  // A query's failure in the caption; "" puts it away.
  void sayInCaption(const QString& text);
  // The code's stock information again, for the holder account shown, so
  // that the quantity shown is the one after an account move.
  void askAvailableAgain();

  Ui_CCollateralAndRepaymentView ui;
  QString m_mode;
  QString m_operation;
  QString m_title;
  QString m_bsflag;
  QString m_availFormat;
  bool m_toCredit = false;
  int m_queryState = 0;
  QVector<QVector<QString>> m_stockRows;
  QStringList m_secuidList;
  QMap<QString, QString> m_secuidMarket;
  CQueryTradeInfoView* m_tradeInfoView = nullptr;
  CCreditCaption* m_caption = nullptr;
  XSelectDialog* m_selectDialog = nullptr;
  CSendGuard* m_guard = nullptr;
  // The holder account an answer asked again keeps (askAvailableAgain).
  QString m_keptHolder;
  // The code, account and quantity the last order went with.
  CSentInput m_sent;
  // What the code's answers filled (name, holder accounts, quantity),
  // and what the purchasable quantity's answers filled.
  CAnswerFigures m_codeFigures;
  CAnswerFigures m_availableFigures;
};
