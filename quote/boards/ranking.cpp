/*
 * Shows nine boards of ranked stocks in a three by three grid for one chosen domain and lets the
 * user pick a stock from them. The side switch, a host attribute, a resize, a timer and a restored
 * link lead to OnReqData(), which asks through load_; response() checks the answer and swaps in
 * new lists_. dataChanged_ tells whether lists_ may be painted or picked from, and is cleared when
 * the domain changes or a load fails for good. CalcIt() has to run before a request, since the row
 * count it computes is part of the question.
 */
#include "quote/boards/ranking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include <cmath>

#include "quote/boards/board_cells.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"
#include "quote/comm/answer_layout.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(26, &MakePanel<CPTRanking>);

constexpr PanelAttibute kAttributeDomain = 4008;
constexpr int kRankingType = 1205;
// Stands for a missing value in the lists; valueText() shows it as "--".
constexpr double kNoValue = 7654321;

bool isValue(double v) { return std::isfinite(v) && std::fabs(v - kNoValue) >= 1e-6; }

// The length is bounded by the array, so a code that fills it without a closing zero is read
// correctly.
QString codeText(const tagCode& stock) {
  return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

}  // namespace

// lists_ starts as an empty object, not null, so count() can be called before the first answer.
CPTRanking::CPTRanking(COrvexWidget* host) : CBasePanel(host), lists_(std::make_unique<RankingLists>()) {
  timerId_ = startTimer(kRefreshMs, Qt::CoarseTimer);
  connect(&load_, &CPanelLoad::finished, this, [this](bool loaded) { failed_ = !loaded; });
  // A link that came back: the lists are asked anew, a load under way too.
  if (CQuoteComm* comm = context().quoteLink().communicator())
    connect(comm, &CQuoteComm::complete, this, [this](bool ok) {
      if (!ok)
        return;
      // -1 is none of the switch's domains, so the test in OnReqData() for a load already under
      // way does not hold and a new one starts.
      askedDomain_ = -1;
      OnReqData();
    });
}

CPTRanking::~CPTRanking() {
  delete switch_;
  items_.clear();
}

bool CPTRanking::create() {
  InitSwitch();
  return true;
}

void CPTRanking::InitSwitch() {
  switch_ = new CSwitchEx(context(), host(), Qt::Vertical, QMargins());
  switch_->changeMode(CSwitchEx::ModeButton);
  const struct {
    int domain;
    QString label;
  } domains[] = {{6, tr("沪深A股")}, {0, tr("沪A综合")}, {2, tr("深A综合")}, {13, tr("创业综合")}};
  for (const auto& d : domains) {
    const int domain = d.domain;
    items_.insert(domain, switch_->AddNormalSwitch(d.label, [this, domain] { OnLeftSwitch(domain); }));
  }
  switch_->show();
  // Sets rows_ before the first selection, since OnReqData() does nothing while rows_ is 0.
  CalcIt();
  switch_->SetCurSel(items_.value(6), true);
}

void CPTRanking::CalcIt() {
  double left = x();
  double area = width();
  if (switch_) {
    switch_->setGeometry(0, 0, kSwitchWidth, int(height()));
    left += kSwitchWidth;
    area -= kSwitchWidth;
  }
  const double w = area / 3;
  const double h = height() / 3;
  // Boards run down the columns: k / 3 is the column and k % 3 the row, so board 5 is at the
  // bottom of the middle column.
  for (int k = 0; k < kBoards; ++k)
    boards_[k] = QRectF(left + (k / 3) * w, y() + (k % 3) * h, w, h);
  // The whole rows that fit under the title. With h 200, a title of 30 and rows of 20, floor(8.5)
  // gives 8. A cell lower than its title would give a negative count, which the clamp makes 0.
  rows_ = std::clamp(int(std::floor((h - titleHeight_) / rowHeight_)), 0, int(RankingLists::kRoom));
  // Narrow cells show less: mode 1 has name and value, 2 adds the price, 3 adds the code, and 0
  // leaves the lines blank. A width of 250 gives mode 2.
  columnMode_ = w < 170 ? 0 : w < 240 ? 1 : w < 300 ? 2 : 3;
}

