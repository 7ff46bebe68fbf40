#include "quote/level2/panel_support.h"

#include <QJsonDocument>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cstring>

#include "quote/comm/quote_request.h"
#include "quote/panels/base/base_panel.h"

namespace Orvex {

bool AcceptedMessage(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                     QJsonObject& out) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject())
    return false;
  out = doc.object();
  if (!panel.innerGroup().isEmpty() && topic == panel.innerGroup()) {
    const QString from = out.value(QStringLiteral("sender")).toString();
    const QWidget* host = panel.host();
    return host && host->property("__event__").toStringList().contains(from, Qt::CaseSensitive);
  }
  return !panel.outerGroup().isEmpty() && topic == panel.outerGroup();
}

bool RequestNames(CQuoteRequest& request, int marketAt, int codeAt, const tagCode& stock, bool ignoreCase) {
  const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr;
  if (!sub)
    return false;
  int16_t market = 0;
  std::memcpy(&market, sub + marketAt, sizeof market);
  if (market != stock.setcode)
    return false;
  const QByteArray code(sub + codeAt, int(strnlen(sub + codeAt, 32)));
  const QByteArray own(stock.code, int(strnlen(stock.code, sizeof stock.code)));
  return ignoreCase ? code.compare(own, Qt::CaseInsensitive) == 0 : code == own;
}

int32_t RequestInt32(CQuoteRequest& request, int at) {
  const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr;
  int32_t v = 0;
  if (sub)
    std::memcpy(&v, sub + at, sizeof v);
  return v;
}

TickClock ClockOf(int64_t quoteTime) {
  const int64_t t = quoteTime % 1000000000;
  const int64_t hh = t / 10000000, mm = t / 100000 % 100, ss = t / 1000 % 100, ms = t % 1000;
  return {int16_t(hh * 60 + mm), uint16_t(ss * 1000 + ms)};
}

void RepaintHost(const CBasePanel& panel) {
  if (QWidget* host = panel.host())
    host->update();
}

}  // namespace Orvex
