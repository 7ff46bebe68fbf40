/*
 * Lets the user put together a row of stock conditions and runs the candidate stocks through them
 * in batches. A condition is first entered in conditions_, then FreshFilterControl creates its
 * widgets in controls_ and AddItem lays them out; the id links these to the formula data in
 * indicators_. A run goes from OnFilter through startDownload to NextCode, which requests quotes
 * for one batch; response filters that batch and calls NextCode again until no candidates are left
 * and Finish sends the results out. running_ and inFlight_ decide whether an answer still belongs
 * to the current run.
 */
#include "quote/picking/filter_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "common/dialogs/message_box.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/quote_time.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

// Lets OnAddZBCondition take a SelfIndex* out of the chooser's result. The macro specializes a
// global Qt template, so it has to stand outside namespace Orvex.
Q_DECLARE_METATYPE(SelfIndex*)

namespace Orvex {

namespace {

// Evaluated during static initialization for its side effect, the registration of the panel's
// maker under kKind. Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(CFilterPanel::kKind, &MakePanel<CFilterPanel>);

constexpr const char* kChooser = "Orvex::CSelectZbDlg";
constexpr int kButtonWidth = 60;
constexpr int kStatusWidth = 120;
constexpr int kEditWidth = 70;
constexpr int kFlagWidth = 50;
constexpr int kAllAShares = 6;

// Translates at run time the texts that quoteConditions only marks with QT_TR_NOOP; the lookup
// uses the context of CFilterPanel, the class in which they are marked.
QString tc(const char* text) { return CFilterPanel::tr(text); }

}  // namespace

// Source of the menu of quote conditions, in menu order. An entry with a null text is a separator
// in OnSetting and not a condition. The ids are written to the filter file, so changing one would
// change the meaning of filters already saved.
const QVector<QPair<const char*, int>>& CFilterPanel::quoteConditions() {
  static const QVector<QPair<const char*, int>> table = {
      {QT_TR_NOOP("代码"), 2001},     {QT_TR_NOOP("名称"), 2002},     {QT_TR_NOOP("昨收"), 2003},
      {QT_TR_NOOP("今开"), 2004},     {QT_TR_NOOP("最高"), 2005},     {QT_TR_NOOP("最低"), 2006},
      {QT_TR_NOOP("最新"), 2007},     {QT_TR_NOOP("总手"), 2008},     {QT_TR_NOOP("现手"), 2009},
      {QT_TR_NOOP("总额"), 2010},     {QT_TR_NOOP("均价"), 2011},     {QT_TR_NOOP("涨跌"), 2042},
      {QT_TR_NOOP("涨幅"), 2045},     {QT_TR_NOOP("振幅"), 2046},     {QT_TR_NOOP("委比"), 2012},
      {QT_TR_NOOP("委差"), 2013},     {QT_TR_NOOP("量比"), 2014},     {QT_TR_NOOP("买量"), 2015},
      {QT_TR_NOOP("卖量"), 2016},     {QT_TR_NOOP("买价"), 2017},     {QT_TR_NOOP("卖价"), 2018},
      {QT_TR_NOOP("内盘"), 2019},     {QT_TR_NOOP("外盘"), 2020},     {QT_TR_NOOP("涨速"), 2047},
      {QT_TR_NOOP("涨停"), 2057},     {QT_TR_NOOP("跌停"), 2058},     {nullptr, 0},
      {QT_TR_NOOP("买一价"), 2021},   {QT_TR_NOOP("买二价"), 2022},   {QT_TR_NOOP("买三价"), 2023},
      {QT_TR_NOOP("买四价"), 2024},   {QT_TR_NOOP("买五价"), 2025},   {QT_TR_NOOP("买一量"), 2026},
      {QT_TR_NOOP("买二量"), 2027},   {QT_TR_NOOP("买三量"), 2028},   {QT_TR_NOOP("买四量"), 2029},
      {QT_TR_NOOP("买五量"), 2030},   {QT_TR_NOOP("卖一价"), 2031},   {QT_TR_NOOP("卖二价"), 2032},
      {QT_TR_NOOP("卖三价"), 2033},   {QT_TR_NOOP("卖四价"), 2034},   {QT_TR_NOOP("卖五价"), 2035},
      {QT_TR_NOOP("卖一量"), 2036},   {QT_TR_NOOP("卖二量"), 2037},   {QT_TR_NOOP("卖三量"), 2038},
      {QT_TR_NOOP("卖四量"), 2039},   {QT_TR_NOOP("卖五量"), 2040},   {QT_TR_NOOP("5分钟涨速"), 2052},
      {nullptr, 0},                   {QT_TR_NOOP("换手率"), 2053},   {QT_TR_NOOP("市盈率"), 2054},
      {QT_TR_NOOP("市净率"), 2055},   {QT_TR_NOOP("总市值"), 2043},   {QT_TR_NOOP("流通市值"), 2044},
  };
  return table;
}

// The kind decides which widgets CreateNewControl makes and how AddItem arranges them. An id
// outside the ranges gives -1: FreshFilterControl then creates nothing and AddItem finds nothing
// to lay out.
int CFilterPanel::controlKind(int id) {
  if (id == 2001 || id == 2002)
    return kEquality;
  if ((id >= 2003 && id <= 2056) || isIndicator(id))
    return kRange;
  if (id == 2057 || id == 2058)
    return kFlag;
  return -1;
}

// The text is made to be read together with the edits around it. For id 2045 and the name 涨幅 it is
// "<=涨幅(%)<=", which between two edits reads as lower bound, value, upper bound; an equality has
// its edit after the "=".
QString CFilterPanel::labelText(int id, const QString& name) {
  if (id == 2001 || id == 2002)
    return name + QStringLiteral("=");
  if (id >= 2045 && id <= 2056)
    return QStringLiteral("<=") + name + QStringLiteral("(%)<=");
  if ((id >= 2003 && id <= 2044) || isIndicator(id))
    return QStringLiteral("<=") + name + QStringLiteral("<=");
  return name;  // the flags' check box text
}

CFilterPanel::CFilterPanel(COrvexWidget* host) : CBasePanel(host) {
  filePath_ = context().config().userConfigPath().filePath(QStringLiteral("filter.xml"));
  // Needs filePath_, but no widgets: it only fills filters_ and indicators_. SaveFilter later
  // writes to the same path.
  LoadFilter(filePath_);
  QWidget* h = this->host();
  settingButton_ = new QPushButton(tr("设置"), h);
  settingButton_->setFixedWidth(kButtonWidth);
  filterButton_ = new QPushButton(tr("过滤"), h);
  filterButton_->setFixedWidth(kButtonWidth);
  statusEdit_ = new QLineEdit(h);
  statusEdit_->setFixedWidth(kStatusWidth);
  statusEdit_->setEnabled(false);
  outer_ = new QHBoxLayout(h);
  outer_->setSpacing(2);
  outer_->setContentsMargins(2, 2, 2, 2);
  inner_ = new QHBoxLayout();
  inner_->setSpacing(2);
  inner_->setContentsMargins(2, 2, 2, 2);
  inner_->addWidget(settingButton_);
  inner_->addWidget(filterButton_);
  inner_->addWidget(statusEdit_);
  // Conditions are appended to inner_. The expanding spacer after it in outer_ takes up the free
  // width, so the row stays packed to the left.
  outer_->addLayout(inner_);
  outer_->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
  connect(settingButton_, &QPushButton::clicked, this, &CFilterPanel::OnSetting);
  connect(filterButton_, &QPushButton::clicked, this, &CFilterPanel::OnFilter);
  // The handler sees whatever messages the endpoint delivers, so it picks its two topics itself.
  // With this as the context object the connection ends with the panel.
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray, QByteArray) {
            if (topic == "SelfIndexStored" || topic == "SelfIndexModified")
              followFormulaStore();
          });
  endpoint().subscribe("Global", "SelfIndexStored");
  endpoint().subscribe("Global", "SelfIndexModified");
}