void CPTRanking::OnReqData() {
  CQuoteComm* comm = context().quoteLink().communicator();
  if (!comm || !comm->IsConnected() || rows_ <= 0)
    return;
  // A load for the same question is left to finish; a changed domain or row count starts a new
  // one.
  if (load_.isLoading() && askedDomain_ == domain_ && askedRows_ == rows_)
    return;
  askedDomain_ = domain_;
  askedRows_ = rows_;
  load_.start([this] { return sendRequest(); });
}

CQuoteRequest* CPTRanking::sendRequest() {
  CQuoteComm* comm = context().quoteLink().communicator();
  CQuoteRequest* request = comm ? comm->GetZHSort(askedDomain_, askedRows_) : nullptr;
  if (!request)
    return nullptr;
  // Connected before sending, so that no answer can come ahead of the slot.
  connect(request, &CQuoteRequest::response, this, &CPTRanking::response);
  if (comm->SendRequest(request))
    return request;
  delete request;  // refused: still ours
  return nullptr;
}

void CPTRanking::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  // sender() is valid only in a slot called by a signal. An answer from a request that load_ no
  // longer owns is ignored.
  if (!request || !load_.owns(request))
    return;
  if (!takeAnswer(*request)) {
    // Until the tries are spent isFailed() stays false and the old lists remain on view.
    load_.failed("ranking answer missing or damaged");
    if (load_.isFailed())
      dataChanged_ = false;  // nothing it did not receive
    repaint();
    return;
  }
  load_.succeeded();
  dataChanged_ = true;
  // selectFirst_ stays set until ChangeGP() finds a stock, so an empty first board is tried again
  // with the next answer.
  if (selectFirst_) {
    selRow_ = 0;
    selBoard_ = 0;
    ChangeGP();
  }
  repaint();
}

bool CPTRanking::takeAnswer(CQuoteRequest& request) {
  const char* answer = request.answer(0);
  const int bytes = request.answerSize(0);
  // An expired request stores a header with no body.
  if (!answer || bytes <= kAnswerHeaderSize || StoredAnswerType(answer, bytes) != kRankingType)
    return false;
  // An answer for the domain shown before a switch must not fill the boards.
  const char* asked = request.request(0);
  if (!asked || quint8(asked[kRequestHeaderSize + 2]) != quint8(domain_))
    return false;
  // Read into a fresh object, so a damaged answer leaves the lists on view untouched.
  auto lists = std::make_unique<RankingLists>();
  if (!lists->read(answer + kAnswerHeaderSize, bytes - kAnswerHeaderSize))
    return false;
  lists->resolve(context().quoteLink());
  lists_ = std::move(lists);
  return true;
}

void CPTRanking::OnLeftSwitch(int domain) {
  // Set before the host attribute, so if the host hands the value back, setPanelAttributeValue()
  // sees no change and returns.
  domain_ = domain;
  if (switch_)
    switch_->SetCurSel(items_.value(domain), false);
  orvexHost()->setPanelAttribute(kAttributeDomain, domain);
  // The old lists belong to another domain and must not be painted or picked from while the new
  // ones load.
  dataChanged_ = false;
  failed_ = false;
  selectFirst_ = true;
  OnReqData();
}

// Unlike OnLeftSwitch(), this leaves selectFirst_ alone, so it does not itself ask for the first
// stock to be selected.
void CPTRanking::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id != kAttributeDomain || value == domain_)
    return;
  domain_ = value;
  if (switch_ && items_.contains(value))
    switch_->SetCurSel(items_.value(value), false);
  dataChanged_ = false;
  failed_ = false;
  CalcIt();
  OnReqData();
}

void CPTRanking::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timerId_)
    OnReqData();
}

