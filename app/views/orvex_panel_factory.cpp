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

namespace {
Orvex::COrvexWidget* hostOf(QWidget* widget) { return qobject_cast<Orvex::COrvexWidget*>(widget); }
}  // namespace

QWidget* COrvexPanelFactory::createHost(QWidget* parent, QWidget* hostView) {
  Orvex::COrvexGlobal& context = context_ ? *context_ : Orvex::COrvexGlobal::Instance();
  return new Orvex::COrvexWidget(context, parent, hostView);
}

bool COrvexPanelFactory::createPanel(QWidget* host, PanelType type, PanelStyle style,
                                     const PanelAttributes* attributes) {
  Orvex::COrvexWidget* orvexHost = hostOf(host);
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

}  // namespace orvex::views
