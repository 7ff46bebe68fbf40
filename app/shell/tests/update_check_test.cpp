// The product version file and the update check against a manifest served
// on 127.0.0.1: no update, a newer version (notice, accepted or skipped),
// forcing below the minimum only, the download page it may open, and the
// failures that let the start-up go on.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "app/shell/product_info.h"
#include "app/shell/shell_settings.h"
#include "app/shell/update_check.h"
#include "app/shell/update_notice.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"
#include "testing/temp_folders.h"

using orvex::testing::DialogResponder;
using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LogCapture;
using orvex::testing::LoopbackHttpServer;

namespace {

// Records the pages handed to the system browser.
class BrowserStandIn : public QObject {
  Q_OBJECT
 public:
  // Takes over both schemes, so that no real browser starts during a test. Qt calls the handler by
  // its name, so "open" must stay a slot or invokable method of that name, and the class needs
  // Q_OBJECT and the .moc include at the end.
  BrowserStandIn() {
    QDesktopServices::setUrlHandler("https", this, "open");
    QDesktopServices::setUrlHandler("http", this, "open");
  }
  // Qt keeps a pointer to the handler object, which must not stay registered after the object is
  // gone.
  ~BrowserStandIn() override {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
  }
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// A check has three inputs here: the process-wide shell settings, the installed version in the
// home folder, and the manifest from a local server. SetUp() prepares the first two; a test calls
// serve() or sets up a server itself before checkUpdateMac().
class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShellSettings();
    // The test server speaks plain http, which is refused without this setting; the last failure
    // case turns it off to show that.
    shellSettings().allowLoopbackHttp = true;
    shellSettings().updateWaitMs = 2000;
    setInstalled("v3.0.2");
  }
  void TearDown() override { resetShellSettings(); }

  void setInstalled(const QString& version) {
    QDir().mkpath(folders.homeFile("config"));
    ASSERT_TRUE(writeProductInfo(folders.homeFile("config/product_info.dat"),
                                 {{"product_version", version}}));
  }
  // Serves `manifest` (or the status) at the manifest's path.
  void serve(const QJsonObject& manifest, int status = 200) {
    // The body is built here and captured by value, so the handler does not depend on the
    // argument, which may be gone when a request arrives.
    const QByteArray body = QJsonDocument(manifest).toJson();
    server = std::make_unique<LoopbackHttpServer>([=](const HttpRequest&) {
      HttpResponse r;
      r.status = status;
      r.body = body;
      return r;
    });
    // Set after each new server, since the address belongs to the server just made.
    shellSettings().updateManifestUrl =
        QString::fromLatin1(server->url("/public/zo-pro/update/mac/update.json"));
  }

  orvex::testing::TempFolders folders;
  std::unique_ptr<LoopbackHttpServer> server;
};

// The decision rests on the numbers in Version and MinVersion. VersionString is the text shown in
// the notice and stays "3.0.3" whatever numbers are passed.
QJsonObject manifest(int version, int minimum, const QString& page = QString()) {
  return {{"Version", version}, {"MinVersion", minimum}, {"VersionString", "3.0.3"},
          {"downpageUrl", page}};
}

}  // namespace

TEST(ProductInfo, WrittenFileReadsBackAndCountsAsTheManifestDoes) {
  orvex::testing::TempFolders folders;
  QDir().mkpath(folders.homeFile("config"));
  const QString path = folders.homeFile("config/product_info.dat");
  ASSERT_TRUE(writeProductInfo(path, {{"product_version", "v3.0.2"}}));
  EXPECT_EQ(readProductInfo(path).value("product_version").toString(), QString("v3.0.2"));
  // The leading "v" of the stored version is dropped. The function takes no path and finds the
  // file in the home folder by itself.
  EXPECT_EQ(getStringVersion(), QString("3.0.2"));
  // The layout: a big-endian byte count, then UTF-16BE text (Base64).
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray raw = file.readAll();
  // Four bytes of count and at least one two-byte code unit, so the indexes 0 to 4 used below
  // exist.
  ASSERT_GE(raw.size(), 6);
  // Puts the count together from its highest byte down: 00 00 01 02 would give 1 * 256 + 2 = 258.
  // The quint8 casts keep bytes from 0x80 up from turning negative where char is signed.
  const quint32 bytes = (quint8(raw[0]) << 24) | (quint8(raw[1]) << 16) |
                        (quint8(raw[2]) << 8) | quint8(raw[3]);
  // The count covers the text alone and not its own four bytes.
  EXPECT_EQ(int(bytes), raw.size() - 4);
  EXPECT_EQ(raw[4], '\0');  // the high byte of an ASCII code unit
  EXPECT_FALSE(raw.contains("3.0.2"));

  // The three parts weigh 1000000, 100000 and 1: 3.1.25 gives 3000000 + 100000 + 25 = 3100025. A
  // part that is not a number counts as 0, so x.1.2 gives 100002, while anything but three parts
  // gives -1.
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"3.0.2", 3000002}, {"3.1.25", 3100025}, {"3.0", -1}, {"3.0.2.1", -1},
               {"x.1.2", 100002}, {"", -1}};
  for (const Case& t : cases)
    EXPECT_EQ(productVersionNumber(t.text), t.number) << t.text;

  // A damaged or missing file reads as nothing.
  ASSERT_TRUE(file.remove());
  EXPECT_TRUE(getStringVersion().isEmpty());
  QFile broken(path);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The length is given because the text contains zero bytes. The count of 4 matches the four
  // bytes after it, the UTF-16BE text "xy", so the layout is right and it is the content that
  // cannot be read as product information.
  broken.write("\x00\x00\x00\x04\x00x\x00y", 8);
  broken.close();
  EXPECT_TRUE(readProductInfo(path).isEmpty());
}

