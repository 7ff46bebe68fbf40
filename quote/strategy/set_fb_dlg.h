#pragma once
// Orvex::CSetFbDlg: the embeddable form of a stepped conditional order: a
// start price, a step price, a batch quantity (with an up/down stepper), an
// end distance and what happens at the end (stop, or trade the remaining
// quantity). It keeps the values in step with the fields, checks the price
// fields on request (the owner shows the returned text) and switches its
// texts between falling and rising and between buying and selling. Nothing
// is placed from here. GUI thread only.

#include <quote/orvex_global.h>

#include <QString>
#include <QWidget>

class QLabel;
class QRadioButton;
class QSpinBox;

namespace Orvex {

class CEditEx;

struct Ui_CSetFbDlg {
  QLabel* m_labelTrendCond;
  QLabel* m_labelResult;
  QLabel* m_labelStart;
  QLabel* m_labelXpsc13;
  CEditEx* m_editBasePrice;
  CEditEx* m_editSingleNum;
  QSpinBox* m_spinPrice;
  CEditEx* m_editFBPrice;
  QLabel* m_labelAction;
  QLabel* m_labelDisName_3;
  CEditEx* m_editEndPrice;
  QLabel* m_labelPriceCond;
  QRadioButton* m_radioButtonStart;
  QRadioButton* m_radioButtonStop;

  void setupUi(QWidget* form);
  void retranslateUi(QWidget* form);
};

class ORVEX_EXPORT CSetFbDlg : public QWidget {
  Q_OBJECT
 public:
  explicit CSetFbDlg(QWidget* parent = nullptr);
  ~CSetFbDlg() override;

  void UpdateControl(bool falling, bool buying);
  void ClearInput();
  // The error text of a price field; empty when it is acceptable.
  QString CheckBasePrice() const;
  QString CheckFBPrice() const;
  QString CheckTerminPrice() const;

  float GetBasePrice() const { return m_fBasePrice; }
  float GetFBPrice() const { return m_fFBPrice; }
  float GetTerminPrice() const { return m_fEndPrice; }
  int GetSingleNum() const { return m_nSingleNum; }
  bool GetTerminSel() const { return m_bStop; }

  // Digits only / digits with one point, at most 12 characters; a null
  // edit is ignored.
  static void setVolumeValidator(CEditEx* edit);
  static void setPriceValidator(CEditEx* edit);

  const Ui_CSetFbDlg& form() const { return ui; }

  void onChangeBasePrice(const QString& text);
  void onChangeFBPrice(const QString& text);
  void onChangeSingleNum(const QString& text);
  void onChangeEndPrice(const QString& text);
  void onCheckStart(bool checked);
  void onCheckStop(bool checked);
  void onChangeSpinPrice(int value);

 private:
  QString checkPrice(const CEditEx* edit) const;

  Ui_CSetFbDlg ui;
  float m_fBasePrice = 0;
  int m_nSingleNum = 0;
  float m_fEndPrice = 0;
  float m_fFBPrice = 0;
  bool m_bStop = true;
  int m_nLastSpin = 0;
};

}  // namespace Orvex
