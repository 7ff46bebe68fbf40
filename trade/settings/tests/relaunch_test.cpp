// The interface settings with the restart question, and the relauncher
// program "restart" itself.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "testing/wait.h"
#include "trade/settings/relaunch.h"
#include "trade/settings/tests/deal_setup_fixture.h"

namespace dealsetup_test {
namespace {

constexpr char kQuestion[] = "部分修改需要重启后生效，确定现在重启吗？";

QString readAll(const QString& path) {
  QFile file(path);
  // A missing file reads as empty, so the polling below can treat "not there yet" and "nothing
  // written yet" alike.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Runs the application's loop until something calls exit(); 99 when
// nothing did within the bound. Closing windows does not end it.
int runLoop(const std::function<void()>& inside) {
  QApplication::setQuitOnLastWindowClosed(false);
  // Queued and not called directly, because an exit() made before exec has started the loop would
  // have no effect.
  QTimer::singleShot(0, inside);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(5000);
  const int code = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(true);
  return code;
}

class Restart : public DealSetupTest {};

TEST_F(Restart, ScaleChangeSavesEverythingThenRestartsOnYes) {
  const QString journal = installRelauncherStandIn();
  CDealSetupWidget& w = open();
  w.form().spinBox_scale->setValue(150);
  // A trade value changed along with the scale shows that both files are saved before the program
  // leaves.
  w.form().comboBox_trade_wt->setCurrentIndex(2);
  EXPECT_TRUE(w.scaleChanged());
  responder.answer(QMessageBox::Yes);
  const int code = runLoop([&w] { w.WriteAllParm(); });
  EXPECT_EQ(code, 0) << "the application leaves its loop with 0";
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, kQuestion);
  EXPECT_EQ(uiSetting("UI/scale").toInt(), 150);
  EXPECT_EQ(uiSetting("UI/language").toString(), "zh_CN");
  EXPECT_EQ(written("DealSetup/iWtSucceedClearType").toInt(), 2) << "saved before the restart";
  // The relauncher is a process of its own and may write its journal after the loop here has
  // ended.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !readAll(journal).isEmpty(); }));
  EXPECT_EQ(readAll(journal), QString("1 jy %1").arg(QCoreApplication::applicationPid()));
}

TEST_F(Restart, NoLeavesTheApplicationRunning) {
  const QString journal = installRelauncherStandIn();
  CDealSetupWidget& w = open();
  w.form().spinBox_scale->setValue(200);
  responder.answer(QMessageBox::No);
  const int code = runLoop([&w] {
    w.WriteAllParm();
    // Leaves time for an unwanted restart to act: that would end the loop with 0, so 7 proves the
    // program went on running.
    QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(uiSetting("UI/scale").toInt(), 200);
  EXPECT_EQ(trade.saves, 1);
  EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(Restart, MissingRelauncherKeepsTheProgramAndSaysSo) {
  CDealSetupWidget& w = open();
  w.form().spinBox_scale->setValue(110);
  // The answers are used in order: Yes to the restart question, then Ok to the notice that the
  // restart failed. No relauncher was put in the folder.
  responder.answer(QMessageBox::Yes);
  responder.answer(QMessageBox::Ok);
  const int code = runLoop([&w] {
    w.WriteAllParm();
    QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
  });
  EXPECT_EQ(code, 7) << "the program does not quit";
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen().at(1).text, "无法重启，修改将在下次启动后生效。");
  EXPECT_EQ(uiSetting("UI/scale").toInt(), 110);
  EXPECT_EQ(trade.saves, 1);
}

TEST_F(Restart, RefusedValueWithAChangedScaleAsksNothingAndWritesNothing) {
  installRelauncherStandIn();
  CDealSetupWidget& w = open();
  w.form().spinBox_scale->setValue(150);
  // The field refuses "1", and the changed scale alone must not get the interface settings saved
  // past that refusal.
  leave(w.form().lineEdit_trade_desc, "1");
  answerMessageBox();
  w.WriteAllParm();
  ASSERT_EQ(messages.size(), 1) << "the refusal, and no question";
  EXPECT_TRUE(messages.first().startsWith("提示|存在不合理的修改参数"));
  EXPECT_FALSE(QFile::exists(uiSettingsPath()));
  EXPECT_FALSE(configWritten());
}

TEST_F(Restart, RelauncherIsTakenFromTheApplicationFolder) {
  EXPECT_EQ(dealsetup::relauncherPath(), folders->appFile("restart"));
}

// The real relauncher, copied beside a stand-in "host" that notes whether
// the caller still ran when it started.
class Relauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(ORVEX_BIN_DIR "/restart", dir.filePath("restart")));
    QFile host(dir.filePath("host"));
    ASSERT_TRUE(host.open(QIODevice::WriteOnly));
    // A caller that ended but is not reaped yet counts as ended (state Z).
    host.write(QString("#!/bin/sh\nstate=$(awk '{print $3}' /proc/$CALLER/stat 2>/dev/null)\n"
                       "if [ -n \"$state\" ] && [ \"$state\" != Z ]; then s=running; else s=ended; fi\n"
                       "echo \"$s $# ${ORVEX_RESTART_PID:-unset}\" > '%1'\n")
                   .arg(marker())
                   .toUtf8());
    host.close();
    host.setPermissions(host.permissions() | QFile::ExeOwner);
  }
  QString marker() const { return dir.filePath("host.marker"); }
  // Runs the relauncher to its end and returns its exit code: 2 for bad arguments or a bad process
  // id, 3 when the caller does not end in time, 4 when the host cannot be started.
  int run(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(dir.filePath("restart"), args);
    p.waitForFinished(10000);
    return p.exitCode();
  }
  QTemporaryDir dir;
};

TEST_F(Relauncher, StartsHostOnceTheCallerHasEnded) {
  // The caller starts the relauncher in the background, lingers, and ends.
  QProcess caller;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("ORVEX_RESTART_PID");
  caller.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  // $$ is the shell's own id, so the relauncher waits for this shell. The & lets the shell go on,
  // and the sleep keeps it alive for 0.4 seconds.
  caller.start("/bin/sh", {"-c", QString("export CALLER=$$ ORVEX_RESTART_PID=$$; '%1' jy & sleep 0.4")
                                     .arg(dir.filePath("restart"))});
  ASSERT_TRUE(caller.waitForFinished(10000));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !readAll(marker()).isEmpty(); }));
  // The caller was gone, the host got no arguments, and the variable was not passed on to it; a
  // host that inherited it would hold a stale id.
  EXPECT_EQ(readAll(marker()), "ended 0 unset");
  EXPECT_GE(clock.elapsed(), 400);
}

TEST_F(Relauncher, RefusesOtherArgumentsAndGivesUpOnACallerThatStays) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("ORVEX_RESTART_PID");
  EXPECT_EQ(run({}, env), 2);
  EXPECT_EQ(run({"xx"}, env), 2);
  EXPECT_EQ(run({"jy", "jy"}, env), 2);
  env.insert("ORVEX_RESTART_PID", "abc");
  EXPECT_EQ(run({"jy"}, env), 2);
  env.insert("ORVEX_RESTART_PID", QString::number(getpid()));  // this test stays
  // Shortens the wait to 200 ms, as the awaited process is this test and will not end.
  env.insert("ORVEX_RESTART_WAIT_MS", "200");
  EXPECT_EQ(run({"jy"}, env), 3);
  EXPECT_FALSE(QFile::exists(marker()));
  QFile::remove(dir.filePath("host"));
  // With no id there is nobody to wait for, so the run goes straight to starting the host.
  env.remove("ORVEX_RESTART_PID");
  EXPECT_EQ(run({"jy"}, env), 4) << "no host beside it";
}

}  // namespace
}  // namespace dealsetup_test
