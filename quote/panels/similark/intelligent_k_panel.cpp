/*
 * Keeps three match lists fresh from the web and opens single stocks in another view. A repeating
 * timer starts a chain of requests: requestStep sends one, stepAnswered stores its list and sends
 * the next, and step_ marks the chain as running. The switch bar decides which stored list goes to
 * the grid. The search button, the keyboard wizard, a stock set from outside and the Enter key all
 * lead to OpenSimilK, which searches first and sends its message only on success. The grid,
 * widgets and timers exist only after create, so methods that can run earlier test for them.
 */
#include "quote/panels/similark/intelligent_k_panel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QUrlQuery>
#include <QVariant>

#include <cmath>

#include "common/dialogs/image_button.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/similark/similar_k_data.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/keyguy/key_guy.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Only the initializer's side effect matters: it registers the maker of panel kind 28 when the
// program's static objects are set up.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(28, &MakePanel<CIntelligentKPanel>);

constexpr int kEditWidth = 460;
constexpr int kButtonWidth = 98;
constexpr int kRowHeight = 38;
constexpr int kRowBottom = 220;
constexpr int kMargin = 100;

// The refresh chain: step 1 to 3, the web function asked and whether it
// gets top=10.
struct ChainStep {
  const char* title;
  bool top;
};
// The order is that of the requests, not of the switch bar: steps 1, 2 and 3 fill the lists shown
// by switch items 2, 0 and 1. The translated title is also the key under which the configuration
// is asked for the URL.
const ChainStep kSteps[3] = {{QT_TRANSLATE_NOOP("Orvex::CIntelligentKPanel", "今日最相似"), true},
                             {QT_TRANSLATE_NOOP("Orvex::CIntelligentKPanel", "最可能上涨"), false},
                             {QT_TRANSLATE_NOOP("Orvex::CIntelligentKPanel", "匹配涨最优"), false}};

QString codeOf(const tagCode& stock) {
  return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

int msec(std::chrono::milliseconds ms) { return int(ms.count()); }

}  // namespace

// Until a stock is set from outside, the current one is code 000001 of market 0.
CIntelligentKPanel::CIntelligentKPanel(COrvexWidget* host) : CStockPanel(host) {
  ParseStock(context(), QJsonObject{{QStringLiteral("setcode"), 0}, {QStringLiteral("code"), QStringLiteral("000001")}},
             stock_);
}

CIntelligentKPanel::~CIntelligentKPanel() {
  // The answer of a running chain is dropped with its request.
  if (reply_) {
    // Disconnected first because abort emits finished at once, which would run stepAnswered on a
    // page that is being destroyed.
    reply_->disconnect(this);
    reply_->abort();
    delete reply_;
    reply_ = nullptr;
  }
  // The grid and the widgets are held by QPointer, so one that its host has already destroyed
  // reads null here and is not deleted twice.
  delete grid_;
  delete switch_;
  delete edit_;
  if (button_)
    button_->disconnect(this);
  delete button_;
  delete keyGuy_;
  delete openTimer_;
  delete refreshTimer_;
  delete replyTimer_;
}

CSwitchEx* CIntelligentKPanel::switchBar() const { return switch_; }
QLineEdit* CIntelligentKPanel::edit() const { return edit_; }
CImageButton* CIntelligentKPanel::searchButton() const { return button_; }
CKeyGuy* CIntelligentKPanel::keyGuy() const { return keyGuy_; }

// The grid must follow the page's group because its double click sends to its own screen group.
// Before create there is no grid yet, and create copies the groups then.
bool CIntelligentKPanel::setScreenGroup(QByteArray group) {
  if (grid_)
    grid_->setScreenGroup(group);
  return CStockPanel::setScreenGroup(group);
}

bool CIntelligentKPanel::setMessageGroup(QByteArray group) {
  if (grid_)
    grid_->setMessageGroup(group);
  return CStockPanel::setMessageGroup(group);
}

