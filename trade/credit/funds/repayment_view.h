#pragma once
// CRepaymentView: cash repayment of credit debt ("信用-直接还款" in mode
// "RZ" over the margin-financing contracts, "信用-息费还款" in any other
// mode over the short-selling contracts). The form shows the amount due
// (420913, or the chosen contract's outstanding amount); a confirmed
// repayment sends 420417 for "全部" or 420419 for the chosen contract,
// then shows the amount applied and loads both again. The page owns the
// embedded contract list. GUI thread only; answers arrive queued through
// OnResponse.

#include <QMap>
#include <QString>
#include <QStringList>

#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/sent_input.h"

class CCreditCaption;
class CContractListModel;
class CSendGuard;
class CContractListView;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct Ui_CRepaymentView {
  QHBoxLayout* horizontalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QVBoxLayout* repaymentVlayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* moneyTypeLbl = nullptr;
  QComboBox* moneyTypeCombx = nullptr;
  QLabel* repaymentOrderLbl = nullptr;
  QComboBox* repayOrderCombx = nullptr;
  QLabel* repayAmountLbl = nullptr;
  QDoubleSpinBox* repayAmountDspx = nullptr;
  QLabel* resetLbl = nullptr;
  QPushButton* repayConfirmBtn = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* label = nullptr;
  QLabel* repayValueLbl = nullptr;
  void setupUi(QWidget* page);
};

class CRepaymentView : public CCreditPage {
  Q_OBJECT
 public:
  CRepaymentView(QelmTrade::ITrade* trade, QString params, QString mode, QWidget* parent = nullptr);
  ~CRepaymentView() override;

  // The amount due, then the contract list again; asked by the user, it
  // frees a form left locked by a time-out.
  void RefreshFormInfo() override;

  void dataUpdated(int count);
  void onTableClicked(const QString& sno);
  void indexChanged(int index);
  void sendRepaymentReq();
  void sendCashRepaymentReq();
  void sendRepaymentByStockReq();
  void sendQueryTotalAmount();
  void handleCashRepaymentRsp(const QelmTrade::IResponse* rsp);
  void handleRepaymentByStockRsp(const QelmTrade::IResponse* rsp);
  void handleQueryTotalAmountRsp(const QelmTrade::IResponse* rsp);
  void handleRspErr(const QelmTrade::IResponse* rsp);
  // The caption's word on the amount due: why it is not shown, "" once it is.
  void sayDue(const QString& text);
  void resetInput();
  QStringList getAllSNO() const;

  const Ui_CRepaymentView& form() const { return ui; }
  CCreditCaption* caption() const { return m_pCaption; }
  CContractListView* contractList() const { return m_list; }
  CSendGuard* sendGuard() const { return m_guard; }
  bool marginMode() const { return m_bMargin; }
  QString totalAmount() const { return m_totalAmount; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The amount owed of the entry `index` of the contract list (0 all).
  void showOwed(int index);
  // Both repayment answers: the amount applied and a fresh load, or the
  // error; a time-out leaves the outcome open, loads again as well and
  // keeps the form locked.
  void handleRepaymentRsp(const QelmTrade::IResponse* rsp);
  // The amount due and the contracts, asked again.
  void reload();
  // Hands a repayment over; false (after the notice) when it was refused.
  bool handOver(QelmTrade::IRequest* request, const QString& title);
  // The request of `funcid` on the credit server with "fundid" set; null
  // without trader or session.
  QelmTrade::IRequest* prepare(const char* funcid);
  QString moneyType() const;
  QString amountText() const;
  QString contractNumber() const;

  // What the user confirmed: the sends take it in place of the form,
  // which an answer arriving during the confirmation may have changed.
  struct Confirmed {
    bool set = false;
    QString moneyType, amount, contract, orderDate;
  };

  Ui_CRepaymentView ui;
  Confirmed m_confirmed;
  CContractListView* m_list = nullptr;
  CContractListModel* m_listModel = nullptr;
  bool m_bMargin = false;
  QString m_totalAmount;
  CCreditCaption* m_pCaption = nullptr;
  CSendGuard* m_guard = nullptr;
  // What the last request went with.
  CSentInput m_sent;
  QMap<QString, QString> m_orderData;
  // What the amount due's answers filled (the total, its label).
  CAnswerFigures m_dueFigures;
};
