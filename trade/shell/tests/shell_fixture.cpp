/*
 * Gives the shell tests their surroundings: a fake trade interface with a login and one gate
 * command, a temporary folder for settings and journals, and readers for what the shell did. SetUp
 * sets the environment and hands the trader to CVantro before a test makes its windows. The shell
 * then leaves its traces on the bus and in the journal files, which the helpers turn into lists of
 * short strings. CVantro is shared by all tests, so TearDown has to reset its timer, lock and
 * trader, and it deletes the windows while the trader is still set.
 */
#include "trade/shell/tests/shell_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <openssl/evp.h>

#include <cstring>
#include <map>

#include "common/dialogs/trade_config.h"
#include "testing/wait.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {

namespace {

// Keeps parameters as text, whatever type they were set with: the int 5 reads back through
// GetStringParam as "5", and the double 1.5 as "1.500000". The int and double getters return the
// caller's default.
class LoginRequest : public QelmTrade::IRequest {
 public:
  bool IsAutoDelete() const override { return false; }
  void SetAutoDelete(bool) override {}
  const void* GetRequest() const override { return &text_; }
  QelmTrade::IResponse* GetResponse() const override { return nullptr; }
  void SetParam(const char* name, int value, bool) override { params_[name] = std::to_string(value); }
  void SetParam(const char*, std::map<std::string, std::string>, bool) override {}
  void SetParam(const char* name, double value, bool) override { params_[name] = std::to_string(value); }
  void SetParam(const char* name, const char* value, bool) override { params_[name] = value; }
  int GetIntParam(const char*, int def) const override { return def; }
  double GetDoubleParam(const char*, double def) const override { return def; }
  // The pointer belongs to params_ and holds until that parameter is set again or the request is
  // destroyed.
  const char* GetStringParam(const char* name, const char* def) const override {
    auto it = params_.find(name);
    return it == params_.end() ? def : it->second.c_str();
  }

 private:
  std::string text_;
  std::map<std::string, std::string> params_;
};

}  // namespace

LoginTrade::LoginTrade() = default;
LoginTrade::~LoginTrade() = default;

// The trade keeps the request and the caller merely borrows it. Later requests do not move it,
// since the list holds pointers.
QelmTrade::IRequest* LoginTrade::PrepareRequest(const char*, const char*) {
  requests_.push_back(std::make_unique<LoginRequest>());
  return requests_.back().get();
}

// The session tells the outcome: it is null when inputid is missing or empty, while the flag is
// false either way. No password is read.
std::pair<bool, QelmTrade::ILoginSession*> LoginTrade::Login(QelmTrade::IRequest* request) {
  const QString custid = QString::fromUtf8(request->GetStringParam("inputid", ""));
  if (custid.isEmpty()) return {false, nullptr};
  QelmTrade::ILoginSession* session = logInto(*this, custid);
  session->GetUserInfo()->credit_fundid = loginCredit;
  return {false, session};
}

// Answers one command, the SM3 digest of a buffer, and refuses the others with false. Refused
// commands are recorded in gateCommands too.
bool LoginTrade::requestZocomm(char* command, void* out, int size) {
  const QByteArray text(command);
  gateCommands << QString::fromUtf8(text);
  const QJsonObject object = QJsonDocument::fromJson(text).object();
  if (object.value("cmd").toString() != QLatin1String("RTS_MV_BUF_SM3")) return false;
  // bufSize cuts the text by UTF-8 bytes, not characters. If it is missing it reads as 0, which
  // leaves an empty buffer and is refused below.
  const QByteArray buf = object.value("buf").toString().toUtf8().left(object.value("bufSize").toInt());
  if (buf.isEmpty() || size < 88) return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(buf.constData(), buf.size(), digest, &length, EVP_sm3(), nullptr);
  const QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
  // The digest has 32 bytes, so 64 hex digits and the closing zero make 65 bytes, within the 88
  // demanded above.
  memcpy(out, hex.constData(), hex.size() + 1);
  return true;
}

// The environment is set first, because the libraries and files used by the shell are looked up
// through it.
void ShellTest::SetUp() {
  qputenv("ORVEX_APPDIR", TRADE_MODULE_APP);
  qputenv("ORVEX_LOGIN_JOURNAL", temp.filePath("login.txt").toLocal8Bit());
  qputenv("ORVEX_HOME", temp.filePath("home").toLocal8Bit());
  qputenv("ORVEX_PAGE_JOURNAL", temp.filePath("pages.txt").toLocal8Bit());
  QDir().mkpath(temp.filePath("home"));
  trade.GetConfig()->isLockTime = 0;
  CVantro::Instance()->setTrader(&trade);
  observer = std::make_unique<orvex::testing::BusObserver>(QString::fromUtf8(TRADE_MODULE_APP));
  // Subscribed before the test acts, so that no early message is missed. The bus helpers below see
  // the commands of screen S1 alone.
  observer->endpoint().subscribe("S1", QByteArrayLiteral("Orvex"));
}

