// The login settings dialog: loading both files, the save sequence with its
// gate commands, the proxy password in the credential store, the proxy test
// against loopback listeners, the system proxy and the keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include "testing/dialog_description.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"
#include "testing/peer_io.h"
#include "testing/temp_folders.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/login_settings_dialog.h"
#include "trade/login/login_trader.h"
#include "trade/login/tests/login_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::LogCapture;

// Drives the dialog through its own widgets and checks each outcome where it lands: the two INI
// files under a temporary home folder, the credential store, the commands the trader receives, and
// the message box shown. The fixture puts a recording trader and an in-memory credential store
// into the globals before a test body runs and takes them out afterwards. A test seeds the files
// first, because the dialog loads them when it is constructed, then edits fields and clicks. An
// expected message box needs its answer queued on the responder before the click that opens it.
class SettingsDialog : public ::testing::Test {
 protected:
  SettingsDialog() : recorder(&fake) {
    g_pTrader = &recorder;
    store = orvex::platform::createMemoryCredentialStore();
    zocomm::setTradeCredentialStore(store);
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the recorder it
  // points to still exists.
  ~SettingsDialog() override {
    g_pTrader = nullptr;
    zocomm::setTradeCredentialStore(nullptr);
  }
  QString local() const { return folders.homeFile("rts/conf/mv_local.ini"); }
  QString hq() const { return folders.homeFile("wt/wt_hq.ini"); }
  // The folder is made first because QFile does not create missing directories. Opening with
  // WriteOnly truncates, so a second write replaces the whole file. The ASSERT leaves only this
  // helper; the test itself goes on with its failure recorded.
  void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A file that cannot be opened reads as empty, the same as an existing file of zero bytes.
  // FirstRunOpensEmptyAndMakesTheFile therefore checks for existence separately.
  QByteArray read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
  // Gives "" both for a missing key and for a key stored with no value. Where the difference
  // matters, the tests ask QSettings::contains() as well.
  QString value(const QString& path, const QString& key) { return QSettings(path, QSettings::IniFormat).value(key).toString(); }

  orvex::testing::TempFolders folders;
  orvex::testing::FakeTrade fake;
  // Declared after `fake`, whose address it is given, so that the fake is constructed before it
  // and destroyed after it.
  logintest::RecordingTrader recorder;
  std::shared_ptr<orvex::platform::CredentialStore> store;
  DialogResponder responder;
};

TEST_F(SettingsDialog, FirstRunOpensEmptyAndMakesTheFile) {
  LoginSettings dialog;
  const auto& ui = dialog.form();
  EXPECT_EQ(dialog.size(), QSize(400, 450));
  EXPECT_FALSE(ui.checkBox_tab1_force->isChecked());
  EXPECT_FALSE(ui.lineEdit_tab1_IP1->isEnabled());
  EXPECT_EQ(ui.comboBox_tab2_proxy->currentIndex(), 0);
  EXPECT_TRUE(ui.frame_proxy->isHidden());
  EXPECT_FALSE(ui.lineEdit_tab2_passwd->isEnabled());
  EXPECT_TRUE(QFile::exists(local()));
  // Opening alone makes the file but puts no default keys into it; keys appear with the first
  // save.
  EXPECT_TRUE(read(local()).isEmpty());
  EXPECT_EQ(ui.pushButton_tab2_IE->text(), "读系统代理配置");
}

TEST_F(SettingsDialog, LoadsBothFilesAndThePasswordFromTheStore) {
  write(local(),
        "[DIVEZ]\nUseLocalIP=Yes\nIP.0=10.0.0.1\n[web]\nIP.1=10.0.0.2\n[Main]\nUseProxy=Yes\nProxy.0.Type=SOCKS5\n"
        "Proxy.0=10.9.9.9\nProxy.0.Port=1080\nProxy.0.User=alice\nProxy.0.PassWd=\n");
  write(hq(), "[HQIP]\nUseLocalIP=Yes\nLocalIP=10.0.0.3\n");
  // Proxy.0.PassWd is empty in the file above, so the text expected in the password field can only
  // come from the store.
  ASSERT_TRUE(zocomm::storeTradeProxyPassword("Pr0xy-Pw"));
  LoginSettings dialog;
  const auto& ui = dialog.form();
  EXPECT_TRUE(ui.checkBox_tab1_force->isChecked());
  EXPECT_EQ(ui.lineEdit_tab1_IP1->text(), "10.0.0.1");
  EXPECT_EQ(ui.lineEdit_tab1_IP2->text(), "10.0.0.2");
  EXPECT_EQ(ui.lineEdit_tab1_HQIP->text(), "10.0.0.3");
  EXPECT_TRUE(ui.lineEdit_tab1_IP1->isEnabled());
  // The combo index stands for the proxy type: 0 is no proxy, 1 HTTP and 2 SOCKS5, the same
  // numbers the save test sets.
  EXPECT_EQ(ui.comboBox_tab2_proxy->currentIndex(), 2);
  EXPECT_FALSE(ui.frame_proxy->isHidden());
  EXPECT_EQ(ui.lineEdit_tab2_ip->text(), "10.9.9.9");
  EXPECT_EQ(ui.lineEdit_tab2_port->text(), "1080");
  EXPECT_TRUE(ui.checkBox_tab_check->isChecked());
  EXPECT_EQ(ui.lineEdit_tab2_user->text(), "alice");
  EXPECT_EQ(ui.lineEdit_tab2_passwd->text(), "Pr0xy-Pw");
  EXPECT_EQ(ui.lineEdit_tab2_passwd->echoMode(), QLineEdit::Password);

  // Another type with the proxy on: index 0, but the fields are filled.
  write(local(), "[Main]\nUseProxy=Yes\nProxy.0.Type=SOCKS4\nProxy.0=h\nProxy.0.Port=1\n");
  // A fresh dialog is needed to see the rewritten file. SOCKS4 matches neither known type, so the
  // combo falls back to 0 while host and port are still taken over.
  LoginSettings other;
  EXPECT_EQ(other.form().comboBox_tab2_proxy->currentIndex(), 0);
  EXPECT_EQ(other.form().lineEdit_tab2_ip->text(), "h");
}

TEST_F(SettingsDialog, ForcedServersSaveSequence) {
  write(hq(), "[HQIP]\nUseLocalIP=Yes\nLocalIP=10.0.0.3\nCountOfIP=1\n");
  {
    // Force on with an empty IP1: refused, files unchanged, still open.
    LoginSettings dialog;
    dialog.show();
    // Both snapshots are taken after construction, so the comparison further down covers only what
    // the refused save does.
    const QByteArray before = read(local());
    const QByteArray hqBefore = read(hq());
    dialog.form().checkBox_tab1_force->click();
    QString shown;
    // The answer must be in place before the click, because the box opens and is closed inside it
    // and `shown` is checked as soon as the click returns. The text is read before done() ends the
    // box.
    responder.act([&shown](QDialog* box) {
      shown = orvex::testing::describeDialog(box).text;
      box->done(QMessageBox::Ok);
    });
    dialog.form().pushButton_save->click();
    // An ASSERT, because last() on an empty list is not allowed.
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(shown, "IP1不能为空，请重新输入。");
    EXPECT_EQ(responder.seen().last().title, "登录设置");
    EXPECT_EQ(responder.seen().last().className, "CMessageBox");
    EXPECT_EQ(responder.seen().last().buttons, QStringList{"确定"});
    EXPECT_EQ(read(local()), before);
    EXPECT_EQ(read(hq()), hqBefore);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(recorder.commands().isEmpty());

    // With IP1 and an empty quote field.
    dialog.form().lineEdit_tab1_IP1->setText("10.1.1.1");
    dialog.form().lineEdit_tab1_IP2->setText("10.1.1.2");
    dialog.form().lineEdit_tab1_HQIP->clear();
    dialog.form().pushButton_save->click();
    EXPECT_FALSE(dialog.isVisible());
  }
  // One address typed as IP1 goes to IP.0 of each of these sections, which did not exist in the
  // file before. IP2 is looked up only under web.
  for (const char* section : {"DIVEZ", "RUZUR", "web"}) {
    EXPECT_EQ(value(local(), QString(section) + "/UseLocalIP"), "Yes") << section;
    EXPECT_EQ(value(local(), QString(section) + "/IP.0"), "10.1.1.1") << section;
  }
  EXPECT_EQ(value(local(), "web/IP.1"), "10.1.1.2");
  // The proxy page was not touched, yet a save writes its state too.
  EXPECT_EQ(value(local(), "Main/UseProxy"), "No");
  // The quote file started with Yes and 10.0.0.3. Clearing the field turns its switch to No and
  // empties the address, even though the trade servers are forced, and the quote side is told with
  // an empty path.
  EXPECT_EQ(value(hq(), "HQIP/UseLocalIP"), "No");
  EXPECT_EQ(value(hq(), "HQIP/LocalIP"), "");
  EXPECT_EQ(value(hq(), "HQIP/CountOfIP"), "1") << "other keys stay";
  // The order counts: the quote side gets its server first, and the reconnect comes last. The
  // refused attempt before added nothing to this list.
  EXPECT_EQ(recorder.commands(),
            (QStringList{R"({"cmd":"Hq_Switch_Server","path":""})", "DISCONNECT_AND_RECONNECT"}));

  // With a quote server.
  LoginSettings again;
  EXPECT_EQ(again.form().lineEdit_tab1_IP1->text(), "10.1.1.1");
  again.form().lineEdit_tab1_HQIP->setText("10.2.2.2");
  again.form().pushButton_save->click();
  EXPECT_EQ(value(hq(), "HQIP/UseLocalIP"), "Yes");
  EXPECT_EQ(value(hq(), "HQIP/LocalIP"), "10.2.2.2");
  // mid(2) skips the two commands of the first save, since the recorder collects over the whole
  // test.
  EXPECT_EQ(recorder.commands().mid(2),
            (QStringList{R"({"cmd":"Hq_Switch_Server","path":"10.2.2.2"})", "DISCONNECT_AND_RECONNECT"}));
}

TEST_F(SettingsDialog, ForceOffWritesTheTenKeysAndLeavesTheQuoteFile) {
  write(local(), "[DIVEZ]\nUseLocalIP=Yes\nIP.0=10.0.0.1\n[web]\nIP.1=10.0.0.2\nIP.2=10.0.0.4\n[TA]\nIP.0=10.0.0.5\n");
  write(hq(), "[HQIP]\nUseLocalIP=Yes\nLocalIP=10.0.0.3\n");
  const QByteArray hqBefore = read(hq());
  LoginSettings dialog;
  // The file says UseLocalIP=Yes, so the box starts checked and this click switches it off.
  dialog.form().checkBox_tab1_force->click();
  QTest::keyClick(&dialog, Qt::Key_Return);  // Enter saves
  for (const char* section : {"DIVEZ", "TA", "RUZUR", "web"}) {
    EXPECT_EQ(value(local(), QString(section) + "/UseLocalIP"), "No") << section;
    EXPECT_EQ(value(local(), QString(section) + "/IP.0"), "") << section;
    // Tells a key written empty from a key removed; value() alone gives "" for both.
    EXPECT_TRUE(QSettings(local(), QSettings::IniFormat).contains(QString(section) + "/IP.0")) << section;
  }
  EXPECT_EQ(value(local(), "web/IP.1"), "");
  EXPECT_EQ(value(local(), "web/IP.2"), "");
  EXPECT_EQ(read(hq()), hqBefore);
  EXPECT_EQ(recorder.commands(), QStringList{"DISCONNECT_AND_RECONNECT"});
}

// A save the disk cannot hold keeps the dialog open with what was typed,
// says why, sends nothing, and leaves both files as they were.
TEST_F(SettingsDialog, ASaveOnAFullDiskKeepsTheDialogAndTheFiles) {
  write(local(), "[Main]\nUnitID=KRVOPC\nUseProxy=No\n");
  write(hq(), "[HQIP]\nUseLocalIP=No\n");
  const QByteArray hqBefore = read(hq());
  LoginSettings dialog;
  dialog.show();
  // click() toggles, so it is done only when the box is still off; otherwise it would switch force
  // off and skip the IP1 path.
  if (!dialog.form().checkBox_tab1_force->isChecked()) dialog.form().checkBox_tab1_force->click();
  dialog.form().lineEdit_tab1_IP1->setText("10.0.0.9");
  dialog.form().lineEdit_tab1_HQIP->setText("10.0.0.8");
  QString told;
  responder.act([&told](QDialog* box) {
    told = orvex::testing::describeDialog(box).text;
    box->done(QMessageBox::Ok);
  });
  // The callback reports whether the save went through, and a dialog that has closed counts as
  // saved. The box answer queued above is used up inside this click.
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(local(), [&] {
    dialog.form().pushButton_save->click();
    return !dialog.isVisible();
  }));
  // Only the fixed start is compared; the reason after the colon is left open.
  EXPECT_TRUE(told.startsWith(QStringLiteral("设置保存失败："))) << qPrintable(told);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.form().lineEdit_tab1_IP1->text(), "10.0.0.9");
  // The failure is on the local file, and it must also keep the quote file from changing, or the
  // two would no longer belong to the same settings.
  EXPECT_EQ(read(hq()), hqBefore);
  EXPECT_TRUE(recorder.commands().isEmpty()) << qPrintable(recorder.commands().join(' '));
}