void CPTRanking::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  CalcIt();
  OnReqData();
}

// Besides answering, it stores the hit in selBoard_ and selRow_. A title hit keeps the board with
// row -1 and returns false. A point 45 pixels below the title, with rows of 20, gives row 2; the
// row may lie beyond the list, so callers compare it with count().
bool CPTRanking::HitTest(QPointF point) {
  for (int k = 0; k < kBoards; ++k) {
    if (!boards_[k].contains(point))
      continue;
    selBoard_ = k;
    selRow_ = -1;
    const double d = point.y() - boards_[k].y() - titleHeight_;
    if (d <= 0)
      return false;
    selRow_ = int(d / rowHeight_);
    return true;
  }
  selBoard_ = selRow_ = -1;
  return false;
}

void CPTRanking::ChangeGP() {
  if (!dataChanged_ || selRow_ < 0 || selBoard_ < 0 || selBoard_ >= kBoards)
    return;
  // Rows beyond the list hold no stock.
  if (selRow_ >= lists_->count(selBoard_))
    return;
  stock_ = lists_->stock(selBoard_, selRow_);
  selectFirst_ = false;
  notifyStockChanged(true);
}

void CPTRanking::LButtonDown(QPointF point) {
  if (!HitTest(point))
    return;
  ChangeGP();
  repaint();
}

void CPTRanking::LButtonDblClk(QPointF point) {
  if (!HitTest(point) || !dataChanged_ || selRow_ >= lists_->count(selBoard_))
    return;
  const tagCodeWithMultiNames& stock = lists_->stock(selBoard_, selRow_);
  const QJsonObject view{{QStringLiteral("type"), 2},
                         {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(kAttributeStock, BuildStock(stock))}}};
  context().visitStock(stock);
  endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                         QJsonDocument(view).toJson(QJsonDocument::Compact));
}

bool CPTRanking::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    LButtonDown(event->localPos());
  return true;
}

bool CPTRanking::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    LButtonDblClk(event->localPos());
  return true;
}