TEST(UpdateDecision, ForcesOnlyBelowTheMinimumAndOpensOnlyTrustedPages) {
  // Starts from the default settings, since the fallback page compared below is read from them.
  resetShellSettings();
  // The installed version is 3000002 throughout. An update needs a Version above it, and force
  // needs a MinVersion above it, so a minimum of 3000002 does not force while 3000003 does. The
  // two are independent: with Version 2999999 and minimum 3000003 there is no update, yet force is
  // set.
  struct Case {
    int version, minimum;
    bool update, force;
  } cases[] = {{3000002, 0, false, false}, {3000003, 0, true, false},
               {3000003, 3000002, true, false},  // exactly at the minimum: skip allowed
               {3000003, 3000003, true, true}, {2999999, 3000003, false, true}};
  for (const Case& t : cases) {
    const UpdateDecision d = decideUpdate(manifest(t.version, t.minimum), 3000002);
    EXPECT_EQ(d.update, t.update) << t.version;
    EXPECT_EQ(d.force, t.force) << t.minimum;
  }
  // What the decision must fall back to whenever the page in the manifest is not accepted.
  const QString fixed = shellSettings().downloadPageUrl;
  // An accepted address is passed on as written, query included. The host is compared without
  // regard to case, so the capitals in the second entry are accepted and also kept.
  const struct {
    const char* page;
    QString opened;
  } pages[] = {
      {"https://www.kervona.com/content/download.html?v=3",
       "https://www.kervona.com/content/download.html?v=3"},
      {"https://WWW.KERVONA.COM/x", "https://WWW.KERVONA.COM/x"},
      {"http://www.kervona.com/x", fixed},          // not https
      {"https://evil.example/x", fixed},            // not a trusted host
      {"https://user@www.kervona.com/x", fixed},    // user info
      {"javascript:alert(1)", fixed},
      {"", fixed},
      {"not a url", fixed},
  };
  for (const auto& t : pages)
    EXPECT_EQ(decideUpdate(manifest(3000003, 0, t.page), 3000002).page, t.opened) << t.page;
}

TEST_F(UpdateCheck, SameVersionNeedsNoUpdate) {
  serve(manifest(3000002, 0));
  LogCapture log;
  DialogResponder responder;  // no dialog may appear
  EXPECT_FALSE(checkUpdateMac());
  // The line names both numbers, so the log shows what was compared.
  EXPECT_TRUE(log.contains(QtInfoMsg, "无需更新CDN:3000002 Local:3000002"));
  ASSERT_TRUE(server->waitForRequests(1));
  const HttpRequest request = server->requests().first();
  EXPECT_EQ(request.method, QByteArray("GET"));
  EXPECT_EQ(request.target, QByteArray("/public/zo-pro/update/mac/update.json"));
  EXPECT_TRUE(request.header("User-Agent").startsWith("(Windows NT 10.0; Win64; x64)"));
}

TEST_F(UpdateCheck, NewerVersionAcceptedOpensTheDownloadPage) {
  serve(manifest(3000003, 0, "https://www.kervona.com/content/download.html?mac"));
  // Made before the check, because accepting the notice hands the page to the system browser
  // during that call.
  BrowserStandIn browser;
  DialogResponder responder;
  // Starts as false, so that true below can come only from the dialog's button.
  bool skipEnabled = false;
  QString label;
  // Runs on the notice while it is open. The label and the button are read here because the dialog
  // need not exist any more once checkUpdateMac() has returned.
  responder.act([&](QDialog* dialog) {
    label = dialog->findChild<QLabel*>("version")->text();
    skipEnabled = dialog->findChild<QPushButton*>("skip")->isEnabled();
    dialog->findChild<QPushButton*>("update")->click();
  });
  EXPECT_TRUE(checkUpdateMac());
  EXPECT_EQ(label, QString("发现新版本：3.0.3"));
  EXPECT_TRUE(skipEnabled);
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0], QUrl("https://www.kervona.com/content/download.html?mac"));
}

