/*
 * Fills the panel along two paths. Stock-information maps from the form and JSON quotes from the
 * bus meet in setMarketData, while binary order-book records go straight to the rows and labels
 * through setKXMarketData. The code has to be set first, then its market, and then a map with a
 * "unit" entry starts the subscription, because the keys are built from m_strCode and m_strMarket.
 * When the stock changes, the old subscription is dropped while both members still name it. Both
 * paths end in changeColor, which reads back the texts just written, and clicks leave the panel as
 * changePrice.
 */
#include "trade/credit/orders/market_info_view.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QtDebug>

#include <cstring>

#include "bus/endpoint.h"
#include "common/dialogs/trade_config.h"
#include "marketdata/client/market_records.h"
#include "trade/credit/common/color_font_manager.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/market_info_model.h"

namespace {

// Serves twice: as the kind handed to the module's subscribe calls and as the business type
// newHqHandle lets through. The two have to agree or the pushed records would be ignored.
constexpr int kOrderBook = 0;
constexpr int kRecordSize = int(sizeof(HQAPI::ST_HQStockDataField));
// Record bytes are copied straight into the struct, so a changed layout or packing has to stop the
// build instead of shifting the fields.
static_assert(kRecordSize == 348);

const QByteArray kGlobal = QByteArrayLiteral("Global");
const QByteArray kQuoteTopic = QByteArrayLiteral("OrvexQuote");

// A scalar of a bus quote as text; numbers are accepted too.
QString text(const QJsonValue& value) {
  // Strings pass unchanged, zeros included, which the "0.00" test in updateMarketInfo relies on. A
  // missing key, null, boolean, array or object gives an empty string.
  if (value.isString()) return value.toString();
  if (value.isDouble()) return value.toVariant().toString();
  return QString();
}

// Raw prices are integers in ten-thousandths: 123456 with 2 decimals reads "12.35".
QString price(qint32 raw, int decimals) { return QString::number(raw / 10000.0, 'f', decimals); }

// Decimals beyond any market's are damage: a price printed with them would
// take memory without bound.
constexpr int kMaxDecimals = 10;
// 0 and 10 both pass, -1 and 11 do not; the callers then stay with m_nDecimals.
bool usableDecimals(int decimals) { return decimals >= 0 && decimals <= kMaxDecimals; }

// A volume in units (unit > 0), half a unit and more rounded up: the sum
// volume + unit / 2 would overflow for a volume near the 64-bit limit.
qint64 roundedUnits(qint64 volume, qint64 unit) {
  // A negative volume cannot overflow when half a unit is added, so the plain sum is fine here.
  // With unit 100, -150 gives -1, as the division cuts toward zero.
  if (volume < 0) return (volume + unit / 2) / unit;
  // Looks at the remainder instead of a sum: with unit 100, 149 gives 1 and 150 gives 2. For an
  // odd unit of 3 the limit is 3 - 1 = 2, so a remainder of 1 is dropped and 2 rounds up.
  return volume / unit + (volume % unit >= unit - unit / 2 ? 1 : 0);
}

}  // namespace

