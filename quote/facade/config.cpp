// The store's folders, life cycle, file transform hook, users and built-in
// tables.
#include "quote/facade/config.h"

#include "quote/comm/block_store.h"

#include "quote/services/small_helpers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>

#include "common/platform/apphome.h"
#include "common/platform/credential_store.h"
#include "common/platform/user_file.h"
#include "common/xml/xml_gate.h"
#include "quote/facade/xml_io.h"
#include "common/platform/file_kind.h"

namespace Orvex {
namespace {

const char* boolText(bool v) { return v ? "true" : "false"; }

}  // namespace

// The display name is copied here, so the application has to set it before the store is built.
CConfig::CConfig()
    : appName_(QGuiApplication::applicationDisplayName()) {
  swapBlocks(nullptr);
}

CConfig::~CConfig() = default;

void CConfig::initFolders() {
  const QDir app(orvex::platform::applicationDirPath());
  systemDir_ = QDir(app.filePath(QStringLiteral("config")));
  sampleStrategyDir_ = QDir(app.filePath(QStringLiteral("SampleStrategy")));
  homeDir_ = QDir(orvex::platform::applicationHomePath());
  if (!homeDir_.exists(QStringLiteral("userdata")))
    homeDir_.mkdir(QStringLiteral("userdata"));
  userRootDir_ = QDir(homeDir_.filePath(QStringLiteral("userdata")));
  // addUser can also run this before load; userDir_ falls back to the user root only while no user
  // is chosen.
  if (currentUser_.isEmpty())
    userDir_ = userRootDir_;
  foldersReady_ = true;
}

// Clears the last refusal and the current user first, so that initFolders points userDir_ at the
// user root again. The loaders then run in order and stop at the first that returns false, leaving
// the later ones unrun. loading_ covers that whole chain: it keeps setCurrentUser from saving,
// which would write half-read data over the user's files.
bool CConfig::load() {
  refused_.clear();
  currentUser_.clear();
  initFolders();
  qDebug().noquote() << "user root path:" << userRootDir_.absolutePath();
  seedBlockDatabase(userRootDir_);
  creatGlobal();
  loading_ = true;
  const bool ok = loadSystemConfig() && loadCampaignConfig() && loadAddrConfig() &&
                  loadUserConfig() && loadKLineZBData() && loadUserSettingConfig() &&
                  loadUserDrawlineData();
  loading_ = false;
  return ok;
}

// Stops at the first failure: if saveUserConfig returns false, the other three do not run.
bool CConfig::save() {
  return saveUserConfig() && saveUserSettingConfig() && saveKLineZBData() && saveUserDrawLine();
}

// The packaged user-block database, copied once into a user folder. It is
// the user's own data: owner read and write only. An empty file holds no
// blocks, not even the packaged ones: it is replaced. (Anything else in
// the way is the store's to set aside.)
void CConfig::seedBlockDatabase(const QDir& folder) const {
  const QString path = folder.filePath(QStringLiteral("block"));
  const QFileInfo present(path);
  // Three cases: a missing file is copied in, an empty plain file is removed and copied anew, and
  // a folder or a file with content is left as it is.
  if (present.exists() && !(present.isFile() && present.size() == 0))
    return;
  if (present.exists()) {
    qWarning().noquote() << "config:" << path << "is empty; the packaged blocks take its place";
    QFile::remove(path);
  }
  const bool copied = CBlockStore::CopyPackagedBlockDB(path);
  qDebug().noquote() << "copy block to:" << path << boolText(copied)
                     << boolText(QFileInfo(path).isWritable());
}

QByteArray CConfig::readEncryptedFile(const QString& path, QString* error) const {
  QByteArray data;
  QString why;
  const orvex::platform::UserFileRead read = orvex::platform::readUserFile(path, &data, &why);
  // Missing leaves *error alone, which lets parseFile tell an absent file from one that cannot be
  // read.
  if (read != orvex::platform::UserFileRead::Read) {
    if (error && read != orvex::platform::UserFileRead::Missing)
      *error = why;
    return {};
  }
  if (!hook_)
    return data;
  // The result is copied up to its first NUL, so the plain content must be text. The UTF-8 path is
  // a temporary that ends with this statement; a hook must not keep the pointer. A null result
  // counts as empty data.
  const char* plain = hook_(true, data.constData(), path.toUtf8().constData());
  return plain ? QByteArray(plain) : QByteArray();
}

// Written whole or not at all: a failed write keeps the old file.
bool CConfig::writeEncryptedFile(const QString& path, const QByteArray& data) const {
  QByteArray bytes = data;
  if (hook_) {
    const char* out = hook_(false, data.constData(), path.toUtf8().constData());
    bytes = out ? QByteArray(out) : QByteArray();
  }
  QString error;
  if (orvex::platform::writeUserFile(path, bytes, &error))
    return true;
  qWarning().noquote() << "config:" << path << "not written:" << error << "- the previous file is kept";
  return false;
}

QByteArray CConfig::readFile(const QDir& dir, const char* name, QString* error) const {
  return readEncryptedFile(dir.filePath(QString::fromLatin1(name)), error);
}

xmlio::Parsed CConfig::parseFile(TiXmlDocument& doc, const QDir& dir, const char* name) const {
  // Carries both kinds of failure: a read error skips the parser, a parse error is filled in by
  // it. A missing file sets no reason, so its empty text is still parsed.
  QString why;
  const QByteArray text = readFile(dir, name, &why);
  // A folder or an unreadable file in the file's place is no document.
  const xmlio::Parsed parsed = why.isEmpty() ? xmlio::parse(doc, text, &why) : xmlio::Parsed::Malformed;
  if (parsed == xmlio::Parsed::Malformed) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    qWarning().noquote() << "config:" << path << "refused:" << why;
    refused_ = path + QStringLiteral(": ") + why;
  }
  return parsed;
}

