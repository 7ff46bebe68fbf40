// The program host: brings the client up in a fixed order, runs the event
// loop with the primary main frame, and takes everything down in reverse.
// Exit codes: 0 after a normal run (also when a signal ended it), a
// cancelled initialisation or an accepted update; 253 when the home folder
// cannot be used or the skin library or the quote facade cannot start.
// Every way the run ends (the close question, a signal, the event loop
// ended by a library, exit() called by a library while the run goes on)
// goes through the one shutdown below.
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <memory>

#include "app/content_factory.h"
#include "app/shell/frame_views.h"
#include "app/shell/initialize_dlg.h"
#include "app/shell/log_handler.h"
#include "app/shell/main_frame.h"
#include "app/shell/platform_helpers.h"
#include "app/shell/program_end.h"
#include "app/shell/system_config_manager.h"
#include "app/shell/system_files.h"
#include "app/shell/update_check.h"
#include "app/shell/user_login.h"
#include "app/web/url_scheme_handler.h"
#include "app/web/web_engine_start.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/qt_thread_ends.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/services/context/orvex_context.h"
#include "rights/auth_interface.h"
#include "skin/skin.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("main", text); }

void loadLanguage() {
  const QString lang = QLocale().name();
  if (CMainFrame::LoadLanguageTranslator(lang))
    return;
  const QString system = QLocale::system().name();
  qWarning().noquote() << tr("无法加载设置的语言:") + lang + tr(",加载系统语言:") + system;
  CMainFrame::LoadLanguageTranslator(system);
}

// An empty skin folder loads no skin: nothing could be drawn.
bool loadSkin(const QDir& appDir) {
  const QString folder = appDir.absoluteFilePath(QStringLiteral("skin"));
  qDebug().noquote() << folder;
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  return skin->Load(folder) && !skin->SupportSkinTypes().isEmpty();
}

void startupMessage(QWidget* parent, const QString& text) {
  CMessageBox::message(parent, QMessageBox::Warning, text, tr("启动"), QMessageBox::Ok);
}

// A home the program cannot write: said, and nothing of the start runs
// (no copy of the shipped folders, no second home anywhere else).
bool homeCannotServe() {
  const QString problem = orvex::platform::applicationHomeProblem();
  if (problem.isEmpty())
    return false;
  const QString home = orvex::platform::applicationHomePath();
  qCritical().noquote() << QStringLiteral("home folder %1 cannot be used: %2").arg(home, problem);
  loadLanguage();
  startupMessage(QApplication::desktop(), tr("用户目录不可用:%1\n原因:%2").arg(home, problem));
  return true;
}

// A store of the user's own data was damaged and made afresh: the user is
// told once the event loop runs, over whatever window is active then.
void tellStoreSetAside(QApplication& app, Orvex::COrvexConnection& facade, QWidget* boxParent) {
  QObject::connect(
      &facade, &Orvex::COrvexConnection::userStoreSetAside, &app,
      [boxParent](const QString&, const QString& message) {
        QWidget* parent = QApplication::activeWindow();
        CMessageBox::message(parent ? parent : boxParent, QMessageBox::Warning, message, QMessageBox::Ok);
      },
      Qt::QueuedConnection);
}

void centreCursorOnPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || screen->geometry().contains(QCursor::pos()))
    return;
  const QRect area = screen->geometry();
  QCursor::setPos((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
}

// The start-up window and the primary frame: the shutdown deletes them;
// an exit() that skipped it leaves them to the end of the process.
CInitializeDlg* s_initialize = nullptr;
CMainFrame* s_frame = nullptr;

// A frame still open when the event loop ended (a library or a signal
// ended it, or exit() came from inside it) closes as 是 to the close
// question closes it.
void closePrimaryFrame() {
  if (s_frame && s_frame->isVisible())
    CMainFrame::CloseWithoutQuestion();
}

// A signal ends the run like the close question answered 是; the frame
// closes in the shutdown, once every event loop has returned.
void quitOnSignal(int) { ProgramEnd::endRun(); }

// The closing line is the log file's last: nothing is written to it after.
void logEnd() {
  qInfo().noquote() << tr("----------------程序关闭------------------");
  CLogHandler::Release();
}

void runPrimaryFrame(QApplication& app, Orvex::COrvexConnection& facade) {
  s_frame = new CMainFrame(facade, nullptr);
  QObject::connect(CSystemConfigManager::instance(), &CSystemConfigManager::needRestart, s_frame,
                   &CMainFrame::exitMain);
  s_frame->showMaximized();
  if (!ProgramEnd::quitRequested())
    app.exec();
}

// The trade module stops while the frames and the application object
// exist; then everything else in reverse order of the start.
void shutdown(Orvex::COrvexConnection& facade) {
  ProgramEnd::stopWatching();
  closePrimaryFrame();
  CMainFrame::ShutdownTradeModule();
  delete s_frame;
  s_frame = nullptr;
  auth_timer->stop();
  UserLogout();
  facade.Disconnect();
  delete s_initialize;
  s_initialize = nullptr;
  CMainFrame::Cleanup();
  setFrameContentFactory(nullptr);
  delete auth_timer;
  auth_timer = nullptr;
  DestroyAuthInterFace(auth_face);
  auth_face = nullptr;
  facade.UnInitialize();
  OrvexSkin::CSkin::Instance()->Cleanup();
  logEnd();
}

// When the shutdown cannot finish: what the user would miss, the settings
// and then the closing line.
void keepSettings(Orvex::COrvexConnection& facade) { facade.context().SaveConfig(); }

}  // namespace

int main(int argc, char** argv) {
  // Before any of Qt's statics: their threads are awaited after them.
  orvex::platform::awaitQtThreadsAtExit();
  // The log first: reading the settings may have something to say.
  CLogHandler::SetLogLevel(QtInfoMsg);
  CLogHandler::Initialize();
  CSystemConfigManager::setScale();
  CSystemConfigManager::changeLanguage();
  QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);  // setScale() set the scaling
  // Web pages: their sandbox, URL schemes and shared GL contexts are set
  // before the application object.
  decideWebEngineSandbox(runningAsRoot());
  RegisterWebSchemes();
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ProgramEnd::watchSignals(&quitOnSignal);
  checkWebEngine();
  if (homeCannotServe()) {
    logEnd();
    return 253;
  }
  copySystemFile();
  if (checkUpdateMac())
    return 0;

  const QDir appDir(orvex::platform::applicationDirPath());
  QWidget* boxParent = QApplication::desktop();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/logoIcon")));
  QDir::setCurrent(QString::fromUtf8(ApplicationHomePath()));
  qInfo().noquote() << tr("----------------程序启动------------------");
  qDebug().noquote() << "ApplicationHomePath:" + QString::fromUtf8(ApplicationHomePath());
  qDebug() << "ApplicationVersion:" << GetMainExecutableVersionNum();
  qDebug() << "Application Font:" << QApplication::font();
  loadLanguage();

  if (!loadSkin(appDir)) {
    startupMessage(boxParent, tr("初始化皮肤库失败!"));
    logEnd();
    return 253;
  }
  Orvex::COrvexConnection& facade = Orvex::COrvexConnection::Instance();
  tellStoreSetAside(app, facade, boxParent);
  if (!facade.Initialize(nullptr)) {
    OrvexSkin::CSkin::Instance()->Cleanup();
    startupMessage(boxParent, tr("行情分析系统启动失败:%1!").arg(facade.errorMsg()));
    logEnd();
    return 253;
  }
  // The configuration chose the skin: every window from here on writes its
  // Latin and Han text in the skin's one family.
  OrvexSkin::CSkin::Instance()->UseSkinFontFamily();
  const QByteArray authIni = appDir.absoluteFilePath(QStringLiteral("config/auth.ini")).toUtf8();
  auth_face = CreateAuthInterFace(authIni.constData());
  auth_timer = new QTimer;
  QObject::connect(auth_timer, &QTimer::timeout, &CheckUser);
  HostContentFactory content;
  setFrameContentFactory(&content);
  WebContent::install();
  centreCursorOnPrimaryScreen();
  CMainFrame::Startup(facade);
  QString loginError;
  UserLogin(loginError);
  ProgramEnd::armShutdown([&facade] { shutdown(facade); }, [&facade] { keepSettings(facade); }, &logEnd);

  s_initialize = new CInitializeDlg(facade);
  if (!ProgramEnd::quitRequested() && s_initialize->exec() == QDialog::Accepted &&
      !ProgramEnd::quitRequested())
    runPrimaryFrame(app, facade);
  else
    qDebug() << "cancel initialize dialog";
  ProgramEnd::runShutdown();
  return 0;
}
