// The settings window's frame: switch bar, navigation lists, connections,
// filling and the save sequence.
#include "trade/settings/deal_setup_widget.h"

#include <QAbstractSpinBox>
#include <QIntValidator>
#include <QSettings>
#include <QMessageBox>
#include <QtDebug>

#include "common/controls/switch_ex.h"
#include "common/controls/trade_interface.h"
#include "common/dialogs/message_box.h"
#include "common/dialogs/trade_config.h"
#include "common/dialogs/wr_config_file.h"
#include "skin/skin.h"
#include "trade/settings/bounded_validator.h"
#include "trade/settings/form_builder.h"
#include "trade/settings/table_line_edit.h"
#include "trade/settings/tip_label.h"
#include "common/platform/file_kind.h"

using formbuilder::T;

CDealSetupWidget::CDealSetupWidget(QelmTrade::ITrade* trade, QWidget* parent)
    : QWidget(parent), m_trade(trade) {
  ui.setupUi(this);
  InitWidget();
  InitConnect();
  ReadAllParm();
  m_scaleChanged = false;
}

CDealSetupWidget::~CDealSetupWidget() = default;

void CDealSetupWidget::InitWidget() {
  ui.stackedWidget->setCurrentIndex(0);
  ui.stackedWidget_system->setCurrentIndex(0);
  ui.stackedWidget_trade->setCurrentIndex(0);
  ui.stackedWidget_shortcut->setCurrentIndex(0);

  m_switchBar = new CSwitchEx(ui.widget, Qt::Horizontal, QMargins(0, 0, 0, 0));
  m_switchBar->setObjectName("switchex_widget");
  m_switchBar->setMinimumHeight(60);
  m_switchBar->changeMode(CSwitchEx::ModeNavButton);
  m_switchBar->setItemSize(219);
  m_switchBar->setFixedWidth(657);
  m_switchBar->setBackgroundColorEnable(false);
  SwitchItem* first = m_switchBar->AddNormalSwitch(T("系统设置"), [this] { SetCurrentIndex(0); });
  m_switchBar->AddNormalSwitch(T("交易设置"), [this] { SetCurrentIndex(1); });
  m_switchBar->AddNormalSwitch(T("快捷键设置"), [this] { SetCurrentIndex(2); });
  m_switchBar->SetCurSel(first, true);

  QStringList system{T("基础设置"), T("联动设置")};
  if (m_trade->GetConfig()->wtMode == 2) system << T("界面设置");
  ui.widget_system->SetBtnList(system);
  ui.widget_trade->SetBtnList({T("默认设置"), T("提示设置")});
  ui.widget_shortcut->SetBtnList({T("普通快捷设置"), T("信用快捷设置"), T("全局交易设置")});

  HideControls();
  InitStockTable();
  InitCreditTable();
  InitWholeTable();
  InitValidators();
  FillChoices();
  ui.comboBox_trade_kc_buyRise->installEventFilter(this);
  ui.comboBox_trade_kc_sellRise->installEventFilter(this);
  m_checkMap.clear();
  followSkin();
  m_tipLabel = new CTipLabel(QString(), true, this);
  m_tipLabel->hide();
  if (orvex::platform::settingsFileAt(uiSettingsPath(), "system settings"))
    ui.spinBox_scale->setValue(QSettings(uiSettingsPath(), QSettings::IniFormat).value("UI/scale").toInt());
}

// The pages sit on the skin's popup background; check boxes take its text
// colour (labels have theirs from the skin's style sheet).
void CDealSetupWidget::followSkin() {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  const QColor back = skin->GetColor("PopupClient");
  const QColor text = skin->GetColor("NavSwitchFgNormal");
  if (!back.isValid() || !text.isValid()) return;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, text);
  setPalette(pal);
  setAutoFillBackground(true);
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setStyleSheet("color:" + text.name());
}

void CDealSetupWidget::HideControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.label_14, ui.comboBox_system_fontSize, ui.label_15, ui.comboBox_system_language,
           ui.label_8, ui.line_5, ui.label_9, ui.comboBox_system_buyType, ui.label_22,
           ui.comboBox_system_sellType, ui.label_11, ui.comboBox_system_hqLink2})
    w->hide();
}

