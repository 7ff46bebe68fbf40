#pragma once
// CDealSetupWidget: the trade settings window's content. It reads the
// trader's configuration record once, when built, and on 确定 checks the
// refused-value marks, copies every control back into the record, has the
// trader write it, then writes the interface settings and offers a restart
// when the scale changed, and closes its host. 取消 writes nothing. The
// trader is not owned. GUI thread only.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "trade/settings/deal_setup_form.h"

namespace QelmTrade {
class ITrade;
}
class CSwitchEx;
class CTipLabel;
class QComboBox;

class CDealSetupWidget : public QWidget {
 public:
  explicit CDealSetupWidget(QelmTrade::ITrade* trade, QWidget* parent = nullptr);
  ~CDealSetupWidget() override;

  void SetCurrentIndex(int group);
  void CloseDlg();
  void WriteAllParm();

  // For hosts and tests.
  Ui_CDealSetupWidget& form() { return ui; }
  const QMap<QString, bool>& checkMap() const { return m_checkMap; }
  CTipLabel* tipLabel() const { return m_tipLabel; }
  CSwitchEx* switchBar() const { return m_switchBar; }
  QStringList shortCutList() const { return m_shortCutList; }
  QStringList shortCutList2() const { return m_shortCutList2; }
  bool scaleChanged() const { return m_scaleChanged; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct SplitBlock;

  void InitWidget();
  void InitConnect();
  void ReadAllParm();
  void HideControls();
  void followSkin();
  void InitValidators();
  void FillChoices();

  // Plain settings pages and the interface settings.
  void ReadPlainParm();
  void WritePlainParm();
  void loadLanguage();
  // False (told to the user) when the file could not be written.
  bool saveUISettings();
  void restart();
  static QString uiSettingsPath();

  // Order-split pages.
  void ReadSplitParm();
  void WriteSplitParm();
  void OnclickedChecked(bool on);
  void OnclickedKcChecked(bool on);
  void SelectFcSplit(int strategy);
  void SelectFcKcSplit(int strategy);
  void CheckSplitIsOk(const QString& name);
  void ShowInputErrorMsg(QWidget* field, const QString& text, int width);
  void ChangeComboboxKcBuyRise();
  void ChangeComboboxKcSellRise();
  void ChangeComboboxKcBuyRiseText(QString text);
  void ChangeComboboxKcSellRiseText(QString text);
  bool checkSplitField(QObject* watched);
  bool leaveRiseList(QObject* watched);
  void editRiseList(QComboBox* list, QPushButton* button, QString& text);
  SplitBlock blockOf(bool kc);
  void markField(QLineEdit* field, bool ok);

  // Shortcut tables.
  void InitStockTable();
  void InitCreditTable();
  void InitWholeTable();
  void CellEditFinished(int row, QString keyText);
  void CellEditFinished2(int row, QString keyText);
  void SetLineEditEnable(int row, bool on);
  void SetLineEditEnable2(int row, bool on);
  void ReadShortcutParm();
  void WriteShortcutParm();

  Ui_CDealSetupWidget ui;
  QelmTrade::ITrade* m_trade;
  QStringList m_shortCutList;
  QStringList m_shortCutList2;
  QString m_kcBuyRiseText;
  QString m_kcSellRiseText;
  QMap<QString, bool> m_checkMap;
  CTipLabel* m_tipLabel = nullptr;
  CSwitchEx* m_switchBar = nullptr;
  bool m_scaleChanged = false;
};