bool CIntelligentKPanel::create() {
  grid_ = new CIntelligentKGrid(orvexHost());
  grid_->setScreenGroup(screenGroup());
  grid_->setMessageGroup(messageGroup());
  grid_->create();
  for (PanelAttibute id : {3001, 3002, 3003})
    grid_->setPanelAttributeValue(id, false);
  grid_->LoadGridConfig(9100);

  switch_ = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
  switch_->changeMode(CSwitchEx::ModeButton);
  switch_->show();
  // Comes after the grid is made, because OnSwitchItemChanged does nothing without one.
  InitSwitch();

  edit_ = new QLineEdit(host());
  edit_->setFixedSize(kEditWidth, kRowHeight);
  edit_->setPlaceholderText(tr("请输入代码/简称"));

  button_ = new CImageButton(host());
  button_->setFixedSize(kButtonWidth, kRowHeight);
  button_->setFocusPolicy(Qt::ClickFocus);
  button_->setImage(QStringLiteral("IKSearchBtn"));
  connect(button_, &CImageButton::clicked, this, &CIntelligentKPanel::OnSearch);

  // Registered under this exact name only if nobody has done so before, so that the type can be
  // found by its name.
  if (QMetaType::type("Orvex::StockCodeType") == QMetaType::UnknownType)
    qRegisterMetaType<StockCodeType>("Orvex::StockCodeType");
  edit_->setProperty("filter", QVariant::fromValue(StockCodeType{{50, 0, 0}}));

  QWidget* owner = host()->parentWidget() ? host()->parentWidget() : host();
  keyGuy_ = new CKeyGuy(context(), owner);
  keyGuy_->bindEdit(edit_, KEYGUY_BOTTOM);
  connect(keyGuy_, &CKeyGuy::keyguyFinished, this, &CIntelligentKPanel::keyguyFinished);

  openTimer_ = new QTimer(this);
  openTimer_->setSingleShot(true);
  connect(openTimer_, &QTimer::timeout, this, &CIntelligentKPanel::OnTimerSimK);
  refreshTimer_ = new QTimer(this);
  connect(refreshTimer_, &QTimer::timeout, this, &CIntelligentKPanel::ReqData);
  // The interval is read only here, so a later change of the setting does not reach a page already
  // made; the timeout and the open delay are read at each use.
  refreshTimer_->start(msec(similarKSettings().refreshInterval));
  // With this page as its context the call is dropped if the page is destroyed before the delay is
  // over.
  QTimer::singleShot(msec(similarKSettings().firstRefresh), this, &CIntelligentKPanel::ReqData);

  fillStockData(stock_);
  return true;
}

void CIntelligentKPanel::InitSwitch() {
  if (!switch_)
    return;
  switch_->ClearAll();
  switch_->AddNormalSwitch(tr("最可能上涨"), [this] { OnSwitchItemChanged(0); });
  switch_->AddNormalSwitch(tr("匹配涨最优"), [this] { OnSwitchItemChanged(1); });
  switch_->AddNormalSwitch(tr("今日最相似"), [this] { OnSwitchItemChanged(2); });
  switch_->SetCurSel(0, true);
}

void CIntelligentKPanel::OnSwitchItemChanged(int index) {
  if (!grid_ || index < 0 || index > 2)
    return;
  // The order must match the items added in InitSwitch. The item also picks the grid layout, 9100
  // to 9102, while the domain stays the same for all three.
  const QVector<SKMatchData>* lists[3] = {&mostLikely_, &bestMatched_, &mostSimilar_};
  grid_->LoadGridConfig(9100 + index);
  grid_->SetDomain(*lists[index], kDomain);
}

void CIntelligentKPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  fillStockData(value);
  // Starting a running timer restarts it, so of several stocks set within the delay only the last
  // one opens. Before create the stock just becomes current.
  if (openTimer_)
    openTimer_->start(msec(similarKSettings().openDelay));
}

// The refresh chain.