// The port is stored as typed but sent as a number: "12a" stays "12a" in the file and becomes 0 in
// the command, while "3128" becomes 3128. SOCKS5 is sent as "socket". The JSON can be compared as
// text because QJsonObject keeps its keys sorted.
TEST_F(SettingsDialog, ProxySaveKeepsThePasswordOutOfTheFile) {
  struct Case {
    int index;
    const char* port;
    const char* type;
    const char* json;
  } cases[] = {
      {2, "12a", "SOCKS5",
       R"({"cmd":"Hq_SetProxy","ip":"127.0.0.1","passwd":"S3cret-Px","port":0,"type":"socket","user":"bob"})"},
      {1, "3128", "HTTP",
       R"({"cmd":"Hq_SetProxy","ip":"127.0.0.1","passwd":"S3cret-Px","port":3128,"type":"http","user":"bob"})"},
  };
  // Starts before the first save, so the count at the end covers both cases.
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LoginSettings dialog;
    const auto& ui = dialog.form();
    ui.comboBox_tab2_proxy->setCurrentIndex(c.index);
    ui.lineEdit_tab2_ip->setText("127.0.0.1");
    ui.lineEdit_tab2_port->setText(c.port);
    ui.checkBox_tab_check->click();
    ui.lineEdit_tab2_user->setText("bob");
    ui.lineEdit_tab2_passwd->setText("S3cret-Px");
    // Commands pile up across the cases, so each one looks only at those added after this point.
    const int before = recorder.commands().size();
    ui.pushButton_save->click();
    EXPECT_EQ(recorder.commands().mid(before), (QStringList{c.json, "DISCONNECT_AND_RECONNECT"}));
    EXPECT_EQ(value(local(), "Main/UseProxy"), "Yes");
    EXPECT_EQ(value(local(), "Main/Proxy.0.Type"), c.type);
    EXPECT_EQ(value(local(), "Main/Proxy.0.Port"), c.port);
    EXPECT_EQ(value(local(), "Main/Proxy.0.User"), "bob");
    // The key stays in the file with an empty value; the password itself is expected from the
    // store two lines below.
    EXPECT_TRUE(QSettings(local(), QSettings::IniFormat).contains("Main/Proxy.0.PassWd"));
    EXPECT_EQ(value(local(), "Main/Proxy.0.PassWd"), "");
    EXPECT_EQ(zocomm::tradeProxyPassword(), "S3cret-Px");
  }
  // Nothing under the home folder holds the password, nor its Base64.
  QDirIterator it(folders.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QByteArray data = read(it.next());
    EXPECT_FALSE(data.contains("S3cret-Px")) << it.filePath().toStdString();
    // The nine bytes encode to exactly twelve characters without padding, so this also finds the
    // password at the start of a longer encoded text.
    EXPECT_FALSE(data.contains(QByteArray("S3cret-Px").toBase64())) << it.filePath().toStdString();
  }
  EXPECT_EQ(log.count("S3cret-Px"), 0);

  // "No proxy": only UseProxy, and nothing to the quote side.
  LoginSettings off;
  off.form().comboBox_tab2_proxy->setCurrentIndex(0);
  const int before = recorder.commands().size();
  off.form().pushButton_save->click();
  EXPECT_EQ(value(local(), "Main/UseProxy"), "No");
  EXPECT_EQ(recorder.commands().mid(before), QStringList{"DISCONNECT_AND_RECONNECT"});
}

