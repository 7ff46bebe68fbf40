// Blocks (downloaded dated block files), the fund configuration
// ("zscfg.xml") and futures items.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QtDebug>

#include <memory>
#include <mutex>

#include "quote/facade/config.h"

#include "quote/services/text_codec.h"
#include "quote/facade/xml_io.h"

namespace Orvex {

using namespace xmlio;

// One complete set of block tables; never changed once published, so
// readers on any thread use it without a lock.
struct CConfig::BlockTables {
  enum { Area, Industry, Concept, System, Rdzt, Count };
  QVector<BlockData> lists[Count];  // in this order: area ... RDZT
  QVector<qint64> keys[Count];      // the block key of each list entry
  QHash<qint64, BlockData*> all;
  QHash<qint64, BlockData*> industryOf;
  QHash<qint64, QList<BlockData*>> blocksOf;
};

namespace {

// The list (area first) and category of a "bigblock" code; false for others.
bool categoryOf(const QByteArray& code, int& list, int& category) {
  static const struct {
    const char* code;
    int category;
  } table[] = {{"DYBK", BLOCK_AREA},
               {"HYBK", BLOCK_INDUSTRY},
               {"CONCEPT", BLOCK_CONCEPT},
               {"SYSTEM", BLOCK_SYSTEM},
               {"RDZT", BLOCK_RDZT}};
  for (int i = 0; i < 5; ++i) {
    if (code.compare(table[i].code, Qt::CaseInsensitive) == 0) {
      list = i;
      category = table[i].category;
      return true;
    }
  }
  return false;
}

// Delivered to the application object, which ignores it; only its deletion
// matters.
class RetiredTablesEvent : public QEvent {
 public:
  explicit RetiredTablesEvent(std::shared_ptr<const void> tables)
      : QEvent(type()), tables_(std::move(tables)) {}

  static QEvent::Type type() {
    static const int registered = QEvent::registerEventType();
    return QEvent::Type(registered);
  }

