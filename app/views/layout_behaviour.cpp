// CLayoutImplement, run-time side: titles, current stock, range and paging,
// attribute routing and key paging.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>

#include "app/views/json_codec.h"
#include "app/views/layout_implement.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/hash_helpers.h"

using namespace orvex::views;

namespace {

// Attribute ids passed to the panel factory: categoryTitle reads kCategory from a grid panel,
// historyTitle reads kDate from the board.
constexpr PanelAttibute kCategory = 4008;
constexpr PanelAttibute kDate = 4001;

}  // namespace

Orvex::COrvexGlobal& CLayoutImplement::context() const { return m_pContainer->context(); }

// Validity is judged by nkey alone, against the context's invalid record; the other fields of the
// stock play no part.
bool CLayoutImplement::isInvalid(const Orvex::tagCodeWithMultiNames& stock) const {
  return stock.nkey == context().invalidStock().nkey;
}

Orvex::tagCodeWithMultiNames CLayoutImplement::parseStock(const QJsonValue& value) const {
  Orvex::tagCodeWithMultiNames stock;
  ::ParseStock(context(), value.toObject(), stock);
  return stock;
}

// Type 0 asks for the whole list; any other type filters it, keeping the order in which the panels
// were built.
QList<QWidget*> CLayoutImplement::panels(PanelType type) const {
  if (type == 0) return m_listPanels;
  QList<QWidget*> out;
  for (QWidget* p : m_listPanels)
    if (factory()->panelType(p) == type) out.append(p);
  return out;
}

// Returns the first match in build order, and 0 leaves a criterion out: panel(27, 0) ignores the
// style, panel(0, 2) ignores the type. With both at 0 the style test still applies, so it finds a
// panel whose style is 0 and not simply the first panel.
QWidget* CLayoutImplement::panel(PanelType type, PanelStyle style) const {
  for (QWidget* p : m_listPanels) {
    const bool typeMatches = factory()->panelType(p) == type;
    const bool styleMatches = factory()->panelStyle(p) == style;
    if (type != 0 && style != 0 ? typeMatches && styleMatches
        : type != 0             ? typeMatches
                                : styleMatches)
      return p;
  }
  return nullptr;
}

// Titles --------------------------------------------------------------------

QString CLayoutImplement::stockText(const Orvex::tagCodeWithMultiNames& stock) const {
  if (isInvalid(stock)) return QString();
  // Both texts go in through one arg() call, so a place marker that happens to occur in a code or
  // name is not replaced in turn.
  return QStringLiteral("%1(%2)").arg(QString::fromUtf8(stock.code), GetStockNameByLocale(stock));
}

// Appends the name of the category that the first panel of gridType currently shows. Without such
// a panel, or when the category number has no name in the configuration's table, the plain view
// name is used.
QString CLayoutImplement::categoryTitle(PanelType gridType) const {
  QWidget* grid = panel(gridType, 0);
  if (!grid) return m_sName;
  const int category = jsonToInt(factory()->panelAttribute(grid, kCategory), 0);
  const QString name = context().config().getGPType().value(category);
  return name.isEmpty() ? m_sName : QStringLiteral("%1-%2").arg(m_sName, name);
}

// The first panel of style 2 decides the wording. QT_TR_NOOP only marks the literals for
// translation, since the translation tools cannot see through the variable passed to tr() below; a
// new case needs the marker too, and one %1 for the stock.
QString CLayoutImplement::stockViewTitle() const {
  QWidget* main = panel(0, 2);
  if (!main) return m_sName;
  const char* format = nullptr;
  switch (factory()->panelType(main)) {
    case 2: format = QT_TR_NOOP("个股分析-%1"); break;
    case 3: format = QT_TR_NOOP("盘口-%1"); break;
    case 4: format = QT_TR_NOOP("全速千档盘口-%1"); break;
    case 5: format = QT_TR_NOOP("分笔明细-%1"); break;
    case 6: format = QT_TR_NOOP("逐笔明细-%1"); break;
    case 7: format = QT_TR_NOOP("分时走势-%1"); break;
    case 8: format = QT_TR_NOOP("技术分析-%1"); break;
    case 9: format = QT_TR_NOOP("分价表-%1"); break;
    case 10: format = QT_TR_NOOP("分时明细-%1"); break;
    case 24: format = QT_TR_NOOP("个股资料-%1"); break;
    default: format = QT_TR_NOOP("个股详情-%1"); break;
  }
  return tr(format).arg(stockText(m_currentStock));
}

