// The communication settings dialog: its form, the proxy page, the
// authentication list and the speed test against loopback quote servers.
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

#include "quote/comm/comm_settings.h"
#include "quote/facade/comm_config_dlg.h"
#include "quote/facade/system_config.h"
#include "quote/facade/tests/config_fixture.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using namespace configtest;
using Orvex::CCommConfigDlg;
using orvex::testing::DialogResponder;
using orvex::testing::LoopbackQuoteServer;

namespace {

// A table gives null for a cell that was never filled. "(none)" keeps that case apart from the
// "--" the dialog shows for a value not yet known.
QString cell(QTableWidget* t, int row, int column) {
  QTableWidgetItem* item = t->item(row, column);
  return item ? item->text() : QStringLiteral("(none)");
}

// Needs a header item in each column, since horizontalHeaderItem() gives null where none was set.
QStringList headers(QTableWidget* t) {
  QStringList out;
  for (int c = 0; c < t->columnCount(); ++c)
    out << t->horizontalHeaderItem(c)->text();
  return out;
}

// Builds a system.xml with one server per port. Names count from 1 while table rows count from 0,
// so row 1 shows 行情2. The address is the same throughout; only name and port tell the rows apart.
QByteArray serversXml(const QList<quint16>& ports) {
  QByteArray xml = "<config><Soft name=\"Test\"/><QServer>";
  int n = 0;
  for (quint16 port : ports)
    xml += "<Server name=\"行情" + QByteArray::number(++n) +
           "\" address=\"127.0.0.1\" port=\"" + QByteArray::number(port) +
           "\" pushaddress=\"127.0.0.1\" pushport=\"7709\" type=\"1\"/>";
  return xml + "</QServer></config>";
}

// Enters the text as a user edit (textEdited follows the change).
void type(QLineEdit* edit, const QString& text) {
  // setText() sends textChanged but not textEdited, so the second signal is sent by hand, once the
  // field already holds the new text.
  edit->setText(text);
  emit edit->textEdited(text);
}

// SetUp writes an authentication file with two usable entries, one entry without a url and one
// element of another name; the dialog must list just the two, in file order. The store is not
// loaded there but by loaded(), so that each test can choose its server list first.
class CommConfigDialog : public ConfigFixture {
 protected:
  void SetUp() override {
    installMinimal();
    writeApp("config/auth.xml",
             "<auth><Auth url=\"wss://auth1.example/ws\"/><Auth name=\"no url\"/>"
             "<Other url=\"wss://ignored\"/><Auth url=\"wss://认证2.example/ws\"/></auth>");
  }
  Orvex::CConfig& loaded(const QByteArray& systemXml = kSystemXml) {
    writeApp("config/system.xml", systemXml);
    Orvex::CConfig& c = makeConfig();
    // An EXPECT, because googletest's fatal assertions cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(c.load());
    return c;
  }
};

}  // namespace

