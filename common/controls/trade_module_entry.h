#pragma once
// The C entry points of the trade module library (libzocomm) that the
// program binds by name at start-up, as the module defines them: C linkage,
// unmangled names, QString arguments by value. The program keeps one
// pointer per entry; a library that lacks a name leaves that pointer null.

#include <QString>

#include <string>
#include <vector>

class QWidget;
class CZoTradePage;

namespace QelmTrade {
class ITrade;
}

// "WT_FUNC_INIT": starts the module; a null trader lets it make its own.
using WtInitFunc = bool (*)(QelmTrade::ITrade* trader);
// "WT_FUNC_UNINIT": stops the module.
using WtUnInitFunc = bool (*)();
// "WT_FUNC_OPEN_M": the trade window of a screen id (mode 3 is a guest
// session), or null when the login was not accepted.
using WtOpenFunc = QWidget* (*)(QString screenId, bool create, int mode);
// "WT_FUNC_MAINWND_M": the existing trade window of a screen id, or null.
using WtMainWndFunc = QWidget* (*)(QString screenId);
// "WT_FUNC_MODULE": a trade page (module name, page type, parameter text)
// that the caller owns, or null.
using WtModuleFunc = QWidget* (*)(QString module, QString type, QString param);
// "WT_FUNC_SUBSCRIBE", "WT_FUNC_UNSUBSCRIBE": add or remove quote
// subscriptions of a page for a business type and its codes.
using WtSubscribeFunc = void (*)(CZoTradePage* page, int busiType, std::vector<std::string> codes);
using WtUnsubscribeFunc = void (*)(CZoTradePage* page, int busiType, std::vector<std::string> codes);
// "WT_FUNC_UNSUBALL": removes every quote subscription of a page.
using WtUnsubAllFunc = void (*)(CZoTradePage* page);