QString CLayoutImplement::historyTitle() const {
  QWidget* board = panel(27, 0);
  if (!board) return m_sName;
  const QJsonValue value = factory()->panelAttribute(board, kDate);
  // The date is one number with the digits yyyymmdd. For 20240315, dividing by 10000 gives 2024,
  // the remainder 315 divided by 100 gives month 3, and the remainder by 100 gives day 15; padding
  // turns these into 2024, 03 and 15. A value that is not a number counts as 0.
  const qint64 date = Orvex::double2int64(value.isDouble() ? value.toDouble() : 0.0);
  const QString day = tr("%1年%2月%3日")
                          .arg(date / 10000, 4, 10, QChar('0'))
                          .arg((date % 10000) / 100, 2, 10, QChar('0'))
                          .arg(date % 100, 2, 10, QChar('0'));
  return tr("%1-%2 PageUp(Fn+↑)/Down(Fn+↓):前后日").arg(stockText(m_currentStock), day);
}

// The view type picks the source of the title. The helpers read live panel attributes and
// m_currentStock, so the result is worked out anew on each call and retitle() has to run after
// either changes.
QString CLayoutImplement::title() const {
  switch (type()) {
    case 1: return categoryTitle(1);
    case 2: return stockViewTitle();
    case 5:
    case 29: return QStringLiteral("%1-%2").arg(m_sName, stockText(m_currentStock));
    case 8: return categoryTitle(26);
    case 32: return historyTitle();
    case 935: return tr("阶段统计");
    default: return m_sName;
  }
}

// Does nothing while there is no view widget.
void CLayoutImplement::retitle() {
  if (m_pViewWidget) m_pViewWidget->setWindowTitle(title());
}

// Current stock and paging -------------------------------------------------

int CLayoutImplement::indexInRange(const Orvex::tagCodeWithMultiNames& stock) const {
  for (int i = 0; i < m_range.size(); ++i)
    if (m_range[i].nkey == stock.nkey) return i;
  return -1;
}

// Gives each panel in build order the next stock, starting at index `from`, which must lie inside
// the range. It wraps at the end: with 3 stocks, 4 panels and from = 2, the panels get stocks 2,
// 0, 1 and 2.
void CLayoutImplement::spreadPage(int from) {
  if (m_range.isEmpty()) return;
  int i = from;
  for (QWidget* p : m_listPanels) {
    factory()->setPanelAttribute(p, kAttributeStock, Orvex::BuildStock(m_range[i]));
    i = (i + 1) % m_range.size();
  }
}

