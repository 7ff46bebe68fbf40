// Screen schemes: every frame with its views, saved one quiet second after
// the last change and restored at start; further frames on free screens.
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/shell_settings.h"
#include "app/views/frame_view_list.h"
#include "app/views/widget_helpers.h"

namespace {

// The pending save: at most one, restarted by every change.
QPointer<QTimer> s_saveTimer;

}  // namespace

void CMainFrame::SetCurrentSchemeSaved(bool on) { m_bSaveScheme = on; }

void CMainFrame::SaveCurrentScheme() {
  if (!m_bSaveScheme)
    return;
  if (!s_saveTimer) {
    s_saveTimer = new QTimer;
    s_saveTimer->setSingleShot(true);
    QObject::connect(s_saveTimer.data(), &QTimer::timeout, &CMainFrame::saveSchemeNow);
  }
  s_saveTimer->start(shellSettings().schemeSaveDelayMs);
}

// A save that comes due after saving was switched off (the primary frame is
// closing, or a user page is loading) is dropped: it would record frames
// and views half torn down.
void CMainFrame::saveSchemeNow() {
  if (s_saveTimer) {
    s_saveTimer->deleteLater();
    s_saveTimer = nullptr;
  }
  if (!m_bSaveScheme || !m_pFirstFrame)
    return;
  QJsonArray frames;
  for (CMainFrame* frame : qAsConst(m_vecAllFrames))
    frames.append(frame->frameScheme());
  const QJsonObject scheme{{QStringLiteral("name"), m_sSchemeName},
                           {QStringLiteral("frames"), frames}};
  m_pFirstFrame->m_views->saveScreenScheme(scheme);
  m_pFirstFrame->m_views->setCurrentScreenSchemeName(m_sSchemeName);
  qDebug().noquote() << "SaveCurrentScheme:name=" + m_sSchemeName;
}

// Drops a pending save without running it (Cleanup).
void CMainFrame::dropPendingSchemeSave() { delete s_saveTimer.data(); }

QJsonObject CMainFrame::frameScheme() const {
  QJsonArray views;
  int current = -1;
  QWidget* front = m_client->centralWidget->currentWidget();
  for (QWidget* view : m_viewList->views()) {
    const QJsonObject entry = m_views->viewScheme(view);
    if (entry.isEmpty())
      continue;
    if (view == front)
      current = views.size();
    views.append(entry);
  }
  const int screen = QApplication::desktop()->screenNumber(this);
  qDebug().nospace() << "frameScheme:screen=" << screen << ",views=" << views.size()
                     << ",current=" << current;
  return {{QStringLiteral("views"), views},
          {QStringLiteral("screen"), screen},
          {QStringLiteral("current"), current}};
}

void CMainFrame::setFrameScheme(const QJsonObject& scheme) {
  closeAllView();
  int current = scheme.value(QStringLiteral("current")).toInt(-1);
  QJsonArray views = scheme.value(QStringLiteral("views")).toArray();
  qDebug().nospace() << "setFrameScheme:screen=" << scheme.value(QStringLiteral("screen")).toInt(0)
                     << ",views=" << views.size() << ",current=" << current;
  if (views.isEmpty())
    return;
  if (current < 0 || current >= views.size())
    current = views.size() - 1;
  const QJsonObject front = views.takeAt(current).toObject();
  for (const QJsonValue& view : qAsConst(views))
    openView(view.toObject(), false);
  openView(front, true);
}

void CMainFrame::LoadCurrentUserDefaultScheme() {
  if (LoadScheme(m_views->currentScreenSchemeName()))
    return;
  m_sSchemeName = tr("默认");
  closeAllSubFrames();
  setFrameScheme(m_views->defaultScreenScheme());
  SaveCurrentScheme();
}

bool CMainFrame::LoadScheme(const QString& name) {
  CMainFrame* first = m_pFirstFrame;
  if (!first)
    return false;
  const QJsonObject scheme = first->m_views->screenScheme(name);
  const QJsonArray frames = scheme.value(QStringLiteral("frames")).toArray();
  if (scheme.isEmpty() || frames.isEmpty())
    return false;
  m_sSchemeName = name;
  first->m_views->setCurrentScreenSchemeName(name);
  qDebug().noquote().nospace() << "LoadScheme:" << name << ", frames=" << frames.size()
                               << ", windows=" << m_vecAllFrames.size();
  while (m_vecAllFrames.size() > frames.size() && m_vecAllFrames.last() != first)
    m_vecAllFrames.takeLast()->close();
  const QVector<CMainFrame*> open = m_vecAllFrames;
  for (int i = 0; i < open.size() && i < frames.size(); ++i)
    open[i]->setFrameScheme(frames[i].toObject());
  // Left-over frame schemes go to free screens; with none free, to the
  // primary screen, so that no frame's views are lost at the next save.
  for (int i = open.size(); i < frames.size(); ++i) {
    QList<QWidget*> shown;
    for (CMainFrame* frame : qAsConst(m_vecAllFrames))
      shown.append(frame);
    QScreen* screen = PortionScreen(shown);
    if (!screen) {
      qWarning("LoadScheme: no screen for frame %d", i);
      continue;
    }
    first->createFrame(frames[i].toObject(), screen);
  }
  return true;
}

CMainFrame* CMainFrame::createFrame(const QJsonObject& scheme, QScreen* screen) {
  auto* frame = new CMainFrame(m_facade, screen);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameScheme(scheme);
  QTimer::singleShot(shellSettings().subFrameMaximizeMs, frame, [frame] { frame->showMaximized(); });
  return frame;
}

void CMainFrame::closeAllSubFrames() {
  const QVector<CMainFrame*> frames = m_vecAllFrames;
  for (CMainFrame* frame : frames)
    if (frame != m_pFirstFrame)
      frame->close();
}