void CIntelligentKPanel::ReqData() {
  // A timer tick during a running chain is ignored. Three steps of up to 5 s each can last as long
  // as the 15 s interval.
  if (step_ != 0)
    return;
  requestStep(1);
}

void CIntelligentKPanel::requestStep(int step) {
  const ChainStep& s = kSteps[step - 1];
  const QByteArray configured = context().config().getWebFunction(tr(s.title)).url;
  QUrl url(QString::fromUtf8(configured));
  // At step 1 nothing has been sent yet; at a later step the lists already stored stay and the
  // remaining ones keep their old content.
  if (configured.isEmpty() || !url.isValid()) {
    endChain();
    return;
  }
  if (s.top) {
    // Built from the existing URL so that its own parameters survive: a query of "a=1" becomes
    // "a=1&top=10".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("top"), QStringLiteral("10"));
    url.setQuery(query);
  }
  step_ = step;
  QNetworkRequest request(url);
  // A redirect is not followed; it comes back with its own status, and stepAnswered ends the chain
  // because that is not 200.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  reply_ = network_.get(request);
  connect(reply_, &QNetworkReply::finished, this, &CIntelligentKPanel::stepAnswered);
  if (!replyTimer_) {
    replyTimer_ = new QTimer(this);
    replyTimer_->setSingleShot(true);
    connect(replyTimer_, &QTimer::timeout, this, [this] {
      if (reply_)
        reply_->abort();  // finishes the reply as failed
    });
  }
  // One timer serves all steps and is restarted for each, so the timeout applies to a single
  // request and not to the whole chain.
  replyTimer_->start(msec(similarKSettings().timeout));
}

void CIntelligentKPanel::stepAnswered() {
  // The member is cleared before anything else, since requestStep stores the next reply in it and
  // the timeout must not abort a finished one.
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  replyTimer_->stop();
  if (!reply)
    return;
  // Deleted later, not here, because this slot runs inside the reply's own finished signal.
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Covers a timeout as well: the aborted reply arrives here with an error. The list of the failed
  // step keeps its previous content.
  if (status != 200 || reply->error() != QNetworkReply::NoError) {
    endChain();
    return;
  }
  const SKMatchParse parsed = ParseSKMatchList(reply->readAll());
  if (parsed.skipped > 0)
    qWarning().noquote() << QStringLiteral("similar-K list %1: %2 lines skipped").arg(step_).arg(parsed.skipped);
  switch (step_) {
    case 1:
      mostSimilar_ = parsed.matches;
      requestStep(2);
      break;
    case 2:
      mostLikely_ = parsed.matches;
      requestStep(3);
      break;
    default:
      bestMatched_ = parsed.matches;
      endChain();
      // The chain only stores lists; the grid receives them in OnSwitchItemChanged, so the current
      // item is selected again. The chain is ended first, so step_ is already 0 by then.
      if (switch_)
        switch_->SetCurSel(switch_->GetCurItem(), true);
      break;
  }
}

void CIntelligentKPanel::endChain() { step_ = 0; }

// Opening stocks.

void CIntelligentKPanel::OnSearch() {
  CQuoteComm* comm = communicator();
  if (!comm || !edit_)
    return;
  QVector<tagCodeWithMultiNames> found;
  comm->FilterStockCode(edit_->text(), found);
  for (const tagCodeWithMultiNames& s : found) {
    // Results that either index test recognises are passed over. The method returns right after
    // opening, since the page may be gone once OpenSimilK comes back.
    if (!testzs(s.code, s.setcode) && !testzs_other(s.code, s.setcode)) {
      OpenSimilK(s);
      return;
    }
  }
}

void CIntelligentKPanel::keyguyFinished(QJsonObject content) {
  // Content of another type is ignored, and so is content without the field, which reads 0.
  if (content.value(QStringLiteral("content_type")).toInt() != 3)
    return;
  tagCodeWithMultiNames chosen{};
  ParseStock(context(), content, chosen);
  // Makes the stock current and starts the open delay, so it opens through OnTimerSimK and not
  // directly from the wizard's signal.
  setPanelAttributeValue(kAttributeStock, chosen);
  if (edit_)
    edit_->setText(codeOf(chosen));
  if (keyGuy_)
    keyGuy_->hide();
}

