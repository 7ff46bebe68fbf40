#pragma once
// Helpers for the main program and the library's dialogs and panels: the
// key that opens the keyboard wizard, the current stock and the visit
// history, stock look-ups, the dialog classes layouts create by name, the
// formula manager and the URLs of configured web functions. (The wizard's
// completion model is in complete_model.h.)
//
// Each function reads the process's context (COrvexGlobal::Instance); the
// overload with a context first reads that one. No state of their own; GUI
// thread (GetStock and FilterStockCode also on any other thread).

#include <quote/comm/stock_code.h>
#include <quote/facade/address_records.h>
#include <quote/orvex_global.h>

#include <QMetaObject>
#include <QUrl>
#include <QVector>

class QKeyEvent;

namespace Orvex {

class COrvexGlobal;

// True for "*", ".", 0-9 and A-Z pressed without Ctrl or Alt (Shift and
// other modifiers do not matter); false for anything else and for null.
ORVEX_EXPORT bool IsCharFastKey(QKeyEvent* event);

// Runs the formula manager modally; true when the user accepted it.
ORVEX_EXPORT bool PopupFormularDialog();
ORVEX_EXPORT bool PopupFormularDialog(COrvexGlobal& context);

// Every stock of the code list, in code-list order, sharing a kind with
// `stock` (kinds from its market and code); empty when it has no kind.
ORVEX_EXPORT QVector<tagCodeWithMultiNames> FilterStockCode(const tagCodeWithMultiNames& stock);
ORVEX_EXPORT QVector<tagCodeWithMultiNames> FilterStockCode(const COrvexGlobal& context,
                                                            const tagCodeWithMultiNames& stock);

// The current stock: the invalid stock until one is visited.
ORVEX_EXPORT const tagCodeWithMultiNames& CurrentVisitStock();
ORVEX_EXPORT const tagCodeWithMultiNames& CurrentVisitStock(const COrvexGlobal& context);
// All bytes zero except the market 255 (-1 read as signed); key 0.
ORVEX_EXPORT const tagCodeWithMultiNames& InvalidStock();
ORVEX_EXPORT const tagCodeWithMultiNames& InvalidStock(const COrvexGlobal& context);

// The code list's record of a market and code: false and the invalid stock
// for market -1, a null or empty code and a stock the code list lacks.
ORVEX_EXPORT bool GetStock(short market, const char* code, tagCodeWithMultiNames& out);
ORVEX_EXPORT bool GetStock(const COrvexGlobal& context, short market, const char* code,
                           tagCodeWithMultiNames& out);

// The visit history, oldest first, without a length limit.
ORVEX_EXPORT QVector<tagCodeWithMultiNames> StockVisitHistory();
ORVEX_EXPORT QVector<tagCodeWithMultiNames> StockVisitHistory(const COrvexGlobal& context);
// Moves the stock to the end of the history (once) and makes it current;
// the invalid stock changes nothing.
ORVEX_EXPORT void VisitStock(const tagCodeWithMultiNames& stock);
ORVEX_EXPORT void VisitStock(COrvexGlobal& context, const tagCodeWithMultiNames& stock);

// The dialog classes registered for creation by class name.
ORVEX_EXPORT QVector<const QMetaObject*> LayoutDialogClassList();

// `url` becomes the function's URL with one query item per parameter the
// function names (after the items the URL already has); see main_helpers.cpp
// for the names understood. Unknown names add nothing. The user's name goes
// only into https URLs (an empty value otherwise).
ORVEX_EXPORT void ParseWebUrl(const WebFuncInfo& func, QUrl& url);
ORVEX_EXPORT void ParseWebUrl(const COrvexGlobal& context, const WebFuncInfo& func, QUrl& url);

}  // namespace Orvex