xmlio::Parsed CConfig::parseUserFile(TiXmlDocument& doc, const QDir& dir, const char* name) const {
  const xmlio::Parsed parsed = parseFile(doc, dir, name);
  if (parsed != xmlio::Parsed::Malformed)
    return parsed;
  const QString path = dir.filePath(QString::fromLatin1(name));
  QString error;
  const QString kept = orvex::platform::keepAside(path, &error);
  if (kept.isEmpty()) {
    // Left where it is, and refused: the defaults' next save would write over it.
    qWarning().noquote() << "config:" << path << "stays where it is:" << error;
    refused_ += QStringLiteral("; it stays where it is: ") + error;
    return parsed;
  }
  // With the file moved away the load can go on, so the refusal that parseFile recorded is
  // withdrawn.
  refused_.clear();
  qWarning().noquote() << "config:" << path << "kept as" << kept << "- the defaults are used";
  return xmlio::Parsed::Empty;
}

bool CConfig::writeDocument(const QDir& dir, const char* name, const TiXmlDocument& doc) const {
  return writeEncryptedFile(dir.filePath(QString::fromLatin1(name)), xmlio::print(doc));
}

// Users.

bool CConfig::isValidUserName(const QByteArray& name) {
  // The name becomes a folder under the user root, so it must stay a single path component.
  // Testing bytes is enough for UTF-8, where the two slashes never occur inside a longer
  // character. "a..b" is refused as well, since ".." is looked for anywhere.
  return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') &&
         !name.contains('\\') && !name.contains("..") && !name.contains('\0');
}

QStringList CConfig::getAllUser() const {
  // QHash gives the names in no fixed order; sort them before showing a list.
  return users_.keys();
}

QuoteUserInfo CConfig::getCurrentUser() const {
  return users_.value(currentUser_);
}

bool CConfig::addUser(const QuoteUserInfo& user) {
  if (!isValidUserName(user.username)) {
    qWarning("addUser() refused a user name that cannot be a folder name");
    return false;
  }
  if (!foldersReady_)
    initFolders();
  const QString name = QString::fromUtf8(user.username);
  const QFileInfo entry(userRootDir_.filePath(name));
  // User folders share the root with files such as the seeded "block": a user of that name is
  // refused while the file is there, because no folder could be made.
  if (entry.exists() && !entry.isDir()) {
    qWarning("addUser() refused a user name that names a file of the user root");
    return false;
  }
  // Replaces the record of a user already known. An existing folder is then left untouched; just a
  // new one gets the shipped settings, blocks and strategies.
  users_.insert(name, user);
  if (entry.exists())
    return true;
  // Has to precede the copies below, as QFile::copy does not create folders.
  userRootDir_.mkdir(name);
  const QDir folder(userRootDir_.filePath(name));
  if (orvex::platform::plainFileAt(systemDir_.filePath(QStringLiteral("setting.xml")), "shipped settings"))
    QFile::copy(systemDir_.filePath(QStringLiteral("setting.xml")), folder.filePath(QStringLiteral("setting.xml")));
  seedBlockDatabase(folder);
  folder.mkdir(QStringLiteral("strategy"));
  copyDir(QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("data/strategy")),
          folder.filePath(QStringLiteral("strategy")), false);
  return true;
}

bool CConfig::removeUser(const QString& name) {
  // An unknown name changes nothing. For a known one the record goes and forgetUserSecret runs,
  // but the user's folder stays on disk.
  if (!users_.remove(name))
    return false;
  forgetUserSecret(name);
  if (name == currentUser_) {
    currentUser_.clear();
    userDir_ = userRootDir_;
  }
  return true;
}

void CConfig::setCurrentUser(const QString& name) {
  if (users_.contains(name)) {
    // Written before userDir_ moves, while it still names the outgoing user's folder; after the
    // switch they would land among the new user's files.
    if (!loading_) {
      saveUserSettingConfig();
      saveUserDrawLine();
    }
    currentUser_ = name;
    userDir_ = QDir(userRootDir_.filePath(name));
    loadUserDrawlineData();
    loadKLineZBData();
    loadUserSettingConfig();
  }
  // Also reached for an unknown name: the current user then stays and the state is just saved.
  if (!loading_)
    save();
}