TEST_F(CommConfigDialog, FormAndListsAsDesigned) {
  Orvex::CConfig& c = loaded(serversXml({7709, 7711}));
  CCommConfigDlg dlg(c);
  EXPECT_EQ(dlg.objectName(), QString("CCommConfigDlg"));
  EXPECT_EQ(dlg.size(), QSize(438, 416));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.windowTitle(), QString("通讯设置"));
  EXPECT_GE(dlg.caption->minimumHeight(), 30);
  ASSERT_EQ(dlg.tabWidget->count(), 3);
  EXPECT_EQ(dlg.tabWidget->tabText(0), QString("  行情设置  "));
  EXPECT_EQ(dlg.tabWidget->tabText(1), QString("  认证设置  "));
  EXPECT_EQ(dlg.tabWidget->tabText(2), QString("  代理设置  "));
  EXPECT_EQ(dlg.pushButton_TestSpeed->text(), QString("网络测速"));
  EXPECT_EQ(dlg.lineEdit_ProxyPassword->echoMode(), QLineEdit::Password);
  // The class name comes from the object itself, so it shows the type really created behind the
  // member's pointer.
  EXPECT_STREQ(dlg.comboBox_ServelCategory->metaObject()->className(), "Orvex::CStyleComboBox");
  QStringList types;
  for (int i = 0; i < dlg.comboBox_ServelCategory->count(); ++i)
    types << dlg.comboBox_ServelCategory->itemText(i);
  // The order matters beyond the display: the tests below choose by index, with 3 for SOCKS5, 4
  // for HTTP and 5 for the system proxy.
  EXPECT_EQ(types, QStringList({"不使用代理", "SOCKS4", "SOCKS4A", "SOCKS5", "HTTP",
                                "使用系统代理设置"}));

  EXPECT_EQ(headers(dlg.ServerList), QStringList({"名称", "地址", "端口", "网速", "最大用户量"}));
  EXPECT_EQ(dlg.ServerList->horizontalHeader()->defaultSectionSize(), 80);
  EXPECT_EQ(dlg.ServerList->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(dlg.ServerList->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(dlg.ServerList->horizontalHeader()->sectionsClickable());
  ASSERT_EQ(dlg.ServerList->rowCount(), 2);
  EXPECT_EQ(cell(dlg.ServerList, 1, 0), QString("行情2"));
  EXPECT_EQ(cell(dlg.ServerList, 1, 1), QString("127.0.0.1"));
  EXPECT_EQ(cell(dlg.ServerList, 1, 2), QString("7711"));
  // Speed and user maximum stay "--" until a speed test has an answer from the server.
  EXPECT_EQ(cell(dlg.ServerList, 1, 3), QString("--"));
  EXPECT_EQ(cell(dlg.ServerList, 1, 4), QString("--"));

  EXPECT_EQ(headers(dlg.AuthList), QStringList({"认证地址"}));
  EXPECT_EQ(dlg.AuthList->horizontalHeader()->defaultSectionSize(), 400);
  EXPECT_EQ(dlg.authList(), QStringList({"wss://auth1.example/ws", "wss://认证2.example/ws"}));
  ASSERT_EQ(dlg.AuthList->rowCount(), 2);
  EXPECT_EQ(cell(dlg.AuthList, 1, 0), QString("wss://认证2.example/ws"));

  // No proxy: every proxy field is off.
  EXPECT_EQ(dlg.comboBox_ServelCategory->currentIndex(), 0);
  // The list type is spelled out because the fields are of different widget classes and no common
  // type would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{dlg.lineEdit_ProxyAddr, dlg.lineEdit_ProxyPort,
                                                    dlg.checkAuth, dlg.lineEdit_ProxyUser,
                                                    dlg.lineEdit_ProxyPassword})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(CommConfigDialog, MissingOrBrokenAuthFileLeavesTheListEmpty) {
  Orvex::CConfig& c = loaded();
  // The empty array stands for no file at all, not for an empty file; the second case is a
  // document that breaks off inside a tag.
  for (const QByteArray& content : {QByteArray(), QByteArray("<auth><Auth url=\"x\"")}) {
    QFile::remove(folders.appFile("config/auth.xml"));
    if (!content.isEmpty())
      writeApp("config/auth.xml", content);
    CCommConfigDlg dlg(c);
    EXPECT_TRUE(dlg.authList().isEmpty());
    EXPECT_EQ(dlg.AuthList->rowCount(), 0);
  }
}

