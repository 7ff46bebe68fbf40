#pragma once
// CBankTransfer: the bank-securities transfer page ("bank_transfer"). The
// left column transfers money from the bank to the securities account and
// back, after a check of the form and the user's confirmation; the right
// column shows the credit account's funds, today's transfers and the
// transfers of a date range (asked month by month, 200 rows a page; the
// count shown after every answer, the rows paced by a RowPublisher).
//
// Requests go through the page's login session only; answers reach the
// page queued on the GUI thread. A transfer is sent only after its
// confirmation was accepted. The page owns its three grid models; its
// widgets, soft keyboards and the balance query's delayed step are its
// children and go with it. GUI thread only.

#include <QList>
#include <QMap>
#include <QString>

#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/result_label.h"
#include "trade/credit/common/row_publisher.h"
#include "trade/credit/common/sent_input.h"

class CSendGuard;
class CSwitchEx;
class ComDataModel;
class KeyBord;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SwitchItem;

namespace CreditGrid {
class GridView;
}

namespace QelmTrade {
class IResponse;
}

struct Ui_CBankTransfer {
  QHBoxLayout* horizontalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* widget_2 = nullptr;
  QLabel* label_16 = nullptr;
  CSwitchEx* switchEx = nullptr;
  QStackedWidget* tabWidget_transfer = nullptr;
  // Bank to securities.
  QWidget* stackedWidget_transferPage1 = nullptr;
  QComboBox* comboBox_bank_fundid = nullptr;
  QComboBox* comboBox_bank_moneytype = nullptr;
  QComboBox* comboBox_bank_into = nullptr;
  QLineEdit* lineEdit_bank_money = nullptr;
  QLabel* availableLbl = nullptr;
  QPushButton* queryBtn = nullptr;
  QPushButton* pushButton_bank_transfer = nullptr;
  QLabel* label_7 = nullptr;
  // Securities to bank.
  QWidget* stackedWidget_transferPage2 = nullptr;
  QComboBox* comboBox_security_fundid = nullptr;
  QComboBox* comboBox_security_moneytype = nullptr;
  QComboBox* comboBox_security_into = nullptr;
  QLineEdit* lineEdit_security_money = nullptr;
  QLineEdit* lineEdit_security_passwd = nullptr;
  QPushButton* pushButton_security_keybord = nullptr;
  QLineEdit* secToBankPwdLedt = nullptr;
  QPushButton* pushButton_security_transfer = nullptr;
  QLabel* label_8 = nullptr;
  // Results.
  QWidget* widget = nullptr;
  // The result tabs with the caption beside them, or on a line below
  // where the column has no room beside them (CBankTransfer::fitResultHead).
  QGridLayout* resultHead = nullptr;
  CSwitchEx* switchex2 = nullptr;
  // The gateway's texts land here too: plain text, fitted to the room it
  // has beside or below the tabs.
  CResultLabel* label_result = nullptr;
  QStackedWidget* tabWidget_query = nullptr;
  QWidget* stackedWidget_queryPage1 = nullptr;
  CreditGrid::GridView* fundTable = nullptr;
  QWidget* stackedWidget_queryPage2 = nullptr;
  CreditGrid::GridView* todayTable = nullptr;
  QWidget* stackedWidget_queryPage4 = nullptr;
  QLabel* label_98 = nullptr;
  QDateEdit* dateEdit_bank_start = nullptr;
  QLabel* label_99 = nullptr;
  QDateEdit* dateEdit_bank_end = nullptr;
  QPushButton* pushButton_bank_query = nullptr;
  CreditGrid::GridView* transferTable = nullptr;

  void setupUi(QWidget* page);
  void retranslateUi(QWidget* page);
};

class CBankTransfer : public CCreditPage {
  Q_OBJECT
 public:
  struct bankCarInfo {
    QString fundId;
    QString bankName;
    QString bankCode;
    QString currencyName;  // "人民币", "美元", "港币" or "Bz"
    bool bankPwdRequired = false;
  };