 private:
  std::shared_ptr<const void> tables_;
};

}  // namespace

std::shared_ptr<const CConfig::BlockTables> CConfig::blocks() const {
  std::lock_guard<std::mutex> lock(blockMutex_);
  return blocks_;
}

// Tables swapped out may still be in use by the GUI thread's current
// event handler. An event posted to the application holds them; the GUI
// thread deletes it after delivery, on its next turn, which frees them there
// whichever thread reloaded.
void CConfig::swapBlocks(std::shared_ptr<const BlockTables> next) {
  if (!next)
    next = std::make_shared<BlockTables>();
  std::shared_ptr<const BlockTables> old;
  {
    std::lock_guard<std::mutex> lock(blockMutex_);
    old = std::move(blocks_);
    blocks_ = std::move(next);
  }
  if (old && QCoreApplication::instance())
    QCoreApplication::postEvent(QCoreApplication::instance(), new RetiredTablesEvent(std::move(old)));
}

bool CConfig::saveRemoteBlock(int date, const char* gbkText) {
  const QByteArray utf8 = fromGBK(gbkText ? gbkText : "").toUtf8();
  const QString path = userRootDir_.filePath(QString::number(date) + QStringLiteral(".xml"));
  // A failed write keeps the file of that date as it was.
  if (!writeEncryptedFile(path, utf8))
    return false;
  blockUpdated_ = true;
  blockDate_ = date;
  return true;
}

bool CConfig::loadQuoteConfig() {
  return loadZsCfgConfig() && loadRemoteBlock();
}

bool CConfig::loadRemoteBlock() {
  TiXmlDocument doc;
  const QString path = userRootDir_.filePath(QString::number(blockDate_) + QStringLiteral(".xml"));
  QString why;
  const Parsed parsed = parse(doc, readEncryptedFile(path), &why);
  if (parsed == Parsed::Malformed)
    qWarning().noquote() << "config:" << path << "refused:" << why;
  if (parsed != Parsed::Ok)
    return false;
  return loadBlock(doc.RootElement());
}

bool CConfig::loadLocalBlock() {
  TiXmlDocument doc;
  if (parseFile(doc, systemDir_, "block.xml") != Parsed::Ok)
    return false;
  return loadBlock(doc.RootElement());
}

// Builds a complete new set of tables aside and publishes it at once. A
// second "bigblock" of a category continues that category's list.
bool CConfig::loadBlock(const TiXmlElement* root) {
  auto t = std::make_shared<BlockTables>();
  forEach(root, "bigblock", [&](const TiXmlElement* big) {
    int list = 0, category = 0;
    if (!categoryOf(text(big, "code"), list, category))
      return;
    forEach(big, "block", [&](const TiXmlElement* b) {
      if (!hasText(b, "code") || !hasText(b, "setcode"))
        return;
      QString rest;
      const short market = GetMarketById(QString::fromUtf8(text(b, "setcode")), rest);
      const qint64 key = stockKey(market, text(b, "code"));
      if (key == 0)
        return;
      BlockData block;
      lookupStock(key, block.stock);
      block.index = t->lists[list].size();
      block.spellings = stocks_ ? stocks_->GetStockSpell(block.stock) : QStringList();
      block.category = category;
      for (const TiXmlElement* m = b->FirstChildElement(); m; m = m->NextSiblingElement()) {
        const QString tag = QString::fromUtf8(m->Value());
        QString code;
        const short memberMarket = tag.isEmpty() ? -1 : GetMarketById(tag, code);
        tagCodeWithMultiNames member;
        if (memberMarket != -1 &&
            lookupStock(stockKey(memberMarket, code.toUtf8().left(32)), member))
          block.members.append(member);
      }
      t->lists[list].append(block);
      t->keys[list].append(key);
    });
  });
  for (int list = 0; list < BlockTables::Count; ++list) {
    for (int i = 0; i < t->lists[list].size(); ++i) {
      BlockData* block = &t->lists[list][i];
      t->all.insert(t->keys[list][i], block);
      for (const tagCodeWithMultiNames& member : qAsConst(block->members)) {
        t->blocksOf[member.nkey].append(block);
        if (list == BlockTables::Industry)
          t->industryOf.insert(member.nkey, block);
      }
    }
  }
  swapBlocks(std::move(t));
  return true;
}

// The tables are published whole and never changed, so handing out
// non-const pointers into them is only the designed interface: callers
// read through them.
BlockData* CConfig::getBlockData(qint64 key) const {
  return blocks()->all.value(key);
}

BlockData* CConfig::getIndustryBlockData(qint64 stockKey) const {
  return blocks()->industryOf.value(stockKey);
}

QList<BlockData*> CConfig::getAllRelateBlockData(qint64 stockKey) const {
  return blocks()->blocksOf.value(stockKey);
}

QList<BlockData*> CConfig::matchAllBlockData(const QString& text) const {
  QList<BlockData*> found;
  const auto t = blocks();
  for (BlockData* block : t->all) {
    for (const QString& spelling : qAsConst(block->spellings)) {
      if (spelling.contains(text)) {
        found.append(block);
        break;
      }
    }
  }
  return found;
}

BlockData* CConfig::findBlockData(const QString& text) const {
  const QList<BlockData*> found = matchAllBlockData(text);
  return found.isEmpty() ? nullptr : found.first();
}

const QHash<qint64, BlockData*>& CConfig::getAllBlock() const { return blocks()->all; }
const QVector<BlockData>& CConfig::getAllAreaBlock() const {
  return blocks()->lists[BlockTables::Area];
}
const QVector<BlockData>& CConfig::getAllIndustryBlock() const {
  return blocks()->lists[BlockTables::Industry];
}
const QVector<BlockData>& CConfig::getAllConceptBlock() const {
  return blocks()->lists[BlockTables::Concept];
}
const QVector<BlockData>& CConfig::getAllSystemBlock() const {
  return blocks()->lists[BlockTables::System];
}

bool CConfig::loadZsCfgConfig() {
  TiXmlDocument doc;
  if (parseFile(doc, systemDir_, "zscfg.xml") != Parsed::Ok || !doc.RootElement())
    return false;
  QHash<qint64, QVector<tagCodeWithMultiNames>> table;
  forEach(doc.RootElement(), "fund", [&](const TiXmlElement* f) {
    if (!hasText(f, "code") || !hasText(f, "setcode"))
      return;
    QString rest;
    const qint64 key = stockKey(GetMarketById(QString::fromUtf8(text(f, "setcode")), rest),
                                text(f, "code"));
    if (key == 0)
      return;
    QVector<tagCodeWithMultiNames>& list = table[key];
    forEach(f, "cfg", [&](const TiXmlElement* c) {
      if (!hasText(c, "setcode") || !hasText(c, "code"))
        return;
      QString r;
      tagCodeWithMultiNames stock;
      if (lookupStock(stockKey(GetMarketById(QString::fromUtf8(text(c, "setcode")), r),
                               text(c, "code")),
                      stock))
        list.append(stock);
    });
  });
  std::lock_guard<std::mutex> lock(blockMutex_);
  fundConfig_.swap(table);
  return true;
}

QVector<tagCodeWithMultiNames> CConfig::getZsCfg(qint64 fundKey) const {
  std::lock_guard<std::mutex> lock(blockMutex_);
  return fundConfig_.value(fundKey);
}

QHMarketConfigItem CConfig::getQHConfig(const tagCode& code) const {
  return futures_.value(QByteArray(reinterpret_cast<const char*>(&code), sizeof code));
}

}  // namespace Orvex