// The proxy is set on the proxy page and stored on OK; the password goes to
// the credential store with the next save, never into "custom.xml".
TEST_F(CommConfigDialog, SocksFiveWithAuthenticationReachesTheStore) {
  Orvex::CConfig& c = loaded();
  DialogResponder responder;
  // The reaction is set up before the dialog opens, because openConfigDialog() returns only after
  // the dialog is closed. The click on OK at the end is what lets it return.
  responder.act([](QDialog* d) {
    auto* dlg = static_cast<CCommConfigDlg*>(d);
    dlg->comboBox_ServelCategory->setCurrentIndex(3);
    EXPECT_TRUE(dlg->lineEdit_ProxyAddr->isEnabled());
    EXPECT_TRUE(dlg->checkAuth->isEnabled());
    // Choosing SOCKS5 enables the address and the check box, but the user field waits until
    // authentication is checked.
    EXPECT_FALSE(dlg->lineEdit_ProxyUser->isEnabled());
    type(dlg->lineEdit_ProxyAddr, "127.0.0.9");
    type(dlg->lineEdit_ProxyPort, "1080");
    dlg->checkAuth->click();
    EXPECT_TRUE(dlg->lineEdit_ProxyUser->isEnabled());
    type(dlg->lineEdit_ProxyUser, "代理用户");
    type(dlg->lineEdit_ProxyPassword, "p@ss word");
    dlg->pushButton_ok->click();
  });
  Orvex::CSystemConfig::bindStore(&c);
  EXPECT_TRUE(Orvex::CSystemConfig().openConfigDialog());
  // The binding is static and outlasts the temporary CSystemConfig, so it is taken back before the
  // fixture's store goes away.
  Orvex::CSystemConfig::bindStore(nullptr);

  const Orvex::ProxyInfo p = c.getProxyInfo();
  EXPECT_EQ(p.type, Orvex::PROXY_SOCKS5);
  EXPECT_EQ(p.ip, QByteArray("127.0.0.9"));
  EXPECT_EQ(p.port, 1080);
  EXPECT_TRUE(p.need_auth);
  EXPECT_EQ(p.username, QString("代理用户").toUtf8());
  EXPECT_EQ(p.password, QByteArray("p@ss word"));
  // Asks Qt's application-wide factory before anything is saved: OK alone already puts the proxy
  // into effect.
  const auto answer = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl("https://x/")));
  ASSERT_EQ(answer.size(), 1);
  EXPECT_EQ(answer[0].type(), QNetworkProxy::Socks5Proxy);

  ASSERT_TRUE(c.save());
  const QByteArray custom = readHome("userdata/custom.xml");
  EXPECT_TRUE(custom.contains("type=\"3\"")) << custom.constData();
  EXPECT_TRUE(custom.contains("127.0.0.9"));
  EXPECT_TRUE(custom.contains(QString("代理用户").toUtf8()));
  // Looks only for the part before the blank, so the password would be found even if the blank
  // were written differently.
  EXPECT_FALSE(custom.contains("p@ss")) << custom.constData();
  EXPECT_EQ(credentials->lookup("proxy", "default").value_or("(none)"), QByteArray("p@ss word"));

  // A new store reads it back, the password from the credential store.
  Orvex::CConfig& again = makeConfig();
  ASSERT_TRUE(again.load());
  EXPECT_EQ(again.getProxyInfo().password, QByteArray("p@ss word"));
  // A dialog on the reloaded store must show what was typed into the first one, which checks the
  // way from the files back into the form.
  CCommConfigDlg dlg(again);
  EXPECT_EQ(dlg.comboBox_ServelCategory->currentIndex(), 3);
  EXPECT_EQ(dlg.lineEdit_ProxyAddr->text(), QString("127.0.0.9"));
  EXPECT_EQ(dlg.lineEdit_ProxyPort->text(), QString("1080"));
  EXPECT_TRUE(dlg.checkAuth->isChecked());
  EXPECT_EQ(dlg.lineEdit_ProxyUser->text(), QString("代理用户"));
}

TEST_F(CommConfigDialog, CancelLeavesTheStoreUnchanged) {
  Orvex::CConfig& c = loaded();
  // Type and address differ from what is entered below, so any edit that reached the store despite
  // Cancel would show.
  c.setProxyInfo({Orvex::PROXY_HTTP, "10.0.0.1", 3128, false, "", ""});
  DialogResponder responder;
  responder.act([](QDialog* d) {
    auto* dlg = static_cast<CCommConfigDlg*>(d);
    dlg->comboBox_ServelCategory->setCurrentIndex(3);
    type(dlg->lineEdit_ProxyAddr, "127.0.0.2");
    dlg->pushButton_cancel->click();
  });
  // False means cancelled; the same path through OK gives true.
  EXPECT_FALSE(c.openConfigDialog());
  const Orvex::ProxyInfo after = c.getProxyInfo();
  EXPECT_EQ(after.type, Orvex::PROXY_HTTP);
  EXPECT_EQ(after.ip, QByteArray("10.0.0.1"));
  EXPECT_EQ(after.port, 3128);
}

TEST_F(CommConfigDialog, UncheckingAuthenticationEmptiesUserAndPassword) {
  Orvex::CConfig& c = loaded();
  c.setProxyInfo({Orvex::PROXY_SOCKS5, "127.0.0.3", 1080, true, "u", "pw"});
  CCommConfigDlg dlg(c);
  EXPECT_EQ(dlg.lineEdit_ProxyUser->text(), QString("u"));
  EXPECT_EQ(dlg.lineEdit_ProxyPassword->text(), QString("pw"));
  // The box starts checked, from need_auth in the store, so a single click unchecks it.
  dlg.checkAuth->click();
  EXPECT_FALSE(dlg.checkAuth->isChecked());
  EXPECT_TRUE(dlg.lineEdit_ProxyUser->text().isEmpty());
  EXPECT_TRUE(dlg.lineEdit_ProxyPassword->text().isEmpty());
  EXPECT_FALSE(dlg.lineEdit_ProxyUser->isEnabled());
  // The working copy is emptied by the click itself, before OK. OnOk() then carries it into the
  // store.
  EXPECT_FALSE(dlg.workingProxy().need_auth);
  EXPECT_TRUE(dlg.workingProxy().username.isEmpty());
  EXPECT_TRUE(dlg.workingProxy().password.isEmpty());
  dlg.OnOk();
  EXPECT_FALSE(c.getProxyInfo().need_auth);
  EXPECT_TRUE(c.getProxyInfo().password.isEmpty());
}

