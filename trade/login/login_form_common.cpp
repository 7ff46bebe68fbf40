#include "trade/login/login_form_common.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QtDebug>

#include <cstring>

#include "common/controls/trade_interface.h"
#include "common/dialogs/keybord.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "trade/login/account_item.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/login_trader.h"
#include "trade/login/yyb_file.h"
#include "trade/module/trade_helpers.h"

namespace zocore {

namespace {

const char kLightStyle[] =
    "min-width: 6px; min-height: 6px;max-width:6px; max-height: 6px;border-radius: 4px;  border:1px solid "
    "%1;background:%1";

}  // namespace

bool SurfaceDrag::press(const QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return false;
  dragging = true;
  pressPos = e->pos();
  return true;
}

bool SurfaceDrag::move(QWidget* dialog, const QMouseEvent* e) const {
  if (pressPos.isNull()) return false;
  if (dragging) dialog->move(dialog->pos() + e->pos() - pressPos);
  return true;
}

void SurfaceDrag::release(const QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging = false;
}

QListWidget* setUpLoginFields(QDialog* dialog, const Ui_LoginDlgPro& ui, const QString& accountPlaceholder,
                              const QString& passwordPlaceholder, const QString& listStyle) {
  ui.lineEdit_login->setPlaceholderText(accountPlaceholder);
  ui.lineEdit_login->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-zA-Z]*")), dialog));
  ui.lineEdit_login->setMaxLength(20);
  ui.lineEdit_password->setPlaceholderText(passwordPlaceholder);
  ui.lineEdit_password->setEchoMode(QLineEdit::Password);
  ui.lineEdit_password->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[0-9]$")), dialog));
  ui.lineEdit_password->setMaxLength(10);
  ui.lineEdit_password->setTextMargins(0, 0, ui.pushButton_keybord->width(), 0);
  ui.lineEdit_login->installEventFilter(dialog);
  ui.lineEdit_password->installEventFilter(dialog);

  auto* list = new QListWidget(dialog);
  list->setObjectName(QStringLiteral("accountList"));
  const QRect field = ui.lineEdit_login->geometry();
  list->setGeometry(field.x(), field.y() + field.height(), field.width(), 90);
  list->setStyleSheet(listStyle);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->hide();
  return list;
}

void setLoginFormLocked(const Ui_LoginDlgPro& ui, bool locked, const QString& buttonText) {
  if (locked) ui.pushButton_login->setText(buttonText);
  ui.pushButton_login->setEnabled(!locked);
  ui.lineEdit_login->setEnabled(!locked);
  ui.lineEdit_password->setEnabled(!locked);
  if (!locked) ui.pushButton_login->setText(buttonText);
  QCoreApplication::processEvents();
}

void setLightState(const Ui_LoginDlgPro& ui, bool connected, const QString& text) {
  ui.label_light->setStyleSheet(QString::fromLatin1(kLightStyle).arg(connected ? "green" : "red"));
  ui.label_connect->setText(text);
}

void showAccountList(QListWidget* list, bool& shownFlag, bool shown) {
  shownFlag = shown;
  if (!shown) {
    list->hide();
    return;
  }
  list->show();
  list->raise();
}

void toggleAccountShow(const Ui_LoginDlgPro& ui, QString& showMode, const QString& clearAccount,
                       const QString& maskedAccount, const std::function<void(bool)>& reload) {
  const bool showClear = showMode == QLatin1String("hidden");
  reload(!showClear);
  ui.lineEdit_login->setText(showClear ? clearAccount : maskedAccount);
  ui.pushButton_tran->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/images/%1)}")
                                        .arg(showClear ? QLatin1String("password_open.png")
                                                       : QLatin1String("password_close.png")));
  showMode = showClear ? QStringLiteral("clear") : QStringLiteral("hidden");
}

KeyBord* openKeypad(QDialog* dialog, const Ui_LoginDlgPro& ui, QPointer<KeyBord>& keypad) {
  delete keypad;
  keypad = new KeyBord(dialog);
  const QRect eye = ui.pushButton_tran->geometry();
  keypad->setGeometry(dialog->x() + eye.x() - 50, dialog->y() + eye.y() + eye.height() + 5, 180, 232);
  keypad->show();
  return keypad;
}

void handleReturnKey(QWidget* dialog, const Ui_LoginDlgPro& ui, const QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  QWidget* focus = dialog->focusWidget();
  if (!focus) return;
  if (focus == ui.lineEdit_login)
    ui.lineEdit_password->setFocus();
  else
    ui.pushButton_login->click();
}

