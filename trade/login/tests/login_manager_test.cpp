// The mobile login against the real trader and the loopback gateway: the
// four requests, the checks, the count-down, the memory file with its DES
// text, the token, the credential store and the logout; and the DES and
// MD5 results against OpenSSL and the published vector.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <openssl/evp.h>

#include "common/dialogs/image_button.h"
#include "testing/gateway_staff.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/des_encrypt.h"
#include "trade/login/login_manager.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_trader.h"
#include "trade/login/tests/login_fixture.h"

namespace {

using logintest::LoginFixture;
using orvex::testing::LogCapture;
using orvex::testing::StaffNames;
using orvex::testing::waitUntil;
namespace ref = zocomm::testref;

// The expected token is worked out here by OpenSSL, so the token test does not check the login
// code against itself. EVP_Digest sets `size` to the digest's real length, 16 bytes for MD5, and
// only that part of the larger buffer becomes hex.
std::string md5Hex(const QByteArray& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(data.constData(), data.size(), digest, &size, EVP_md5(), nullptr);
  return ref::toHex(digest, size);
}

TEST(MobileDes, PublishedVectorAndOpenSsl) {
  DESEncrypt des;
  const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
  // One full block of 8 bytes gives 16 hex digits, in upper case.
  EXPECT_EQ(des.encrypt(QByteArray::fromHex("0123456789ABCDEF"), key), "85E813540F0AB405");
  QString bits;
  // Spells the key as 64 characters of '0' and '1', highest bit first: the first byte, 0x13,
  // becomes "00010011". The order matters, since the same bits the other way round would be
  // another key.
  for (unsigned char byte : key)
    for (int b = 7; b >= 0; --b) bits += (byte >> b) & 1 ? '1' : '0';
  EXPECT_EQ(des.setKey(bits.toLatin1()), 64);
  EXPECT_EQ(des.setKey("short"), 5) << "another length keeps the key";
  // The key argument may be the 8 raw bytes or their 64-character bit text; both forms must give
  // the same cipher text.
  EXPECT_EQ(des.encrypt(QByteArray::fromHex("0123456789ABCDEF"), bits.toLatin1()), "85E813540F0AB405");

  // Random keys and blocks against OpenSSL's DES-ECB.
  for (int i = 0; i < 32; ++i) {
    const ref::Bytes k = ref::randomBytes(8), block = ref::randomBytes(8);
    // The length is given because a random byte may be zero, and without it the array would end at
    // that byte.
    const QByteArray keyBytes(reinterpret_cast<const char*>(k.data()), 8);
    const QByteArray plain(reinterpret_cast<const char*>(block.data()), 8);
    EXPECT_EQ(des.encrypt(plain, keyBytes).toLower().toStdString(), ref::toHex(ref::desEcb(k, block)));
    // The plain text fills its block, so the round trip is compared whole. Cutting at a NUL would
    // lose part of a random block that holds a zero byte.
    EXPECT_EQ(des.decrypt(des.encrypt(plain, keyBytes), keyBytes), plain);
  }

  struct Case {
    const char* key;
    const char* code1;
  } cases[] = {{"7B4E1A92", "9D8624E10635D49EE0FDFB6C7936BD5C"}, {"00112233", "08D8E21539A28ABF00100A9079A12631"}};
  for (const Case& c : cases) {
    // Eleven digits take two blocks, so the result has 32 hex digits: "13800138" goes into the
    // first block and "000" into the second.
    const QByteArray text = des.encrypt("13800138000", c.key);
    EXPECT_EQ(text, c.code1) << c.key;
    // decrypt gives back whole blocks, here 16 bytes for 11 digits, so the number has to be cut at
    // the first NUL before it is compared.
    EXPECT_EQ(DESEncrypt::untilNul(des.decrypt(text, c.key)), "13800138000");
    // Cipher text in lower case must be read as well, although encrypt writes upper case.
    EXPECT_EQ(DESEncrypt::untilNul(des.decrypt(text.toLower(), c.key)), "13800138000");
  }
  EXPECT_EQ(des.encrypt("12345678", "7B4E1A92").size(), 16) << "no padding block";
  EXPECT_EQ(des.encrypt("", "7B4E1A92"), "");
  // 15 hex digits are one short of a block, so nothing at all is deciphered.
  EXPECT_EQ(des.decrypt("9D8624E10635D49", "7B4E1A92"), "") << "a part block is left out";
  // DES carries no check of its key: the wrong one yields other bytes and no error, so the test
  // can only say that the number does not come out.
  EXPECT_NE(DESEncrypt::untilNul(des.decrypt("08D8E21539A28ABF00100A9079A12631", "7B4E1A92")), "13800138000");
}

TEST(MobileChecks, PhoneNumbers) {
  struct Case {
    const char* number;
    bool ok;
    const char* error;
  } cases[] = {
      {"13800138000", true, ""},
      {"1380013800", false, "手机号码长度不正确！"},
      {"138001380001", false, "手机号码长度不正确！"},
      {"1380013800a", false, "手机号码只能输入数字！"},
      {"1380013800１", false, "手机号码只能输入数字！"},
      {"", false, "手机号码长度不正确！"},
  };
  // The length is checked before the digits: "1380013800a" has eleven characters and so gets the
  // digit error. The row ending in a full-width 1 also counts as eleven, because the length is
  // taken in characters and not in UTF-8 bytes, and it is then refused because only ASCII digits
  // count.
  for (const Case& c : cases) {
    // A new string for each row, so an accepted number is seen to leave the error empty.
    QString error;
    EXPECT_EQ(check_phone_num(QString::fromUtf8(c.number), error), c.ok) << c.number;
    EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.number;
  }
}

// The number, the user code and the MAC belong to the class CLoginManager and not to one dialog,
// so they outlive a test. The constructor therefore brings them to a known state each time, and
// fixes the MAC and the address because the file key and the token are made from them.
class MobileLogin : public LoginFixture {
 protected:
  MobileLogin() {
    // The MAC must be set before getMacInfo takes it up. Its first eight characters, "00112233",
    // are the DES key of the memory file.
    zocore::loginSideSettings().macText = [] { return QStringLiteral("001122334455"); };
    zocore::loginSideSettings().localIpText = [] { return QStringLiteral("192.168.1.10"); };
    // The fixture keeps a share of the store it installs, so a test can look up what the dialog
    // put there.
    store = orvex::platform::createMemoryCredentialStore();
    zocomm::setTradeCredentialStore(store);
    // The class-wide number goes back to none: a stored number of NUL bytes.
    CLoginManager::getMacInfo();
    QDir().mkpath(folders.homeFile("conf"));
    // Sixteen NUL bytes make 32 hex digits, a length that is read, and decipher to an empty
    // number. Just leaving the value out would not do, since a value that is not read leaves the
    // earlier number standing. The temporary QSettings writes the file when it is destroyed at the
    // end of the statement.
    QSettings(memory(), QSettings::IniFormat)
        .setValue("Main/M.CODE1", QString::fromLatin1(DESEncrypt().encrypt(QByteArray(16, '\0'), "00112233")));
    // This call is more than a check: it reads the file just written and so clears the number left
    // by an earlier test.
    EXPECT_FALSE(CLoginManager::isLogin());
  }
  QString memory() const { return folders.homeFile("conf/mv_m.ini"); }
  // Opens the file anew for each call. A missing key and an empty value both come back as "", so a
  // test that must tell them apart has to ask contains().
  QString key(const char* name) { return QSettings(memory(), QSettings::IniFormat).value(QString("Main/") + name).toString(); }
  QJsonObject params(const char* funcid) {
    // Takes the first request with this id; a repeat is not looked at. If none was sent the object
    // is empty, and a check of its fields then fails on "".
    for (const auto& s : recorder->sent())
      if (s.funcid == funcid) return QJsonDocument::fromJson(QByteArray::fromStdString(s.text)).object();
    return QJsonObject();
  }
  // Asks for a code for `number` and waits until it is sent (or an error shows).
  bool requestCode(CLoginManager& dialog, const QString& number) {
    dialog.form().account->setText(number);
    dialog.form().get_verification_binding->click();
    // Either outcome ends the wait, so true does not mean that the code was sent. Callers ask
    // codeRequested() to tell a running count-down from an error.
    return waitUntil(
        [&] { return dialog.countDownTimer()->isActive() || !dialog.form().verificationErrLbl->text().isEmpty(); });
  }
  std::shared_ptr<orvex::platform::CredentialStore> store;
};

TEST_F(MobileLogin, ChecksBeforeAnythingIsSent) {
  start();
  CLoginManager dialog(g_pTrader, nullptr);
  EXPECT_EQ(dialog.form().account->text(), "") << "the number field starts empty";
  EXPECT_EQ(dialog.form().tabWidget->currentIndex(), 0);
  EXPECT_FALSE(dialog.form().verification->isEnabled());
  struct Case {
    QString number;
    const char* phoneError;
  } cases[] = {{"", "请输入手机号码！"}, {"1380013800", "手机号码长度不正确！"}, {"1380013800a", "手机号码只能输入数字！"}};
  // Both buttons must run the same number check, so each bad number is tried on both. An empty
  // number gets a text of its own here, where check_phone_num alone would call it a wrong length.
  for (const Case& c : cases) {
    dialog.form().account->setText(c.number);
    dialog.form().get_verification_binding->click();
    EXPECT_EQ(dialog.form().phoneErrLbl->text(), c.phoneError);
    dialog.form().account->setText(c.number);
    dialog.form().login_binding->click();
    EXPECT_EQ(dialog.form().phoneErrLbl->text(), c.phoneError);
  }
  dialog.form().account->setText(StaffNames::kMobile);
  // With a good number the login gets past the phone check and stops at the missing code, under
  // the other label.
  dialog.form().login_binding->click();
  EXPECT_EQ(dialog.form().verificationErrLbl->text(), "请先获取短信验证码！");
  // Covers all the clicks above: not one of them may have reached the trader.
  EXPECT_TRUE(recorder->sent().empty());

  // A dialog without a trader can still be built and filled in; the error comes only when a code
  // is asked for.
  CLoginManager noTrader(nullptr, nullptr);
  noTrader.form().account->setText(StaffNames::kMobile);
  noTrader.form().get_verification_binding->click();
  EXPECT_EQ(noTrader.form().verificationErrLbl->text(), "Invalid session");
}

// Follows one login from the number to the logout. Each stage needs the one before it: the code
// can be entered once it was requested, the password is fetched once the code was accepted, and
// the logout needs the login that this leaves behind.
TEST_F(MobileLogin, WholeConversationRemembersTheNumberAndKeepsThePasswordInTheStore) {
  start();
  LogCapture log;
  CLoginManager dialog(g_pTrader, nullptr);
  ASSERT_TRUE(requestCode(dialog, StaffNames::kMobile));
  ASSERT_TRUE(dialog.codeRequested()) << dialog.form().verificationErrLbl->text().toStdString();
  EXPECT_EQ(recorder->funcids(), (QStringList{"12000001", "12000010"}));
  for (const auto& s : recorder->sent()) EXPECT_EQ(s.service, "UC-RTS");
  const QJsonObject reg = params("12000001");
  for (const char* name : {"MOBILE", "USER_NAME", "USER_FNAME"}) EXPECT_EQ(reg.value(name).toString(), StaffNames::kMobile);
  EXPECT_EQ(reg.value("ACCT_TYPE").toString(), "6");
  EXPECT_EQ(reg.value("BRANCH_NO").toString(), "7003");
  const QJsonObject sms = params("12000010");
  EXPECT_EQ(sms.value("ACCT_CODE").toString(), StaffNames::kMobile);
  // The same user code must turn up again in the memory file, in getUserCode() and in the trader's
  // block further down.
  EXPECT_EQ(sms.value("USER_CODE").toString(), "UC00138000");
  EXPECT_TRUE(dialog.form().verification->isEnabled());
  EXPECT_FALSE(dialog.form().get_verification_binding->isEnabled());
  EXPECT_EQ(dialog.form().get_verification_binding->text(), "重新获取");
  EXPECT_TRUE(dialog.countDownTimer()->isActive());

  // Seven characters, then the right code.
  dialog.form().verification->setText("1234567");
  // Seven characters leave the button enabled, so the click itself has to refuse them. Nothing is
  // sent for it, which the list of ids below shows by holding 12000011 once.
  dialog.form().login_binding->click();
  EXPECT_EQ(dialog.form().verificationErrLbl->text(), "短信验证码输入不正确！");
  // With five characters the button is disabled, and the sixth enables it again.
  dialog.form().verification->setText("12345");
  EXPECT_FALSE(dialog.form().login_binding->isEnabled());
  dialog.form().verification->setText(StaffNames::kSmsCode);
  EXPECT_TRUE(dialog.form().login_binding->isEnabled());
  dialog.form().login_binding->click();
  // The replies arrive through the event loop, so the dialog is accepted some time after the
  // click. The test stops here on failure because everything below reads the finished login.
  ASSERT_TRUE(waitUntil([&] { return dialog.result() == QDialog::Accepted; }))
      << dialog.form().verificationErrLbl->text().toStdString();
  EXPECT_EQ(recorder->funcids(), (QStringList{"12000001", "12000010", "12000011", "12000108"}));
  const QJsonObject check = params("12000011");
  // Four fields parted by '|': the code is the third, and the others hold a single space.
  EXPECT_EQ(check.value("AUTH_KEY").toString(), " | |123456| ");
  EXPECT_EQ(check.value("MOBILE_TEL").toString(), StaffNames::kMobile);
  // The token can be made again for comparison because it depends on fixed values, such as the
  // MAC, the address and the user code, and not on the time.
  EXPECT_EQ(check.value("USER_TOKEN").toString(), CLoginManager::generateToken());
  EXPECT_EQ(params("12000108").value("MOBILE").toString(), StaffNames::kMobile);

  // The memory file: the number under the MAC's key, no password.
  EXPECT_EQ(key("M.CODE1"), "08D8E21539A28ABF00100A9079A12631");
  EXPECT_EQ(key("M.VERS"), "1");
  EXPECT_EQ(key("M.CODE2"), "");
  // key() cannot tell an empty value from a missing one, so this shows that the entry is written,
  // and written empty.
  EXPECT_TRUE(QSettings(memory(), QSettings::IniFormat).contains("Main/M.CODE2"));
  EXPECT_EQ(key("M.CODE3"), "UC00138000");
  // One bit for the group or for others is enough to fail: the file is for its owner alone.
  EXPECT_FALSE(QFile::permissions(memory()) &
               (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
  const auto kept = store->lookup(zocomm::kMobileCommKind, StaffNames::kMobile);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(*kept, StaffNames::kCommPassword);
  EXPECT_TRUE(CLoginManager::isLogin());
  EXPECT_EQ(CLoginManager::getCurrentUser(), StaffNames::kMobile);
  EXPECT_EQ(CLoginManager::getUserCode(), "UC00138000");
  EXPECT_EQ(CLoginManager::getCommPwd(), StaffNames::kCommPassword);
  // The block comes as a bare pointer and is read as an array of std::string. The compiler cannot
  // check the cast, so a change of the block's layout must be carried over to these positions by
  // hand.
  auto* block = static_cast<std::string*>(g_pTrader->GetManageInfo());
  EXPECT_EQ(block[2], StaffNames::kMobile);
  EXPECT_EQ(block[3], "UC00138000");
  EXPECT_EQ(block[9], "001122334455");
  EXPECT_EQ(block[10], "192.168.1.10");

  const QByteArray secret(StaffNames::kCommPassword);
  // Looks through all files under the home folder, hidden ones included, for the password as plain
  // text and as Base64.
  QDirIterator it(folders.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_FALSE(data.contains(secret)) << it.filePath().toStdString();
    EXPECT_FALSE(data.contains(secret.toBase64())) << it.filePath().toStdString();
  }
  EXPECT_EQ(log.count(StaffNames::kCommPassword), 0);

  // A second dialog opens on the logout page; logout forgets everything at once.
  CLoginManager again(g_pTrader, nullptr);
  // The page is chosen when the dialog is built: 1 with a stored login, 0 without. The label keeps
  // the first three and the last four digits of the number.
  EXPECT_EQ(again.form().tabWidget->currentIndex(), 1);
  EXPECT_EQ(again.form().loggedPhoneLbl->text(), "138****8000");
  // The answer is set before the click because the question is modal: click() does not return
  // until it has been answered.
  responder.answer(QMessageBox::No);
  again.form().logoutBtn->click();
  EXPECT_TRUE(CLoginManager::isLogin()) << "No keeps the login";
  responder.answer(QMessageBox::Yes);
  again.form().logoutBtn->click();
  EXPECT_EQ(responder.seen().last().text, "注销手机登录后你将不能使用手机账户各类功能，是否确认退出？");
  for (const char* name : {"M.CODE1", "M.VERS", "M.CODE2", "M.CODE3"}) EXPECT_EQ(key(name), "") << name;
  EXPECT_FALSE(CLoginManager::isLogin());
  EXPECT_EQ(again.form().tabWidget->currentIndex(), 0);
  EXPECT_FALSE(store->lookup(zocomm::kMobileCommKind, StaffNames::kMobile).has_value());
}

TEST_F(MobileLogin, CountDownAndCodeErrorsGiveTheButtonBack) {
  start();
  CLoginManager dialog(g_pTrader, nullptr);
  ASSERT_TRUE(requestCode(dialog, StaffNames::kMobile));
  ASSERT_TRUE(dialog.codeRequested());
  // The real timer is stopped so that the direct calls below are the only ticks, and sixty seconds
  // pass without waiting.
  dialog.countDownTimer()->stop();
  QStringList shown;
  for (int i = 0; i < 60; ++i) {
    dialog.OnTimerCanGetCode();
    shown << dialog.form().timerLbl->text();
  }
  // The count starts at 60 and is lowered before it is shown: the first tick gives 59, the 59th
  // gives 1, and the 60th clears the label and frees the button.
  EXPECT_EQ(shown.first(), "59秒");
  EXPECT_EQ(shown.at(58), "1秒");
  EXPECT_EQ(shown.last(), "");
  EXPECT_TRUE(dialog.form().get_verification_binding->isEnabled());

  // A wrong code: its error, the count-down stops, the button works again,
  // and the password request is not sent.
  ASSERT_TRUE(requestCode(dialog, StaffNames::kMobile));
  EXPECT_FALSE(dialog.form().get_verification_binding->isEnabled());
  // Six digits pass the dialog's own check, so it is the gateway that refuses this code.
  dialog.form().verification->setText("654321");
  dialog.form().login_binding->click();
  ASSERT_TRUE(waitUntil([&] { return !dialog.form().verificationErrLbl->text().isEmpty(); }));
  EXPECT_EQ(dialog.form().verificationErrLbl->text(), "短信验证码错误");
  EXPECT_FALSE(dialog.countDownTimer()->isActive());
  EXPECT_EQ(dialog.form().timerLbl->text(), "");
  EXPECT_TRUE(dialog.form().get_verification_binding->isEnabled());
  EXPECT_EQ(recorder->count("12000108"), 0);

  // A changed number stops the count-down the same way.
  ASSERT_TRUE(requestCode(dialog, StaffNames::kMobile));
  EXPECT_TRUE(dialog.countDownTimer()->isActive());
  // setText signals the change before it returns, so the stopped timer can be checked without a
  // wait.
  dialog.form().account->setText("13800138001");
  EXPECT_FALSE(dialog.countDownTimer()->isActive());
  EXPECT_TRUE(dialog.form().get_verification_binding->isEnabled());
  EXPECT_TRUE(dialog.codeRequested()) << "the flag stays";

  // A refused registration shows the gateway's text.
  CLoginManager frozen(g_pTrader, nullptr);
  ASSERT_TRUE(requestCode(frozen, StaffNames::kFrozenMobile));
  EXPECT_EQ(frozen.form().verificationErrLbl->text(), "该手机号已被冻结");
  EXPECT_FALSE(frozen.codeRequested());

  // A request that cannot be sent.
  recorder->failFuncid = "12000001";
  CLoginManager refused(g_pTrader, nullptr);
  // The send itself fails, so there is no reply to wait for and the dialog has to show the error
  // by itself.
  ASSERT_TRUE(requestCode(refused, StaffNames::kMobile));
  EXPECT_EQ(refused.form().verificationErrLbl->text(), "请求失败01");
  recorder->failFuncid.clear();
}

// Neither the gateway nor a dialog is started: the class-wide calls work from the memory file and
// the MAC alone.
TEST_F(MobileLogin, TokenKeysAndTheMemoryFile) {
  QDir().mkpath(folders.homeFile("conf"));
  CLoginManager::getMacInfo();
  {
    // The inner block closes the settings object, which writes the file out before isLogin reads
    // it.
    QSettings file(memory(), QSettings::IniFormat);
    file.setValue("Main/M.CODE3", "U001");
    file.setValue("Main/M.CODE1", "08D8E21539A28ABF00100A9079A12631");
  }
  EXPECT_TRUE(CLoginManager::isLogin());
  EXPECT_EQ(CLoginManager::getCurrentUser(), "13800138000");
  EXPECT_EQ(CLoginManager::getUserCode(), "U001");
  EXPECT_EQ(CLoginManager::generateToken(), "c1eb787f13d6d2672ee6f19e582090be");
  // The text under the digest is, in order, 7003, the MAC, F, the address, the user code U001 and
  // 7003 again, with nothing between them.
  EXPECT_EQ(CLoginManager::generateToken().toStdString(), md5Hex("7003001122334455F192.168.1.10U0017003"));

  // 31 characters are not read (their first block alone would give "13800138").
  {
    QSettings file(memory(), QSettings::IniFormat);
    file.setValue("Main/M.CODE1", "08D8E21539A28ABF00100A9079A1263");
  }
  // The value is passed over and the number read before stays, so the expected result is the old
  // number and not an empty one.
  CLoginManager::isLogin();
  EXPECT_EQ(CLoginManager::getCurrentUser(), "13800138000");

  // Another MAC: the stored number no longer deciphers to the number.
  {
    QSettings file(memory(), QSettings::IniFormat);
    // The full text is put back first, so that the changed MAC is the only reason for the number
    // not to come out.
    file.setValue("Main/M.CODE1", "08D8E21539A28ABF00100A9079A12631");
  }
  zocore::loginSideSettings().macText = [] { return QStringLiteral("AABBCCDDEEFF"); };
  // A new MAC takes effect only when getMacInfo is called again; the reads in between go on with
  // the old key.
  CLoginManager::getMacInfo();
  CLoginManager::isLogin();
  EXPECT_NE(CLoginManager::getCurrentUser(), "13800138000");

  // Without a usable MAC the fallback key is the key.
  zocore::loginSideSettings().macText = [] { return QStringLiteral("0011"); };
  CLoginManager::getMacInfo();
  {
    QSettings file(memory(), QSettings::IniFormat);
    file.setValue("Main/M.CODE1", "9D8624E10635D49EE0FDFB6C7936BD5C");
  }
  EXPECT_TRUE(CLoginManager::isLogin());
  EXPECT_EQ(CLoginManager::getCurrentUser(), "13800138000");
  EXPECT_EQ(CLoginManager::COMM_TOKEN_SERIAL_NO, "") << "empty unless the build names one";
}

}  // namespace

namespace {

TEST_F(MobileLogin, StaticLoginRunsTheDialogModally) {
  start();
  bool seen = false;
  // Must be set up before login(), which does not return while its dialog is open. The action runs
  // inside that modal loop, notes the dialog's type and closes it, so no login is left behind.
  responder.act([&seen](QDialog* dialog) {
    seen = qobject_cast<CLoginManager*>(dialog) != nullptr;
    dialog->reject();
  });
  CLoginManager::login(g_pTrader, nullptr);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(CLoginManager::isLogin());
}

}  // namespace
