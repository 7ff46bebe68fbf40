// Bus messages of a frame's screen group, the "OpenDialog" service, and the
// frame's view stack following its view container.
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <memory>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/service_dialogs.h"
#include "app/views/frame_view_list.h"
#include "app/views/json_codec.h"
#include "bus/bus_settings.h"
#include "quote/services/context/panel_json.h"
#include "skin/skin.h"

namespace {

// The panel attribute under which "NowStock" hands its whole message to the view.
constexpr int kStockAttribute = 6001;

// A dialog opening handed from a bus worker to the GUI thread. The worker
// waits for it with the bus's request bound: an unbounded wait would
// deadlock when the GUI thread is itself waiting on the bus (a request of
// its own, or closing the service while this handler runs). A worker that
// gave up marks the opening abandoned, and the GUI side then opens nothing.
struct ServiceOpening {
  // The mutex guards id and abandoned; the semaphore tells the worker that the GUI side has
  // finished, whether or not a dialog was opened.
  QMutex mutex;
  QSemaphore done;
  bool abandoned = false;
  qint64 id = 0;
};
constexpr int kDialogWidth = 800;
constexpr int kDialogHeight = 540;

// Without an "attrs" array the result is parsed from an empty one.
orvex::views::PanelAttributes attributesOf(const QJsonObject& message) {
  return Orvex::ParsePanelAttibutes(message.value(QStringLiteral("attrs")).toArray());
}

}  // namespace

// Takes JSON objects; other payloads and unknown topics are dropped without a reply.
void CMainFrame::onModuleMessage(const QByteArray& topic, const QByteArray& message) {
  const QJsonDocument document = QJsonDocument::fromJson(message);
  if (!document.isObject())
    return;
  const QJsonObject object = document.object();
  if (topic == "SwitchView" || topic == "GoToView") {
    switchViewMessage(topic, object);
  } else if (topic == "OpenDialog") {
    const int id = object.value(QStringLiteral("dialog")).toInt(0);
    // A result that is no QDialog is left alone. exec() runs a nested event loop, so this handler
    // does not return until the dialog closes, and further events are processed meanwhile.
    if (auto* dialog = qobject_cast<QDialog*>(m_views->openDialog(id, attributesOf(object)))) {
      dialog->resize(kDialogWidth, kDialogHeight);
      dialog->exec();
    }
  } else if (topic == "PanelChanged") {
    SaveCurrentScheme();
  } else if (topic == "Orvex") {
    orvexCommand(object);
  }
}

// The scheme is saved once at the end, and just if the front view really changed. The attributes
// reach a view in the default case alone; a web view gets the whole message instead.
void CMainFrame::switchViewMessage(const QByteArray& topic, const QJsonObject& message) {
  QWidget* before = m_client->centralWidget->currentWidget();
  const orvex::views::PanelAttributes attributes = attributesOf(message);
  const Orvex::ViewCommand command = ParseViewCommand(message);
  switch (command.type) {
    case 4:
      m_views->openWebView(message, true);
      break;
    case 6:
      m_views->switchToF10(true);
      break;
    case 16:
      break;
    default: {
      QWidget* view =
          topic == "GoToView" ? m_views->goToView(command) : m_views->switchToView(command);
      if (view)
        m_views->setPanelAttributes(view, attributes);
      break;
    }
  }
  if (m_client->centralWidget->currentWidget() != before)
    SaveCurrentScheme();
}

