// The start-up chain: the market answer, then the code list of each stale
// market page by page, the rebuilt code lists, base data and capital
// changes in batches and the block definitions, each step started by the
// answer of the step before, on the receive thread that delivered it.
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"

#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

#include <QDebug>

#include <cstring>

namespace Orvex {

namespace {

template <typename T>
T requestField(CQuoteRequest& request, int offset) {
  T v{};
  const char* sub = request.request(0);
  tagReqHeader header;
  std::memcpy(&header, sub, sizeof header);
  if (uint32_t(offset) + sizeof v <= header.payloadLength) std::memcpy(&v, sub + kRequestHeaderSize + offset, sizeof v);
  return v;
}

// Writes UTF-8 text into a fixed field, cut at a character boundary; a
// terminated field keeps room for its NUL. The rest of the field is zero.
void putText(char* field, int size, const QByteArray& utf8, bool terminated) {
  int length = std::min(utf8.size(), terminated ? size - 1 : size);
  while (length > 0 && length < utf8.size() && (uint8_t(utf8[length]) & 0xC0) == 0x80) --length;
  std::memset(field, 0, size_t(size));
  std::memcpy(field, utf8.constData(), size_t(length));
}

QString withoutSpaces(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!c.isSpace()) out.append(c);
  return out;
}

QByteArray fixedText(const char* p, int size) { return QByteArray(p, int(strnlen(p, size_t(size)))); }

const PinyinTable& spellings(ICommContext* context) {
  static const PinyinTable none;
  return context ? context->pinyinTable() : none;
}

}  // namespace

void CQuoteComm::onMarketAnswer(const tagAnsHeader* answer, const ChainStep* step) {
  const int k = int(answer->rawLength / sizeof(HostMoreInfo));
  if (k == 0) {
    // Not one market record: nothing the chain can go on with.
    if (step) stepFailed(*step, "no market record");
    return;
  }
  const auto* records = reinterpret_cast<const HostMoreInfo*>(AnswerBody(answer));
  setServerClock(records[0]);
  const bool changed = updateMarkets(records, k, commConfig()->getSupportMarket());
  if (changed) clearSnapshots();
  if (!step) return;
  short stale = 0;
  int count = 0;
  if (!changed && initialized_ && !chainPending_ && !staleMarket(stale, count)) {
    startupRunning_ = false;  // the periodic refresh usually ends here
    // After a lost link the panels reload what they show all the same.
    if (relinked_.exchange(false)) emit complete(true);
    return;
  }
  // Something changed, or a chain that failed or lost its link goes on
  // where it stopped: stale code lists, then what is not fresh.
  chainPending_ = true;
  UpdateCodeList();
}

void CQuoteComm::UpdateCodeList() {
  short market = 0;
  int count = 0;
  if (staleMarket(market, count)) {
    qDebug("code list changed: setcode=%d,num=%d", market, count);
    markPending(market);
    emit initializeProgress(tr("正在初始化[%1]市场").arg(commConfig()->GetMarketId(market)), count, 0);
    GetStockInfo(market, 0);
    return;
  }
  rebuildLists();
  if (auto store = historyStore()) store->WriteStockTxt();
  UpdateBase();
}

CQuoteCaches::CodeEntry CQuoteComm::codeEntryOf(const char* record, int type, short market) {
  const PinyinTable& table = spellings(context_);
  CodeEntry e;
  std::memcpy(&e.record, record, sizeof e.record);
  StkInfo& info = e.record;

  const QString name = withoutSpaces(fromGBK(fixedText(info.name, sizeof info.name).constData()));
  const QByteArray utf8 = name.toUtf8();
  putText(info.name, sizeof info.name, utf8, false);

  const QByteArray code = fixedText(info.stkcode, sizeof info.stkcode);
  if (type == 1111) {
    const long long computed = GetNKey(market, code.constData());
    if (computed != info.nkey)
      qWarning().noquote() << "nkey计算不对:" << code << info.nkey << ",正确nkey=" << computed
                           << (long long)(uint64_t(info.nkey) - uint64_t(computed));
  }

  e.kinds = GetStockType(market, code.constData());
  tagCodeWithMultiNames& s = e.stock;
  std::memset(&s, 0, sizeof s);
  s.setcode = int8_t(market);
  putText(s.code, sizeof s.code, code, false);
  s.nkey = info.nkey;
  putText(s.name, sizeof s.name, utf8, true);
  putText(s.traditionalName, sizeof s.traditionalName, toTraditional(table, name).toUtf8(), true);
  const QByteArray english =
      type == 1111 ? fixedText(record + offsetof(StkInfoEx, engName), 32) : GetSpell(table, name).value(0).toUtf8();
  putText(s.englishName, sizeof s.englishName, english, true);
  e.searchKeys = GetStockSpell(table, s);
  if (type == 1111 && (english.isEmpty() || english.compare("null", Qt::CaseInsensitive) == 0) &&
      e.searchKeys.size() >= 5)
    putText(s.englishName, sizeof s.englishName, e.searchKeys[4].toUtf8(), true);
  return e;
}

