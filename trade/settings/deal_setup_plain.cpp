// The pages of plain settings: lists and check boxes over record fields,
// the default view, the lock time, and the interface settings with the
// restart they may ask for.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/dialogs/message_box.h"
#include "common/dialogs/trade_config.h"
#include "common/platform/apphome.h"
#include "common/platform/user_file.h"
#include "trade/settings/deal_setup_widget.h"
#include "trade/settings/form_builder.h"
#include "trade/settings/relaunch.h"
#include "common/platform/file_kind.h"

using formbuilder::T;
using QelmTrade::MyConfig;

namespace {

// Moves plain settings between the form and the trader's MyConfig, and the language and scale from
// the form to an ini file. kLists and kChecks pair a control with a record field by member
// pointers, so FillChoices, ReadPlainParm and WritePlainParm only walk the tables. FillChoices has
// to run before ReadPlainParm, because an empty list cannot select an index. The language is
// loaded from the ini file but written to both places; saveUISettings and restart are separate
// steps for the caller.
struct ListField {
  QComboBox* Ui_CDealSetupWidget::*list;
  int32_t MyConfig::*field;  // null: filled elsewhere
  // Seven choices at most: slots without an initialiser are null, and FillChoices needs one null
  // to stop at. The price lists already use seven.
  const char* choices[8];  // up to the first null
};

// A choice's position is the number stored in the record, so inserting or reordering entries
// changes what saved settings mean. For iBuyQty, 2 is "1/2". For isWtLinkHq and isHqLinkWt, 0 is
// yes and 1 is no, the reverse of a usual flag.
const ListField kLists[] = {
    {&Ui_CDealSetupWidget::comboBox_system_buy_type, &MyConfig::isBuyInput, {"买入数量", "买入金额"}},
    {&Ui_CDealSetupWidget::comboBox_system_sell_type, &MyConfig::isSellInput, {"卖出数量", "卖出金额"}},
    {&Ui_CDealSetupWidget::comboBox_system_defaultView, nullptr, {"股票买入", "股票卖出", "资金股票"}},
    {&Ui_CDealSetupWidget::comboBox_system_buyType, &MyConfig::isPreBuyType, {"限价买入", "市价买入"}},
    {&Ui_CDealSetupWidget::comboBox_system_sellType, &MyConfig::isPreSellType, {"限价卖出", "市价卖出"}},
    {&Ui_CDealSetupWidget::comboBox_system_hqLink, &MyConfig::isWtLinkHq, {"是", "否"}},
    {&Ui_CDealSetupWidget::comboBox_system_hqLink2, &MyConfig::isHqLinkWt, {"是", "否"}},
    {&Ui_CDealSetupWidget::comboBox_system_fontSize, &MyConfig::isFontType, {"正常字体", "大字体", "特大字体"}},
    {&Ui_CDealSetupWidget::comboBox_trade_buyPrice, &MyConfig::iBuyPriceType,
     {"卖一", "卖二", "卖三", "卖四", "卖五", "最新价", "空"}},
    {&Ui_CDealSetupWidget::comboBox_trade_buyCount, &MyConfig::iBuyQty,
     {"空", "全仓", "1/2", "1/3", "1/4", "1/5"}},
    {&Ui_CDealSetupWidget::comboBox_trade_sellPrice, &MyConfig::iSellPriceType,
     {"买一", "买二", "买三", "买四", "买五", "最新价", "空"}},
    {&Ui_CDealSetupWidget::comboBox_trade_sellCount, &MyConfig::iSellQty,
     {"空", "全仓", "1/2", "1/3", "1/4", "1/5"}},
    {&Ui_CDealSetupWidget::comboBox_trade_wt, &MyConfig::iWtSucceedClearType,
     {"清空", "保留代码", "保留代码价格", "保留全部"}},
    {&Ui_CDealSetupWidget::comboBox_trade_lineEdit, &MyConfig::iWtLineEditFocusType,
     {"光标在数字后", "全选数字"}},
    {&Ui_CDealSetupWidget::comboBox_trade_split, nullptr, {"固定数量", "区间随机", "数量递减"}},
    {&Ui_CDealSetupWidget::comboBox_trade_kc_split, nullptr,
     {"限价委托", "市价委托", "盘后定价", "区间随机", "数量递减"}},
};

struct CheckField {
  QCheckBox* Ui_CDealSetupWidget::*box;
  int32_t MyConfig::*field;
};

// The split switches checkBox_trade_fc and checkBox_trade_kc_fc have no row here, so the plain
// read and write leave them alone.
const CheckField kChecks[] = {
    {&Ui_CDealSetupWidget::checkBox_trade_pk, &MyConfig::iOnclickPk},
    {&Ui_CDealSetupWidget::checkBox_trade_cancle, &MyConfig::iCancleConfirm},
    {&Ui_CDealSetupWidget::checkBox_trade_wt, &MyConfig::iWtPreConfirm},
    {&Ui_CDealSetupWidget::checkBox_trade_wtDlg, &MyConfig::iWtsucceedConfirm},
};

// Both arrays run parallel to the entries of their lists, the default view and the language; an
// entry moved in one has to move in the other.
const char* const kViews[] = {"ptmr", "ptmc", "zjgp"};
const char* const kLanguages[] = {"zh_CN", "zh_TW", "en_US"};

}  // namespace

