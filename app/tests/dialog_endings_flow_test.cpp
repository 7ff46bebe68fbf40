// The program ended while a dialog waits for the user: by a signal (the
// session's log-out, kill, Ctrl+C or a closed terminal under make run) or
// by its display going (the X server ends). Whatever is open (a dialog the
// keyboard wizard opened, the close question, the start-up's retry
// question, an order's confirmation, the trade login, the unlock dialog),
// the end is the usual one: exit code 0 after a signal and 1 after the
// display (Qt's), no sanitizer report, the settings written (a setting
// changed in that run is in the file) and the closing line the log file's
// last. A web page open (关于本系统, an F10 page, a web function) changes
// none of it: a display gone is met again while the shutdown deletes the
// page. Nor does an exit() on Qt's X event thread (a debugger's, with
// its own code, 7): the settings and the closing line are written all the
// same. Nobody is asked: the formula editor's unsaved source (typed, with
// its "是否保存修改?" open, or after a submit the store refused) is found in
// the file its log line names, and the store holds no formula of it. On a
// full disk (the home and the temporary folder on a small disk that takes
// no more files) the source cannot be kept: the log says so with the
// reason, and the end goes on as fast, with its closing line.
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

#include "app/tests/credit_tab_flow.h"
#include "testing/app_folder.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