void CMainFrame::orvexCommand(const QJsonObject& message) {
  const QString cmd = message.value(QStringLiteral("cmd")).toString();
  QWidget* front = m_client->centralWidget->currentWidget();
  // A user page is in front. The commands below then leave the trade pad hidden rather than show
  // it beneath the page.
  const bool pagesInFront = front && front == m_views->currentCustomView();
  if (cmd == QLatin1String("ExitMain")) {
    exitMain(message.value(QStringLiteral("reason")).toString(),
             message.value(QStringLiteral("restart")).toBool(false));
  } else if (cmd == QLatin1String("AlreadyRun")) {
    // The trade window is fetched once and kept, so a repeated "AlreadyRun" goes straight to
    // showing it.
    if (!m_tradeMainWindow && m_pfn_WT_FUNC_MAINWND)
      m_tradeMainWindow = m_pfn_WT_FUNC_MAINWND(tradeScreenId());
    if (m_tradeMainWindow) {
      m_tradeMainWindow->setFont(OrvexSkin::CSkin::Instance()->GetFont(QStringLiteral("stock"), this));
      // Keeps a repeated message from adding the window to the layout twice. The pad must have
      // been given a layout by now.
      if (m_client->tradepad->layout()->indexOf(m_tradeMainWindow) < 0)
        m_client->tradepad->layout()->addWidget(m_tradeMainWindow);
      m_client->tradepad->show();
      m_client->layout()->update();
    }
  } else if (cmd == QLatin1String("Restart")) {
    closeTrade();
    openTrade();
  } else if (cmd == QLatin1String("MainClose")) {
    closeTrade();
  } else if (cmd == QLatin1String("MainUnLocked")) {
    if (!pagesInFront)
      m_client->tradepad->show();
    // Acts on a change of state alone, so a repeated unlock does not hide the button that
    // "MainMin" may have shown.
    if (m_bTradeLocked) {
      setTradeLocked(false);
      m_btnTradeShow->hide();
    }
  } else if (cmd == QLatin1String("MainLocked")) {
    if (!m_bTradeLocked) {
      setTradeLocked(true);
      hideTrade();
    }
  } else if (cmd == QLatin1String("MainMax")) {
    if (!pagesInFront)
      m_client->tradepad->show();
  } else if (cmd == QLatin1String("MainMin")) {
    hideTrade();
    m_btnTradeShow->show();
  } else if (cmd == QLatin1String("NowStock")) {
    if (QWidget* view = m_views->switchToView(Orvex::ViewCommand{2, 0, 0, 0, 0})) {
      m_views->setPanelAttributes(view, {{kStockAttribute, message}});
      SaveCurrentScheme();
    }
  } else if (cmd == QLatin1String("OpenTrade")) {
    // An existing trade window is left as it is; "Restart" is the command that closes and reopens
    // it.
    if (!m_tradeMainWindow)
      openTrade();
  } else if (cmd == QLatin1String("wtdll")) {
    if (message.value(QStringLiteral("type")).toString() == QLatin1String("out") || pagesInFront)
      m_client->tradepad->hide();
    else
      m_client->tradepad->show();
  }
}

// The lock is process-wide: every frame's user pages follow it.
void CMainFrame::setTradeLocked(bool locked) {
  m_bTradeLocked = locked;
  // Frames without a user page are skipped.
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    if (QWidget* pages = frame->m_views->currentCustomView())
      frame->m_views->lockTrade(pages, locked);
}

