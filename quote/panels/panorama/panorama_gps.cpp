/*
 * Shows the stocks of one domain as cells ranked by one indicator. domain_ and column_ together
 * define what is shown; changing either one leads to ReqData(), and response() copies the checked
 * answer into records_, from which reLayout() goes on. The selection and the marks are indexes
 * into nodes_, so reset() drops them, along with the card, before a new request goes out. The
 * constructor already starts the first load, while the card exists only after create().
 */
#include "quote/panels/panorama/panorama_gps.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "quote/comm/answer_layout.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/panorama/location_gegu.h"
#include "quote/panels/panorama/panorama_node.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(640, &MakePanel<CPanoramaGPS>);

// The 1733 answer's body: the record count at 2, records from 4.
constexpr int kCountAt = 2;
constexpr int kRecordsAt = 4;

}  // namespace

// The order is that of the combo box, whose index looks up the entry here; the number is the
// column asked for. QT_TR_NOOP only marks the names, so they need tr() where they are used.
const CPanoramaGPS::Indicator CPanoramaGPS::kIndicators[7] = {
    {QT_TR_NOOP("涨跌幅"), 14},   {QT_TR_NOOP("成长能力"), 368}, {QT_TR_NOOP("盈利能力"), 365},
    {QT_TR_NOOP("分红能力"), 372}, {QT_TR_NOOP("估值评价"), 371}, {QT_TR_NOOP("安全性"), 369},
    {QT_TR_NOOP("主力动向"), 370}};

CPanoramaGPS::CPanoramaGPS(COrvexWidget* host) : CBasePanel(host), load_(new CPanelLoad(this)) {
  // A failed load leaves no other domain's or indicator's cells behind.
  connect(load_, &CPanelLoad::finished, this, [this](bool loaded) {
    // A successful load is handled in response(); only a failed one empties the panel here.
    // reset() comes first because it still uses the selected index on the present nodes.
    if (loaded)
      return;
    reset();
    records_.clear();
    reLayout();
    repaint();
  });
  QWidget* h = this->host();
  title_ = new QLabel(tr("沪深市场-成长能力"), h);
  title_->setFixedSize(100, 25);
  watchButton_ = new QPushButton(tr("自选"), h);
  watchButton_->setFixedSize(70, 25);
  locateButton_ = new QPushButton(tr("定位个股"), h);
  locateButton_->setFixedSize(70, 25);
  indicatorBox_ = new QComboBox(h);
  indicatorBox_->setFixedSize(70, 25);
  for (const Indicator& indicator : kIndicators)
    indicatorBox_->addItem(tr(indicator.name));
  auto* column = new QVBoxLayout(h);
  layout_ = column;
  auto* row = new QHBoxLayout();
  row->addWidget(title_);
  row->addStretch();
  row->addWidget(watchButton_);
  row->addWidget(locateButton_);
  row->addWidget(indicatorBox_);
  column->addLayout(row);
  column->addStretch();
  switch_ = new CSwitchEx(context(), h, Qt::Horizontal, QMargins());
  switch_->changeMode(CSwitchEx::ModeButton);
  createSwitch();
  // Must be set before the combo box index changes below, because that change already sends a
  // request for this domain.
  domain_ = 0;
  connect(watchButton_, &QPushButton::clicked, this, &CPanoramaGPS::showMyChoiseStock);
  connect(locateButton_, &QPushButton::clicked, this, &CPanoramaGPS::showGegu);
  connect(indicatorBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CPanoramaGPS::OnChangedAbility);
  // Adding the items made index 0 current before the signal was connected, so moving to 2 fires
  // OnChangedAbility() and starts the first load, with column 365.
  indicatorBox_->setCurrentIndex(2);
}

// The widgets are the host's children; a replaced panel takes them along,
// since the switch bar's actions call it.
CPanoramaGPS::~CPanoramaGPS() {
  ResetData();
  QWidget* widgets[] = {title_, watchButton_, locateButton_, indicatorBox_, switch_, popup_};
  for (QWidget* w : widgets)
    delete w;
  // A widget can hold only one layout, so this one must go before another panel on the same host
  // can install its own.
  delete layout_.data();
}

bool CPanoramaGPS::create() {
  popup_ = new LocationGegu(host(), context().skin());
  // Replaces the flags set by the card's constructor. Without a window type it is embedded in the
  // host, so move() takes host coordinates.
  popup_->setWindowFlags(Qt::FramelessWindowHint);
  popup_->hide();
  return true;
}

// The action for block k asks for domain base + k: the third industry block gives 202.
// GetDomainStr() reverses this, so both must use the same lists in the same order.
QMenu* CPanoramaGPS::blockMenu(const QVector<BlockData>& blocks, int base) {
  auto* menu = new QMenu(host());
  for (int k = 0; k < blocks.size(); ++k)
    menu->addAction(GetStockNameByLocale(blocks[k].stock, QLocale()),
                    [this, domain = base + k] { OnSwitchContentAction(domain); });
  return menu;
}