// The order counts: setupUi creates the list and labels, m_nLevels fixes how many rows initList
// builds, and resetMarketData then writes dashes into those rows.
CMarketInfoView::CMarketInfoView(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CZoTradePage(trade, params, parent) {
  ui.setupUi(this);
  m_nLevels = 5;
  const auto hear = [this](QByteArray topic, QByteArray message, QByteArray) {
    onModuleMessage(QString::fromUtf8(topic), message);
  };
  // Both endpoints emit on a bus thread: queued to the panel.
  if (g_endpoint) connect(g_endpoint, &LocalCommunication::EndPoint::messageReceived, this, hear);
  // A quote that arrives over both endpoints is shown once, because onModuleMessage drops a
  // repeated time.
  if (getLEndPoint()) connect(getLEndPoint(), &LocalCommunication::EndPoint::messageReceived, this, hear);
  initList();
  // A double click also emits clicked for its first click, so the form hears changePrice with
  // false before it hears it with true.
  connect(ui.aksAndBidPriceList, &QListWidget::doubleClicked, this, &CMarketInfoView::onPriceListClicked);
  connect(ui.aksAndBidPriceList, &QListWidget::clicked, this, &CMarketInfoView::onPriceSingleClicked);
  // Automatic: the trade module emits from its market-data thread.
  connect(this, &CZoTradePage::signal_HqData, this, &CMarketInfoView::newHqHandle);
  // QLabel has no click signal, so eventFilter turns mouse presses on these three price labels
  // into changePrice.
  for (QLabel* label : {ui.lastPriceShowLbl, ui.upLmtShowLbl, ui.downLmtShowLbl}) label->installEventFilter(this);
  // The bar is hidden by its policy already; disabling it also keeps the mouse wheel from
  // scrolling the contents.
  ui.scrollArea->verticalScrollBar()->setEnabled(false);
  m_nDecimals = 2;
  m_nUnit = 100;
  resetMarketData();
  m_strLastTime.clear();
}

// Goes by the page pointer, so it works whatever code and market are set at that moment.
CMarketInfoView::~CMarketInfoView() {
  if (g_unsub_all_ptr) g_unsub_all_ptr(this);
}

// Rows 0 to 4 are ask levels 5 down to 1 and rows 5 to 9 bid levels 1 up to 5, so the best prices
// meet in the middle. showQuote, setKXMarketData and onPriceSingleClicked all count on this order.
// Fresh rows hold no quote until resetMarketData or a quote fills them.
void CMarketInfoView::initList() {
  QListWidget* list = ui.aksAndBidPriceList;
  list->clear();
  // setItemDelegate does not take ownership, so the list is made the delegate's parent to have it
  // freed.
  list->setItemDelegate(new StyledDelegate(list));
  for (int i = 0; i < 2 * m_nLevels; ++i) {
    auto* row = new QListWidgetItem(list);
    row->setSizeHint(QSize(0, 20));
    const bool buy = i >= m_nLevels;
    // With five levels, i = 0 gives ask 5, i = 4 ask 1, i = 5 bid 1 and i = 9 bid 5. The list
    // takes over the widget.
    list->setItemWidget(row, new CItemWidget(buy ? i - m_nLevels + 1 : m_nLevels - i, buy, list));
  }
}

// A row outside the list gives null as well, so callers may loop over the expected rows and skip
// the gaps.
CItemWidget* CMarketInfoView::item(int row) const {
  QListWidgetItem* entry = ui.aksAndBidPriceList->item(row);
  return entry ? qobject_cast<CItemWidget*>(ui.aksAndBidPriceList->itemWidget(entry)) : nullptr;
}

// Without a trade object or configuration the answer is false, the bus. subscribe and unsubscribe
// each ask again, so a pair takes the same route while wtMode stays the same.
bool CMarketInfoView::moduleRoute() const {
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  return config && config->wtMode == 2;
}

// Upper-cased, unlike the bus topic built from the same two parts. Subscribing and unsubscribing
// both take the key from here, so they name the same stock.
std::string CMarketInfoView::moduleKey() const {
  return (CreditFunc::getStrMarket(m_strMarket) + m_strCode).toUpper().toStdString();
}

// The command carries the market in converted form, while the topic uses the getStrMarket prefix;
// the two notations are not interchangeable.
QByteArray CMarketInfoView::busCommand(const char* cmd) const {
  const QJsonObject command{{QStringLiteral("cmd"), QLatin1String(cmd)},
                            {QStringLiteral("setcode"), CreditFunc::KXMarketToWEXAMarket(m_strMarket)},
                            {QStringLiteral("code"), m_strCode}};
  return QJsonDocument(command).toJson(QJsonDocument::Indented);
}

// Reads the code and market as they are at the call, so both have to be set before. setMarketData
// turns away an empty code before it gets here.
void CMarketInfoView::subscribe() {
  qInfo().noquote() << "CMarketInfoView::subscribe" << (moduleRoute() ? "module" : "bus")
                    << CreditFunc::getStrMarket(m_strMarket) + m_strCode;
  if (moduleRoute()) {
    if (g_sub_ptr) g_sub_ptr(this, kOrderBook, {moduleKey()});
    return;
  }
  if (!g_endpoint) return;
  g_endpoint->sendMessage(kGlobal, kQuoteTopic, busCommand("SubcribeStock"));
  g_endpoint->subscribe(kGlobal, (CreditFunc::getStrMarket(m_strMarket) + m_strCode).toUtf8());
}

// A code under six characters means nothing was subscribed, since stockChanged stores
// six-character codes and nothing else. Call it before m_strCode changes, as the key, command and
// topic are built from it.
void CMarketInfoView::unsubscribe() {
  if (m_strCode.size() < 6) return;
  if (moduleRoute()) {
    if (g_unsub_ptr) g_unsub_ptr(this, kOrderBook, {moduleKey()});
    return;
  }
  if (g_endpoint) {
    g_endpoint->sendMessage(kGlobal, kQuoteTopic, busCommand("UnSubcribeStock"));
    g_endpoint->unsubscribe(kGlobal, (CreditFunc::getStrMarket(m_strMarket) + m_strCode).toUtf8());
  }
  // Cleared last, because the command and topic above still need it.
  m_strMarket.clear();
}

// The same code again changes nothing. Another one drops the subscription and the figures, and if
// it is not six characters long, as while a code is being typed, the panel stays without a stock
// and shows dashes.
void CMarketInfoView::stockChanged(QString code) {
  if (!m_strCode.isEmpty() && m_strCode != code) {
    unsubscribe();
    m_strCode.clear();
    resetMarketData();
  }
  if (code.size() == 6) m_strCode = code;
}

// A market that arrives late for an earlier code is ignored, and so is an empty one.
void CMarketInfoView::subscribeMsgChanged(QString code, QString market) {
  if (code == m_strCode && !market.isEmpty()) m_strMarket = market;
}

// hqChange goes out before the filter, so its listeners also get maps of other stocks and maps
// that arrive while no stock is set.
void CMarketInfoView::setMarketData(const QMap<QString, QString>& data) {
  emit hqChange(data);
  // Without a stock there is nothing to show, and an empty code is no
  // subscription.
  if (m_strCode.isEmpty() || data.value(QStringLiteral("stock_code")) != m_strCode) return;
  if (data.contains(QStringLiteral("decimals"))) {
    const int decimals = data.value(QStringLiteral("decimals")).toInt();
    if (usableDecimals(decimals)) m_nDecimals = decimals;
  }
  // "unit" tells the two kinds of map apart. Stock information has it and leads to a subscription;
  // the maps built by updateMarketInfo lack it, so a quote does not subscribe again.
  const bool stockInfo = data.contains(QStringLiteral("unit"));
  if (stockInfo) {
    m_nUnit = data.value(QStringLiteral("unit")).toInt();
    // An empty or unreadable unit reads as 0 too and falls back to 100.
    if (m_nUnit == 0) m_nUnit = 100;
  }
  showStockInfo(data);
  if (stockInfo) {
    subscribe();
    return;
  }
  showQuote(data);
}

// Runs for quote maps as well, and it can show the optional labels but not hide them; they stay
// until resetMarketData.
void CMarketInfoView::showStockInfo(const QMap<QString, QString>& data) {
  if (data.value(QStringLiteral("ph"), QStringLiteral("N")) == QLatin1String("Y")) {
    for (QLabel* label : {ui.phVolumeLbl, ui.phAmountLbl, ui.phVolumeShowLbl, ui.phAmountShowLbl}) label->show();
    ui.phVolumeShowLbl->setText(data.value(QStringLiteral("ph_qty")));
    ui.phAmountShowLbl->setText(data.value(QStringLiteral("ph_amt")));
  }
  const QString type = data.value(QStringLiteral("stk_type"));
  // Compared as text, so "20" matches and "20.00" would not.
  if (data.contains(QStringLiteral("stk_type")) && (type == QLatin1String("E") || type == QLatin1String("L")) &&
      data.value(QStringLiteral("maxriserate")) == QLatin1String("20")) {
    ui.maxriserateLbl->show();
    ui.maxriserateShowLbl->show();
    ui.maxriserateShowLbl->setText(data.value(QStringLiteral("maxriserate")) + QLatin1Char('%'));
  }
  // Quote maps carry "0" here, which leaves the limits from the stock information in place. The
  // lower limit is taken together with the upper one.
  if (data.value(QStringLiteral("up_price")).toDouble() > 0) {
    ui.upLmtShowLbl->setText(data.value(QStringLiteral("up_price")));
    ui.downLmtShowLbl->setText(data.value(QStringLiteral("down_price")));
  }
}

void CMarketInfoView::showQuote(const QMap<QString, QString>& data) {
  const QString close = data.value(QStringLiteral("close_price"));
  const double preClose = close.toDouble();
  for (int row = 0; row < 2 * m_nLevels; ++row) {
    CItemWidget* widget = item(row);
    if (!widget) continue;
    const bool ask = row < m_nLevels;
    // Row 0 reads sale_price5, row 4 sale_price1, row 5 buy_price1 and row 9 buy_price5.
    const int level = ask ? m_nLevels - row : row - m_nLevels + 1;
    const QString prefix = ask ? QStringLiteral("sale_") : QStringLiteral("buy_");
    // Set before SetValue, which colours the price against this close.
    widget->setYesterdayClose(preClose);
    widget->SetValue(data.value(prefix + QStringLiteral("price") + QString::number(level)),
                     data.value(prefix + QStringLiteral("amount") + QString::number(level)));
  }
  ui.lastPriceShowLbl->setText(data.value(QStringLiteral("last_price")));
  ui.increasePercentShowLbl->setText(data.value(QStringLiteral("zf")));
  changeColor(close);
}

void CMarketInfoView::onModuleMessage(QString topic, QByteArray message) {
  Q_UNUSED(topic);
  qDebug() << "----------------" << "receive quote";
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject()) return;
  QJsonObject json = doc.object();
  if (json.value(QStringLiteral("cmd")).toString() != QLatin1String("QuoteChanged")) return;
  const QString code = text(json.value(QStringLiteral("code")));
  const QString time = text(json.value(QStringLiteral("time")));
  // After a reset m_strLastTime is empty, so the first message with a time passes and one without
  // a time is dropped.
  if (time == m_strLastTime) return;
  // Recorded before the code is compared: another stock's time counts too.
  m_strLastTime = time;
  if (code != m_strCode) return;
  // The panel is brought up to date before quoteChange reaches its listeners. They get the message
  // even if updateMarketInfo showed nothing of it.
  updateMarketInfo(json);
  emit quoteChange(json);
}

