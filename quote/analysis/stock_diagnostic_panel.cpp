/*
 * Keeps one current stock and asks the quote server for its scores, while a child grid lists the
 * stocks of its industry. Module messages and keyboard wizard picks both become a stock passed to
 * setPanelAttributeValue(), which stores it and runs ReqData(). From there sendLevelRequest()
 * notes the request in latest_, response() lets only that request's answer through, and
 * takeAnswer() unpacks it into rows_ and schedules a repaint. The constructor finds the first
 * stock and its industry, so create() must come after it to build the grid on that block; until
 * then grid_ is null and the event handlers check for it.
 */
#include "quote/analysis/stock_diagnostic_panel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {

namespace {

// Runs during static initialisation, so the factory can make the panel by its kind number without
// a call from here. The variable is never read; only its initializer matters.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(64, &MakePanel<CStockDiagnosticPanel>);

constexpr PanelAttibute kAttributeVScroll = 3002;
constexpr PanelAttibute kAttributeHScroll = 3003;
constexpr int kIndustryDomain = 200;

// The length stops at the array's end, so a code that fills the whole array without a terminating
// zero is still read within bounds.
QString codeText(const tagCode& s) { return QString::fromLatin1(s.code, int(qstrnlen(s.code, sizeof s.code))); }

}  // namespace

CStockDiagnosticPanel::CStockDiagnosticPanel(COrvexWidget* host) : CStockPanel(host) {
  // With this as the context object, Qt drops the connection when the panel is destroyed, so the
  // lambda can't run on a dead panel.
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
  if (CQuoteComm* comm = communicator())
    comm->GetStock(comm->GetNKey(0, "000001"), stock_);
  // When no industry holds the stock, block_ keeps its empty member list, which create() tests
  // before giving the grid a domain.
  if (GetHyCode(stock_, block_))
    FilterCode(context(), kIndustryDomain + block_.index, industryStocks_);
}

// grid_ is null if create() never ran; deleting null does nothing.
CStockDiagnosticPanel::~CStockDiagnosticPanel() { delete grid_; }

bool CStockDiagnosticPanel::create() {
  grid_ = new CReportGrid(orvexHost());
  grid_->setScreenGroup(screenGroup());
  grid_->setMessageGroup(messageGroup());
  grid_->create();
  grid_->LoadGridConfig(kGridId);
  grid_->setPanelAttributeValue(kAttributeVScroll, false);
  grid_->setPanelAttributeValue(kAttributeHScroll, false);
  // A first stock in no industry leaves the grid without rows.
  if (!block_.members.isEmpty())
    grid_->SetDomain(kIndustryDomain + block_.index);
  // Sent directly and not through ReqData(): the constructor has already found the industry, and
  // the first stock needs no lookup that could end in a message box.
  sendLevelRequest();
  fillStockData(stock_);
  return true;
}

void CStockDiagnosticPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  stock_ = value;
  ReqData();
}

void CStockDiagnosticPanel::ReqData() {
  CQuoteComm* comm = communicator();
  QVector<tagCodeWithNkey> kind;
  if (comm)
    comm->FilterStockCode(tagCodeWithNkey(stock_), kind);
  // An unknown stock, or a missing communicator, stops here with the message, before a request is
  // sent or the industry is touched.
  if (kind.isEmpty()) {
    CMessageBox::message(host(), QMessageBox::Information, tr("未找到指定品种!"), QMessageBox::Ok);
    return;
  }
  qDebug("send out level command:%s\n", qPrintable(codeText(stock_)));
  fillStockData(stock_);
  sendLevelRequest();
  industryStocks_.clear();
  BlockData found;
  // Filled into a local first, so block_ changes only when an industry was found.
  if (GetHyCode(stock_, found)) {
    block_ = found;
    FilterCode(context(), kIndustryDomain + block_.index, industryStocks_);
    if (grid_)
      grid_->SetDomain(kIndustryDomain + block_.index);
  }
}

void CStockDiagnosticPanel::sendLevelRequest() {
  CQuoteComm* comm = communicator();
  CQuoteRequest* request = comm ? comm->GetLevelData(stock_) : nullptr;
  if (!request)
    return;
  // Noted and connected before SendRequest(), so the answer finds both its slot and a matching
  // latest_.
  latest_ = request;
  connect(request, &CQuoteRequest::response, this, &CStockDiagnosticPanel::response);
  comm->SendRequest(request);
}