void ShellTest::TearDown() {
  CVantroPrivate* shell = CVantro::Instance()->getVantroPrivate();
  trade.GetConfig()->isLockTime = 0;
  // Stopped first, so the idle lock can't strike in the middle of the cleanup.
  shell->lockTimer()->stop();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->hide();
  // A window that the test or its parent has already deleted reads as null here, and deleting null
  // does nothing.
  for (const QPointer<QWidget>& widget : owned) delete widget.data();
  if (shell->isLocked()) {
    // An unlocked window in mode 0 clears the shell's lock without a password.
    trade.GetConfig()->wtMode = 0;
    CTradeMainWnd reset(QStringLiteral("__reset"), 0);
    shell->unlockAll();
  }
  observer.reset();
  for (const char* name : {"ORVEX_LOGIN_JOURNAL", "ORVEX_LOGIN_STANDIN", "ORVEX_LOGIN_ACCOUNT", "ORVEX_HOME",
                           "ORVEX_PAGE_JOURNAL"})
    qunsetenv(name);
  QCoreApplication::processEvents();
  // Comes last: deleting windows and running pending events may still reach for the trader, which
  // is a member of this fixture and dies after it.
  CVantro::Instance()->setTrader(nullptr);
}

// The window has no parent, so owned is what gets it deleted at the end of the test.
CTradeMainWnd* ShellTest::makeWindow(const QString& id, int mode) {
  auto* window = new CTradeMainWnd(id, mode, nullptr);
  owned << window;
  return window;
}

QelmTrade::ILoginSession* ShellTest::logIn(const QString& custid, const std::string& fundid) {
  return logInto(trade, custid, fundid);
}

// Fills in the same name and branch for every customer, texts that the menu tests expect in their
// rows. The credit fund id is left as the fake login made it.
QelmTrade::ILoginSession* logInto(orvex::testing::FakeTrade& trade, const QString& custid,
                                  const std::string& fundid) {
  QelmTrade::ILoginSession* session = trade.login(custid);
  QelmTrade::UserInfo* info = session->GetUserInfo();
  info->custname = "张三";
  info->fundid = fundid;
  info->branch_name = "上海营业部";
  return session;
}

QStringList ShellTest::bodies() const {
  QStringList list;
  for (const orvex::testing::BusMessage& message : observer->messages())
    if (message.group == "S1" && message.topic == "Orvex") list << QString::fromUtf8(message.msg);
  return list;
}

// Shortens each message to its command followed by custid and type where present:
// {"cmd":"wtdll","type":"out"} becomes "wtdll out".
QStringList ShellTest::commands() const {
  QStringList list;
  for (const QString& body : bodies()) {
    const QJsonObject object = QJsonDocument::fromJson(body.toUtf8()).object();
    QString text = object.value("cmd").toString();
    for (const char* key : {"custid", "type"})
      if (object.contains(key)) text += ' ' + object.value(key).toString();
    list << text;
  }
  return list;
}

// Waits for at least n messages and gives false if they don't come in time. An exact count needs a
// comparison afterwards.
bool ShellTest::waitForCommands(int n) const {
  return orvex::testing::waitUntil([&] { return bodies().size() >= n; });
}

// No file means that the login library was not called, and gives an empty list.
QStringList ShellTest::loginJournal() const {
  QFile file(temp.filePath("login.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Puts the tabs file below the folder that ORVEX_HOME names. Call it before the window that should
// read it is made.
void ShellTest::writeTradepad(const QByteArray& json) {
  QDir().mkpath(temp.filePath("home/wt"));
  QFile file(temp.filePath("home/wt/mv_tradepad.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(json);
}

QStringList ShellTest::pageJournal() const {
  QFile file(temp.filePath("pages.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Goes to the group "Global", which bodies leaves out, so a test's own message is not counted
// among the shell's commands.
void ShellTest::sendGlobal(const QByteArray& topic, const QByteArray& body) {
  observer->endpoint().sendMessage("Global", topic, body);
}

}  // namespace vantro_test