// Renames the bus fields to the map keys of setMarketData, so a bus quote takes the same way as a
// map from the form.
void CMarketInfoView::updateMarketInfo(QJsonObject& json) {
  QMap<QString, QString> map;
  map.insert(QStringLiteral("stock_code"), m_strCode);
  map.insert(QStringLiteral("last_price"), text(json.value(QStringLiteral("now"))));
  map.insert(QStringLiteral("close_price"), text(json.value(QStringLiteral("close"))));
  map.insert(QStringLiteral("zf"), text(json.value(QStringLiteral("zaf"))));
  map.insert(QStringLiteral("open_price"), text(json.value(QStringLiteral("open"))));
  map.insert(QStringLiteral("high_price"), text(json.value(QStringLiteral("high"))));
  map.insert(QStringLiteral("low_price"), text(json.value(QStringLiteral("low"))));
  // Zero limits make showStockInfo keep the limit labels as they are.
  map.insert(QStringLiteral("up_price"), QStringLiteral("0"));
  map.insert(QStringLiteral("down_price"), QStringLiteral("0"));
  static const char* const pairs[][2] = {
      {"buy_price", "buy_price"}, {"buy_amount", "buy_vol"}, {"sale_price", "sell_price"}, {"sale_amount", "sell_vol"}};
  int zeroPrices = 0;
  for (const auto& pair : pairs) {
    const QJsonArray levels = json.value(QLatin1String(pair[1])).toArray();
    const bool isPrice = std::strstr(pair[0], "price") != nullptr;
    for (int level = 1; level <= 5; ++level) {
      // A missing or short array gives empty text. An empty volume stays empty, while an empty
      // price becomes zero when it is formatted below.
      QString value = level - 1 < levels.size() ? text(levels.at(level - 1)) : QString();
      if (isPrice) {
        // Counted on the received text, before the formatting to m_nDecimals could change it.
        if (value == QLatin1String("0.00")) ++zeroPrices;
        value = QString::number(value.toDouble(), 'f', m_nDecimals);
      }
      map.insert(QLatin1String(pair[0]) + QString::number(level), value);
    }
  }
  // Ten is five buy plus five sale prices. Such a quote is dropped whole: the last figures stay
  // and hqChange is not emitted.
  if (zeroPrices == 10) return;
  setMarketData(map);
}

