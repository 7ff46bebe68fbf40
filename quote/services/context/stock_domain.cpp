/*
 * Turns a numeric domain id into a list of stocks by choosing one of three sources: the quote
 * link's code list (by kind mask or by market), the configuration's blocks, or the user's own
 * blocks. The helpers at the top classify the id, and FilterCode tries them one after another and
 * takes the first that claims it. GetDomainGP puts a selector with a kind in front of that, and
 * FiltMulGpDomain joins several selectors. Index coverage goes another way, from index code to
 * kind mask to a count over the whole code list. The functions without a context forward to the
 * process's instance.
 */
#include "quote/services/context/stock_domain.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include <cstring>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

using Stocks = QVector<tagCodeWithMultiNames>;

// Builds the set from the listed bits, then widens it with the kinds from first to last, so a
// domain can mix single kinds and a run in one expression.
StockCodeType range(std::initializer_list<int> bits, int first = 0, int last = -1) {
  StockCodeType kinds = StockKinds(bits);
  return AddKindRange(kinds, first, last);
}

// Two runs are added separately because 67 and 68 lie between them and are not named here. Domains
// 4 and 8 share this set, so a change here alters both.
StockCodeType bondKinds() {
  StockCodeType kinds = range({42, 43, 44}, 55, 66);
  return AddKindRange(kinds, 69, 72);
}

// The kind mask of a domain; false for domains that are no kind selection.
bool domainMask(int domain, StockCodeType& mask) {
  // Several masks are unions of others and have to move together: domain 6 is domain 0 plus domain
  // 2 (104 and 1), domain 7 is domain 1 plus domain 3 (161 and 5). For an unknown id the mask
  // stays unset and must not be used.
  switch (domain) {
    case 0: case 1505: mask = StockKinds({104}); return true;
    case 1: mask = StockKinds({161}); return true;
    case 2: case 1506: mask = StockKinds({1}); return true;
    case 3: mask = StockKinds({5}); return true;
    case 4: mask = bondKinds(); return true;
    case 5: mask = range({}, 11, 28); return true;
    case 6: case 70: case 71: case 72: case 73: case 1502: case 1503:
      mask = StockKinds({1, 104}); return true;
    case 7: mask = StockKinds({5, 161}); return true;
    // The result of AddKindRange is dropped here, so this line relies on the call changing mask in
    // place. It adds the run of domain 5 to the kinds of domain 4.
    case 8: mask = bondKinds(); AddKindRange(mask, 11, 28); return true;
    case 9: mask = range({88, 89, 90, 92, 93, 94}, 6, 9); return true;
    case 11: mask = StockKinds({2, 41, 165, 166}); return true;
    case 13: mask = StockKinds({4}); return true;
    case 17: mask = range({102}, 30, 34); return true;
    case 28: mask = StockKinds({23, 55, 56, 57, 58}); return true;
    case 39: mask = StockKinds({167}); return true;
    case 40: mask = StockKinds({168}); return true;
    case 41: mask = StockKinds({169}); return true;
    case 42: mask = StockKinds({170}); return true;
    case 43: mask = StockKinds({171}); return true;
    case 44: mask = StockKinds({173}); return true;
    case 55: mask = StockKinds({174}); return true;
    case 56: mask = StockKinds({175}); return true;
    case 74: mask = StockKinds({105}); return true;
    case 75: mask = StockKinds({8, 92, 93, 94, 95}); return true;
    case 9007: mask = range({46}, 77, 83); return true;
    case 9008: mask = StockKinds({35}); return true;
    default: return false;
  }
}

// The market of a domain that lists one whole market; -1 for others.
short domainMarket(int domain) {
  // Domain ids and market numbers are separate numberings: domain 20 is market 5, while domain 5
  // is a kind mask. The caller accepts results from 0 up, so the value for "no market" has to stay
  // negative.
  switch (domain) {
    case 19: case 1501: return 7;
    case 20: return 5;
    case 21: return 6;
    case 22: return 4;
    case 23: return 3;
    case 24: return 8;
    case 26: return 10;
    case 38: return 12;
    case 52: return 16;
    case 58: return 2;
    case 80: return 24;
    default: return -1;
  }
}

// Appends without clearing; fillBlockRecords empties the list first.
void appendRecords(const QVector<BlockData>& blocks, Stocks& out) {
  for (const BlockData& block : blocks)
    out.append(block.stock);
}

// The index comes from domain arithmetic or a caller's selector, so it is checked at both ends. A
// bad index empties the list, so no earlier content survives as if it were the block's.
int members(const QVector<BlockData>& blocks, int i, Stocks& out) {
  if (i >= 0 && i < blocks.size())
    out = blocks[i].members;
  else
    out.clear();
  return out.size();
}