  CBankTransfer(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~CBankTransfer() override;

  // Asked by the user: the shown query again, and the forms a time-out
  // left locked free.
  // No account caption of its own in the page editor.
  QWidget* GetCaption() override { return nullptr; }
  void RefreshFormInfo() override;
  void ClearFormInfo() override;

  // What a transfer to the bank says when there is no password encoder to
  // send the fund password with.
  static QString noEncoderText();

  void switchClicked(int index);
  void ChangeTabWidgetIndex(int index);
  void OnclickedBankTransferBtn();
  void OnclickedSecurityTransferBtn();
  void ChangeComboboxFundidChangeInto1(const QString& fundId);
  void ChangeComboboxMoneyChangeInto1(const QString& currency);
  void ChangeComboboxFundidChangeInto2(const QString& fundId);
  void ChangeComboboxMoneyChangeInto2(const QString& currency);
  void OnclickedKeyBordBtn();

  // Requests and their answers.
  void OnReqMoneyInfo();
  void OnRspMoneyInfo(const QelmTrade::IResponse* rsp);
  void OnReqBankInfo();
  void OnRspBankInfo(const QelmTrade::IResponse* rsp);
  void OnReqBankToSecurity();
  void OnRspBankToSecurity(const QelmTrade::IResponse* rsp);
  void OnReqSecurityToBank();
  void OnRspSecurityToBank(const QelmTrade::IResponse* rsp);
  void on_queryAvlBtn_clicked();
  void OnRspSendQueryBal(const QelmTrade::IResponse* rsp);
  void OnReqFundBal(const QString& sno);
  void OnRspQueryAvl(const QelmTrade::IResponse* rsp);
  void OnReqTodayTransfer();
  void OnRspTodayTransfer(const QelmTrade::IResponse* rsp);
  void OnclickedBankBtn();
  void OnReqBankTransfer();
  void BankQueryNextMonth();
  void OnRspBankTransfer(const QelmTrade::IResponse* rsp);
  // The result pages of tabWidget_query, in their order.
  enum QueryPage { FundPage = 0, TodayPage = 1, HistoryPage = 2 };
  // The status texts of the result pages: each page keeps its own, and
  // label_result tells that of the page shown.
  void SetResultLoading(QueryPage page);
  void SetFundResultNum(int n);
  void SetTodayResultNum(int n);
  void SetBankResultNum(int n);
  QString resultText(QueryPage page) const { return m_resultTexts[page]; }

  // For tests and hosts: the form and what the page holds.
  const Ui_CBankTransfer& form() const { return ui; }
  const QList<bankCarInfo>& bankCards() const { return m_bankCards; }
  ComDataModel* fundModel() const { return m_fundModel; }
  ComDataModel* todayModel() const { return m_todayModel; }
  ComDataModel* bankModel() const { return m_bankModel; }
  KeyBord* keyBord() const { return m_keyBord; }
  SwitchItem* fundItem() const { return m_fundItem; }
  SwitchItem* todayItem() const { return m_todayItem; }
  SwitchItem* historyItem() const { return m_historyItem; }
  // The two directions' forms: bank to securities, securities to bank.
  CSendGuard* bankGuard() const { return m_bankGuard; }
  CSendGuard* securityGuard() const { return m_securityGuard; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitValue();
  void InitWidget();
  void InitConnect();
  void initGridAndModel();
  // The result tabs and the caption in the right column's width: the tabs
  // whole, narrowed beside their texts where the column is short of them;
  // the caption beside them while its least width fits there, else on a
  // line of its own below them. Never one over the other.
  void fitResultHead();

  // The credit fund account of the session's user, "" without one.
  QString creditFundId() const;
  // Sends a prepared request to `handler`; false (after logging nothing)
  // when the trader refused it.
  using Handler = void (CBankTransfer::*)(const QelmTrade::IResponse*);
  bool send(const char* funcid, int kind, const QList<QPair<const char*, QString>>& params, Handler handler,
            const char* sender);
  void logAnswer(const char* handler, const QelmTrade::IResponse* rsp) const;
  void fillBankCombo(QComboBox* bankCombo, const QString& fundId, const QString& currency);
  void fillBankCombos(bool setPasswordField);
  // A transfer's answer: a time-out leaves its outcome open and shows
  // today's transfers, a transfer made clears its amount (and password)
  // unless the user typed the next one since it went (`sent`).
  // The funds and today's transfers again (after an account move).
  void askBalancesAgain();
  // A query's answer after a refresh: frees transfers whose outcome was
  // unknown when it listed, keeps them locked when not.
  void transferOutcomeAsked(bool listed);
  void answerTransfer(const QelmTrade::IResponse* rsp, CSendGuard* guard, const CSentInput& sent,
                      const QList<QLineEdit*>& clear, const char* handler);
  void stageTransferRow(ComDataModel* model, const QelmTrade::IResponse* rsp, int row, bool today);
  // OnReqFundBal with `sno` after the bank's delay, on a timer of the page's.
  void readBalanceLater(const QString& sno);
  // `text` becomes the page's status text, shown when the page is.
  void showResult(QueryPage page, const QString& text);

  Ui_CBankTransfer ui;
  QMap<QString, QString> m_bankNameToCode;
  QMap<QString, QString> m_bankCodeToName;
  QList<bankCarInfo> m_bankCards;
  QString m_bankBeginDate;
  QString m_bankEndDate;
  QString m_bankMonthEnd;
  int m_bankRowCount = 0;
  QString m_bankPosStr;
  SwitchItem* m_fundItem = nullptr;
  SwitchItem* m_todayItem = nullptr;
  SwitchItem* m_historyItem = nullptr;
  int m_tabsWidth = 0;  // the result tabs at their natural widths
  bool m_captionBelow = false;
  bool m_fundQueryIdle = true;
  bool m_todayQueryIdle = true;
  bool m_bankQueryIdle = true;
  QString m_resultTexts[3];
  KeyBord* m_keyBord = nullptr;
  ComDataModel* m_fundModel = nullptr;
  ComDataModel* m_todayModel = nullptr;
  ComDataModel* m_bankModel = nullptr;
  CSendGuard* m_bankGuard = nullptr;
  CSendGuard* m_securityGuard = nullptr;
  // The bank and amount each direction's last transfer went with.
  CSentInput m_bankSent;
  CSentInput m_securitySent;
  RowPublisher m_bankPublisher;
  // What each query's answers filled: funds, today's transfers, the
  // history, the bank balance.
  CAnswerFigures m_fundFigures;
  CAnswerFigures m_todayFigures;
  CAnswerFigures m_historyFigures;
  CAnswerFigures m_balanceFigures;
};