void CIntelligentKPanel::OnTimerSimK() { OpenSimilK(stock_); }

// The stock is taken by value because callers pass stock_, which can be replaced or destroyed
// while the search waits.
void CIntelligentKPanel::OpenSimilK(tagCodeWithMultiNames stock) {
  if (stock.nkey == context().invalidStock().nkey)
    return;
  // The requests wait in a local event loop: the page may be gone after.
  const QPointer<CIntelligentKPanel> alive(this);
  const CConfig& config = context().config();
  QByteArray matches, counts;
  // The two answers serve only as a check that the view will have something to show; their content
  // is dropped here.
  const bool found = ReqSimilarKData(config, stock, matches, counts);
  if (!alive)
    return;
  if (!found) {
    qWarning().noquote() << tr("没有匹配品种");
    return;
  }
  endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"), SimilarKViewMessage(stock));
}

// Input.

bool CIntelligentKPanel::preEvent(QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress || !edit_)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (IsCharFastKey(key)) {
    // Typed characters go to the end of the edit's text, wherever its cursor is, so typing starts
    // a search without clicking into the edit.
    edit_->setText(edit_->text() + key->text());
    event->accept();
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // With the wizard open, Enter takes the current stock, otherwise the one selected in the
      // grid. Without a grid it is the invalid stock, which OpenSimilK turns away.
      const tagCodeWithMultiNames stock =
          keyGuy_ && keyGuy_->isVisible() ? stock_ : grid_ ? grid_->GetCurrentGPInfo() : context().invalidStock();
      // Accepted before opening, because the search runs an event loop and nothing here should be
      // touched afterwards.
      event->accept();
      OpenSimilK(stock);
      return true;
    }
    case Qt::Key_Backspace:
      edit_->backspace();
      return true;
    default:
      return false;
  }
}

bool CIntelligentKPanel::mousePressEvent(QMouseEvent* event) {
  return grid_ && grid_->mousePressEvent(event);
}

bool CIntelligentKPanel::mouseReleaseEvent(QMouseEvent* event) {
  return grid_ && grid_->mouseReleaseEvent(event);
}

bool CIntelligentKPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  return grid_ && grid_->mouseDoubleClickEvent(event);
}

// Layout and painting.

void CIntelligentKPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  const int w = int(width());
  const int h = int(height());
  // Below the minimum size everything keeps its last geometry. From 300 high on, at least one row
  // fits, so the grid height is at least 34.
  if (w < kMinWidth || h < kMinHeight)
    return;
  const int rows = (h - 253) / 40;
  // A height of 500 gives 6 rows and a grid of 234; a height of 700 gives 11 rows, which is over
  // the limit, so the grid stays at 433.
  const int gridHeight = rows <= 10 ? 40 * rows - 6 : 433;
  if (grid_)
    grid_->setRect(QRectF(kMargin, 262, w - 2 * kMargin, gridHeight));
  if (switch_)
    switch_->setGeometry(kMargin, 240, w - 2 * kMargin, 22);
  if (edit_ && button_) {
    const int y = kRowBottom - button_->height();
    // Centres the edit and the button as one block with a gap of 1: at a width of 1000 the edit
    // starts at 220 and the button at 681.
    const int x = (w - edit_->width() - button_->width() - 1) / 2;
    edit_->move(x, y);
    button_->move(x + edit_->width() + 1, y);
  }
}

void CIntelligentKPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || width() < kMinWidth)
    return;
  // The background image goes first, since the grid is painted over it.
  skin->drawImage(painter, *this, QStringLiteral("znKxbj"), 1, 0);
  if (grid_)
    grid_->paintEvent(painter);
}

}  // namespace Orvex
