// Fuzzes the user-block store over a damaged or foreign "block" file: the
// bytes are the database file, which the store opens (setting it aside and
// starting afresh when it is damaged), reads whole (every list with its
// members in each form) and then changes (members added, moved and
// removed, a block created, renamed and deleted). Seeded with the packaged
// database and one the store itself filled.

#include "quote/comm/block_store.h"
#include "quote/comm/fuzz/comm_world.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/listed_stock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

using namespace Orvex;

namespace {

QTemporaryDir* folder = nullptr;

const auto stock = orvex::testing::listedStock;

const tagCodeWithMultiNames kListed[] = {stock(1, "600000"), stock(0, "000001"), stock(1, "510050")};

CBlockStore::Hooks hooks() {
  return {[] { return 20240305; },
          [](long long key, tagCodeWithMultiNames& out) {
            for (const auto& s : kListed)
              if (s.nkey == key) return (out = s), true;
            return false;
          },
          [](int, const QVector<int64_t>&) {}, [](const QString&, const QString&) {}};
}

QString storePath() { return QDir(folder->path()).filePath(QStringLiteral("block")); }

void clearFolder() {
  QDir dir(folder->path());
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(name);
}

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  clearFolder();
  if (CBlockStore::CopyPackagedBlockDB(storePath())) all << orvex::fuzzing::readFileBytes(storePath());
  {
    CBlockStore store(hooks());
    if (store.OpenBlockDB(storePath())) {
      store.AddZXG(kListed, 3, kWatchListBlock);
      const int id = store.CreateBlock("银行", "YH");
      store.AddZXG(kListed, 2, id);
      store.AddZXG(kListed + 2, 1, kPickResultBlock);
      store.CloseBlockDB();
    }
  }
  all << orvex::fuzzing::readFileBytes(storePath());
  clearFolder();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("block_store_fuzz");
  folder = new QTemporaryDir;
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  clearFolder();
  {
    QFile f(storePath());
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  CBlockStore store(hooks());
  if (!store.OpenBlockDB(storePath())) return 0;
  QVector<UserBlock> blocks;
  store.GetBlock(blocks);
  QVector<int> ids = {kWatchListBlock, kPickResultBlock};
  for (const UserBlock& b : blocks) ids << b.id;
  for (int id : ids) {
    QVector<long long> keys;
    QVector<tagCodeWithNkey> codes;
    QVector<tagCodeWithMultiNames> stocks;
    QVector<ZxgItem> items;
    store.GetZXG(id, keys);
    store.GetZXG(id, codes);
    store.GetZXG(id, stocks);
    store.GetZXG(id, items);
    store.GetZXGCount(id);
    UserBlock one{};
    store.GetBlock(id, one);
    for (long long key : keys) {
      store.GetZXGDate(key, id);
      store.IsInZXG(key, id);
    }
    if (codes.size() > 1) store.ArrangeBlockCode(id, codes.first(), codes.last());
  }
  QVector<UserBlock> holding;
  store.GetBlock(kListed[0], holding);
  store.AddZXG(kListed, 3, kWatchListBlock);
  store.DeleteZXG(kListed[1].nkey, kWatchListBlock);
  const int made = store.CreateBlock("fuzz", "FZ");
  if (made > 0) {
    store.AddZXG(kListed, 2, made);
    store.ModifyBlock(made, "fuzz2", "FZ2");
    store.DeleteBlock(made);
  }
  for (const UserBlock& b : blocks) store.DeleteZXG(b.id);
  store.CloseBlockDB();
  return 0;
}
