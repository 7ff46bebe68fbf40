/*
 * Loads the security list and the business-flag table from files under the application home and
 * answers prefix searches and flag lookups from them. Both tables load lazily: a search or lookup
 * first calls its loader, which returns at once when its initialized flag is set. The first
 * code-chain load also creates the one object whose timer runs checkFile, which clears the flag
 * and reloads when a file time differs. The list's loaders replace it under the write lock, so no
 * caller may hold the read lock while loading.
 */
#include "trade/credit/common/credit_func.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimerEvent>
#include <QtDebug>

#include <cstring>

#include "common/platform/apphome.h"
#include "marketdata/client/code_chain.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/hanz2piny.h"
#include "trade/shell/translator.h"
#include "common/platform/file_kind.h"

CreditFunc::StockList CreditFunc::m_list;
CreditFunc::StockList CreditFunc::m_tmp_list;
QString CreditFunc::m_last_stock;
bool CreditFunc::m_stkInitialized = false;
QMap<QString, QDateTime> CreditFunc::m_file_time;
QReadWriteLock CreditFunc::m_lock;
CreditFunc* CreditFunc::m_instance = nullptr;
QMap<QString, QString> CreditFunc::m_bsFalgMap;
bool CreditFunc::m_bsFlagInitialized = false;

namespace {

const char* const kChainFiles[] = {"codechain_sh.dat", "codechain_sz.dat"};
constexpr int kHeadLimit = 20;

// The folder of the code-chain files.
QDir chainFolder() {
  QDir dir(orvex::platform::applicationHomePath());
  dir.cd(QStringLiteral("data"));  // stays at the home when missing
  return dir;
}

QString configFolder() { return orvex::platform::applicationHomePath() + QStringLiteral("/config"); }

QDateTime modified(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.lastModified() : QDateTime();
}

// A text field up to its first NUL, never past its end.
QString fieldText(const char* field, std::size_t width) {
  // A field filled to its full width has no NUL, so the width itself is then the length.
  const void* nul = std::memchr(field, 0, width);
  const std::size_t length = nul ? static_cast<const char*>(nul) - field : width;
  return QString::fromUtf8(field, static_cast<int>(length));
}

// Appends the entries of one code-chain file; false when it does not open.
bool readChainFile(const QString& path, CreditFunc::StockList& list) {
  QFile file(path);
  QString why;
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "code chain", &why)) {
    qInfo().noquote() << "CreditFunc: cannot open" << path << why;
    return false;
  }
  file.skip(quorin::kCodeChainHeader);
  quorin::CodeChainRecord record;
  // The bytes go straight into the record, so the struct's layout must match the file's. A short
  // read ends the loop before a partial record is used.
  while (file.read(reinterpret_cast<char*>(&record), sizeof record) == sizeof record) {
    const QString market = fieldText(record.market, sizeof record.market);
    const QString code = fieldText(record.code, sizeof record.code);
    if (market == QLatin1String("SH") && code.startsWith(QLatin1Char('0'))) continue;
    list.append(CreditFunc::makeStockEntry(code, fieldText(record.name, sizeof record.name)));
  }
  return true;
}

// True for an empty prefix too, which then matches every code, so filterByPrefix gives the first
// 20 entries. A Chinese character's UTF-8 bytes fall outside the digits and give false.
bool isNumeric(const QString& prefix) {
  for (const char c : prefix.toUtf8())
    if (!(c >= '0' && c <= '9') && c != '.') return false;
  return true;
}

// Which list an entry's text goes to: 1 head, 2 tail, 0 none.
int matchOf(const QStringList& entry, const QString& prefix, bool numeric) {
  const auto test = [&](const QString& s) {
    if (s.startsWith(prefix)) return 1;
    return s.contains(prefix) ? 2 : 0;
  };
  if (numeric) return test(entry.at(0));
  // Fewer than three items means the name had no initials variant.
  if (entry.size() < 3) return 0;
  const int first = test(entry.at(2));
  // An entry holds 2 + 2 × variants items, so 6 means exactly two variants, the second one's
  // upper-cased form at index 4. It is tried only when the first does not match at all.
  if (first || entry.size() != 6) return first;
  return test(entry.at(4));
}

}  // namespace

CreditFunc::CreditFunc() { startTimer(credit::creditSettings().codeFileCheckMs, Qt::CoarseTimer); }

void CreditFunc::timerEvent(QTimerEvent*) { checkFile(); }

QStringList CreditFunc::makeStockEntry(const QString& code, const QString& storedName) {
  const QString name = storedName.trimmed();
  QStringList entry{code, CTranslator::format(name)};
  // The initials come from the trimmed stored name, not from the formatted display name beside it.
  for (const QString& variant : Hanz2Piny::getFirstLetter(name)) entry << variant.toUpper() << variant;
  return entry;
}

void CreditFunc::loadStockDataFromCodeChain() {
  // Made before the flag is tested, so the timer runs even when the list was filled by
  // loadStockData.
  if (!m_instance) m_instance = new CreditFunc();
  if (m_stkInitialized) return;
  const QDir dir = chainFolder();
  QWriteLocker locker(&m_lock);
  m_list.clear();
  for (const char* name : kChainFiles) {
    const QString path = dir.absoluteFilePath(QLatin1String(name));
    // The time is taken before the file is read, so a change during the read shows up as a
    // difference at the next check. A missing file is noted with an invalid time and causes a
    // reload once it appears.
    m_file_time.insert(path, modified(path));
    // One readable file is enough to count as loaded. With none the flag stays false and the next
    // call tries again.
    if (readChainFile(path, m_list)) m_stkInitialized = true;
  }
}

void CreditFunc::getStockList(StockList*) { loadStockDataFromCodeChain(); }