namespace {

using orvex::testing::VirtualDesktop;

enum class Open {
  WizardDownload,  // ".933": the data download
  WizardFormulas,  // ".900": the formula manager
  CloseQuestion,
  StartUpQuestion,  // no quote server answers: "无法连接行情服务器，是否重试？"
  OrderConfirmation,
  TradeLogin,
  UnlockDialog,
  EditorTyped,     // 新建公式 with source typed
  EditorQuestion,  // and 取消: "是否保存修改?" open
  EditorRefused,   // and 提交 refused by a read-only store, its message answered
  EditorFullDisk,  // typed, then the disk fills
  About,           // 关于本系统, a web page view
  F10Page,         // F10: the stock's web page
  WebFunction,     // a menu's web function in a view of the frame
};

bool needsWebPages(Open open) { return open == Open::F10Page || open == Open::WebFunction; }

bool isEditor(Open open) {
  return open == Open::EditorTyped || open == Open::EditorQuestion || open == Open::EditorRefused ||
         open == Open::EditorFullDisk;
}

bool fullDisk(Open open) { return open == Open::EditorFullDisk; }

struct EndingCase {
  const char* name;
  Open open;
  // > 0: the signal sent; 0: the display goes; < 0: a debugger calls
  // exit(7) on one of the program's threads (ThreadExit).
  int signal;
};

// The roads of an exit() on a thread other than the GUI thread: on Qt's X
// event thread once its read returned, on a plain thread of the program,
// and on a plain thread while the GUI thread cannot run (held by the
// debugger as if blocked in a round trip to the display or a long call).
enum ThreadExit { kXThreadExitAfterRead = -1, kPlainThreadExit = -2, kBlockedGuiExit = -3 };
constexpr int kThreadExitCode = 7;

bool threadExit(int signal) { return signal < 0; }

int exitCodeAfter(int signal) { return signal > 0 ? 0 : threadExit(signal) ? kThreadExitCode : 1; }

const EndingCase kCases[] = {
    {"WizardDownloadSigterm", Open::WizardDownload, SIGTERM},
    {"WizardDownloadSigint", Open::WizardDownload, SIGINT},
    {"WizardDownloadSighup", Open::WizardDownload, SIGHUP},
    {"WizardDownloadDisplayGone", Open::WizardDownload, 0},
    {"WizardFormulasSigterm", Open::WizardFormulas, SIGTERM},
    {"CloseQuestionDisplayGone", Open::CloseQuestion, 0},
    {"CloseQuestionSigterm", Open::CloseQuestion, SIGTERM},
    {"StartUpQuestionDisplayGone", Open::StartUpQuestion, 0},
    {"StartUpQuestionSigint", Open::StartUpQuestion, SIGINT},
    {"OrderConfirmationDisplayGone", Open::OrderConfirmation, 0},
    {"OrderConfirmationSighup", Open::OrderConfirmation, SIGHUP},
    {"TradeLoginDisplayGone", Open::TradeLogin, 0},
    {"TradeLoginSigterm", Open::TradeLogin, SIGTERM},
    {"UnlockDialogDisplayGone", Open::UnlockDialog, 0},
    {"UnlockDialogSighup", Open::UnlockDialog, SIGHUP},
    {"EditorTypedSigterm", Open::EditorTyped, SIGTERM},
    {"EditorTypedSigint", Open::EditorTyped, SIGINT},
    {"EditorTypedSighup", Open::EditorTyped, SIGHUP},
    {"EditorTypedDisplayGone", Open::EditorTyped, 0},
    {"EditorQuestionSigterm", Open::EditorQuestion, SIGTERM},
    {"EditorQuestionSigint", Open::EditorQuestion, SIGINT},
    {"EditorQuestionSighup", Open::EditorQuestion, SIGHUP},
    {"EditorQuestionDisplayGone", Open::EditorQuestion, 0},
    {"EditorRefusedSigterm", Open::EditorRefused, SIGTERM},
    {"EditorRefusedSigint", Open::EditorRefused, SIGINT},
    {"EditorRefusedSighup", Open::EditorRefused, SIGHUP},
    {"EditorRefusedDisplayGone", Open::EditorRefused, 0},
    {"EditorFullDiskSigterm", Open::EditorFullDisk, SIGTERM},
    {"EditorFullDiskSighup", Open::EditorFullDisk, SIGHUP},
    {"EditorFullDiskDisplayGone", Open::EditorFullDisk, 0},
    {"AboutDisplayGone", Open::About, 0},
    {"AboutSigterm", Open::About, SIGTERM},
    {"F10PageDisplayGone", Open::F10Page, 0},
    {"WebFunctionDisplayGone", Open::WebFunction, 0},
    {"WebFunctionSigterm", Open::WebFunction, SIGTERM},
    {"EditorTypedXThreadExit", Open::EditorTyped, kXThreadExitAfterRead},
    {"EditorTypedPlainThreadExit", Open::EditorTyped, kPlainThreadExit},
    {"EditorTypedBlockedGuiExit", Open::EditorTyped, kBlockedGuiExit},
    {"CloseQuestionXThreadExit", Open::CloseQuestion, kXThreadExitAfterRead},
    {"CloseQuestionBlockedGuiExit", Open::CloseQuestion, kBlockedGuiExit},
};

// gdb attached to the program calls exit(7) on one of its threads, as the
// road says: on "QXcbEventQueue" when it stops after a read (the caller
// then makes X events), or on another thread than that one and the GUI
// thread, with the others held for the call on the blocked road. Nothing
// is called when the program has no such thread ("no thread" is printed).
bool exitOnThread(QProcess& gdb, qint64 pid, int road) {
  if (pid <= 0) return false;
  const QString script = QStringLiteral(R"(python
import gdb
pid = %1
road = %2
threads = gdb.selected_inferior().threads()
def plain(t):
    return t.ptid[1] != pid and t.name != 'QXcbEventQueue'
if road == -1:
    chosen = [t for t in threads if t.name == 'QXcbEventQueue']
else:
    preferred = [t for t in threads if plain(t) and t.name in ('QDBusConnection', 'gmain', 'QThread')]
    chosen = preferred or [t for t in threads if plain(t)]
if not chosen:
    print('no thread')
else:
    chosen[0].switch()
    if road == -1:
        gdb.execute('break xcb_poll_for_queued_event thread %d' % chosen[0].num)
        gdb.execute('continue')
        gdb.execute('delete')
    if road == -3:
        gdb.execute('set scheduler-locking on')
    gdb.execute('call (void)exit(%3)')
end
)")
                             .arg(pid)
                             .arg(road)
                             .arg(kThreadExitCode);
  QTemporaryFile* file = new QTemporaryFile(&gdb);
  if (!file->open() || file->write(script.toUtf8()) < 0 || !file->flush()) return false;
  gdb.setProcessChannelMode(QProcess::MergedChannels);
  gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                    QStringLiteral("-nx"), QStringLiteral("-x"), file->fileName()});
  return gdb.waitForStarted(10000);
}

const QString kTypedSource = QStringLiteral("X:MA(CLOSE,9);");