// Answers "OpenDialog" with the new dialog's id. An empty reply covers all failures: another
// service name, a request that is no JSON object, no dialog opened, or a timeout.
QByteArray CMainFrame::serviceCallback(const QByteArray& name, const QByteArray& request) {
  if (name != "OpenDialog")
    return {};
  const QJsonDocument document = QJsonDocument::fromJson(request);
  if (!document.isObject())
    return {};
  const QJsonObject object = document.object();
  const int dialogId = object.value(QStringLiteral("dialog")).toInt(0);
  const orvex::views::PanelAttributes attributes = attributesOf(object);
  // Frames and dialogs live on the GUI thread; the frame list is read there.
  auto opening = std::make_shared<ServiceOpening>();
  // The closure shares ownership of the opening, because a worker that gave up returns while the
  // queued call is still waiting to run. The mutex is held during the whole opening, so the worker
  // cannot mark it abandoned halfway.
  auto open = [opening, dialogId, attributes] {
    QMutexLocker lock(&opening->mutex);
    if (opening->abandoned)
      return;
    if (m_pFirstFrame)
      opening->id = CServiceDialogs::add(
          qobject_cast<QDialog*>(m_pFirstFrame->m_views->openDialog(dialogId, attributes)));
    opening->done.release();
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return {};
  // On the GUI thread the opening runs directly; queueing it and then waiting would block the very
  // thread that has to run it.
  if (QThread::currentThread() == app->thread()) {
    open();
  } else {
    QMetaObject::invokeMethod(app, open, Qt::QueuedConnection);
    if (!opening->done.tryAcquire(1, LocalCommunication::busSettings().requestTimeoutMs)) {
      QMutexLocker lock(&opening->mutex);
      // Second look after the timeout, now under the mutex. If the GUI side was just opening the
      // dialog, the lock waited for it and this succeeds, so the id is returned after all. If it
      // had not started, the opening is marked abandoned and the queued call does nothing.
      if (!opening->done.tryAcquire()) {
        opening->abandoned = true;
        qWarning("OpenDialog: the GUI thread did not answer in time");
        return {};
      }
    }
  }
  // The locks taken above are released by now; QMutex is not recursive, so a second lock on the
  // same thread would hang.
  QMutexLocker lock(&opening->mutex);
  const qint64 id = opening->id;
  // Zero means that no dialog was registered, for example because there is no frame.
  if (!id)
    return {};
  return QJsonDocument(QJsonObject{{QStringLiteral("dlg_id"), id}}).toJson(QJsonDocument::Indented);
}

// Takes a new view into the view list and the stack. A view with a type becomes m_currentView even
// when it is not activated.
void CMainFrame::viewCreated(QWidget* view, bool activate) {
  if (!view)
    return;
  m_viewList->append(view);
  m_client->centralWidget->addWidget(view);
  if (m_views->viewType(view) >= 0)
    m_currentView = view;
  if (activate)
    setCurrentView(view);
  else
    view->hide();
}

void CMainFrame::viewActivated(QWidget* view) {
  if (!view)
    return;
  qDebug() << "view activated:" << view << ",title=" << view->windowTitle();
  // Puts back a view that is not in the stack, since setCurrentWidget() needs it there.
  if (m_client->centralWidget->indexOf(view) < 0)
    m_client->centralWidget->addWidget(view);
  if (m_views->viewType(view) >= 0) {
    m_currentView = view;
    // Marks the menu without running it, so the activation does not start another switch.
    followViewInMenu(m_views->viewCommand(view));
  }
  setCurrentView(view);
}

// The one place that brings a view to the front: it adjusts the user pages' tool box, saves the
// scheme and schedules one log line.
void CMainFrame::setCurrentView(QWidget* view) {
  if (!view)
    return;
  m_client->centralWidget->setCurrentWidget(view);
  // The tool box goes with the user pages, so it is hidden as soon as another view is in front.
  if (QWidget* pages = m_views->currentCustomView())
    m_views->showToolBox(pages, pages == view, false);
  view->showMaximized();
  SaveCurrentScheme();
  // A stock chosen for the view comes right after the switch.
  if (m_switchLogPending)
    return;
  // Several switches before the event loop runs again share one timer and give one line, for the
  // view in front at that time. With this as context the call is dropped if the frame is destroyed
  // first.
  m_switchLogPending = true;
  QTimer::singleShot(0, this, [this] {
    m_switchLogPending = false;
    if (QWidget* front = m_client->centralWidget->currentWidget())
      logViewSwitch(front);
  });
}

void CMainFrame::logViewSwitch(QWidget* view) {
  const QJsonObject scheme = m_views->viewScheme(view);
  const Orvex::ViewCommand command = m_views->viewCommand(view);
  const QJsonObject stock = scheme.value(QStringLiteral("stock")).toObject();
  qInfo().noquote() << QStringLiteral("SwitchView:class=%1,type=%2,param1=%3,setcode=%4,code=%5")
                           .arg(scheme.value(QStringLiteral("class")).toString())
                           .arg(m_views->viewType(view))
                           .arg(command.param1)
                           .arg(stock.contains(QStringLiteral("setcode"))
                                    ? QString::number(stock.value(QStringLiteral("setcode")).toInt())
                                    : QString())
                           .arg(stock.value(QStringLiteral("code")).toString());
}

// Rebuilds a saved view by its class name. An unknown class is ignored, and the web engine class
// leads to the F10 page without using the rest of the scheme.
void CMainFrame::openView(const QJsonObject& scheme, bool activate) {
  const QString kind = scheme.value(QStringLiteral("class")).toString();
  if (kind == QLatin1String("CLayoutView"))
    m_views->loadView(scheme, activate);
  else if (kind == QLatin1String("CLayoutEditWidget"))
    m_views->loadEditWidget(scheme, activate);
  else if (kind == QLatin1String("CLayoutEditView"))
    m_views->switchToCustomView(scheme, activate);
  else if (kind == QLatin1String("CWebEngineWidget"))
    m_views->switchToF10(activate);
}

void CMainFrame::closeAllView() {
  // The views leave the stack while the list still names them; then the list is emptied, and
  // closeAll() comes last.
  for (QWidget* view : m_viewList->views())
    m_client->centralWidget->removeWidget(view);
  m_viewList->clear();
  m_views->closeAll();
}