void CMarketInfoView::newHqHandle(int busiType, QByteArray record) {
  if (busiType != kOrderBook) return;
  // 700 bytes hold two records of 348, and the last 4 bytes are left. Several records are shown in
  // turn, so the last one stays on the panel.
  const int whole = record.size() / kRecordSize;
  for (int i = 0; i < whole; ++i) {
    // Copied out: the payload's bytes need not be aligned for the record.
    HQAPI::ST_HQStockDataField field;
    std::memcpy(&field, record.constData() + i * kRecordSize, kRecordSize);
    setKXMarketData(&field);
  }
}

// Bypasses setMarketData, so neither hqChange nor the limit and after-hours labels are touched.
void CMarketInfoView::setKXMarketData(const HQAPI::ST_HQStockDataField* record) {
  if (!record) return;
  // A record's 0 counts as not given. The choice holds for this record alone; m_nDecimals is not
  // changed.
  const int decimals = record->decimal != 0 && usableDecimals(record->decimal) ? record->decimal : m_nDecimals;
  ui.lastPriceShowLbl->setText(price(record->lastPrice, decimals));
  const QString preClose = price(record->preClose, decimals);
  // Worked out from the two prices as displayed, so the percentage agrees with what the user sees.
  ui.increasePercentShowLbl->setText(CreditFunc::calculateRiseRate(preClose, ui.lastPriceShowLbl->text()));
  // setMarketData replaces a zero unit but lets a negative one through, and roundedUnits needs a
  // positive unit.
  const qint64 unit = m_nUnit > 0 ? m_nUnit : 100;
  for (int row = 0; row < 2 * m_nLevels; ++row) {
    CItemWidget* widget = item(row);
    if (!widget) continue;
    const bool ask = row < m_nLevels;
    // The record's arrays count from 0, best level first: row 0 reads index 4, rows 4 and 5 read
    // index 0, row 9 reads index 4.
    const int level = (ask ? m_nLevels - row : row - m_nLevels + 1) - 1;
    const qint32 raw = ask ? record->askPrice[level] : record->bidPrice[level];
    const qint64 volume = ask ? record->askVol[level] : record->bidVol[level];
    widget->setYesterdayClose(preClose.toDouble());
    // A volume of 1250 with unit 100 is shown as 13.
    widget->SetValue(price(raw, decimals), QString::number(roundedUnits(volume, unit)));
  }
  changeColor(preClose);
}