void CStockDiagnosticPanel::response() {
  // sender() is set only while a signal is being delivered, so a direct call of this method does
  // nothing.
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request || request != latest_)
    return;
  takeAnswer(request->answer(0), request->answerSize(0));
}

void CStockDiagnosticPanel::takeAnswer(const char* answer, int bytes) {
  // An answer of another type leaves the rows already shown as they are.
  if (StoredAnswerType(answer, bytes) != kAnswerType)
    return;
  rows_.clear();
  tagAnsHeader header;
  // Copied out because the raw bytes need not be aligned for the header struct.
  std::memcpy(&header, answer, sizeof header);
  // The body length of the header, as far as the stored bytes reach.
  const long long body = std::min<long long>(header.rawLength, bytes - kAnswerHeaderSize);
  // Whole rows only: a body of 84 bytes gives 84 / 12 = 7 rows, and one of 90 also gives 7, its
  // last 6 bytes ignored.
  const int n = int(body / static_cast<long long>(sizeof(level_ans)));
  qDebug("received level data count=%d\n", n);
  rows_.resize(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(rows_.data()), answer + kAnswerHeaderSize, size_t(n) * sizeof(level_ans));
  host()->update();
}

void CStockDiagnosticPanel::onModuleMessage(QByteArray topic, QByteArray message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  // The empty group is refused on its own, since an empty topic would otherwise equal it and match
  // a panel that has no group.
  if (!doc.isObject() || innerGroup().isEmpty() || topic != innerGroup())
    return;
  const QJsonObject object = doc.object();
  const QString cmd = object.value(QStringLiteral("cmd")).toString();
  const QString sender = object.value(QStringLiteral("sender")).toString();
  const QStringList followed = host()->property("__event__").toStringList();
  if (!followed.contains(sender, Qt::CaseSensitive) || cmd != QLatin1String("StockChanged"))
    return;
  tagCodeWithMultiNames stock{};
  ParseStock(context(), object.value(QStringLiteral("stock")).toObject(), stock);
  setPanelAttributeValue(kAttributeStock, stock);
}

// Scans the blocks in configuration order and stops at the first that holds the stock, so a stock
// listed in two blocks gets the earlier one.
bool CStockDiagnosticPanel::GetHyCode(const tagCodeWithNkey& stock, BlockData& block) const {
  for (const BlockData& b : context().config().getAllIndustryBlock())
    for (const tagCodeWithMultiNames& member : b.members)
      if (tagCodeWithNkey(member) == stock) {
        block = b;
        return true;
      }
  return false;
}

void CStockDiagnosticPanel::keyguyFinished(QJsonObject content) {
  // Other kinds of wizard result are ignored. Here the content object itself describes the stock,
  // while a module message nests it under "stock".
  if (content.value(QStringLiteral("content_type")).toInt() != 3)
    return;
  tagCodeWithMultiNames stock{};
  ParseStock(context(), content, stock);
  setPanelAttributeValue(kAttributeStock, stock);
}

void CStockDiagnosticPanel::OnLook() {
  const QJsonObject attr = BuildPanelAttibute(kAttributeStock, BuildStock(stock_));
  const QJsonObject message{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), QJsonArray{attr}}};
  endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                         QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CStockDiagnosticPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  // The grid has a fixed size and only its top follows the panel: with y() at 30 it spans 239 to
  // 501. Below the minimum width or height it keeps its last rectangle.
  if (grid_ && width() >= kMinWidth && height() >= 300)
    grid_->setRect(QRectF(526, y() + 209, 625, 262));
}

bool CStockDiagnosticPanel::keyPressEvent(QKeyEvent* event) { return grid_ && grid_->keyPressEvent(event); }

bool CStockDiagnosticPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton)
    return true;
  return grid_ && grid_->mousePressEvent(event);
}

bool CStockDiagnosticPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton)
    return true;
  return grid_ && grid_->mouseReleaseEvent(event);
}

bool CStockDiagnosticPanel::mouseMoveEvent(QMouseEvent* event) { return grid_ && grid_->mouseMoveEvent(event); }

bool CStockDiagnosticPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  return grid_ && grid_->mouseDoubleClickEvent(event);
}

void CStockDiagnosticPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (grid_)
    grid_->dragEnterEvent(event);
}

}  // namespace Orvex