CFilterPanel::~CFilterPanel() {
  // The condition widgets are children of the host, not of the panel, so they would otherwise stay
  // in the host after the panel is gone. deleteLater leaves the deletion to the event loop.
  for (const FilterControl& c : qAsConst(controls_)) {
    for (QWidget* w : {c.label, static_cast<QWidget*>(c.left), static_cast<QWidget*>(c.right)})
      if (w)
        w->deleteLater();
  }
}

bool CFilterPanel::create() { return true; }

CQuoteComm* CFilterPanel::communicator() const { return context().quoteLink().communicator(); }

// Looks the formula up by set and code at each call instead of keeping a pointer, so the answer
// follows the current catalogue. Null means no catalogue, no code or no such formula.
SelfIndex* CFilterPanel::formulaOf(const zbElem& f) const {
  ISelfFace* face = context().SelfFace();
  return face && !f.code.isEmpty() ? face->GetIt(f.set, f.code.constData()) : nullptr;
}

// Checks the indicator conditions again after a change in the formula store. The status field
// names the first one whose formula is gone, while the log gets a line for each.
void CFilterPanel::followFormulaStore() {
  QString first;
  for (const FilterElem& c : conditions_) {
    if (!isIndicator(c.id))
      continue;
    const zbElem f = indicators_.value(c.id);
    if (formulaOf(f)) {
      // Forgetting the id here lets a formula that comes back and disappears again be logged a
      // second time.
      formulaGone_.remove(c.id);
      continue;
    }
    if (first.isEmpty())
      first = c.name;
    // Already logged for this id; without the set, each further store message would repeat the
    // warning.
    if (formulaGone_.contains(c.id))
      continue;
    formulaGone_.insert(c.id);
    qWarning().noquote() << QStringLiteral("filter condition %1: formula %2/%3 is no longer in the catalogue")
                                .arg(c.name)
                                .arg(f.set)
                                .arg(fromGBK(f.code.constData()));
  }
  if (!first.isEmpty())
    statusEdit_->setText(first + tr("的公式已被删除"));
}

void CFilterPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QRectF area(x(), y(), width(), height());
  skin->fillRect(painter, area, QStringLiteral("FrameClient"));
  skin->drawRect(painter, QRectF(x(), y(), width(), height() - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CFilterPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kDomainAttribute) {
    // Added to the candidates: the list is never emptied.
    QVector<tagCodeWithMultiNames> stocks;
    FilterCode(context(), value, stocks);
    // Appending leaves the earlier positions alone, so nextIndex_ and batchStart_ of a running
    // filter stay valid. NextCode reads the size anew for each batch and so reaches the added
    // stocks too.
    candidates_ += stocks;
    return;
  }
  CBasePanel::setPanelAttributeValue(id, value);
}

void CFilterPanel::OnSetting() {
  QMenu menu;
  // A triggered action only stores its work here, and it runs after exec has returned. So the menu
  // is closed before a dialog opens or a condition is removed; if the menu is dismissed, chosen
  // stays empty and nothing happens.
  std::function<void()> chosen;
  auto offer = [&chosen](QMenu* into, const QString& text, std::function<void()> run) {
    QAction* a = into->addAction(text);
    QObject::connect(a, &QAction::triggered, into, [&chosen, run] { chosen = run; });
  };
  offer(&menu, tr("保存过滤条件"), [this] { OnSave(); });
  menu.addSeparator();
  QMenu* quotes = menu.addMenu(tr("添加行情条件"));
  for (const auto& [text, id] : quoteConditions()) {
    if (!text) {
      quotes->addSeparator();
      continue;
    }
    const QString name = tc(text);
    // A structured binding cannot be captured directly in C++17, so id is copied through an
    // init-capture.
    offer(quotes, name, [this, id = id, name] { AddFilterElem(id, name); });
  }
  offer(&menu, tr("添加指标条件"), [this] { OnAddZBCondition(); });
  if (!filters_.isEmpty()) {
    QMenu* load = menu.addMenu(tr("加载过滤器"));
    for (auto f = filters_.cbegin(); f != filters_.cend(); ++f) {
      std::vector<FilterElemEx> copy = f.value();
      // The lambda owns a copy of the list, and mutable is needed because onLoadFilter takes it by
      // non-const reference. The entry in filters_ is not touched.
      offer(load, f.key(), [this, copy]() mutable { onLoadFilter(copy); });
    }
  }
  if (!conditions_.empty()) {
    QMenu* remove = menu.addMenu(tr("删除过滤条件"));
    for (const FilterElem& c : conditions_)
      offer(remove, c.name, [this, id = c.id] { DelFilterElem(id); });
  }
  // Below the button, where the user looks after the click.
  menu.exec(settingButton_->mapToGlobal(QPoint(0, settingButton_->height())));
  if (chosen)
    chosen();
}

