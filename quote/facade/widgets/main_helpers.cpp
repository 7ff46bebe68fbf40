/*
 * Forwards stock, history and formula requests to the context, with input checks around the
 * code-list look-ups. The larger part fills in web URLs: ParseWebUrl maps each parameter name to a
 * WebParam through webParam, webValue computes the value from the current stock, configuration,
 * skin or clock, and both are percent-encoded into the query. Several names share one kind, so a
 * new alias needs only a table entry, while a new kind also needs a case in webValue.
 */
#include "quote/facade/widgets/main_helpers.h"

#include <QDateTime>
#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QObject>
#include <QUrlQuery>

#include <cstring>

#include "quote/services/context/orvex_context.h"
#include "quote/services/http_fetch.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

bool IsCharFastKey(QKeyEvent* event) {
  // Shift is not in the mask, so a "*" typed as Shift+8 still counts. Letters have one key code
  // whether or not Shift is held, so "a" and "A" both pass.
  if (!event || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  const int key = event->key();
  return key == Qt::Key_Asterisk || key == Qt::Key_Period ||
         (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

bool PopupFormularDialog() { return PopupFormularDialog(COrvexGlobal::Instance()); }

bool PopupFormularDialog(COrvexGlobal& context) { return context.PopupFormularDlg(); }

QVector<tagCodeWithMultiNames> FilterStockCode(const tagCodeWithMultiNames& stock) {
  return FilterStockCode(COrvexGlobal::Instance(), stock);
}

QVector<tagCodeWithMultiNames> FilterStockCode(const COrvexGlobal& context,
                                               const tagCodeWithMultiNames& stock) {
  QVector<tagCodeWithMultiNames> out;
  const StockCodeType kinds = GetStockType(stock.setcode, stock.code);
  // An all-zero value means the stock has no kind; the quote link is asked only when there is
  // something to match.
  if (kinds != StockCodeType{{0, 0, 0}})
    context.quoteLink().FilterStockCode(kinds, out);
  return out;
}

const tagCodeWithMultiNames& CurrentVisitStock() {
  return CurrentVisitStock(COrvexGlobal::Instance());
}

const tagCodeWithMultiNames& CurrentVisitStock(const COrvexGlobal& context) {
  return context.currentStock();
}

const tagCodeWithMultiNames& InvalidStock() { return InvalidStock(COrvexGlobal::Instance()); }

const tagCodeWithMultiNames& InvalidStock(const COrvexGlobal& context) {
  return context.invalidStock();
}

bool GetStock(short market, const char* code, tagCodeWithMultiNames& out) {
  return GetStock(COrvexGlobal::Instance(), market, code, out);
}

bool GetStock(const COrvexGlobal& context, short market, const char* code,
              tagCodeWithMultiNames& out) {
  // The tests run left to right, so GetNKey is not called with market -1 or with a null or empty
  // code. Every failure ends in the assignment below, so `out` never keeps what the caller had in
  // it.
  if (market != -1 && code && *code && context.quoteLink().GetStock(GetNKey(market, code), out))
    return true;
  out = context.invalidStock();
  return false;
}

QVector<tagCodeWithMultiNames> StockVisitHistory() {
  return StockVisitHistory(COrvexGlobal::Instance());
}

// The list is returned by value, so a caller may visit stocks while looping over it without
// disturbing the loop.
QVector<tagCodeWithMultiNames> StockVisitHistory(const COrvexGlobal& context) {
  return context.visitHistory();
}

void VisitStock(const tagCodeWithMultiNames& stock) { VisitStock(COrvexGlobal::Instance(), stock); }

void VisitStock(COrvexGlobal& context, const tagCodeWithMultiNames& stock) {
  context.visitStock(stock);
}

QVector<const QMetaObject*> LayoutDialogClassList() { return COrvexGlobal::layoutDialogClasses(); }

namespace {

// The parameters a web function may name (compared ignoring case).
enum class WebParam {
  User,
  // Still written to the URL, but without a value, unlike an unknown name, which is left out
  // altogether.
  Empty,
  // Market id directly followed by the code; CodeMarket is the reverse with a dot. With a market
  // id of "SH" and the code "600000" they give "SH600000" and "600000.SH".
  MarketCode,
  CodeMarket,
  Code,
  Name,
  Campaign,
  Agent,
  Time,
  Skin,
  Colour
};

// Sets `out` only when the name is known. ParseWebUrl passes an uninitialised variable, so the
// value may be read only after a true result.
bool webParam(const QString& name, WebParam& out) {
  // Keys must be in lower case, because the name is lowered before the look-up: "StkCode" finds
  // "stkcode" and gives MarketCode.
  static const QHash<QString, WebParam> table{
      {"uid", WebParam::User},           {"currentuserid", WebParam::User},
      {"username", WebParam::User},      {"phone", WebParam::User},
      {"mac", WebParam::Empty},          {"code", WebParam::MarketCode},
      {"stkcode", WebParam::MarketCode}, {"scode", WebParam::CodeMarket},
      {"gilcode", WebParam::CodeMarket}, {"gp", WebParam::Code},
      {"stockcode", WebParam::Code},     {"name", WebParam::Name},
      {"stkname", WebParam::Name},       {"pkid", WebParam::Campaign},
      {"ua", WebParam::Agent},           {"timestamp", WebParam::Time},
      {"skin", WebParam::Skin},          {"color", WebParam::Colour},
      {"style", WebParam::Colour}};
  const auto it = table.constFind(name.toLower());
  if (it == table.constEnd())
    return false;
  out = *it;
  return true;
}

QString skinName(const COrvexGlobal& context) {
  const OrvexSkin::CSkinImplement* skin = context.skin();
  // Without a skin the name is empty, and pageColour then answers "black".
  return skin ? skin->skinName() : QString();
}

// Page colours follow the skin: the shipped light skin is named in English,
// so its name counts beside the translated "白" of the designed skin names.
QString pageColour(const QString& skin) {
  const bool white = skin.contains(QObject::tr("白")) ||
                     skin.contains(QLatin1String("light"), Qt::CaseInsensitive) ||
                     skin.contains(QLatin1String("white"), Qt::CaseInsensitive);
  return white ? QStringLiteral("white") : QStringLiteral("black");
}

QString webValue(const COrvexGlobal& context, WebParam kind, const QUrl& url) {
  const tagCodeWithMultiNames& stock = context.currentStock();
  // The length is bounded by the array's size, so a code that fills the array with no terminating
  // zero is not read past its end.
  const QString code = QString::fromLatin1(stock.code, int(strnlen(stock.code, sizeof stock.code)));
  const QString market = context.config().GetMarketId(stock.setcode);
  switch (kind) {
    case WebParam::User:
      // Personal data never travels in clear text.
      return IsSecureWebUrl(url, false) ? context.config().getCurrentUserName() : QString();
    case WebParam::Empty:
      return QString();
    case WebParam::MarketCode:
      return market + code;
    case WebParam::CodeMarket:
      return code + QLatin1Char('.') + market;
    case WebParam::Code:
      return code;
    case WebParam::Name:
      return GetStockNameByLocale(stock, QLocale());
    case WebParam::Campaign:
      return context.config().getCampaignId();
    case WebParam::Agent:
      return context.config().getUserAgent();
    case WebParam::Time:
      // Seconds, not milliseconds, read anew for each such parameter.
      return QString::number(QDateTime::currentSecsSinceEpoch());
    case WebParam::Skin:
      return skinName(context);
    case WebParam::Colour:
      return pageColour(skinName(context));
  }
  return QString();
}

// Encoded here so that "+", "&", "=" and "#" of a value arrive as typed. An
// empty value is still written "name=" (a null one would drop the "=").
QString encoded(const QString& text) {
  // "a+b&c" becomes "a%2Bb%26c". Other scripts are encoded from their UTF-8 bytes, so the result
  // is pure ASCII and the Latin-1 conversion loses nothing.
  const QString out = QString::fromLatin1(QUrl::toPercentEncoding(text));
  return out.isNull() ? QString(QLatin1String("")) : out;
}

}  // namespace

void ParseWebUrl(const WebFuncInfo& func, QUrl& url) {
  ParseWebUrl(COrvexGlobal::Instance(), func, url);
}

void ParseWebUrl(const COrvexGlobal& context, const WebFuncInfo& func, QUrl& url) {
  url = QUrl(QString::fromUtf8(func.url));
  QUrlQuery query(url);
  for (const QByteArray& param : func.params) {
    const QString name = QString::fromUtf8(param);
    WebParam kind;
    // `url` still holds the configured address here, since the query is put back only after the
    // loop; webValue's check for the user's name therefore judges the function's own URL.
    if (webParam(name, kind))
      query.addQueryItem(encoded(name), encoded(webValue(context, kind, url)));
  }
  url.setQuery(query);
}

}  // namespace Orvex