bool fieldEventHidesList(const Ui_LoginDlgPro& ui, QObject* watched, const QEvent* event, bool& accountLeft,
                         const QString& clearAccount) {
  if (watched == ui.lineEdit_login) {
    if (event->type() == QEvent::FocusOut) {
      accountLeft = true;
    } else if (event->type() == QEvent::FocusIn) {
      return true;
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Backspace &&
               ui.lineEdit_login->text().contains(QLatin1Char('*'))) {
      ui.lineEdit_login->clear();
    }
  } else if (watched == ui.lineEdit_password && event->type() == QEvent::FocusIn && accountLeft &&
             !ui.lineEdit_login->text().isEmpty()) {
    accountLeft = false;
    return !clearAccount.isEmpty();
  }
  return false;
}

void paintLoginFrame(QWidget* dialog) {
  QPainter painter(dialog);
  painter.fillRect(dialog->rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(dialog->rect().adjusted(0, 0, -1, -1));
}

bool savedLoginsForList(SavedLoginFile& file, const Ui_LoginDlgPro& ui, QList<SavedLogin>& entries) {
  QString text;
  if (!file.readList(text)) return false;
  if (text.isEmpty()) {
    ui.lineEdit_login->setFocus();
    return false;
  }
  ui.lineEdit_password->setFocus();
  entries = SavedLoginFile::entries(text);
  return true;
}

void tellLoginNotSaved(QWidget* parent, const QString& why) {
  if (why.isEmpty()) return;
  CMessageBox::message(parent, QMessageBox::Warning,
                       QCoreApplication::translate("LoginDlg", "登录信息保存失败：%1").arg(why),
                       QCoreApplication::translate("LoginDlg", "提示"), QMessageBox::Ok);
}

AccountItem* addAccountRow(QListWidget* list, const SavedLogin& entry, bool masked) {
  const QString hidden = hiddenZJ(entry.account);
  auto* row = new AccountItem((masked ? hidden : entry.account) + QLatin1Char('\n') + entry.branchName, nullptr);
  row->setAccountIndex(entry.index);
  row->m_account = entry.account;
  row->m_hiddenAccount = hidden;
  auto* item = new QListWidgetItem(list);
  item->setSizeHint(QSize(300, 45));
  list->setItemWidget(item, row);
  return row;
}

bool takeAccountRow(QListWidget* list, int index, QString& account) {
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    auto* widget = qobject_cast<AccountItem*>(list->itemWidget(item));
    if (!widget || widget->getItemWidgetIndex() != index) continue;
    account = widget->m_account;
    list->removeItemWidget(item);
    widget->deleteLater();
    delete list->takeItem(row);
    return true;
  }
  return false;
}

QString clearAccountAfterEdit(const QString& text, const QString& maskedAccount) {
  if (!text.contains(QLatin1Char('*'))) return text;
  const int n = text.size() - maskedAccount.size();
  return n > 0 ? text.right(n) : n == 0 ? QString() : text;
}

bool readBranchSections(const QString& fileName, QWidget* owner, QMap<QString, QMap<QString, QString>>& sections,
                        QMap<QString, QString>& index) {
  YybSections file;
  const bool ok = file.readConfigFile(fileName, owner);
  sections = file.sections;
  index = file.nameToSection;
  return ok;
}

void requestLoginPlugin() {
  if (!g_pTrader) return;
  QByteArray command =
      QJsonDocument(QJsonObject{{"cmd", "callPlugin"}, {"name", "login"}}).toJson(QJsonDocument::Compact);
  g_pTrader->requestZocomm(command.data(), nullptr, 0);
}

QString sm3ConfigPath() {
  return orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("rts/conf/mv_rts.ini");
}

void fetchSm3(const QString& path, char* sm3, std::size_t size) {
  std::memset(sm3, 0, size);
  QByteArray command =
      QJsonDocument(QJsonObject{{"cmd", "RTS_MV_FILE_SM3"}, {"path", path}}).toJson(QJsonDocument::Compact);
  const bool ok = g_pTrader && g_pTrader->requestZocomm(command.data(), sm3, static_cast<int>(size));
  sm3[size - 1] = 0;
  qDebug().noquote() << "SM3:" + QString::fromLatin1(sm3);
  if (!ok) qDebug("sm3 file error");
}

}  // namespace zocore