// Block records, not their members: 1 all blocks, 2 area, 3 industry,
// 4 concept, 5 system; 0 for other domains.
int blockRecordList(int domain) {
  // The result doubles as the condition in FilterCode, so 0 has to keep meaning "not a record
  // list", and fillBlockRecords has to know each other number returned here.
  switch (domain) {
    case 30: case 34: case 1504: return 1;
    case 31: case 35: case 1507: return 2;
    case 32: case 36: case 1508: return 3;
    case 33: case 37: case 1509: return 4;
    case 9001: return 5;
    default: return 0;
  }
}

void fillBlockRecords(const CConfig& config, int list, Stocks& out) {
  out.clear();
  switch (list) {
    case 1:
      // This list holds pointers to blocks while the others hold blocks by value, hence the loop
      // of its own instead of appendRecords.
      for (const BlockData* block : config.getAllBlock())
        out.append(block->stock);
      break;
    case 2: appendRecords(config.getAllAreaBlock(), out); break;
    case 3: appendRecords(config.getAllIndustryBlock(), out); break;
    case 4: appendRecords(config.getAllConceptBlock(), out); break;
    default: appendRecords(config.getAllSystemBlock(), out); break;
  }
}

// Entries the market's code list does not hold (once it is loaded) have no
// name nor quote: left out, each logged once per process.
void dropUnlisted(const IQuoteLink& quotes, Stocks& out) {
  // Before the code list is loaded, a failed lookup says nothing about a stock, so the entries
  // stay as they are.
  if (!quotes.IsInitialized())
    return;
  // Shared by all callers in the process; the mutex guards the set because calls may come from
  // several threads.
  static QMutex mutex;
  static QSet<QString> logged;
  tagCodeWithMultiNames known;
  const auto unlisted = [&](const tagCodeWithMultiNames& stock) {
    if (quotes.GetStock(stock.nkey, known))
      return false;
    // The length is bounded by the field size, since a code that fills the field has no
    // terminating NUL.
    const QString code = QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
    // The log key joins market and code, as in "1:600000", so equal codes on two markets are
    // logged separately. Records with an empty code share one key and give a single warning.
    const QString name = code.isEmpty() ? QStringLiteral("without a code") : QStringLiteral("%1:%2").arg(stock.setcode).arg(code);
    QMutexLocker lock(&mutex);
    if (!logged.contains(name)) {
      logged.insert(name);
      qWarning().noquote() << "block list: stock" << name << "is not in the code list and is left out";
    }
    return true;
  };
  // The remaining records keep their order; remove_if tests each record once, so the logging
  // inside the predicate is not repeated within a call.
  out.erase(std::remove_if(out.begin(), out.end(), unlisted), out.end());
}

bool isUserBlockDomain(int domain) { return domain == 9002 || domain == 9999 || domain >= 10000; }

// The covered-securities mask of a market-wide index; false for other codes.
bool indexMask(const tagCode& index, StockCodeType& mask) {
  // Compares whole codes: strncmp stops at the NUL, so "0000011" does not match "000001", and the
  // size limit keeps it inside a field without a NUL.
  const auto is = [&](std::initializer_list<const char*> codes) {
    for (const char* c : codes)
      if (std::strncmp(index.code, c, sizeof index.code) == 0)
        return true;
    return false;
  };
  // The market is tested before the code because the same digits can mean something else
  // elsewhere: "000001" is an index on market 1, but on market 0 it matches nothing and the
  // function returns false.
  if (index.setcode == 1) {
    // The first mask is the sum of the next two: the kinds of 999998 plus 161, the kind of 999997.
    if (is({"999999", "000001", "000010"}))
      mask = StockKinds({88, 89, 90, 92, 93, 94, 104, 161});
    else if (is({"999998", "000002"}))
      mask = StockKinds({88, 89, 90, 92, 93, 94, 104});
    else if (is({"999997", "000003"}))
      mask = StockKinds({161});
    else if (is({"000011"}))
      mask = StockKinds({88, 89, 90, 92, 93, 94});
    else
      return false;
    return true;
  }
  if (index.setcode == 0) {
    if (is({"399001", "399106", "399004"}))
      mask = StockKinds({1, 4, 5, 8});
    else if (is({"399002", "399107"}))
      mask = StockKinds({1, 4});
    else if (is({"399003", "399108"}))
      mask = StockKinds({5});
    else if (is({"399305"}))
      mask = StockKinds({6, 7, 8, 9});
    else if (is({"399006"}))
      mask = StockKinds({4});
    else
      return false;
    return true;
  }
  return false;
}

}  // namespace

QString GetStockTypeString(short setcode, const char* code) {
  return GetStockTypeString(COrvexGlobal::Instance(), setcode, code);
}

QString GetStockTypeString(const COrvexGlobal& context, short setcode, const char* code) {
  // A null label means the kind has no name of its own, and the market name stands in. Labels are
  // looked up in the "QObject" translation context, so translations have to be filed there.
  if (const char* label = StockTypeLabel(setcode, code))
    return QCoreApplication::translate("QObject", label);
  return QLatin1Char('[') + context.config().GetMarketName(setcode) + QLatin1Char(']');
}

void FilterCode(int domain, Stocks& out) { FilterCode(COrvexGlobal::Instance(), domain, out); }