// Built-in tables.

void CConfig::creatGlobal() {
  // Keys are written out because they have gaps (no 12, 16, 18 or 29) and are not sorted (74 sits
  // between 28 and 30). QT_TRANSLATE_NOOP marks the text and leaves it unchanged; the lookup below
  // must use the same "QObject" context.
  static const struct {
    int key;
    const char* text;
  } categories[] = {
      {0, QT_TRANSLATE_NOOP("QObject", "上证Ａ股")},  {1, QT_TRANSLATE_NOOP("QObject", "上证Ｂ股")},
      {2, QT_TRANSLATE_NOOP("QObject", "深证Ａ股")},  {3, QT_TRANSLATE_NOOP("QObject", "深证Ｂ股")},
      {4, QT_TRANSLATE_NOOP("QObject", "上证债券")},  {5, QT_TRANSLATE_NOOP("QObject", "深证债券")},
      {6, QT_TRANSLATE_NOOP("QObject", "沪深Ａ股")},  {7, QT_TRANSLATE_NOOP("QObject", "沪深Ｂ股")},
      {8, QT_TRANSLATE_NOOP("QObject", "沪深债券")},  {9, QT_TRANSLATE_NOOP("QObject", "沪深基金")},
      {10, QT_TRANSLATE_NOOP("QObject", "所有品种")}, {11, QT_TRANSLATE_NOOP("QObject", "所有指数")},
      {13, QT_TRANSLATE_NOOP("QObject", "创业板")},   {14, QT_TRANSLATE_NOOP("QObject", "股转系统")},
      {15, QT_TRANSLATE_NOOP("QObject", "退市整理版")}, {17, QT_TRANSLATE_NOOP("QObject", "沪深权证")},
      {19, QT_TRANSLATE_NOOP("QObject", "渤海商品")}, {20, QT_TRANSLATE_NOOP("QObject", "大连商品")},
      {21, QT_TRANSLATE_NOOP("QObject", "郑州商品")}, {22, QT_TRANSLATE_NOOP("QObject", "上海期货")},
      {23, QT_TRANSLATE_NOOP("QObject", "股指期货")}, {24, QT_TRANSLATE_NOOP("QObject", "上海金")},
      {25, QT_TRANSLATE_NOOP("QObject", "伦敦金")},   {26, QT_TRANSLATE_NOOP("QObject", "天津贵金属")},
      {27, QT_TRANSLATE_NOOP("QObject", "比特币")},   {28, QT_TRANSLATE_NOOP("QObject", "可转债")},
      {74, QT_TRANSLATE_NOOP("QObject", "科创板")},   {30, QT_TRANSLATE_NOOP("QObject", "所有板块指数")},
      {31, QT_TRANSLATE_NOOP("QObject", "地域板块指数")}, {32, QT_TRANSLATE_NOOP("QObject", "行业板块指数")},
      {33, QT_TRANSLATE_NOOP("QObject", "概念板块指数")}, {58, QT_TRANSLATE_NOOP("QObject", "港股")},
      {80, QT_TRANSLATE_NOOP("QObject", "上期能源")}, {9002, QT_TRANSLATE_NOOP("QObject", "自选股")},
      {9999, QT_TRANSLATE_NOOP("QObject", "条件股")},
  };
  // Here the position is the key that getPeriodString looks up: daily bars are 4, one minute is 7.
  // An entry inserted in the middle would shift the later names, so this order must stay in step
  // with Period.
  static const char* const periods[] = {
      QT_TRANSLATE_NOOP("QObject", "5分钟"),  QT_TRANSLATE_NOOP("QObject", "15分钟"),
      QT_TRANSLATE_NOOP("QObject", "30分钟"), QT_TRANSLATE_NOOP("QObject", "60分钟"),
      QT_TRANSLATE_NOOP("QObject", "日线"),   QT_TRANSLATE_NOOP("QObject", "周线"),
      QT_TRANSLATE_NOOP("QObject", "月线"),   QT_TRANSLATE_NOOP("QObject", "1分钟"),
      QT_TRANSLATE_NOOP("QObject", "多分钟"), QT_TRANSLATE_NOOP("QObject", "多日线"),
      QT_TRANSLATE_NOOP("QObject", "季线"),   QT_TRANSLATE_NOOP("QObject", "年线"),
      QT_TRANSLATE_NOOP("QObject", "120分钟"),
  };
  // The tables hold translated text, so a language change shows after another call, which rebuilds
  // both.
  categoryNames_.clear();
  for (const auto& c : categories)
    categoryNames_.insert(c.key, QCoreApplication::translate("QObject", c.text));
  periodNames_.clear();
  for (int i = 0; i < int(sizeof periods / sizeof *periods); ++i)
    periodNames_.insert(i, QCoreApplication::translate("QObject", periods[i]));
}

}  // namespace Orvex