void CQuoteComm::onCodeListPage(const tagAnsHeader* answer, CQuoteRequest& request, QByteArray& stored,
                                const ChainStep* step) {
  const short market = requestField<int16_t>(request, 2);
  const int start = requestField<int16_t>(request, 4);
  const int n = std::max<int>(BodyField<int16_t>(answer, 0), 0);
  const int size = answer->type == 1111 ? int(sizeof(StkInfoEx)) : int(sizeof(StkInfo));
  // The cleaned names go into the stored answer as well.
  stored = QByteArray(reinterpret_cast<const char*>(answer), kAnswerHeaderSize + int(answer->rawLength));
  char* records = stored.data() + kAnswerHeaderSize + 2;
  for (int i = 0; i < n; ++i) {
    const CodeEntry entry = codeEntryOf(records + i * size, answer->type, market);
    std::memcpy(records + i * size, &entry.record, sizeof entry.record);
    // Key 0 is the invalid stock's: such a record names no stock.
    if (entry.record.nkey != 0) storeCodeEntry(entry);
  }

  if (!step) return;
  MarketCacheData m;
  marketData(market, m);
  if (n == 0 && start < m.stockCount) {
    // Short of the market's stock count: the page is asked for again, and
    // a server that keeps sending empty pages fails the chain. The market
    // stays stale and no stock of it is dropped.
    qDebug("code list page empty: setcode=%d,got=%d,num=%d", market, start, m.stockCount);
    stepFailed(*step, "empty code-list page");
    return;
  }
  if (start + n >= m.stockCount) {
    stampMarket(market);
    removePending();
    UpdateCodeList();
    return;
  }
  GetStockInfo(market, short(start + n));
  emit initializeProgress(tr("正在初始化[%1]市场").arg(commConfig()->GetMarketId(market)), m.stockCount, start + n);
}

void CQuoteComm::UpdateBase() {
  QVector<tagCode> batch;
  int total = 0, reached = 0;
  if (!nextBaseBatch(kBaseBatch, batch, total, reached)) {
    UpdateGbbq();
    return;
  }
  emit initializeProgress(tr("正在请求财务数据"), total, reached);
  DownloadBase(short(batch.size()), batch.data());
}

void CQuoteComm::onBaseData(const tagAnsHeader* answer, const ChainStep* step) {
  const int n = BodyField<int16_t>(answer, 0);
  const char* body = AnswerBody(answer);
  for (int i = 0; i < n; ++i) {
    const auto* base = reinterpret_cast<const BaseInfo*>(body + 2 + i * sizeof(BaseInfo));
    setBaseInfo(GetNKey(base->setcode, fixedText(base->code, sizeof base->code).constData()), *base);
  }
  if (step) UpdateBase();
}

void CQuoteComm::UpdateGbbq() {
  QVector<tagCode> batch;
  int total = 0, reached = 0;
  if (!nextCapitalBatch(kCapitalBatch, batch, total, reached)) {
    UpdateBlockXml();
    return;
  }
  emit initializeProgress(tr("正在请求除权数据"), total, reached);
  DownloadGbbq(short(batch.size()), batch.data());
}

void CQuoteComm::onCapitalChanges(const tagAnsHeader* answer, const ChainStep* step) {
  const int n = BodyField<int16_t>(answer, 0);
  const char* at = AnswerBody(answer) + 2;
  long long rest = static_cast<long long>(answer->rawLength) - 2;
  for (int i = 0; i < n; ++i) {
    int16_t count = 0;
    if (rest >= 35) std::memcpy(&count, at + 33, sizeof count);
    const int c = std::max<int>(count, 0);
    const long long size = 35 + 29LL * c;
    if (rest < size) {
      // A block past the body: the batch is asked for again.
      if (step) stepFailed(*step, "capital-change block past the body");
      return;
    }
    rest -= size;
    const long long key = GetNKey(int8_t(at[0]), fixedText(at + 1, 32).constData());
    setCapitalChanges(key, reinterpret_cast<const CWDATA*>(at + 35), c);
    at += size;
  }
  if (step) UpdateGbbq();
}

bool CQuoteComm::IsNeedUpdateBlock() const {
  const auto config = commConfig();
  if (GetServerDate() < config->getBlockUpdateDate()) return false;
  return !config->IsUpdateBlock();
}

void CQuoteComm::UpdateBlockXml() {
  if (!IsNeedUpdateBlock()) {
    NormalEnd();
    return;
  }
  emit initializeProgress(tr("正在更新板块信息"), 0, 0);
  DownloadBlockXml();
}

void CQuoteComm::onBlockText(const tagAnsHeader* answer, const ChainStep* step) {
  const QByteArray text = fixedText(AnswerBody(answer), int(answer->rawLength));
  commConfig()->saveRemoteBlock(GetServerDate(), text.constData());
  if (step) NormalEnd();
}

short CQuoteComm::ModifyPrecise(short market, const char* code, short decimals) {
  if (IsQHMarket(market)) return decimals;
  static const StockCodeType thousandths = [] {
    StockCodeType kinds = StockKinds({6, 7, 8, 9, 35, 46, 161});
    AddKindRange(kinds, 11, 28);
    AddKindRange(kinds, 77, 83);
    return AddKindRange(kinds, 87, 95);
  }();
  return GetStockType(market, code).intersects(thousandths) ? 3 : decimals;
}

}  // namespace Orvex