void CFilterPanel::AddFilterElem(int id, QString name) {
  const auto same = [id](const FilterElem& e) { return e.id == id; };
  // Conditions, controls and saved values are all matched by id, so a second condition with the
  // same id could not be told apart. Choosing one that is already in the row does nothing.
  if (std::any_of(conditions_.cbegin(), conditions_.cend(), same))
    return;
  // FreshFilterControl works from conditions_, so the condition is entered first; AddItem in turn
  // needs the controls that it creates.
  conditions_.push_back({id, name});
  FreshFilterControl();
  AddItem({id, name});
}

void CFilterPanel::OnAddZBCondition() {
  CDialogOpener opener(kChooser);
  if (opener.exec({{QStringLiteral("modify"), false}}, host()) != QDialog::Accepted)
    return;
  SelfIndex* formula = opener.result("formula").value<SelfIndex*>();
  if (!formula) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("未选择指标"), QMessageBox::Ok);
    return;
  }
  // Takes the lowest id that has no entry in indicators_. Entries read from the filter file count
  // as used: with kFirstIndicator and the id after it taken, the new condition gets
  // kFirstIndicator + 2.
  int id = kFirstIndicator;
  while (id <= kLastIndicator && indicators_.contains(id))
    ++id;
  if (id > kLastIndicator) {
    qWarning("filter panel:every indicator id is in use,nothing added");
    return;
  }
  const QString name = opener.result("name").toString();
  // The code array may be filled to its end without a terminator, so its length is bounded by the
  // size of the array.
  indicators_[id] = {formula->nset, QByteArray(formula->code, int(strnlen(formula->code, sizeof formula->code))),
                     opener.result("period").toInt(), opener.result("output").toInt(), name};
  conditions_.push_back({id, name});
  FreshFilterControl();
  AddItem({id, name});
}

// The entry in indicators_ stays when an indicator condition is removed: a saved filter may still
// refer to it by this id, and OnAddZBCondition will not give the id out again.
void CFilterPanel::DelFilterElem(int id) {
  conditions_.erase(std::remove_if(conditions_.begin(), conditions_.end(),
                                   [id](const FilterElem& e) { return e.id == id; }),
                    conditions_.end());
  DestroyFilterControl(id);
  FreshFilterControl();
}

// Creates only what is missing, so it can be called after any change to conditions_; existing
// controls keep what the user typed. The new widgets are not in the layout until AddItem places
// them.
void CFilterPanel::FreshFilterControl() {
  for (const FilterElem& c : conditions_) {
    if (controls_.contains(c.id))
      continue;
    const int kind = controlKind(c.id);
    if (kind >= 0)
      CreateNewControl(kind, c.id, labelText(c.id, c.name));
  }
}

void CFilterPanel::CreateNewControl(int kind, int id, QString label) {
  QWidget* h = host();
  auto edit = [h] {
    auto* e = new QLineEdit(h);
    e->setMinimumWidth(kEditWidth);
    e->setMaximumWidth(kEditWidth);
    return e;
  };
  auto text = [this, h](const QString& t) {
    auto* l = new QLabel(t, h);
    OrvexSkin::CSkinImplement* skin = context().skin();
    if (!skin) {
      l->setFixedWidth(l->sizeHint().width());
      return l;
    }
    // Drawn in the font it is measured in, so the text fits its width.
    l->setFont(skin->GetFont(QStringLiteral("TXT"), h));
    // Rounded up because the measured width can be a fraction: 41.2 becomes 42, where cutting it
    // to 41 would clip the last character.
    l->setFixedWidth(int(std::ceil(skin->textSize(h, QStringLiteral("TXT"), t).width())));
    return l;
  };
  FilterControl c;
  switch (kind) {
    case kEquality:
      c = {text(label), edit(), nullptr};
      break;
    case kRange:
      // Widgets are created from left to right as they will stand in the row, since Qt's default
      // tab order follows creation.
      c.left = edit();
      c.left->setAlignment(Qt::AlignRight);
      c.label = text(label);
      c.right = edit();
      break;
    case kFlag: {
      auto* box = new QCheckBox(label, h);
      box->setMinimumWidth(kFlagWidth);
      box->setMaximumWidth(kFlagWidth);
      // A new flag condition starts out checked; when a saved filter is loaded, FillControlValue
      // sets the stored state afterwards.
      box->setChecked(true);
      c.label = box;
      break;
    }
    default:
      return;
  }
  controls_[id] = c;
}

