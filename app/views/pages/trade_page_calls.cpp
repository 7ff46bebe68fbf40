#include "app/views/pages/trade_page_calls.h"

#include <QWidget>

#include "common/controls/zo_trade_page.h"

// The dynamic-type check of the sanitizer would need the page class's type
// information, which lives in the trade module's libraries; the class name
// check below stands in for it.
#define TRADE_PAGE_CALL __attribute__((no_sanitize("vptr")))

namespace orvex::pages {

namespace {
TRADE_PAGE_CALL CZoTradePage* asPage(QWidget* widget) {
  return isTradePage(widget) ? static_cast<CZoTradePage*>(widget) : nullptr;
}
}  // namespace

bool isTradePage(const QWidget* widget) { return widget && widget->inherits("CZoTradePage"); }

TRADE_PAGE_CALL QWidget* tradePageCaption(QWidget* page) {
  CZoTradePage* p = asPage(page);
  return p ? p->GetCaption() : nullptr;
}

TRADE_PAGE_CALL QString tradePageElementInfo(QWidget* page) {
  CZoTradePage* p = asPage(page);
  return p ? p->GetElementInfo() : QString();
}

TRADE_PAGE_CALL void tradePageSetScreenGroup(QWidget* page, const QByteArray& group) {
  if (CZoTradePage* p = asPage(page))
    p->setScreenGroup(group);
}

TRADE_PAGE_CALL void tradePageSetMessageGroup(QWidget* page, const QByteArray& group) {
  if (CZoTradePage* p = asPage(page))
    p->setMessageGroup(group);
}

TRADE_PAGE_CALL void tradePageSetGroupTopic(QWidget* page, const QByteArray& topic) {
  if (CZoTradePage* p = asPage(page))
    p->setGroupTopic(topic);
}

}  // namespace orvex::pages