void FilterCode(const COrvexGlobal& context, int domain, Stocks& out) {
  const IQuoteLink& quotes = context.quoteLink();
  StockCodeType mask;
  // The order of the tests matters: ids from 1501 to 1509 are spread over masks, a market and
  // record lists, and are claimed before the number ranges below are reached.
  if (domainMask(domain, mask)) {
    quotes.FilterStockCode(mask, out);
  } else if (const short market = domainMarket(domain); market >= 0) {
    quotes.FilterStockCode(market, out);
  } else if (domain == 10) {
    // Domain 10 joins two markets: market 0 first, then market 1, gathered in its own list and
    // appended.
    Stocks shanghai;
    quotes.FilterStockCode(0, out);
    quotes.FilterStockCode(1, shanghai);
    out += shanghai;
  } else if (const int list = blockRecordList(domain)) {
    fillBlockRecords(context.config(), list, out);
    dropUnlisted(quotes, out);
  } else if (domain >= 100 && domain <= 199) {
    // The hundreds select the block family and the rest is the zero-based position: 137 is area
    // block 37, 205 is industry block 5.
    FiltDYCode(context, domain - 100, out);
  } else if (domain >= 200 && domain <= 299) {
    FiltHYCode(context, domain - 200, out);
  } else if (domain >= 300 && domain <= 1300) {
    FiltConceptCode(context, domain - 300, out);
  } else if (domain >= 1301 && domain <= 2300 && (domain < 1501 || domain > 1509)) {
    FiltConceptCode(context, domain - 1300, out);
  } else if (isUserBlockDomain(domain)) {
    // The domain number itself is passed as the user block id, unlike in GetDomainGP, which starts
    // from a position.
    quotes.GetZXG(domain, out);
  }
}

int FiltDYCode(int i, Stocks& out) { return FiltDYCode(COrvexGlobal::Instance(), i, out); }
int FiltDYCode(const COrvexGlobal& context, int i, Stocks& out) {
  return members(context.config().getAllAreaBlock(), i, out);
}

int FiltHYCode(int i, Stocks& out) { return FiltHYCode(COrvexGlobal::Instance(), i, out); }
int FiltHYCode(const COrvexGlobal& context, int i, Stocks& out) {
  return members(context.config().getAllIndustryBlock(), i, out);
}

int FiltConceptCode(int i, Stocks& out) {
  return FiltConceptCode(COrvexGlobal::Instance(), i, out);
}
int FiltConceptCode(const COrvexGlobal& context, int i, Stocks& out) {
  return members(context.config().getAllConceptBlock(), i, out);
}

void GetDomainGP(const GpDomain_Struct& domain, Stocks& out) {
  GetDomainGP(COrvexGlobal::Instance(), domain, out);
}

void GetDomainGP(const COrvexGlobal& context, const GpDomain_Struct& domain, Stocks& out) {
  switch (domain.kind) {
    case 0: FilterCode(context, domain.index, out); return;
    case 1: FiltDYCode(context, domain.index, out); return;
    case 2: FiltHYCode(context, domain.index, out); return;
    case 3: FiltConceptCode(context, domain.index, out); return;
    default: break;
  }
  // Any kind other than 0 to 3 ends here. The index is a position in the current id list, not an
  // id, so the same index can mean another block once that list changes.
  const QVector<int> ids = context.quoteLink().GetUserBlockIds();
  if (domain.index >= 0 && domain.index < ids.size())
    context.quoteLink().GetZXG(ids[domain.index], out);
  else
    out.clear();
}

void FiltMulGpDomain(const GpDomain_Struct* domains, int n, Stocks& out) {
  FiltMulGpDomain(COrvexGlobal::Instance(), domains, n, out);
}

void FiltMulGpDomain(const COrvexGlobal& context, const GpDomain_Struct* domains, int n,
                     Stocks& out) {
  out.clear();
  for (int i = 0; domains && i < n; ++i) {
    // A fresh list for each selector is needed because FilterCode leaves its output alone for a
    // domain without a selection; a reused list would append the previous selector's stocks again.
    Stocks one;
    GetDomainGP(context, domains[i], one);
    out += one;
  }
}

int GetZsGPNum(const tagCode& index) { return GetZsGPNum(COrvexGlobal::Instance(), index); }

int GetZsGPNum(const COrvexGlobal& context, const tagCode& index) {
  StockCodeType mask;
  // Unknown codes leave here, before the whole code list is fetched.
  if (!indexMask(index, mask))
    return 0;
  Stocks all;
  context.quoteLink().GetAllStockCode(all);
  int count = 0;
  for (const tagCodeWithMultiNames& s : qAsConst(all)) {
    // A security counts when it is on the index's market, is not an index itself and shares at
    // least one kind with the mask. For 399006 on market 0 that means the market's non-index
    // securities of kind 4.
    if (s.setcode == index.setcode && !testzs(s.code, s.setcode) &&
        GetStockType(s.setcode, s.code).intersects(mask))
      ++count;
  }
  return count;
}

}  // namespace Orvex
