/*
 * Lays a two-button bar over the panel, turns its clicks into bus messages and listens for the
 * reply. A click on the arrow does not change the arrow: its label moves when
 * "StockExternVisibleChanged" arrives, so it follows the reported state and not the request. The
 * panel paints nothing itself, so the bar has to be placed again at each resize.
 */
#include "quote/level2/stock_extern_title_panel.h"

#include <QJsonObject>
#include <QWidget>

#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/level2/panel_support.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// The initialiser registers the panel kind when the program or library loads; the variable itself
// is never read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(43, &MakePanel<CStockExternTitlePanel>);

CQuoteComm* communicatorOf(COrvexGlobal& context) { return context.quoteLink().communicator(); }

}  // namespace

CStockExternTitlePanel::CStockExternTitlePanel(COrvexWidget* host)
    : CBasePanel(host), switchBar_(new CSwitchEx(context(), host, Qt::Horizontal, QMargins())) {
  switchBar_->setContentsMargins(0, 0, 0, 0);
  switchBar_->changeMode(CSwitchEx::ModeButton);
  arrowItem_ = switchBar_->AddNormalSwitch(SWITCH_ARROW_UP, [this] { onSwitchFunctional(Toggle); });
  switchBar_->AddNormalSwitch(tr("逐笔委托"), [this] { onSwitchFunctional(DetailOrder); });
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
  // Without a communicator there is nothing to connect to, and updateVisableState() then hides the
  // host.
  if (CQuoteComm* comm = communicatorOf(context()))
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CStockExternTitlePanel::updateVisableState);
}

CStockExternTitlePanel::~CStockExternTitlePanel() { delete switchBar_; }

bool CStockExternTitlePanel::create() {
  // Shown here, the host may already have sent its size while it had no panel.
  placeBar();
  updateVisableState();
  return true;
}

void CStockExternTitlePanel::paintEvent(QPainter&) {}

void CStockExternTitlePanel::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  placeBar();
}

void CStockExternTitlePanel::placeBar() {
  const int left = int(std::lround(x())), top = int(std::lround(y()));
  // Edges are rounded, not sizes, and QRect's corners are inclusive, hence the - 1. With x 10.4
  // and width 20.3 the bar covers pixels 10 to 30, and a neighbour starting at 30.7 begins at 31,
  // with neither gap nor overlap.
  const int right = int(std::lround(x() + width())) - 1, bottom = int(std::lround(y() + height())) - 1;
  switchBar_->setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void CStockExternTitlePanel::onSwitchFunctional(StockExternFunctional functional) {
  if (functional == Toggle) {
    // The arrow is an action, not a place: the chosen function stays current.
    if (lastItem_)
      switchBar_->SetCurSel(lastItem_, false);
  } else {
    lastItem_ = switchBar_->GetCurItem();
  }
  const QWidget* h = host();
  sendInnerMsg(QJsonObject{
      {"cmd", "SwitchStockExtern"}, {"functional", int(functional)}, {"sender", h ? h->objectName() : QString()}});
}

void CStockExternTitlePanel::onModuleMessage(QByteArray topic, QByteArray message) {
  QJsonObject object;
  if (!AcceptedMessage(*this, topic, message, object) ||
      object.value(QStringLiteral("cmd")).toString() != QLatin1String("StockExternVisibleChanged"))
    return;
  // A missing or non-boolean "visible" counts as hidden and turns the arrow up.
  const bool visible = object.value(QStringLiteral("visible")).toBool(false);
  switchBar_->SetItemLabel(arrowItem_, visible ? SWITCH_ARROW_DOWN : SWITCH_ARROW_UP);
}

void CStockExternTitlePanel::updateVisableState() {
  CQuoteComm* comm = communicatorOf(context());
  if (QWidget* h = host())
    h->setVisible(comm && comm->QuoteType() == 2);
}

}  // namespace Orvex
