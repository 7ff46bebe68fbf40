// The trade window's bus messages, floating out into a frame dialog and
// docking back, shrinking, restoring and closing.
#include <QCloseEvent>
#include <QJsonDocument>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <QtDebug>
#include <utility>
#include <vector>

#include "bus/endpoint.h"
#include "common/controls/common_dlg.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

bool CTradeMainWnd::send(const QJsonObject& command) {
  return endpoint_->sendMessage(screenId_.toUtf8(), QByteArrayLiteral("Orvex"),
                                QJsonDocument(command).toJson(QJsonDocument::Compact));
}

// The line names the command and the size: orders carry prices and volumes.
void CTradeMainWnd::onModuleMessage(QByteArray topic, QByteArray message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  const QJsonObject object = doc.object();
  const QString cmd = object.value("cmd").toString();
  qDebug().noquote() << QStringLiteral("CTradeMng: onModuleMessage: topic=%1 cmd=%2 (%3 bytes)")
                            .arg(QString::fromUtf8(topic), cmd)
                            .arg(message.size());
  if (!doc.isObject()) return;
  if (topic == "USERLOGIN") addAccount(object.value("custid").toString());
  CVantroPrivate* shell = CVantro::Instance()->getVantroPrivate();
  if (shell->isLocked()) {
    QPointer<CTradeMainWnd> self(this);
    const bool accepted = showUnlockDialog();
    if (!self || !accepted) return;
    shell->unlockAll();
  }
  if (cmd == QLatin1String("Entrust")) {
    Entrust(QString::fromUtf8(topic), object);
  } else if (cmd == QLatin1String("showTrade")) {
    showTrade();
  } else if (cmd == QLatin1String("QueryVersion")) {
    qDebug().noquote() << "QueryVersion:" + object.value("version_info").toString();
  } else if (cmd == QLatin1String("switchWidget")) {
    switchWidget(object);
  }
}

void CTradeMainWnd::showTrade() {
  if (floating_) {
    if (!isActiveWindow()) activateWindow();
  } else if (ui.locked->isHidden()) {
    maxWindows();
  } else {
    unlock();
  }
  setFocus(Qt::OtherFocusReason);
}

void CTradeMainWnd::switchWidget(const QJsonObject& object) {
  if (CTradeTab* tab = currentTab())
    tab->switchTo(object.value("funcid").toString(), object.value("client_id").toString(),
                  object.value("json_cmd").toString());
}

namespace {

// Under a style sheet a widget whose font is only inherited falls back to
// the application font when the sheet is applied to it again, and moving
// the window between the frame and its dialog applies it again to every
// widget in it. The fonts every widget showed before the move are given
// back after it.
class KeptFonts {
 public:
  explicit KeptFonts(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    fonts_.reserve(widgets.size());
    for (QWidget* widget : qAsConst(widgets)) fonts_.emplace_back(widget, widget->font());
  }

  // Parents first, so no later change of a parent reaches a given-back child.
  void restore() const {
    for (const auto& [widget, font] : fonts_) {
      if (!widget || widget->font() == font) continue;
      QFont own = font;
      own.resolve(QFont::AllPropertiesResolved);
      widget->setFont(own);
    }
  }

 private:
  std::vector<std::pair<QPointer<QWidget>, QFont>> fonts_;
};

}  // namespace

CCommonDlg* CTradeMainWnd::frameDialog() const { return qobject_cast<CCommonDlg*>(parentWidget()); }

bool CTradeMainWnd::dockOrFloat() {
  if (!floating_) {
    // Never embedded: there is nothing to float out of or dock back into.
    if (!parentWidget()) return false;
    floatOut();
    send({{"cmd", "wtdll"}, {"type", "out"}});
  } else {
    dockBack();
    send({{"cmd", "wtdll"}, {"type", "in"}});
  }
  floating_ = !floating_;
  return floating_;
}

void CTradeMainWnd::floatOut() {
  const KeptFonts fonts(this);
  dockParent_ = parentWidget();
  setParent(nullptr);
  auto* frame = new CCommonDlg(dockParent_->window());
  // Docking back clears this function while it runs: keep the window in a
  // local and touch nothing of the function afterwards.
  frame->setBeforeCall([this] {
    CTradeMainWnd* window = this;
    window->minWindows();
    emit window->setText(false);
    return false;
  });
  emit setText(true);
  frame->setAttribute(Qt::WA_AlwaysStackOnTop);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setCentralWidget(this);
  frame->setCaptionHeight(30);
  frame->resize(1000, 420);
  frame->setWindowTitle(tr("Kervona交易"));
  frame->captionBar()->setTitle(tr("Kervona交易"));
  frame->show();
  fonts.restore();
  mode_ = 2;
}

void CTradeMainWnd::dockBack() {
  const KeptFonts fonts(this);
  CCommonDlg* frame = frameDialog();
  if (frame) {
    frame->resetCentralWidget();
    frame->setBeforeCall({});
  }
  setParent(nullptr);
  if (dockParent_) {
    setParent(dockParent_);
    if (QLayout* layout = dockParent_->layout()) layout->addWidget(this);
    show();
  }
  // Not close(): this may run inside the frame's own close, where a second
  // close does nothing.
  if (frame) {
    frame->hide();
    frame->deleteLater();
  }
  fonts.restore();
  mode_ = 0;
  emit setText(false);
}

bool CTradeMainWnd::minWindows() {
  if (floating_) dockOrFloat();
  ui.min->show();
  return send({{"cmd", "MainMin"}});
}

bool CTradeMainWnd::maxWindows() {
  ui.min->hide();
  return send({{"cmd", "MainMax"}});
}

void CTradeMainWnd::closeEvent(QCloseEvent* event) {
  if (floating_) dockOrFloat();
  send({{"cmd", "MainClose"}});
  QWidget::closeEvent(event);
}
