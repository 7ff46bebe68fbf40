#pragma once
// The code list of the process's context (the quote communicator behind
// COrvexGlobal::Instance), filled by hand for tests of code that looks
// stocks up through the process's context (Orvex::GetStock and its users).
// The list is emptied when a ProcessCodeList is made and again when it
// goes. Header only: link whatever carries the quote library.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace orvex::testing {

class ProcessCodeList {
 public:
  ProcessCodeList() { comm().ClearDB(); }
  ~ProcessCodeList() { comm().ClearDB(); }
  ProcessCodeList(const ProcessCodeList&) = delete;
  ProcessCodeList& operator=(const ProcessCodeList&) = delete;

  // Makes the stock known, searched by its code and name; returns its key.
  qint64 add(short setcode, const QByteArray& code, const QString& name) {
    Orvex::CQuoteCaches::CodeEntry entry;
    entry.stock = Orvex::invalidStockRecord();
    entry.stock.setcode = int8_t(setcode);
    std::memcpy(entry.stock.code, code.constData(),
                std::min<size_t>(code.size(), sizeof entry.stock.code - 1));
    const QByteArray utf8 = name.toUtf8();
    std::memcpy(entry.stock.name, utf8.constData(),
                std::min<size_t>(utf8.size(), sizeof entry.stock.name - 1));
    entry.stock.nkey = Orvex::GetNKey(setcode, entry.stock.code);
    entry.kinds = Orvex::GetStockType(setcode, entry.stock.code);
    entry.searchKeys = QStringList{QString::fromLatin1(code), name};
    entry.record.nkey = entry.stock.nkey;
    comm().storeCodeEntry(entry);
    comm().rebuildLists();
    return entry.stock.nkey;
  }

 private:
  static Orvex::CQuoteComm& comm() { return Orvex::COrvexGlobal::Instance().communication(); }
};

}  // namespace orvex::testing