void CFilterPanel::AddItem(const FilterElem& condition) {
  const auto found = controls_.constFind(condition.id);
  if (found == controls_.constEnd())
    return;
  const FilterControl& c = found.value();
  switch (controlKind(condition.id)) {
    case kEquality:
      inner_->addWidget(c.label);
      inner_->addWidget(c.left);
      break;
    case kRange:
      inner_->addWidget(c.left);
      inner_->addWidget(c.label);
      inner_->addWidget(c.right);
      break;
    case kFlag:
      inner_->addWidget(c.label);
      break;
    default:
      return;
  }
  // Qt does not show a child widget that is added to an already visible parent, so the new
  // controls are shown explicitly.
  for (QWidget* w : {c.label, static_cast<QWidget*>(c.left), static_cast<QWidget*>(c.right)})
    if (w)
      w->show();
  host()->update();
}

void CFilterPanel::DestroyFilterControl(int id) {
  const auto found = controls_.find(id);
  if (found == controls_.end())
    return;
  for (QWidget* w : {found->label, static_cast<QWidget*>(found->left), static_cast<QWidget*>(found->right)}) {
    if (!w)
      continue;
    // Taken out of the layout and the host before the delete, which happens at once. The map entry
    // goes last because found is still in use until then.
    inner_->removeWidget(w);
    w->setParent(nullptr);
    delete w;
  }
  controls_.erase(found);
}

void CFilterPanel::RecoverFilterState(bool running, QString status) {
  running_ = running;
  // The button's text is more than a label: OnFilter reads it to decide whether a click starts a
  // run or cancels one, so it is set together with running_.
  filterButton_->setText(running ? tr("取消") : tr("过滤"));
  statusEdit_->setText(status);
}

void CFilterPanel::OnFilter() {
  // Cancelling recalls no request. With running_ false and inFlight_ 0, response drops an answer
  // that still arrives.
  if (filterButton_->text() == tr("取消")) {
    filterButton_->setText(tr("过滤"));
    results_.clear();
    statusEdit_->clear();
    running_ = false;
    inFlight_ = 0;
    return;
  }
  nextIndex_ = batchStart_ = 0;
  // A run that ended on a parameter error left its partial results.
  results_.clear();
  inFlight_ = 0;
  running_ = true;
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected())
    return;
  startDownload();
}

void CFilterPanel::startDownload() {
  CQuoteComm* comm = communicator();
  // OnFilter has tested the communicator before calling, so it is used here without a null check.
  int reference = comm->GetMarketOpenDate(1);
  if (!comm->IsMarketOpend(1))
    reference = GetBackDate(reference);
  CDownloadDlg download(context(), screenGroup(), messageGroup(), nullptr);
  bool storeDate = false;
  // The handler captures storeDate by reference and reads it when the download ends, so the flag
  // must be set before DoConditionSelect, which may finish before it returns. Filtering starts
  // from here; cancelling the download only rejects the dialog and requests no quotes.
  connect(&download, &CDownloadDlg::downloadFinished, &download, [&] {
    if (storeDate)
      context().config().setLastDownloadDate(reference);
    download.hide();
    download.accept();
    NextCode();
  });
  connect(&download, &CDownloadDlg::cancleDownload, &download, [&] { download.reject(); });
  // The question is asked only if the last stored download is older than the reference date. If it
  // is not, or the user declines, only the candidates are passed on and no date is stored.
  const bool history =
      context().config().getLastDownloadDate() < reference &&
      CMessageBox::question(host(), QMessageBox::Question, tr("本周期的本地数据不全，是否下载数据?")) ==
          QMessageBox::Yes;
  if (history) {
    QVector<tagCodeWithMultiNames> stocks;
    FilterCode(context(), kAllAShares, stocks);
    storeDate = true;
    download.DoConditionSelect(stocks, tr("沪深A股"), true, false);
  } else {
    download.DoConditionSelect(candidates_, QString(), false, false);
  }
  // A download that ended before the dialog showed needs no event loop.
  if (download.isDownloading())
    download.exec();
}