// Expects the label texts to be set already. Level is decided by comparing text, so preClose has
// to be written with the same decimals as the prices; otherwise the numbers decide, and "10.50"
// against "10.00" is up.
void CMarketInfoView::changeColor(QString preClose) {
  CColorFontManager* colours = CColorFontManager::instance();
  // A new style sheet re-polishes the label: only a change is applied.
  const auto apply = [](QLabel* label, const QString& style) {
    if (label->styleSheet() != style) label->setStyleSheet(style);
  };
  for (QLabel* label : {ui.lastPriceShowLbl, ui.downLmtShowLbl, ui.upLmtShowLbl}) {
    const QString value = label->text();
    apply(label, value == preClose                        ? colours->getLevelColor()
                 : value.toDouble() > preClose.toDouble() ? colours->getUpColor()
                                                          : colours->getDownColor());
  }
  QString rate = ui.increasePercentShowLbl->text();
  if (rate == QLatin1String("0.00%") || rate == QLatin1String("-")) {
    apply(ui.increasePercentShowLbl, colours->getLevelColor());
    return;
  }
  rate.remove(QLatin1Char('%'));
  apply(ui.increasePercentShowLbl, rate.toDouble() > 0 ? colours->getUpColor() : colours->getDownColor());
}

// Puts the panel back to having no quote, but keeps the decimals and the unit, which the next
// stock-information map can replace.
void CMarketInfoView::resetMarketData() {
  for (int row = 0; row < 2 * m_nLevels; ++row) {
    CItemWidget* widget = item(row);
    if (!widget) continue;
    widget->setYesterdayClose(0);
    widget->SetValue(QStringLiteral("-"), QStringLiteral("-"));
  }
  for (QLabel* label : {ui.lastPriceShowLbl, ui.upLmtShowLbl, ui.increasePercentShowLbl, ui.downLmtShowLbl})
    label->setText(QStringLiteral("-"));
  for (QLabel* label : {ui.phVolumeLbl, ui.phAmountLbl, ui.phVolumeShowLbl, ui.phAmountShowLbl, ui.maxriserateLbl,
                        ui.maxriserateShowLbl})
    label->hide();
  // The labels now read "-" themselves, so the text comparison gives them the level colour.
  changeColor(QStringLiteral("-"));
  // Without this, a first quote of the next stock with the same time as the last message would be
  // dropped.
  m_strLastTime.clear();
}