// A folder on a small disk of its own while it lives (root only: a tmpfs
// mounted over it). fill() takes every file the disk has left, so making a
// file fails with ENOSPC as on a full disk, while files already there
// still grow (the log goes on).
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    if (::geteuid() != 0) {
      error_ = QStringLiteral("not root");
      return;
    }
    mounted_ = ::mount("orvex-small-disk", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=512m,nr_inodes=20000,mode=0700") == 0;
    if (!mounted_) error_ = QString::fromLocal8Bit(std::strerror(errno));
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  QString error() const { return error_; }
  // True once no more file can be made.
  bool fill() const {
    const QByteArray folder = folder_ + "/filled";
    if (::mkdir(folder.constData(), 0700) != 0) return errno == ENOSPC;
    for (int n = 0; n < 1000000; ++n) {
      const int fd = ::open((folder + '/' + QByteArray::number(n)).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
      if (fd < 0) return errno == ENOSPC;
      ::close(fd);
    }
    return false;
  }

 private:
  QByteArray folder_;
  bool mounted_ = false;
  QString error_;
};

// The fixture's parameter is a case's name.
std::vector<const char*> caseNames() {
  std::vector<const char*> names;
  for (const EndingCase& c : kCases) names.push_back(c.name);
  return names;
}

const EndingCase& endingCase(const char* name) {
  for (const EndingCase& c : kCases)
    if (QLatin1String(c.name) == QLatin1String(name)) return c;
  return kCases[0];
}

// The setting changed in the run: 行情设置's proxy, 使用系统代理设置 (the
// combo's last entry). The program keeps it and writes it at its end.
const QByteArray kProxyWritten = "<Proxy type=\"5\"";

class DialogEndings : public credittest::CreditTabFlow {
 protected:
  // 通讯设置, opened from `at`: the proxy tab, its type's last entry, 确定.
  bool changeProxy(QPoint at) {
    const QList<unsigned long> known = desktop.windowIds();
    if (!desktop.click(at)) return false;
    const auto dialog = desktop.waitForNewWindow(known, kReactMs);
    if (!dialog) return false;
    desktop.waitForStill(dialog->geometry, 500, kReactMs);
    const QPoint corner = dialog->geometry.topLeft();
    if (!desktop.click(corner + QPoint(255, 50))) return false;  // 代理设置
    desktop.waitForStill(dialog->geometry, 300, kReactMs);
    if (!desktop.click(corner + QPoint(245, 86))) return false;  // 类型
    orvex::testing::settle(300);
    if (!desktop.key(QStringLiteral("End Return"))) return false;
    desktop.waitForStill(dialog->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_ending_proxy_chosen"), dialog->geometry);
    if (!desktop.click(corner + QPoint(200, 391))) return false;  // 确定
    return desktop.waitForWindowGone(dialog->id, kReactMs);
  }

  // The settings menu's 行情设置.
  bool changeProxyInFrame(const VirtualDesktop::Window& frame) {
    if (!desktop.click(fromRight(frame, 66, 19))) return false;
    desktop.waitForStill(QRect(frame.geometry.right() - 140, frame.geometry.top() + 30, 140, 80), 300,
                         kReactMs);
    return changeProxy(fromRight(frame, 60, 40));
  }

  // The window that opened after `known`, once still.
  std::optional<VirtualDesktop::Window> opened(const QList<unsigned long>& known, int timeoutMs = kReactMs) {
    const auto window = desktop.waitForNewWindow(known, timeoutMs);
    if (window) desktop.waitForStill(window->geometry, 500, kReactMs);
    return window;
  }

  // Nothing answers at the quote server's address: three start-ups fail
  // and the start-up window asks whether to try again. The proxy is
  // changed through its settings button first.
  std::optional<VirtualDesktop::Window> openStartUpQuestion() {
    stopQuoteServer();
    if (!host.start()) return std::nullopt;
    const auto startUp = desktop.waitForWindow(mainFrameTitle(), kStartMs);
    if (!startUp) return std::nullopt;
    desktop.waitForStill(startUp->geometry, 500, kReactMs);
    EXPECT_TRUE(changeProxy(startUp->geometry.topLeft() + QPoint(502, 20)));
    return opened({startUp->id}, 3 * kStartMs);
  }

  std::optional<VirtualDesktop::Window> openOverFrame(Open open) {
    auto frame = startAsMakeRun();
    if (!frame) return std::nullopt;
    desktop.waitForStill(frame->geometry, 500, kReactMs);
    EXPECT_TRUE(changeProxyInFrame(*frame)) << qPrintable(desktop.describeWindows());
    QList<unsigned long> known = desktop.windowIds();
    switch (open) {
      case Open::WizardDownload:
      case Open::WizardFormulas: {
        const bool download = open == Open::WizardDownload;
        if (!desktop.click(fromLeft(*frame, 500, 400))) return std::nullopt;
        if (!chooseInWizard(QLatin1String(download ? ".933" : ".900"))) return std::nullopt;
        return this->open(download ? QStringLiteral("^数据下载$") : QStringLiteral("^公式管理器$"),
                          QStringLiteral("e2e_ending_wizard_dialog"));
      }
      case Open::CloseQuestion:
        if (!desktop.click(fromRight(*frame, 17, 19))) return std::nullopt;
        break;
      case Open::TradeLogin:
        if (!desktop.key(QStringLiteral("F12"))) return std::nullopt;
        break;
      case Open::OrderConfirmation:
        logIn(*frame);
        if (!HasFatalFailure()) openCreditTab(frame);
        if (!HasFatalFailure())
          fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("200"));
        if (HasFatalFailure()) return std::nullopt;
        known = desktop.windowIds();
        if (!desktop.click(buyForm(*frame).order)) return std::nullopt;
        break;
      case Open::UnlockDialog: {
        logIn(*frame);
        if (!HasFatalFailure()) openCreditTab(frame);
        if (HasFatalFailure()) return std::nullopt;
        const QImage tree = desktop.waitForStill(treeArea(*frame), 300, kReactMs);
        if (!desktop.click(fromRight(*frame, 48, 768))) return std::nullopt;  // 锁屏
        if (!desktop.waitForChange(treeArea(*frame), tree, kReactMs)) return std::nullopt;
        desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
        known = desktop.windowIds();
        if (!desktop.click(fromRight(*frame, 93, 1007))) return std::nullopt;  // 交易还原
        break;
      }
      case Open::EditorTyped:
      case Open::EditorQuestion:
      case Open::EditorRefused:
      case Open::EditorFullDisk:
        return openEditor(*frame, open);
      case Open::About:
        if (!desktop.click(fromRight(*frame, 66, 19))) return std::nullopt;  // the settings button
        desktop.waitForStill(QRect(fromRight(*frame, 140, 30), QSize(140, 80)), 300, kReactMs);
        if (!desktop.click(fromRight(*frame, 60, 62))) return std::nullopt;  // 关于本系统
        break;
      case Open::F10Page:
      case Open::WebFunction: {
        const QRect view = frame->geometry.adjusted(0, 80, 0, -40);
        const QImage before = desktop.waitForStill(view, 300, kReactMs);
        if (open == Open::F10Page) {
          if (!desktop.click(fromLeft(*frame, 500, 400)) || !desktop.key(QStringLiteral("F10"))) return std::nullopt;
        } else if (!openTopMenu(*frame, 396) || !desktop.click(fromLeft(*frame, 140, 55))) {  // 分析 > K线分析
          return std::nullopt;
        }
        // The page's view takes the frame's middle, and its text shows,
        // black on white, at its top left.
        if (!desktop.waitForChange(view, before, kReactMs)) return std::nullopt;
        const QRect text(fromLeft(*frame, 0, 72), QSize(120, 30));
        const auto drawn = [&] {
          const QImage image = desktop.grab(text);
          int black = 0, white = 0;
          for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
              const QColor c = image.pixelColor(x, y);
              black += c.lightness() < 40;
              white += c.lightness() > 245;
            }
          return black > 10 && white > image.width() * image.height() / 2;
        };
        if (!orvex::testing::waitUntil(drawn, kReactMs)) return std::nullopt;
        desktop.saveScreenshot(QStringLiteral("e2e_ending_web_%1").arg(open == Open::F10Page ? "f10" : "function"),
                               frame->geometry);
        return frame;
      }
      case Open::StartUpQuestion:
        return std::nullopt;
    }
    return opened(known);
  }

  // make run's application folder with web pages configured: F10's, and
  // 分析 > K线分析 turned into a web function of that title.
  void configureWebPages(const QString& folder) {
    ASSERT_TRUE(orvex::testing::applicationFolderWithout(host, folder, QStringLiteral("config")));
    const QDir shipped(QStringLiteral(ORVEX_BIN_DIR "/config"));
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("config")));
    for (const QFileInfo& entry : shipped.entryInfoList(QDir::Files))
      if (entry.fileName() != QLatin1String("addr.xml")) {
        ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), folder + QStringLiteral("/config/") + entry.fileName()));
      }
    QFile shippedAddr(shipped.filePath(QStringLiteral("addr.xml")));
    ASSERT_TRUE(shippedAddr.open(QIODevice::ReadOnly));
    QByteArray addr = shippedAddr.readAll();
    const QByteArray kline = "<item title=\"K线分析\" cmd=\"cmd:2,300,-1\" />";
    ASSERT_TRUE(addr.contains(kline) && addr.contains("<web />"));
    addr.replace(kline, "<item title=\"K线分析\" cmd=\"web\" />");
    addr.replace("<web />", "<web><url title=\"F10\" web=\"data:text/html,F10\" />"
                            "<url title=\"K线分析\" web=\"data:text/html,web\" /></web>");
    QFile written(folder + QStringLiteral("/config/addr.xml"));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(addr) == addr.size());
  }

  QString userStore() const { return host.home() + QStringLiteral("/userlab.dat"); }

  // Ctrl+F's 公式管理器, 新建公式, the source, code and name typed; then as
  // `open` asks. The window returned is the editor.
  std::optional<VirtualDesktop::Window> openEditor(const VirtualDesktop::Window& frame, Open open) {
    const auto manager = this->openFormulaManager(frame, QStringLiteral("e2e_ending_manager"));
    if (!manager || !desktop.click(manager->geometry.topLeft() + QPoint(335, 111))) return std::nullopt;  // 新建公式
    const auto editor = this->open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_ending_editor"));
    if (!editor) return std::nullopt;
    const QPoint e = editor->geometry.topLeft();
    if (!desktop.click(e + QPoint(600, 300)) || !desktop.type(kTypedSource) || !desktop.click(e + QPoint(140, 50)) ||
        !desktop.type(QStringLiteral("KEEP1")) || !desktop.click(e + QPoint(340, 50)) ||
        !desktop.type(QStringLiteral("保留")))
      return std::nullopt;
    const QList<unsigned long> known = desktop.windowIds();
    if (open == Open::EditorQuestion) {
      if (!desktop.click(e + QPoint(1155, 81))) return std::nullopt;  // 取消
      if (!openAfter(known, QStringLiteral("e2e_ending_editor_question"))) return std::nullopt;
    } else if (open == Open::EditorRefused) {
      // SQLite opens a file of a later write version read-only, for every
      // user: the submit is refused as on a read-only file.
      QFile store(userStore());
      if (!store.open(QIODevice::ReadWrite) || !store.seek(18) || store.write("\x03", 1) != 1) return std::nullopt;
      store.close();
      if (!desktop.click(e + QPoint(1055, 81))) return std::nullopt;  // 提交
      const auto refusal = openAfter(known, QStringLiteral("e2e_ending_editor_refused"));
      if (!refusal || !clickBoxButton(*refusal, 0) || !desktop.waitForWindowGone(refusal->id, kReactMs))
        return std::nullopt;
    }
    desktop.saveScreenshot(QStringLiteral("e2e_ending_editor_state"), editor->geometry);
    return editor;
  }

  // The file the editor's log line names as holding its unsaved source.
  QString keptFile() const {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("unsaved formula KEEP1 kept in (\\S+)")).match(host.log());
    return match.hasMatch() ? match.captured(1) : QString();
  }

  // The last line the program wrote to its log file.
  QString lastLogLine() const {
    const QStringList lines = host.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
  }

  QByteArray userFile(const char* name) const {
    QFile file(host.home() + QStringLiteral("/userdata/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_P(DialogEndings, EndsWithTheUsualShutdown) {
  const EndingCase& c = endingCase(GetParam());
  std::optional<SmallDisk> disk;
  if (fullDisk(c.open)) {
    disk.emplace(host.home());
    if (!disk->mounted()) GTEST_SKIP() << "no small disk: " << qPrintable(disk->error());
    ASSERT_TRUE(QDir(host.home()).mkpath(QStringLiteral("tmp")));
    host.setEnvironment(QStringLiteral("TMPDIR"), host.home() + QStringLiteral("/tmp"));
  }
  // The order's confirmation is asked (the shipped trade settings ask it too).
  ASSERT_TRUE(QDir(host.home()).mkpath(QStringLiteral("wt")));
  QFile trade(host.home() + QStringLiteral("/wt/wt_config.ini"));
  ASSERT_TRUE(trade.open(QIODevice::WriteOnly));
  trade.write("[DealSetup]\niWtPreConfirm=1\niCancleConfirm=1\niWtsucceedConfirm=1\n");
  trade.close();

  QTemporaryDir appFolder;
  if (needsWebPages(c.open)) {
    ASSERT_NO_FATAL_FAILURE(configureWebPages(appFolder.filePath(QStringLiteral("app"))));
  }
  const auto dialog = c.open == Open::StartUpQuestion ? openStartUpQuestion() : openOverFrame(c.open);
  ASSERT_TRUE(dialog) << "the dialog did not open" << qPrintable(desktop.describeWindows())
                      << qPrintable(host.output().right(6000));
  ASSERT_FALSE(userFile("custom.xml").contains(kProxyWritten)) << "written before the end";
  if (disk) {
    ASSERT_TRUE(disk->fill()) << "the disk did not fill";
  }
  desktop.saveScreenshot(QStringLiteral("e2e_ending_%1").arg(QLatin1String(c.name)));

  QElapsedTimer ending;
  ending.start();
  QProcess debugger;
  if (threadExit(c.signal)) {
    ASSERT_TRUE(exitOnThread(debugger, host.programPid(), c.signal)) << "no gdb";
    // The X event thread reads again once the pointer moves.
    for (int n = 0; c.signal == kXThreadExitAfterRead && !host.waitForExit(500) && n < 200; ++n)
      desktop.movePointer(QPoint(300 + n % 2 * 40, 300));
  } else if (c.signal != 0) {
    ASSERT_TRUE(host.signalProgram(c.signal)) << qPrintable(host.output().right(4000));
    if (!needsWebPages(c.open)) {  // in the frame
      EXPECT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << "the dialog closes"
                                                                 << qPrintable(desktop.describeWindows());
    }
  } else {
    desktop.stopServer();
  }
  ASSERT_TRUE(host.waitForExit(kStartMs)) << "host still runs" << qPrintable(host.output().right(8000));
  if (threadExit(c.signal)) {
    debugger.waitForFinished(kReactMs);
    const QByteArray said = debugger.readAll();
    ASSERT_FALSE(said.contains("no thread")) << "no thread for the road" << said.constData();
  }
  // Nothing waits for anybody: the editor's end takes a few seconds (the
  // debugger's own time is not the program's).
  if (isEditor(c.open) && !threadExit(c.signal)) {
    EXPECT_LT(ending.elapsed(), 5000);
  }
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), exitCodeAfter(c.signal)) << qPrintable(host.output().right(8000));
  const QString output = host.output();
  EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << qPrintable(output.right(12000));
  EXPECT_FALSE(output.contains(QStringLiteral("runtime error"))) << qPrintable(output.right(12000));
  EXPECT_TRUE(lastLogLine().contains(QStringLiteral("程序关闭"))) << qPrintable(host.log().right(3000));
  if (disk) {
    // Nothing could be kept; each folder's refusal is said with its reason.
    const QString log = host.log();
    EXPECT_TRUE(keptFile().isEmpty()) << qPrintable(log.right(3000));
    for (const QString& folder : {host.home(), host.home() + QStringLiteral("/tmp")})
      EXPECT_TRUE(QRegularExpression(QStringLiteral("unsaved formula KEEP1 not kept in %1/formula-KEEP1-\\S+: .*No "
                                                    "space left on device")
                                         .arg(QRegularExpression::escape(folder)))
                      .match(log)
                      .hasMatch())
          << qPrintable(folder) << qPrintable(log.right(3000));
    EXPECT_TRUE(log.contains(QStringLiteral("unsaved formula KEEP1 could not be kept"))) << qPrintable(log.right(3000));
    EXPECT_EQ(orvex::testing::sqliteOutput(userStore(), QStringLiteral("select count(*) from Formular where code='KEEP1';"))
                  .trimmed(),
              QByteArray("0"));
    return;
  }
  EXPECT_TRUE(userFile("custom.xml").contains(kProxyWritten)) << userFile("custom.xml").constData();
  if (isEditor(c.open)) {
    const QString kept = keptFile();
    ASSERT_FALSE(kept.isEmpty()) << "no kept file logged" << qPrintable(host.log().right(3000));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(kept);
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(kTypedSource)) << qPrintable(kept);
    EXPECT_EQ(orvex::testing::sqliteOutput(userStore(), QStringLiteral("select count(*) from Formular where code='KEEP1';"))
                  .trimmed(),
              QByteArray("0"))
        << "the unsaved formula was stored";
  }
  // The confirmation ends declined: no order reached the gateway.
  if (c.open == Open::OrderConfirmation) {
    EXPECT_FALSE(output.contains(QStringLiteral("credit order "))) << qPrintable(output.right(8000));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogEndings, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