void CPanoramaGPS::createSwitch() {
  const struct {
    const char* label;
    int domain;
  } markets[] = {{QT_TR_NOOP("沪深Ａ股"), 6}, {QT_TR_NOOP("上证Ａ股"), 0}, {QT_TR_NOOP("深证Ａ股"), 2}, {QT_TR_NOOP("创业板"), 13}};
  for (const auto& m : markets)
    switch_->AddNormalSwitch(tr(m.label), [this, d = m.domain] { OnSwitchContentAction(d); });
  const CConfig& config = context().config();
  // These entries have an empty action of their own; the choice is made in the attached menu.
  switch_->AddNormalSwitch(tr("行业板块"), {}, false, blockMenu(config.getAllIndustryBlock(), 200));
  switch_->AddNormalSwitch(tr("概念板块"), {}, false, blockMenu(config.getAllConceptBlock(), 300));
  switch_->AddNormalSwitch(tr("地域板块"), {}, false, blockMenu(config.getAllAreaBlock(), 100));
}

void CPanoramaGPS::OnChangedAbility(int index) {
  // A combo box reports -1 when nothing is selected, and the table has indexes 0 to 6.
  if (index < 0 || index > 6)
    return;
  indicatorName_ = tr(kIndicators[index].name);
  column_ = kIndicators[index].column;
  ReqData(column_);
}

void CPanoramaGPS::OnSwitchContentAction(int domain) {
  domain_ = short(domain);
  reset();
  ReqData(column_);
  // Removes the old cells while the answer is still on its way, so they do not stand under the new
  // domain's title. The column stays as it was.
  ResetData();
  repaint();
}

void CPanoramaGPS::ReqData(int column) {
  reset();
  title_->setText(GetDomainStr() + QStringLiteral("-") + indicatorName_);
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    // The domain is copied, so repeated tries keep asking for the domain this load began with.
    const short domain = domain_;
    load_->start([this, comm, domain, column]() -> CQuoteRequest* {
      CQuoteRequest* r = comm->GetStrategyZB(domain, short(column), 0, 10000, 1);
      if (!r)
        return nullptr;
      connect(r, &CQuoteRequest::response, this, &CPanoramaGPS::response);
      if (comm->SendRequest(r))
        return r;
      // An unsent request has no other owner yet, so it is deleted before null is returned.
      delete r;
      return nullptr;
    });
  }
  qDebug("GPS Req: domain=%d, coltype=%d\n", int(domain_), column);
}

QString CPanoramaGPS::GetDomainStr() const {
  const CConfig& config = context().config();
  QString name = config.getGPType().value(domain_);
  auto blockName = [&name](const QVector<BlockData>& blocks, int index) {
    if (index >= 0 && index < blocks.size())
      name = GetStockNameByLocale(blocks[index].stock, QLocale());
  };
  // The ranges turn a domain back into a list index: 215 is industry 15, 301 is concept 1 and 105
  // is area 5. An index beyond the list leaves the name found in the market table, which is empty
  // for an unknown domain.
  if (domain_ >= 200 && domain_ <= 299)
    blockName(config.getAllIndustryBlock(), domain_ - 200);
  else if (domain_ >= 300 && domain_ <= 1300)
    blockName(config.getAllConceptBlock(), domain_ - 300);
  else if (domain_ >= 100 && domain_ <= 199)
    blockName(config.getAllAreaBlock(), domain_ - 100);
  return name;
}

void CPanoramaGPS::response() {
  auto* r = qobject_cast<CQuoteRequest*>(sender());
  // Drops an answer that the load does not claim, so a late one for an earlier domain or indicator
  // cannot replace the current records.
  if (!r || !load_->owns(r))
    return;
  const auto* answer = r->answerSize(0) >= kAnswerHeaderSize ? reinterpret_cast<const tagAnsHeader*>(r->answer(0)) : nullptr;
  if (!answer || answer->type != 1733) {
    load_->failed("no answer");
    return;
  }
  // The count is of records, while the dispatch checks it as bytes: an
  // answer must hold every record it counts.
  const long long body = std::min<long long>(answer->rawLength, r->answerSize(0) - kAnswerHeaderSize);
  // A body too short to hold the count gives -1, which fails the check below just as a negative
  // count does.
  const int n = body >= kRecordsAt ? BodyField<int16_t>(answer, kCountAt) : -1;
  if (n < 0 || kRecordsAt + static_cast<long long>(n) * kRecordSize > body) {
    qWarning("panorama answer of %lld bytes does not hold its records; asked again", body);
    load_->failed(body == 0 ? "empty answer" : "records do not fit the body");
    return;
  }
  load_->succeeded();
  // Cleared before the count is looked at, so a valid answer with no records empties the panel
  // instead of keeping old ones.
  records_.clear();
  if (n > 0) {
    records_.resize(n);
    // A raw byte copy: it relies on the element type of records_ having the layout and size of a
    // record in the answer. The check above has made sure that n of them are present.
    std::memcpy(records_.data(), AnswerBody(answer) + kRecordsAt, size_t(n) * kRecordSize);
  }
  reLayout();
}

void CPanoramaGPS::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  reLayout();
}

// Deletes the nodes but leaves selected_ alone; a later reset() finds the index out of range and
// touches no node.
void CPanoramaGPS::ResetData() {
  for (CPanoramaNode* node : nodes_)
    delete node;
  nodes_.clear();
}

// Returns the panel to having no selection, marks or card, without touching nodes or records. The
// range check is needed because the nodes may have been removed since the selection was made.
void CPanoramaGPS::reset() {
  if (selected_ >= 0 && selected_ < nodes_.size())
    nodes_[selected_]->SetStatus(0);
  selected_ = -1;
  marked_.clear();
  watchMode_ = false;
  if (popup_)
    popup_->hide();
}

// Only schedules a paint of the host, so several calls in one event usually end in a single paint.
void CPanoramaGPS::repaint() { host()->update(); }

}  // namespace Orvex
