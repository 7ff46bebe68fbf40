/*
 * A panel with no content of its own that records how its host treats it. Group names, attributes
 * and the create call are written to one journal in the order they arrive, and attribute values
 * are also kept with a word for their kind. The group setters still pass on to the base, so bus
 * subscriptions work as in other panels. Painting counts the calls and draws a frame with the name
 * the panel was given.
 */
#include "quote/panels/base/standin_panel.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>

#include <utility>

#include "formula/compiler/formula_records.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Market number and code, such as "1:600000". The cast to int makes the market print as a number
// even if its field is a character type.
QString stockText(const tagCode& stock) {
  return QStringLiteral("%1:%2").arg(int(stock.setcode)).arg(QString::fromUtf8(stock.code));
}

// Works for any entry that stockText accepts as a tagCode. Two stocks give "1:600000,0:000001",
// and an empty list gives an empty text.
template <typename Entry>
QString stocksText(const QVector<Entry>& list) {
  QStringList texts;
  for (const Entry& e : list)
    texts << stockText(e);
  return texts.join(',');
}

}  // namespace

// The name is read back from the member because the parameter has been moved from by then.
CStandInPanel::CStandInPanel(COrvexWidget* host, QString standsFor)
    : CBasePanel(host), standsFor_(std::move(standsFor)) {
  setObjectName(standsFor_);
}

// In the four group setters the entry is written before the base is called, so the journal shows
// what the host asked for even when the base refuses the group and returns false.
bool CStandInPanel::setScreenGroup(QByteArray group) {
  journal_ << "screen:" + QString::fromUtf8(group);
  return CBasePanel::setScreenGroup(group);
}

bool CStandInPanel::setMessageGroup(QByteArray group) {
  journal_ << "message:" + QString::fromUtf8(group);
  return CBasePanel::setMessageGroup(group);
}

bool CStandInPanel::setInnerGroup(QByteArray group) {
  journal_ << "inner:" + QString::fromUtf8(group);
  return CBasePanel::setInnerGroup(group);
}

bool CStandInPanel::setOuterGroup(QByteArray group) {
  journal_ << "outer:" + QString::fromUtf8(group);
  return CBasePanel::setOuterGroup(group);
}

// There is nothing to build, and true keeps the host from discarding the panel. The entry marks
// which groups and attributes came before creation.
bool CStandInPanel::create() {
  journal_ << QStringLiteral("create");
  return true;
}

// All attribute overloads end here. Both lists grow together, so the n-th "attr:" entry in the
// journal belongs to the n-th delivery; the journal holds only the id, the delivery also the kind
// and value.
void CStandInPanel::receive(PanelAttibute id, const QString& kind, const QVariant& value) {
  deliveries_.append({id, kind, value});
  journal_ << QStringLiteral("attr:%1").arg(id);
}

void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const QColor& value) {
  receive(id, QStringLiteral("colour"), value);
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const QFont& value) {
  receive(id, QStringLiteral("font"), value);
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  receive(id, QStringLiteral("bool"), value);
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  receive(id, QStringLiteral("int"), value);
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, QString value) {
  receive(id, QStringLiteral("string"), value);
}
// Stocks are kept as text rather than as records, so a delivery can be compared or printed without
// knowing the type.
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  receive(id, QStringLiteral("stock"), stockText(value));
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id,
                                           const QVector<tagCodeWithMultiNames>& value) {
  receive(id, QStringLiteral("stocks"), stocksText(value));
}
// The list types below all reduce to the same text, so only the kind word tells a pool from a
// plain list of stocks.
void CStandInPanel::setPanelAttributeValue(PanelAttibute id,
                                           const QVector<StrategyPool_listnKey>& value) {
  receive(id, QStringLiteral("pool"), stocksText(value));
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& value) {
  receive(id, QStringLiteral("cxqn"), stocksText(value));
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& value) {
  receive(id, QStringLiteral("jhjj"), stocksText(value));
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& value) {
  receive(id, QStringLiteral("ztzy"), stocksText(value));
}
// From here on the values are pointers. Only a text made from the object is kept, never the
// pointer, so the object need not outlive the call. Null is still recorded as a delivery, with an
// empty text.
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, SelfIndex* value) {
  receive(id, QStringLiteral("formula"), value ? fromGBK(value->code) : QString());
}
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, SKMatchData* value) {
  receive(id, QStringLiteral("skmatch"),
          value ? stockText(value->code) + "," + stockText(value->match_code) : QString());
}
// The first cell alone stands for the whole table, enough to tell one delivery from another when
// their first cells differ.
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, SKForeData* value) {
  receive(id, QStringLiteral("skfore"), value ? QString::number(value->data[0][0]) : QString());
}
// Name and number of stocks, for example "abc:3" for three stocks.
void CStandInPanel::setPanelAttributeValue(PanelAttibute id, const TJInfo* value) {
  receive(id, QStringLiteral("tjinfo"),
          value ? QStringLiteral("%1:%2").arg(value->name).arg(value->stocks.size()) : QString());
}

// Counted before drawing, so paints with and without a skin both add one.
void CStandInPanel::paintEvent(QPainter& painter) {
  ++paints_;
  // A one-pixel outline covers one pixel more than its rectangle's width and height. Taking one
  // off, 100 x 50 to 99 x 49, keeps the right and bottom lines inside the panel.
  const QRectF frame = adjusted(0, 0, -1, -1);
  if (OrvexSkin::CSkinImplement* skin = context().skin()) {
    skin->fillRect(painter, *this, QStringLiteral("PanelClient"));
    skin->drawRect(painter, frame, QStringLiteral("Grid"));
    skin->drawText(painter, *this, Qt::AlignCenter, QStringLiteral("Text"),
                   QStringLiteral("Default"), standsFor_);
    return;
  }
  // Without a skin the host's palette supplies the colour, and the background is left as the host
  // painted it.
  const QPalette& palette = host()->palette();
  painter.setPen(palette.color(QPalette::WindowText));
  painter.drawRect(frame);
  painter.drawText(*this, Qt::AlignCenter, standsFor_);
}

}  // namespace Orvex