TEST_F(CommConfigDialog, PortTextThatIsNoNumberGivesZero) {
  Orvex::CConfig& c = loaded();
  CCommConfigDlg dlg(c);
  dlg.show();
  dlg.comboBox_ServelCategory->setCurrentIndex(4);
  // A number with a letter behind it, no number at all, and one too large for 32 bits. The first
  // must give 0 and not its leading 80: the text counts as a whole or not at all.
  for (const char* text : {"80x", "abc", "99999999999"}) {
    type(dlg.lineEdit_ProxyPort, text);
    EXPECT_EQ(dlg.workingProxy().port, 0) << text;
  }
  // Earlier bad input leaves nothing behind; the next valid text is taken.
  type(dlg.lineEdit_ProxyPort, "8080");
  EXPECT_EQ(dlg.workingProxy().port, 8080);
}

// Covers two states that part here: the fields are emptied and disabled, while the dialog's
// working copy keeps address and user, so that going back to SOCKS5 fills them in again.
TEST_F(CommConfigDialog, SystemProxyDisablesTheFieldsAndIsApplied) {
  Orvex::CConfig& c = loaded();
  c.setProxyInfo({Orvex::PROXY_SOCKS5, "127.0.0.3", 1080, true, "u", ""});
  CCommConfigDlg dlg(c);
  dlg.comboBox_ServelCategory->setCurrentIndex(5);
  for (QLineEdit* e : {dlg.lineEdit_ProxyAddr, dlg.lineEdit_ProxyPort, dlg.lineEdit_ProxyUser,
                       dlg.lineEdit_ProxyPassword}) {
    EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  }
  EXPECT_FALSE(dlg.checkAuth->isEnabled());
  EXPECT_FALSE(dlg.checkAuth->isChecked());
  dlg.OnOk();
  // The dialog was never run modally, so result() shows that OnOk() itself accepts it.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(c.getProxyInfo().type, Orvex::PROXY_SYSTEM);
  EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
  // Back to SOCKS5: the working copy still knows the proxy.
  dlg.comboBox_ServelCategory->setCurrentIndex(3);
  EXPECT_EQ(dlg.lineEdit_ProxyAddr->text(), QString("127.0.0.3"));
  EXPECT_EQ(dlg.lineEdit_ProxyUser->text(), QString("u"));
}