// Sends the current stock to the container's screen group as compact JSON, with a "cmd" member
// added to the stock's own members. m_currentStock must already hold the new stock.
void CLayoutImplement::announceStock() {
  QJsonObject message = Orvex::BuildStock(m_currentStock);
  message.insert(QStringLiteral("cmd"), QStringLiteral("NowStock"));
  m_endpoint.sendMessage(m_pContainer->screenGroup(), QByteArrayLiteral("Stock"),
                         QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// The central step for a stock change: paging, routing and range changes end here. A new stock is
// stored first, because the announcement, the panel updates and the title read m_currentStock.
// Page size 1 gives all panels the same stock, 2 or more spreads consecutive stocks of the range,
// and 0 leaves the panels' stock alone.
void CLayoutImplement::setCurrentStock(const Orvex::tagCodeWithMultiNames& stock) {
  if (stock.nkey == m_currentStock.nkey) {
    // The same stock again only re-spreads a multi-stock page.
    if (m_nPageSize < 2) return;
    const int i = indexInRange(m_currentStock);
    if (i < 0) return;
    spreadPage(i);
    retitle();
    return;
  }
  m_currentStock = stock;
  Orvex::VisitStock(context(), stock);
  announceStock();
  if (m_nPageSize == 1) {
    const QJsonObject json = Orvex::BuildStock(m_currentStock);
    for (QWidget* p : m_listPanels) factory()->setPanelAttribute(p, kAttributeStock, json);
  } else if (m_nPageSize >= 2) {
    const int i = indexInRange(m_currentStock);
    if (i < 0) return;
    spreadPage(i);
  }
  retitle();
  m_pContainer->saveCurrentScheme();
}

// Passing the current stock again takes the same-stock branch of setCurrentStock, so a multi-stock
// page shows the new neighbours without another visit or announcement. A current stock that is not
// in the new range stays current.
void CLayoutImplement::setRange(const QVector<Orvex::tagCodeWithMultiNames>& range) {
  m_range = range;
  if (indexInRange(m_currentStock) >= 0) setCurrentStock(m_currentStock);
}

// The stock does not change here, so only a size of 2 or more touches the panels; 0 and 1 are just
// stored for later stock changes.
void CLayoutImplement::setPageSize(int size) {
  m_nPageSize = size;
  if (!isInvalid(m_currentStock)) setCurrentStock(m_currentStock);
}

// Moves by count positions in either direction and wraps around the range. When the current stock
// is not in the range there is no position to count from, so the first stock is taken and count is
// ignored.
void CLayoutImplement::scroll(int count) {
  if (m_range.isEmpty()) return;
  const int i = indexInRange(m_currentStock);
  if (i < 0) {
    setCurrentStock(m_range.first());
    return;
  }
  const qint64 size = m_range.size();
  // The sum is made in 64 bits so that a large count cannot overflow. In C++ the remainder of a
  // negative number is negative, hence the second step: index 1, count -3 and size 5 give -2, then
  // 3.
  const qint64 next = ((i + qint64(count)) % size + size) % size;
  // Copied: setCurrentStock may replace the range it came from.
  const Orvex::tagCodeWithMultiNames stock = m_range[int(next)];
  setCurrentStock(stock);
}

void CLayoutImplement::pageUp() {
  if (m_nPageSize > 0) scroll(-m_nPageSize);
}

void CLayoutImplement::pageDown() {
  if (m_nPageSize > 0) scroll(m_nPageSize);
}

// Attribute routing --------------------------------------------------------

void CLayoutImplement::setPanelAttribute(PanelAttibute id, const QJsonValue& value) {
  switch (id) {
    case kAttributeRange:
      setRange(ParseStockArray(context(), value.toArray()));
      return;
    case kAttributeStock: {
      const Orvex::tagCodeWithMultiNames stock = parseStock(value);
      // An invalid stock is dropped before the range is touched, so the present page stays as it
      // is.
      if (isInvalid(stock)) return;
      // The range is replaced first, because setCurrentStock looks the stock up in it to spread a
      // page.
      setRange(Orvex::FilterStockCode(context(), stock));
      setCurrentStock(stock);
      return;
    }
    case kAttributePageSize:
      setPageSize(jsonToInt(value, 0));
      return;
    default:
      for (QWidget* p : m_listPanels) factory()->setPanelAttribute(p, id, value);
  }
}

// Applies a set in a fixed order, whatever order it came in: page size, range, stock, since
// spreading a page needs the first two. take() removes each handled entry, so the panels receive
// only what is left.
void CLayoutImplement::setPanelAttributes(const PanelAttributes& attributes) {
  PanelAttributes rest = attributes;
  if (rest.contains(kAttributePageSize)) setPageSize(jsonToInt(rest.take(kAttributePageSize), 0));
  if (rest.contains(kAttributeRange)) {
    setRange(ParseStockArray(context(), rest.take(kAttributeRange).toArray()));
    // A range given along with the stock is used as it is; only a stock without a range has one
    // derived from it, in the branch below.
    if (rest.contains(kAttributeStock)) setCurrentStock(parseStock(rest.take(kAttributeStock)));
  } else if (rest.contains(kAttributeStock)) {
    const Orvex::tagCodeWithMultiNames stock = parseStock(rest.take(kAttributeStock));
    setRange(Orvex::FilterStockCode(context(), stock));
    setCurrentStock(stock);
  }
  for (QWidget* p : m_listPanels) factory()->setPanelAttributes(p, rest);
  retitle();
}

// Key paging ---------------------------------------------------------------

int CLayoutImplement::panelClassifyType(PanelType t) {
  auto in = [t](int from, int to) { return t >= from && t <= to; };
  if (in(2, 13) || in(15, 17) || t == 21 || t == 23 || t == 27 || t == 33 || t == 34 ||
      t == 38 || t == 40 || t == 41 || t == 64)
    return 1;
  if (t == 14 || t == 24) return 5;
  if (t == 1 || t == 26 || t == 36) return 2;
  if (t == 18) return 4;
  if (t == 19 || t == 20 || t == 22 || t == 25 || in(28, 32) || t == 35 || t == 37 || t == 39 ||
      in(50, 63))
    return 16;
  if (in(70, 74)) return 8;
  return 0;
}

// Tests the first style 2 panel; all the requested bits must be set. Panel type 24 has class 5, so
// it passes for 1, 4 and 5 but not for 2. Asking for 0 matches only a panel without a class, as
// otherwise it would match everything.
bool CLayoutImplement::testPanelClassifyType(int bits) const {
  QWidget* main = panel(0, 2);
  if (!main) return false;
  const int c = panelClassifyType(factory()->panelType(main));
  return (c & bits) == bits && (bits != 0 || c == 0);
}

bool CLayoutImplement::pagesThroughStocks() const {
  return testPanelClassifyType(1) || type() == 18 || type() == 5;
}

// Returns true only when the key was used, so other events can go on to their normal handling. A
// page key counts as used even if the page size is 0 and the stock does not move. The cast relies
// on the event type test before it.
bool CLayoutImplement::customerEvent(QEvent* event) {
  if (event->type() != QEvent::KeyPress || !pagesThroughStocks()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_PageUp) pageUp();
  else if (key == Qt::Key_PageDown) pageDown();
  else return false;
  event->accept();
  return true;
}