// addItem appends, so this is meant for one call per form: a second would double the entries.
void CDealSetupWidget::FillChoices() {
  for (const ListField& l : kLists)
    for (const char* const* choice = l.choices; *choice; ++choice) (ui.*l.list)->addItem(T(*choice));
  // Shown as they are, in their own language.
  ui.comboBox_system_language->addItems({"简体", "繁體", "English"});
}

void CDealSetupWidget::ReadPlainParm() {
  const MyConfig& c = *m_trade->GetConfig();
  for (const ListField& l : kLists)
    if (l.field) (ui.*l.list)->setCurrentIndex(c.*l.field);
  // Only 1 counts as on. A stored 2 shows as unchecked and is written back as 0.
  for (const CheckField& f : kChecks) (ui.*f.box)->setChecked(c.*f.field == 1);
  // An unknown view name falls back to the first entry, "ptmr".
  int view = 0;
  if (c.isDefaultView == kViews[1]) view = 1;
  if (c.isDefaultView == kViews[2]) view = 2;
  ui.comboBox_system_defaultView->setCurrentIndex(view);
  ui.lineEdit_system_lockTime->setText(QString::number(c.isLockTime));
  // The language shown comes from the ini file, not from the record's isLanguageType.
  loadLanguage();
}

// Changes the record that GetConfig returns; nothing in here stores it on disk.
void CDealSetupWidget::WritePlainParm() {
  MyConfig& c = *m_trade->GetConfig();
  for (const ListField& l : kLists)
    if (l.field) c.*l.field = (ui.*l.list)->currentIndex();
  for (const CheckField& f : kChecks) c.*f.field = (ui.*f.box)->isChecked() ? 1 : 0;
  const int view = ui.comboBox_system_defaultView->currentIndex();
  // Index 2 gives "zjgp"; anything but 1 or 2, including -1 for no selection, gives "ptmr".
  c.isDefaultView = kViews[view == 1 || view == 2 ? view : 0];
  c.isLockTime = ui.lineEdit_system_lockTime->text().toInt();  // 0 when empty
  c.isLanguageType = ui.comboBox_system_language->currentIndex();
}

// The plug-in's translator is chosen from the same file and the same "UI/language" key, so path
// and key have to stay in step with installTranslator.
QString CDealSetupWidget::uiSettingsPath() {
  return orvex::platform::applicationHomePath() + QDir::separator() + "config" +
         QDir::separator() + "system_settings.ini";
}

void CDealSetupWidget::loadLanguage() {
  const QString lang = orvex::platform::settingsFileAt(uiSettingsPath(), "system settings")
                           ? QSettings(uiSettingsPath(), QSettings::IniFormat).value("UI/language", "zh_CN").toString()
                           : QStringLiteral("zh_CN");
  // Setting the index from code must not look like a choice by the user, so the list's change
  // signals are held back until the function ends.
  const QSignalBlocker blocker(ui.comboBox_system_language);
  ui.comboBox_system_language->setCurrentIndex(lang == "en_US" ? 2 : lang == "zh_TW" ? 1 : 0);
}

// Returns true only when the file was written. On failure the user has already been told why, and
// the caller just has to stop.
bool CDealSetupWidget::saveUISettings() {
  QDir().mkpath(QFileInfo(uiSettingsPath()).absolutePath());
  const int lang = ui.comboBox_system_language->currentIndex();
  const int scale = ui.spinBox_scale->value();
  QString error;
  const bool written = orvex::platform::editUserSettings(
      uiSettingsPath(),
      [&](QSettings& settings) {
        // Both values go into one edit. The language is stored by name, index 1 as "zh_TW", and
        // the scale as a bare percentage such as 125.
        settings.setValue("UI/language", kLanguages[lang == 1 || lang == 2 ? lang : 0]);
        settings.setValue("UI/scale", scale);
      },
      &error);
  if (written) return true;
  qDebug().noquote() << "write ui settings failed:" + uiSettingsPath() + ": " + error;
  CMessageBox::message(this, QMessageBox::Warning, T("参数保存失败：%1").arg(error), T("提示"));
  return false;
}

// The relauncher comes from the read-only application folder; when it
// cannot start, the program stays and the change waits for the next start.
void CDealSetupWidget::restart() {
  // Any answer but Yes, closing the box included, leaves the program running.
  if (CMessageBox::question(this, QMessageBox::Warning,
                            T("部分修改需要重启后生效，确定现在重启吗？")) != QMessageBox::Yes)
    return;
  // The relauncher is started before the program ends; the other way round, a failed start would
  // leave the user with nothing running.
  if (dealsetup::startRelauncher()) {
    // exit() only asks the event loop to finish and then returns here, so the return is needed to
    // keep the failure message below from showing.
    QCoreApplication::exit(0);
    return;
  }
  CMessageBox::message(this, QMessageBox::Information, T("无法重启，修改将在下次启动后生效。"));
}