// Three servers, the second accepting but never answering: rows 1 and 3
// get their times and user maximums, row 2 keeps "--". The probes run off
// the GUI thread, which stays free meanwhile.
TEST_F(CommConfigDialog, SpeedTestFillsAnsweringRowsWithoutBlocking) {
  // commSettings() is shared state. The rollback restores it on every way out of the test, also
  // when an ASSERT returns early.
  const QScopedValueRollback<Orvex::CommSettings> restore(Orvex::commSettings());
  // The silent server's probe takes its whole bound: the click returns
  // well before it, however loaded the machine.
  Orvex::commSettings().probeIoSeconds = 4;
  // `silent` is given no answer on purpose, which makes its probe the slow one.
  LoopbackQuoteServer first, silent, third;
  // 5000 here and 1200 for the third server are the user maximums expected in the last column.
  first.answerMonitor(10, 5000, true, 50);
  third.answerMonitor(3, 1200, true);
  Orvex::CConfig& c = loaded(serversXml({first.port(), silent.port(), third.port()}));
  CCommConfigDlg dlg(c);
  dlg.show();

  QElapsedTimer clock;
  clock.start();
  dlg.pushButton_TestSpeed->click();
  // Half the bound, 2000 ms with the 4 seconds set above. A click that waited for the silent
  // server would take about twice that.
  EXPECT_LT(clock.elapsed(), Orvex::commSettings().probeIoSeconds * 1000 / 2);  // returned at once
  EXPECT_FALSE(dlg.pushButton_TestSpeed->isEnabled());
  bool ticked = false;
  // The timer can fire only if this thread's event loop runs during the wait, so `ticked` proves
  // that the GUI was not held up.
  QTimer::singleShot(10, [&] { ticked = true; });
  // Waits for the row behind the silent server. That it fills while the button is still disabled
  // shows that one hanging probe does not hold up the others.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return cell(dlg.ServerList, 2, 3) != "--"; }));
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(dlg.pushButton_TestSpeed->isEnabled());  // the silent one is still probed
  // The button returns only after the last probe has ended, so this wait must outlast
  // probeIoSeconds.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return dlg.pushButton_TestSpeed->isEnabled(); }));

  // Digits, a point, exactly two decimals and "ms", for example 52.31ms.
  const QRegularExpression timeText("^\\d+\\.\\d\\dms$");
  EXPECT_TRUE(timeText.match(cell(dlg.ServerList, 0, 3)).hasMatch())
      << cell(dlg.ServerList, 0, 3).toStdString();
  // chopped(2) removes the "ms" so that the rest can be read as a number.
  EXPECT_GE(cell(dlg.ServerList, 0, 3).chopped(2).toDouble(), 45.0);
  EXPECT_EQ(cell(dlg.ServerList, 0, 4), QString("5000"));
  EXPECT_EQ(cell(dlg.ServerList, 1, 3), QString("--"));
  EXPECT_EQ(cell(dlg.ServerList, 1, 4), QString("--"));
  EXPECT_TRUE(timeText.match(cell(dlg.ServerList, 2, 3)).hasMatch());
  EXPECT_EQ(cell(dlg.ServerList, 2, 4), QString("1200"));
  EXPECT_EQ(dlg.ServerList->rowCount(), 3);  // neither sorted nor chosen
  EXPECT_EQ(cell(dlg.ServerList, 1, 2), QString::number(silent.port()));
}

// Closing the dialog while a probe still waits abandons the probe safely.
TEST_F(CommConfigDialog, ClosingDuringTheSpeedTestIsSafe) {
  const QScopedValueRollback<Orvex::CommSettings> restore(Orvex::commSettings());
  Orvex::commSettings().probeIoSeconds = 1;
  LoopbackQuoteServer silent;
  Orvex::CConfig& c = loaded(serversXml({silent.port()}));
  {
    // The dialog lives only in the inner block, while the server and the settings outlive it. It
    // is destroyed with its probe still open.
    CCommConfigDlg dlg(c);
    dlg.OnTestSpeed();
    // Makes sure that the probe has reached the server. Without this wait the dialog could be gone
    // before there was anything to abandon.
    ASSERT_TRUE(silent.waitForRequests(1));
  }
  // Longer than the bound of 1 second, so the probe ends while the test still runs and a late
  // result meets the destroyed dialog here.
  orvex::testing::settle(1300);  // the probe gives up on its own
}

TEST_F(CommConfigDialog, ScreenshotsInBothSkins) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(SKIN_PACKAGE_DIR));
  Orvex::CConfig& c = loaded(serversXml({7709, 7711, 7715}));
  for (const char* skin : {"dark", "light"}) {
    // The skin is changed before the dialog is built, and each page gets a new dialog, so no image
    // carries over state from the one before.
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    for (int page = 0; page < 3; ++page) {
      CCommConfigDlg dlg(c);
      dlg.tabWidget->setCurrentIndex(page);
      // On the proxy page SOCKS5 with authentication is chosen, so that the picture shows the
      // fields enabled.
      if (page == 2) {
        dlg.comboBox_ServelCategory->setCurrentIndex(3);
        dlg.checkAuth->click();
      }
      dlg.show();
      const QImage image = dlg.grab().toImage();
      QDir().mkpath(SCREENSHOT_DIR);
      // The name holds page and skin, for example comm_config_2_dark.png for the proxy page.
      image.save(QString(SCREENSHOT_DIR) + QString("/comm_config_%1_%2.png").arg(page).arg(skin));
      EXPECT_EQ(image.size(), QSize(438, 416));
      // Five pixels from the top lies within the caption, which is at least 30 high, so its colour
      // shows whether the current skin was applied.
      EXPECT_EQ(image.pixelColor(200, 5), OrvexSkin::CSkin::Instance()->GetColor("PopupCaption"))
          << skin;
    }
  }
}