// Nothing answers on the listener, so a plain TCP connection is enough to count as working. An
// address with an empty port gives the connection text; the text about empty fields is expected
// when both are empty.
TEST_F(SettingsDialog, ProxyTestOnLoopbackListeners) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  const quint16 closedPort = orvex::testing::peer::refusingPort();
  struct Case {
    QString ip, port, text;
  } cases[] = {
      {"127.0.0.1", QString::number(listener.serverPort()), "代理服务器工作正常!"},
      {"127.0.0.1", QString::number(closedPort), "无法连接到代理服务器!"},
      {"127.0.0.1", "", "无法连接到代理服务器!"},
      {"", "", "地址和端口不能为空!"},
  };
  // One dialog serves all cases, so a result left over from the case before would show up as a
  // wrong text.
  LoginSettings dialog;
  for (const Case& c : cases) {
    dialog.form().lineEdit_tab2_ip->setText(c.ip);
    dialog.form().lineEdit_tab2_port->setText(c.port);
    QString shown;
    responder.act([&shown](QDialog* box) {
      shown = orvex::testing::describeDialog(box).text;
      box->done(QMessageBox::Ok);
    });
    dialog.form().pushButton_tab_test->click();
    EXPECT_EQ(shown, c.text) << c.ip.toStdString() << ":" << c.port.toStdString();
    EXPECT_EQ(responder.seen().last().title, "登录设置");
    EXPECT_EQ(responder.seen().last().className, "CMessageBox");
  }
  // Testing a proxy is separate from saving it: the trader hears nothing.
  EXPECT_TRUE(recorder.commands().isEmpty());
}