bool CFilterPanel::NextCode() {
  // The last batch may be shorter. If kBatch were 100, 250 candidates would go out as 0 to 99, 100
  // to 199 and 200 to 249; a fourth call finds n = 0 and returns false, which tells response to
  // finish.
  const int n = std::min<int>(kBatch, candidates_.size() - nextIndex_);
  if (n <= 0)
    return false;
  QVector<tagCode> codes(n);
  for (int i = 0; i < n; ++i) {
    tagCode& c = codes[i];
    // Zeroed first because at most 6 bytes of the code are copied, and without a terminator.
    std::memset(&c, 0, sizeof c);
    const tagCodeWithMultiNames& s = candidates_[nextIndex_ + i];
    c.setcode = s.setcode;
    std::memcpy(c.code, s.code, strnlen(s.code, 6));
  }
  CQuoteComm* comm = communicator();
  CQuoteRequest* request = comm ? comm->GetMultiQuote(short(n), codes.constData()) : nullptr;
  if (request) {
    // The queued connection runs response from the event loop and not inside the code that emits
    // the signal. The request's id is noted before sending, so an answer can be matched however
    // early it comes.
    connect(request, &CQuoteRequest::response, this, &CFilterPanel::response, Qt::QueuedConnection);
    inFlight_ = request->requestId();
    if (!comm->SendRequest(request))
      delete request;
  }
  // batchStart_ and nextIndex_ now enclose the batch just requested; response passes both to
  // DoFilter, so they must not move until the answer has been handled.
  batchStart_ = nextIndex_;
  nextIndex_ += n;
  statusEdit_->setText(tr("正在过滤(%1/%2)").arg(nextIndex_).arg(candidates_.size()));
  return true;
}

void CFilterPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  // Drops answers of a cancelled run or of an earlier request; only the request noted last in
  // inFlight_ counts.
  if (!running_ || !request || request->requestId() != inFlight_)
    return;
  const auto* answer = reinterpret_cast<const tagAnsHeader*>(request->answer(0));
  // The size is tested before the type is read, so a truncated answer is not read past its end.
  if (!answer || request->answerSize(0) < int(sizeof(tagAnsHeader)) ||
      (answer->type != 1724 && answer->type != 1728))
    return;
  inFlight_ = 0;
  if (!DoFilter(results_, candidates_, static_cast<unsigned long>(batchStart_),
                static_cast<unsigned long>(nextIndex_))) {
    // DoFilter returning false ends the run at this batch: no further request is sent and Finish
    // does not publish the results.
    running_ = false;
    filterButton_->setText(tr("过滤"));
    return;
  }
  if (!NextCode())
    Finish();
}

void CFilterPanel::Finish() {
  running_ = false;
  qInfo("filter finished:candidates=%d,passed=%d", int(candidates_.size()), int(results_.size()));
  // The passed stocks leave the panel as a change of the attribute kResultKey, with the host's
  // object name as the sender.
  sendInnerMsg({{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                {QStringLiteral("key"), kResultKey},
                {QStringLiteral("value"), BuildStockArray(results_)},
                {QStringLiteral("sender"), host()->objectName()}});
}

CFilterDlg::CFilterDlg(QWidget* parent) : QDialog(parent) {
  // Adds the frameless hint to the flags the dialog already has; setting the hint alone would drop
  // its window type.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

}  // namespace Orvex
