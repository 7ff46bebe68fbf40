// Fuzzes the credit pages' file readers. The first byte picks the file the
// rest becomes: 0 a code-chain file, 1 "bsflag.txt", 2 a stock text file;
// each is read afresh into an empty list or table.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

#include "marketdata/client/code_chain.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/credit/common/credit_func.h"

namespace {

QTemporaryDir* home = nullptr;

void writeFile(const QString& path, const uint8_t* data, size_t size) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
  f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

// Every entry: code, name, then pairs of initials.
void checkEntries(size_t maxCodeBytes) {
  for (const QStringList& entry : CreditFunc::stockListForTests()) {
    if (entry.size() < 2 || entry.size() % 2 != 0) __builtin_trap();
    if (static_cast<size_t>(entry[0].toUtf8().size()) > maxCodeBytes) __builtin_trap();
    for (int i = 2; i < entry.size(); i += 2)
      if (entry[i] != entry[i + 1].toUpper()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("credit_lookup_fuzz");
  home = new QTemporaryDir();
  qputenv("ORVEX_HOME", home->path().toUtf8());
  QDir(home->path()).mkpath(QStringLiteral("data"));
  QDir(home->path()).mkpath(QStringLiteral("config"));
  quorin::CodeChainRecord record{};
  std::strcpy(record.market, "SH");
  std::strcpy(record.code, "600000");
  std::strcpy(record.name, "浦发银行");
  QByteArray chain(1, '\0');
  chain += QByteArray(8, '\0') + QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {chain, chain.left(70), QByteArray("\x01" "01 买入\n0B 卖出 多余\nnospace\n"),
                              QByteArray("\x02" "600000,浦发银行;;600036,招商银行\nnocomma\n")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CreditFunc::resetForTests();
  const QString config = home->path() + QStringLiteral("/config/");
  switch (data[0] % 3) {
    case 0: {
      const QString path = home->path() + QStringLiteral("/data/codechain_sz.dat");
      writeFile(path, data + 1, size - 1);
      CreditFunc::loadStockDataFromCodeChain();
      const size_t body = size - 1 > quorin::kCodeChainHeader ? size - 1 - quorin::kCodeChainHeader : 0;
      if (static_cast<size_t>(CreditFunc::stockListForTests().size()) > body / sizeof(quorin::CodeChainRecord))
        __builtin_trap();  // whole records only
      checkEntries(sizeof(quorin::CodeChainRecord::code) * 3);  // U+FFFD for a byte that is no UTF-8
      CreditFunc::filterByPrefix(QStringLiteral("6"));
      CreditFunc::filterByPrefix(QStringLiteral("pa"));
      QFile::remove(path);
      break;
    }
    case 1:
      writeFile(config + QStringLiteral("bsflag.txt"), data + 1, size - 1);
      CreditFunc::parseBSFlag(QStringLiteral("1"));
      CreditFunc::parseBSFlag(QString());
      QFile::remove(config + QStringLiteral("bsflag.txt"));
      break;
    default:
      writeFile(config + QStringLiteral("sz_stkinfo.txt"), data + 1, size - 1);
      CreditFunc::loadStockData();
      checkEntries(size * 3);  // a byte that is no UTF-8 reads as U+FFFD
      QFile::remove(config + QStringLiteral("sz_stkinfo.txt"));
  }
  return 0;
}