// Adds up the volumes from the best price to the clicked level, the amount on offer down to that
// price. Row 2 (ask 3) sums rows 2 to 4 and row 7 (bid 3) rows 5 to 7; volumes of 5, 3 and 2 give
// 10. A "-" counts as 0.
void CMarketInfoView::onPriceSingleClicked(const QModelIndex& index) {
  const int row = index.row();
  CItemWidget* clicked = item(row);
  qint64 sum = 0;
  if (row >= 0 && row < 2 * m_nLevels) {
    const int from = row < m_nLevels ? row : m_nLevels;
    const int to = row < m_nLevels ? m_nLevels - 1 : row;
    for (int r = from; r <= to; ++r)
      if (CItemWidget* widget = item(r)) sum += widget->getVolume().toLongLong();
  }
  // Sent as "price:sum"; a row without a widget gives an empty price before the colon.
  emit changePrice((clicked ? clicked->GetPrice() : QString()) + QLatin1Char(':') + QString::number(sum), false);
}

// Sends the clicked level's own volume, not the running sum of a single click, and true as the
// second argument.
void CMarketInfoView::onPriceListClicked(const QModelIndex& index) {
  CItemWidget* clicked = item(index.row());
  if (!clicked) return;
  emit changePrice(clicked->GetPrice() + QLatin1Char(':') + clicked->getVolume(), true);
}

// Sends the label's text alone, with no colon or volume, and it may be "-". The press is still
// passed on to the base class.
bool CMarketInfoView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == ui.lastPriceShowLbl || watched == ui.upLmtShowLbl || watched == ui.downLmtShowLbl))
    emit changePrice(static_cast<QLabel*>(watched)->text(), false);
  return CZoTradePage::eventFilter(watched, event);
}