TEST_F(UpdateCheck, SkippedUpdateLetsTheStartUpGoOn) {
  // The minimum equals the installed 3000002, so the update is offered but not forced and the skip
  // button can be clicked.
  serve(manifest(3000003, 3000002, "https://evil.example/x"));
  BrowserStandIn browser;
  DialogResponder responder;
  responder.act([](QDialog* dialog) { dialog->findChild<QPushButton*>("skip")->click(); });
  // The same false as with no update at all: for the caller, skipping means that the start-up
  // continues.
  EXPECT_FALSE(checkUpdateMac());
  EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(UpdateCheck, UntrustedPageGivesTheFixedDownloadPageAndForceDisablesSkip) {
  // The minimum of 3000003 lies above the installed 3000002, which forces the update.
  serve(manifest(3000003, 3000003, "https://evil.example/download"));
  BrowserStandIn browser;
  DialogResponder responder;
  // Starts as true, so that false below shows that the button was really found disabled.
  bool skipEnabled = true;
  responder.act([&](QDialog* dialog) {
    skipEnabled = dialog->findChild<QPushButton*>("skip")->isEnabled();
    // Accepting the dialog directly has the same outcome as a click on the update button: the
    // result is true and a page opens.
    dialog->accept();
  });
  EXPECT_TRUE(checkUpdateMac());
  EXPECT_FALSE(skipEnabled);
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0], QUrl(shellSettings().downloadPageUrl));
}

// Each block brings about one failure and has a log of its own, so a message from an earlier block
// cannot satisfy a later check. Settings changed in one block stay in force for those after it.
TEST_F(UpdateCheck, FailuresAreLoggedAndCountAsNoUpdate) {
  DialogResponder responder;  // no dialog may appear
  {
    // The body is a valid manifest with a newer version, so it is the status 404 alone that makes
    // the check fail.
    serve(manifest(3000003, 0), 404);
    LogCapture log;
    EXPECT_FALSE(checkUpdateMac());
    EXPECT_TRUE(log.contains(QtInfoMsg, "fail to download update file! " +
                                            shellSettings().updateManifestUrl));
  }
  {
    server = std::make_unique<LoopbackHttpServer>([](const HttpRequest&) {
      HttpResponse r;
      // JSON cut off after its first member: the version number is there to see, but the document
      // does not parse.
      r.body = "{\"Version\": 3000003,";
      return r;
    });
    shellSettings().updateManifestUrl = QString::fromLatin1(server->url("/u.json"));
    LogCapture log;
    EXPECT_FALSE(checkUpdateMac());
    EXPECT_TRUE(log.contains(QtInfoMsg, "update json is not correct!"));
    EXPECT_FALSE(log.contains("Version"));  // the body stays out of the log
  }
  {
    serve(manifest(3000003, 0));
    // The manifest is good this time and the fault lies in the installed version: "3.0" has two
    // parts, which productVersionNumber() turns into -1.
    setInstalled("v3.0");
    LogCapture log;
    EXPECT_FALSE(checkUpdateMac());
    EXPECT_TRUE(log.contains(QtInfoMsg, "error str_version"));
  }
  {
    // No answer within the wait.
    server = std::make_unique<LoopbackHttpServer>([](const HttpRequest&) {
      HttpResponse r;
      r.silent = true;
      return r;
    });
    shellSettings().updateManifestUrl = QString::fromLatin1(server->url("/u.json"));
    // Shorter than the 2000 ms of SetUp(), because this case has to sit out the whole wait.
    shellSettings().updateWaitMs = 200;
    LogCapture log;
    EXPECT_FALSE(checkUpdateMac());
    EXPECT_TRUE(log.contains(QtInfoMsg, "fail to download update file! "));
  }
  {
    // Plain http to another host is never asked.
    shellSettings().allowLoopbackHttp = false;
    // The server is running and would offer a newer version, so the empty request list below shows
    // that the address was refused before anything was sent.
    serve(manifest(3000003, 0));
    LogCapture log;
    EXPECT_FALSE(checkUpdateMac());
    EXPECT_TRUE(log.contains(QtInfoMsg, "fail to download update file! "));
    EXPECT_TRUE(server->requests().isEmpty());
  }
}

#include "update_check_test.moc"