TEST_F(SettingsDialog, SystemProxyFillsHostAndPort) {
  // The variable belongs to the whole process. The checks up to qunsetenv are EXPECTs, so a
  // failing one still reaches the removal and later tests do not inherit this proxy.
  qputenv("http_proxy", "http://10.7.7.7:3128");
  LoginSettings dialog;
  dialog.form().pushButton_tab2_IE->click();
  EXPECT_EQ(dialog.form().comboBox_tab2_proxy->currentIndex(), 1);
  EXPECT_EQ(dialog.form().lineEdit_tab2_ip->text(), "10.7.7.7");
  EXPECT_EQ(dialog.form().lineEdit_tab2_port->text(), "3128");
  EXPECT_TRUE(dialog.form().frame_proxy->isHidden()) << "the frame is left as it was";
  qunsetenv("http_proxy");
  LoginSettings none;
  none.form().pushButton_tab2_IE->click();
  // Without a system proxy the button leaves the combo at "no proxy" and the host empty.
  EXPECT_EQ(none.form().comboBox_tab2_proxy->currentIndex(), 0);
  EXPECT_EQ(none.form().lineEdit_tab2_ip->text(), "");
}

TEST_F(SettingsDialog, PagesKeysAndCaptionDrag) {
  LoginSettings dialog;
  // Needed for the visibility checks below, which would mean nothing on a dialog that was not
  // shown.
  dialog.show();
  QTest::mouseClick(const_cast<QLabel*>(dialog.form().label_tab2), Qt::LeftButton);
  EXPECT_EQ(dialog.form().tabWidget->currentIndex(), 1);
  QTest::mouseClick(const_cast<QLabel*>(dialog.form().label_tab1), Qt::LeftButton);
  EXPECT_EQ(dialog.form().tabWidget->currentIndex(), 0);
  // QDialog closes on Escape by default; this dialog has to stay open and leave only through its
  // buttons.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  dialog.form().pushButton_close2->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(recorder.commands().isEmpty()) << "cancel writes and sends nothing";
}

}  // namespace
