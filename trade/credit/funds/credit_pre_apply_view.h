#pragma once
// CCreditPreApplyView: the short-selling reservation application
// ("信用-预约融券"). A six-character code asks 420421 and then 420903
// whether the stock is an underlying security (its market, holder account
// and name); the user fills quantity, minimum, rates and period, ticks the
// declaration and confirms; only then is 11360031 (kind 4) sent and its
// serial number shown. GUI thread only; answers arrive through OnResponse.

#include <QDate>
#include <QString>

#include <functional>

#include "trade/credit/common/answer_figures.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/sent_input.h"

class CCreditCaption;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct Ui_CCreditPreApplyView {
  QVBoxLayout* verticalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label_sym = nullptr;
  QLineEdit* stockcodeLedt = nullptr;
  QLabel* stknameShowLbl = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* applyVolumeLedt = nullptr;
  QLabel* label = nullptr;
  QLineEdit* minVolumeLedt = nullptr;
  QLabel* label_4 = nullptr;
  QDoubleSpinBox* creditDspx = nullptr;
  QLabel* label_5 = nullptr;
  QDoubleSpinBox* mgfeeDspx = nullptr;
  QLabel* label_6 = nullptr;
  QDateEdit* startDedt = nullptr;
  QLabel* label_7 = nullptr;
  QDateEdit* endDedt = nullptr;
  QLabel* label_8 = nullptr;
  QComboBox* useDaysCombx = nullptr;
  QCheckBox* statementCbx = nullptr;
  QLabel* label_9 = nullptr;
  QPushButton* resetInputBtn = nullptr;
  QPushButton* confirmBtn = nullptr;
  QLabel* label_2 = nullptr;
  void setupUi(QWidget* page);
};

class CSendGuard;

class CCreditPreApplyView : public CCreditPage {
  Q_OBJECT
 public:
  CCreditPreApplyView(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~CCreditPreApplyView() override;

  // The day the next page is built on; null restores the system date.
  static void setDateSource(std::function<QDate()> today);

  const Ui_CCreditPreApplyView& form() const { return ui; }
  CCreditCaption* caption() const { return m_pCaption; }
  CSendGuard* sendGuard() const { return m_guard; }
  // Asks the code's check again: its answer frees a form a time-out left
  // locked.
  void RefreshFormInfo() override;

  void initWidget();
  void textChanged(const QString& text);
  void resetInput();
  void onConfirmClicked();
  bool checkData();
  bool ensureRequest();
  // The confirmation's details: every value the application sends.
  QString confirmationText() const;
  void sendQueryStockInfo();
  void sendQueryUnderlying();
  void handleQueryStockInfoRsp(const QelmTrade::IResponse* rsp);
  void handleQueryStock(const QelmTrade::IResponse* rsp);
  // A query's failure in the caption; "" puts it away.
  void sayInCaption(const QString& text);
  void handleApplyRsp(const QelmTrade::IResponse* rsp);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The end date sent: the start plus the period (the start alone while
  // the period is no positive number).
  QDate endDate() const;
  void showEndDate();
  void sendApplication();
  // The watched field after or before `current` in the tab order.
  void moveFocus(QWidget* current, bool forward);

  Ui_CCreditPreApplyView ui;
  CCreditCaption* m_pCaption = nullptr;
  QString m_market;
  QString m_secuId;
  QString m_stkName;
  CSendGuard* m_guard = nullptr;
  // What the last request went with.
  CSentInput m_sent;
  // What the underlying security's answers filled (its name, market and
  // holder account).
  CAnswerFigures m_stockFigures;
};