void CPTRanking::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  // Before the first answer neither branch applies, which leaves the background and the border.
  if (dataChanged_)
    DrawIt(painter);
  else if (failed_)
    drawLoadFailed(painter, QRectF(x() + kSwitchWidth, y(), width() - kSwitchWidth, height()));
  skin->drawRect(painter, QRectF(x() + kSwitchWidth, y(), width() - kSwitchWidth, height()),
                 QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

QString CPTRanking::boardTitle(int board) const {
  switch (board) {
    case 0:
      return tr("今日涨幅排名");
    case 1:
      return tr("今日跌幅排名");
    case 2:
      return tr("今日振幅排名");
    case 3:
      return tr("5分钟涨速排名");
    case 4:
      return tr("5分钟跌速排名");
    case 5:
      return tr("今日量比排名");
    case 6:
      return tr("今日委比前%1名").arg(rows_);
    case 7:
      return tr("今日委比后%1名").arg(rows_);
    default:
      return tr("今日成交额排名");
  }
}

QPair<QString, QString> CPTRanking::valueText(int board, double value) const {
  if (!isValue(value))
    return {tr("--"), QStringLiteral("TXT")};
  // Board 8 holds amounts and board 5 plain ratios; the rest are percentages, so 2.5 reads "2.50"
  // on board 5 and "2.50%" on board 0.
  if (board == 8)
    return {MakeJE3(value), QStringLiteral("TXT")};
  const QString color = GetPriceColor(value, 0);
  if (board == 5)
    return {QString::number(value, 'f', 2), color};
  return {QStringLiteral("%1%").arg(QString::number(value, 'f', 2)), color};
}

void CPTRanking::DrawIt(QPainter& painter) {
  if (height() < 200 || width() < 500)
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  for (int k = 0; k < kBoards; ++k) {
    DrawOneCell(painter, k, boardTitle(k));
    skin->drawRect(painter, boards_[k], QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
  }
}

void CPTRanking::DrawOneCell(QPainter& painter, int board, const QString& title) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF& cell = boards_[board];
  // The clip keeps long texts inside the cell. The restore() at the end has to match this save(),
  // or the clip would stay in force for the next board.
  painter.save();
  painter.setClipRect(cell);
  skin->drawText(painter, QRectF(cell.x(), cell.y(), cell.width(), titleHeight_), Qt::AlignHCenter | Qt::AlignVCenter,
                 QStringLiteral("RankFontColor"), QStringLiteral("RankTitle"), title);
  // Boards 1, 4 and 7, the middle row of the grid, rank from the low end.
  const QString badge = board % 3 == 1 ? QStringLiteral("RankNumBgColor2") : QStringLiteral("RankNumBgColor1");
  for (int i = 0; i < rows_; ++i) {
    const QRectF row(cell.x(), cell.y() + titleHeight_ + rowHeight_ * i, cell.width(), rowHeight_);
    skin->fillRect(painter, row, i % 2 == 0 ? QStringLiteral("RankFillColor2") : QStringLiteral("RankFillColor"));
    if (i >= lists_->count(board))
      continue;
    const bool selected = board == selBoard_ && i == selRow_;
    if (selected)
      skin->fillRect(painter, row, QStringLiteral("GRIDHIGHLINE"));
    const RankingItem& item = lists_->item(board, i);
    const StkInfo& record = lists_->record(board, i);
    const auto [text, color] = valueText(board, item.value);
    DrawOneLine(painter, row, QString::number(i + 1), badge, lists_->stock(board, i), record.precise, item.price,
                record.close, text, color, selected);
  }
  painter.restore();
}

void CPTRanking::DrawOneLine(QPainter& painter, const QRectF& row, const QString& rank, const QString& badgeColor,
                             const tagCodeWithMultiNames& stock, int decimals, double price, double preClose,
                             const QString& valueText, const QString& valueColor, bool selected) {
  if (columnMode_ == 0)
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString sel = QStringLiteral("RankSelColor");
  const QRectF badge(row.x() + 12, row.y() + rowHeight_ / 2 - 9, 18, row.height() + 18 - rowHeight_);
  skin->fillRoundRect(painter, badge, 3, badgeColor);
  skin->drawText(painter, badge, Qt::AlignHCenter | Qt::AlignVCenter, selected ? sel : QStringLiteral("RankNumColor"),
                 QStringLiteral("StockPrice"), rank);
  // Space is given out from the edges: code 60 on the left, value 90 and price 70 on the right,
  // and the name gets the rest. A row 360 wide in mode 3 leaves 312 - 60 - 90 - 70 = 92 for it.
  QRectF content(row.x() + 36, row.y(), row.width() - 48, row.height());
  if (columnMode_ == 3) {
    skin->drawText(painter, content, kAlignLeft, selected ? sel : QStringLiteral("RankCodeColor"),
                   QStringLiteral("StockText"), codeText(stock));
    content.setLeft(content.left() + 60);
  }
  skin->drawText(painter, content, kAlignRight, selected ? sel : valueColor, QStringLiteral("Stock"), valueText);
  content.setRight(content.right() - 90);
  if (columnMode_ >= 2) {
    if (!std::isfinite(price))
      skin->drawText(painter, content, kAlignRight, selected ? sel : QStringLiteral("TXT"), QStringLiteral("Stock"),
                     tr("--"));
    else
      skin->drawPrice(painter, content, kAlignRight, selected ? sel : GetPriceColor(price, preClose),
                      QStringLiteral("Stock"), price, decimals, false, false);
    content.setRight(content.right() - 70);
  }
  skin->drawText(painter, content, kAlignLeft, selected ? sel : QStringLiteral("RankCodeColor"), QStringLiteral("Stock"),
                 GetStockNameByLocale(stock, QLocale()));
}

void CPTRanking::repaint() {
  if (QWidget* h = host())
    h->update();
}

}  // namespace Orvex