// Every line edit gets the widget as its event filter; the lock time has
// its own range, the quantities share one.
void CDealSetupWidget::InitValidators() {
  auto* quantities = new CBoundedIntValidator(0, 10000000, this);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    // Key editors and the inner editors of lists and spin boxes are no fields.
    if (qobject_cast<CTableLineEdit*>(edit) || qobject_cast<QComboBox*>(edit->parent()) ||
        qobject_cast<QAbstractSpinBox*>(edit->parent()))
      continue;
    edit->installEventFilter(this);
    if (edit == ui.lineEdit_system_lockTime)
      edit->setValidator(new CBoundedIntValidator(0, 1000, edit));
    else
      edit->setValidator(quantities);
  }
}

void CDealSetupWidget::InitConnect() {
  connect(ui.widget_system, &CNavWidget::signal_onclicked, ui.stackedWidget_system,
          &QStackedWidget::setCurrentIndex);
  connect(ui.widget_trade, &CNavWidget::signal_onclicked, ui.stackedWidget_trade,
          &QStackedWidget::setCurrentIndex);
  connect(ui.widget_shortcut, &CNavWidget::signal_onclicked, ui.stackedWidget_shortcut,
          &QStackedWidget::setCurrentIndex);
  connect(ui.pushButton_cancle, &QPushButton::clicked, this, &CDealSetupWidget::CloseDlg);
  connect(ui.pushButton_confirm, &QPushButton::clicked, this, &CDealSetupWidget::WriteAllParm);
  connect(ui.pushButton_kc_buyRise, &QPushButton::clicked, this,
          &CDealSetupWidget::ChangeComboboxKcBuyRise);
  connect(ui.pushButton_kc_sellRise, &QPushButton::clicked, this,
          &CDealSetupWidget::ChangeComboboxKcSellRise);
  connect(ui.comboBox_trade_split, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CDealSetupWidget::SelectFcSplit);
  connect(ui.comboBox_trade_kc_split, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CDealSetupWidget::SelectFcKcSplit);
  connect(ui.checkBox_trade_fc, &QCheckBox::toggled, this, &CDealSetupWidget::OnclickedChecked);
  connect(ui.checkBox_trade_kc_fc, &QCheckBox::toggled, this, &CDealSetupWidget::OnclickedKcChecked);
  connect(ui.comboBox_trade_kc_buyRise, &QComboBox::editTextChanged, this,
          &CDealSetupWidget::ChangeComboboxKcBuyRiseText);
  connect(ui.comboBox_trade_kc_sellRise, &QComboBox::editTextChanged, this,
          &CDealSetupWidget::ChangeComboboxKcSellRiseText);
  connect(ui.spinBox_scale, &QSpinBox::textChanged, this, [this] { m_scaleChanged = true; });
}

void CDealSetupWidget::ReadAllParm() {
  ReadPlainParm();
  ReadSplitParm();
  ReadShortcutParm();
}

// A tip belongs to the page it explains.
void CDealSetupWidget::SetCurrentIndex(int group) {
  if (m_tipLabel) m_tipLabel->hide();
  ui.stackedWidget->setCurrentIndex(group);
}

void CDealSetupWidget::CloseDlg() {
  if (parentWidget())
    parentWidget()->close();
  else
    close();
}

// Refused values are checked before anything is written, so a refusal
// never leaves the interface settings written and the record not; the
// restart is offered only once everything is saved.
void CDealSetupWidget::WriteAllParm() {
  for (auto it = m_checkMap.cbegin(); it != m_checkMap.cend(); ++it) {
    qDebug().noquote() << it.key() + ":" << it.value();
    if (!it.value()) {
      CMessageBox::message(this, QMessageBox::Information,
                           T("存在不合理的修改参数\n请把红色标记的值修改为绿色标记后再次点击确定！"), T("提示"));
      return;
    }
  }
  // A save that fails keeps the dialog and what was typed in it; the
  // trader goes on with the settings the file still holds.
  const QelmTrade::MyConfig before = *m_trade->GetConfig();
  WritePlainParm();
  WriteSplitParm();
  WriteShortcutParm();
  WRConfigFile::TakeWriteError();
  m_trade->SetConfig();
  const QString error = WRConfigFile::TakeWriteError();
  if (!error.isEmpty()) {
    *m_trade->GetConfig() = before;
    CMessageBox::message(this, QMessageBox::Warning, T("参数保存失败：%1").arg(error), T("提示"));
    return;
  }
  if (m_scaleChanged) {
    if (!saveUISettings()) return;
    restart();
  }
  CloseDlg();
}
