#pragma once
// The classes that make the factory's pages. A page class registers its
// maker once, from its own source file:
//
//   namespace {
//   const bool registered = credit::registerPageMaker(
//       "CBankTransfer", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
//         return new CBankTransfer(trade, params);
//       });
//   }
//
// The maker does the row's after-construction step itself (pageTitle gives
// the row's title translated); a class without a maker is made as a
// CPlaceholderPage.

#include <QHash>
#include <QString>

#include <functional>

#include "trade/credit/common/page_table.h"

namespace QelmTrade {
class ITrade;
}
class CZoTradePage;

namespace credit {

using PageMaker = std::function<CZoTradePage*(QelmTrade::ITrade* trade, const QString& params, const PageRow& row)>;

// Registers the maker of `pageClass`, replacing an earlier one (an empty
// maker removes it); gives true so that it can initialise a file's static.
bool registerPageMaker(const char* pageClass, PageMaker maker);
// The maker of `pageClass`, or null.
const PageMaker* findPageMaker(const QString& pageClass);

// A row's constructor arguments "key=value, key=value" as a map; a part
// without "=" maps to "".
QHash<QString, QString> pageArguments(const PageRow& row);
// An argument read as a flag: "true" or "1".
bool pageFlag(const PageRow& row, const QString& key);
// The row's title in the interface language, "" for none.
QString pageTitle(const PageRow& row);

}  // namespace credit
