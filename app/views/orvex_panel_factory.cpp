/*
 * Adapts the layout builder's factory calls to Orvex::COrvexWidget. createHost makes the host,
 * createPanel then fills it, and the group, attribute and event calls work on that host
 * afterwards. Hosts travel as plain QWidget pointers, so the type is recovered by qobject_cast; a
 * null or foreign widget ends in a neutral result (no action, false, 0, Null or an empty set). The
 * factory keeps no list of its hosts, only the context pointer.
 */
#include "app/views/orvex_panel_factory.h"

#include <type_traits>

#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"

namespace orvex::views {

// The seam's numbers are the quote library's own.
static_assert(std::is_same_v<PanelType, Orvex::PanelType> &&
                  std::is_same_v<PanelStyle, Orvex::PanelStyle> &&
                  std::is_same_v<PanelAttributes, Orvex::PanelAttibutes>,
              "layout numbers are the panel host's");
// The ids cross the seam as bare numbers, so a mismatch would otherwise compile and address a
// different attribute. The second pair has different names on the two sides.
static_assert(kAttributeStock == Orvex::kAttributeStock &&
                  kAttributeRange == Orvex::kAttributeStockList,
              "attribute ids are the panel host's");

namespace {
// qobject_cast gives null for null, so callers need just one test. The const overload lets the
// const queries work without casting constness away.
Orvex::COrvexWidget* hostOf(QWidget* widget) { return qobject_cast<Orvex::COrvexWidget*>(widget); }
const Orvex::COrvexWidget* hostOf(const QWidget* widget) {
  return qobject_cast<const Orvex::COrvexWidget*>(widget);
}
}  // namespace

QWidget* COrvexPanelFactory::createHost(QWidget* parent, QWidget* hostView) {
  // Resolved at each call: without a given context, the process's instance is first asked for when
  // a host is made, not when the factory is.
  Orvex::COrvexGlobal& context = context_ ? *context_ : Orvex::COrvexGlobal::Instance();
  return new Orvex::COrvexWidget(context, parent, hostView);
}

bool COrvexPanelFactory::createPanel(QWidget* host, PanelType type, PanelStyle style,
                                     const PanelAttributes* attributes) {
  Orvex::COrvexWidget* orvexHost = hostOf(host);
  // False means a foreign widget or a refusal by the host; isHost tells the two apart.
  return orvexHost && orvexHost->createPanel(type, style, attributes);
}

void COrvexPanelFactory::setScreenGroup(QWidget* host, const QByteArray& group) {
  if (Orvex::COrvexWidget* h = hostOf(host))
    h->setScreenGroup(group);
}

void COrvexPanelFactory::setMessageGroup(QWidget* host, const QByteArray& group) {
  if (Orvex::COrvexWidget* h = hostOf(host))
    h->setMessageGroup(group);
}

void COrvexPanelFactory::setInnerGroup(QWidget* host, const QByteArray& group) {
  if (Orvex::COrvexWidget* h = hostOf(host))
    h->setInnerGroup(group);
}

bool COrvexPanelFactory::isHost(const QObject* object) const {
  return qobject_cast<const Orvex::COrvexWidget*>(object) != nullptr;
}

PanelType COrvexPanelFactory::panelType(const QWidget* host) const {
  const Orvex::COrvexWidget* h = hostOf(host);
  return h ? h->panelType() : 0;
}

PanelStyle COrvexPanelFactory::panelStyle(const QWidget* host) const {
  const Orvex::COrvexWidget* h = hostOf(host);
  return h ? h->panelStyle() : 0;
}

QJsonValue COrvexPanelFactory::panelAttribute(const QWidget* host, PanelAttibute id) const {
  const Orvex::COrvexWidget* h = hostOf(host);
  return h ? h->panelAttribute(id) : QJsonValue(QJsonValue::Null);
}

PanelAttributes COrvexPanelFactory::panelAttributes(const QWidget* host) const {
  const Orvex::COrvexWidget* h = hostOf(host);
  return h ? h->panelAttributes() : PanelAttributes();
}

bool COrvexPanelFactory::setPanelAttribute(QWidget* host, PanelAttibute id, const QJsonValue& value) {
  Orvex::COrvexWidget* h = hostOf(host);
  return h && h->setPanelAttribute(id, value);
}

bool COrvexPanelFactory::setPanelAttributes(QWidget* host, const PanelAttributes& attributes) {
  Orvex::COrvexWidget* h = hostOf(host);
  return h && h->setPanelAttributes(attributes);
}

bool COrvexPanelFactory::preEvent(QWidget* host, QEvent* event) {
  Orvex::COrvexWidget* h = hostOf(host);
  return h && h->preEvent(event);
}

}  // namespace orvex::views