QStringList CreditFunc::filterByPrefix(QString prefix) {
  // Must come before the read lock: loading takes the write lock, and the same thread would block
  // on itself.
  loadStockDataFromCodeChain();
  QReadLocker locker(&m_lock);
  if (m_tmp_list.isEmpty() || prefix.length() <= m_last_stock.length()) m_tmp_list = m_list;
  const bool numeric = isNumeric(prefix);
  if (!numeric) prefix = prefix.toUpper();
  QStringList head, tail;
  for (const QStringList& entry : qAsConst(m_tmp_list)) {
    // Only start matches are counted, so the inner matches have no limit of their own and can
    // exceed 20 in a long list with few start matches.
    if (head.size() >= kHeadLimit) break;
    const int match = matchOf(entry, prefix, numeric);
    if (match == 0) continue;
    const QString text = entry.at(0) + QStringLiteral("  ") + entry.value(1);
    (match == 1 ? head : tail).append(text);
  }
  m_last_stock = prefix;
  return head + tail;
}

void CreditFunc::checkFile() {
  const QDir dir = chainFolder();
  for (const char* name : kChainFiles) {
    const QString path = dir.absoluteFilePath(QLatin1String(name));
    const QDateTime seen = m_file_time.value(path);
    const QDateTime now = modified(path);
    if (seen == now) continue;
    const QString form = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    qDebug().noquote() << QStringLiteral("CreditFunc::checkFile时间不一致：") + path << seen.toString(form)
                       << now.toString(form);
    // Without this the loader would return at once. It reads both files and notes both times, so
    // the loop can stop after the first difference.
    m_stkInitialized = false;
    loadStockDataFromCodeChain();
    return;
  }
}

void CreditFunc::loadStockData() {
  if (m_stkInitialized) return;
  // The flag is shared with loadStockDataFromCodeChain, so after this call the code-chain files
  // are not read until checkFile clears it. It is set even when none of the text files can be
  // read.
  m_stkInitialized = true;
  const QString folder = configFolder();
  if (!QDir(folder).exists()) {
    qInfo("stkinfo dir doesn't existed!");
    QDir().mkpath(folder);
  }
  // Filled outside the lock, so the lock is held only for the final assignment.
  StockList list;
  for (const char* name : {"sz_stkinfo.txt", "sh_stkinfo.txt", "sz_stkother.txt", "sh_stkother.txt"})
    ReadStockFile(&list, folder + QLatin1Char('/') + QLatin1String(name));
  QWriteLocker locker(&m_lock);
  m_list = list;
}

// Appends to the list; a file that is missing or does not open leaves it as it was.
void CreditFunc::ReadStockFile(StockList* list, const QString& path) {
  QFile file(path);
  if (!file.exists()) {
    qInfo().noquote() << path << QStringLiteral("文件不存在");
    return;
  }
  QString why;
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "credit list", &why)) {
    qInfo().noquote() << path << QStringLiteral("文件打开失败") << why;
    return;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // "1,A;2,B;" gives two entries: the empty part after the last ";" is skipped, and fields after
    // the second are ignored.
    for (const QString& part : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QStringList fields = part.split(QLatin1Char(','));
      if (fields.size() < 2) continue;  // no name
      list->append(makeStockEntry(fields.at(0), fields.at(1)));
    }
  }
}

// A failed load leaves the flag false, so each later parseBSFlag looks for the file again.
void CreditFunc::loadBSFlagData() {
  if (m_bsFlagInitialized) return;
  const QString folder = configFolder();
  qInfo().noquote() << "start to load bsflag at: " + folder;
  if (!QDir(folder).exists()) {
    qInfo().noquote() << "load file bsflag.txt failed, dir doesn't existed:" << folder;
    return;
  }
  QFile file(folder + QStringLiteral("/bsflag.txt"));
  if (!file.exists()) {
    qInfo().noquote() << QStringLiteral("bsflag.txt文件不存在: ") + file.fileName();
    return;
  }
  QString why;
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "credit list", &why)) {
    qInfo().noquote() << QStringLiteral("bsflag.txt文件打开失败！") << why;
    return;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    // Split at every single space, so only the word right after the code is kept as its text. A
    // code that occurs twice keeps the later line's text.
    const QStringList parts = in.readLine().split(QLatin1Char(' '));
    if (parts.size() < 2) continue;  // no text
    m_bsFalgMap.insert(parts.at(0), CTranslator::format(parts.at(1)));
  }
  qInfo().noquote() << "Successfully load bsflag at: " + folder + QStringLiteral("/bsflag.txt");
  m_bsFlagInitialized = true;
}

QString CreditFunc::parseBSFlag(QString flag) {
  loadBSFlagData();
  if (flag.isEmpty()) return QStringLiteral("0");
  // "B" is looked up as "0B", and the unknown-type text shows the padded form as well.
  if (flag.size() == 1) flag.prepend(QLatin1Char('0'));
  const auto found = m_bsFalgMap.constFind(flag);
  if (found != m_bsFalgMap.constEnd())
    return QCoreApplication::translate("CreditFunc", found->toUtf8().constData());
  return QCoreApplication::translate("CreditFunc", "未知类型：") + flag;
}

void CreditFunc::resetForTests() {
  // Deleting the object ends its timer; the next code-chain load makes a new one.
  delete m_instance;
  m_instance = nullptr;
  QWriteLocker locker(&m_lock);
  m_list.clear();
  m_tmp_list.clear();
  m_last_stock.clear();
  m_stkInitialized = false;
  m_file_time.clear();
  m_bsFalgMap.clear();
  m_bsFlagInitialized = false;
}

CreditFunc::StockList CreditFunc::stockListForTests() {
  QReadLocker locker(&m_lock);
  return m_list;
}
