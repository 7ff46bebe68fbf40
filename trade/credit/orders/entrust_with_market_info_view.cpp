/*
 * Lays out the order form beside the quote panel under a caption, and resolves the address of the
 * help page. The form and the quote panel talk only through the signals connected in the
 * constructor: the form announces stock, subscription and market data, and the quote panel returns
 * prices and quote changes. Direction, credit type and batch flag are fixed at construction; they
 * decide the title and whether the caption can be clicked. A caption click changes nothing here
 * but sends a bus message asking for the opposite page.
 */
#include "trade/credit/orders/entrust_with_market_info_view.h"

#include <QBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/caption_bar.h"
#include "common/controls/common_dlg.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/market_info_view.h"

namespace credit {

OrderPageSettings& orderPageSettings() {
  // Filled once, on the first call, so a later change of the environment variable has no effect.
  // The reference is writable, and orderHelpUrl reads the settings afresh on each call.
  static OrderPageSettings settings = [] {
    OrderPageSettings s;
    const QString server = qEnvironmentVariable("ORVEX_CREDIT_HELP_URL");
    if (!server.isEmpty()) s.helpServer = server;
    return s;
  }();
  return settings;
}

QUrl orderHelpUrl() {
  const OrderPageSettings& s = orderPageSettings();
  QUrl url(s.helpServer, QUrl::StrictMode);
  // Needs a well-formed address with a host and without a user name or password; anything else
  // gives the empty URL that onTeachBtnClicked tests for.
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return QUrl();
  const QString scheme = url.scheme().toLower();
  // The host is compared as text, so "localhost" does not count as loopback even with the variable
  // set to 1.
  const bool loopback = qEnvironmentVariable("ORVEX_SHELL_LOOPBACK_HTTP") == QLatin1String("1") &&
                        url.host() == QLatin1String("127.0.0.1");
  if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopback)) return QUrl();
  // Replaces whatever path the configured server carried; scheme, host and port stay.
  url.setPath(s.helpPath);
  return url;
}

}  // namespace credit

CEntrustWithMaretInfoView::CEntrustWithMaretInfoView(QelmTrade::ITrade* trade, QString params, int buySell,
                                                     int creditType, bool batch, QWidget* parent)
    : CCreditPage(trade, params, parent), m_nBuySell(buySell), m_nCreditType(creditType), m_bBatch(batch) {
  m_bGroupsSet = false;
  m_pEntrustView = new CEntrustView(trade, params, buySell, creditType, batch, this);
  m_pEntrustView->setParent(this);
  m_pMarketInfoView = new CMarketInfoView(trade, params, this);
  m_pMarketInfoView->setParent(this);
  // Taken once from the widths both parts have now; a later change to either does not widen the
  // panel.
  setFixedWidth(m_pEntrustView->width() + m_pMarketInfoView->width());

  m_pCaption = new CCreditCaption(this, true);
  // Only ordinary pages, credit type 0, have a counterpart to switch to; on the others the caption
  // stays plain text.
  if (m_nCreditType == 0) {
    m_pCaption->setToolTip(tr("单击以切换买卖"));
    // The caption is a switch: the pointer says so before the tip comes.
    m_pCaption->setCursor(Qt::PointingHandCursor);
    connect(m_pCaption, &CCreditCaption::clicked, this, &CEntrustWithMaretInfoView::onCaptionClicked);
  }
  m_strTitle = composeTitle();
  m_pCaption->setTitle(tr(m_strTitle.toUtf8().constData()));
  // Takes the part after the first hyphen: "信用-大单普通买入" gives the form "大单普通买入". Should a
  // translated title have no hyphen, value(1) yields an empty string instead of reading out of
  // range.
  QString formTitle = m_strTitle.split(QLatin1Char('-')).value(1);
  m_pEntrustView->setTitle(formTitle);

  m_pTeachBtn = new QPushButton(this);
  m_pTeachBtn->setObjectName(QStringLiteral("teachBtn"));
  m_pTeachBtn->setIcon(QIcon(QStringLiteral(":/book")));
  m_pTeachBtn->setText(QString());
  m_pTeachBtn->setStyleSheet(QStringLiteral("border:none"));
  m_pTeachBtn->setToolTip(tr("单击以了解更多交易规则"));
  m_pCaption->addRight(m_pTeachBtn);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(1);
  outer->addWidget(m_pCaption);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(20);
  row->addWidget(m_pEntrustView);
  row->addWidget(m_pMarketInfoView);
  outer->addLayout(row);

  connect(m_pTeachBtn, &QAbstractButton::clicked, this, &CEntrustWithMaretInfoView::onTeachBtnClicked);
  // The first two connections run from the quote panel to the form, the other three from the form
  // to the quote panel.
  connect(m_pMarketInfoView, &CMarketInfoView::changePrice, m_pEntrustView, &CEntrustView::updatePrice);
  connect(m_pMarketInfoView, &CMarketInfoView::hqChange, m_pEntrustView, &CEntrustView::hqChange);
  connect(m_pEntrustView, &CEntrustView::needSubscribe, m_pMarketInfoView, &CMarketInfoView::subscribeMsgChanged);
  connect(m_pEntrustView, &CEntrustView::stockChanged, m_pMarketInfoView, &CMarketInfoView::stockChanged);
  connect(m_pEntrustView, &CEntrustView::marketDataUpdate, m_pMarketInfoView, &CMarketInfoView::setMarketData);
}

// Deleted children drop out of this widget's child list, so Qt does not delete them again. The
// help button is left to its Qt parent.
CEntrustWithMaretInfoView::~CEntrustWithMaretInfoView() {
  delete m_pMarketInfoView;
  m_pMarketInfoView = nullptr;
  delete m_pEntrustView;
  m_pEntrustView = nullptr;
  delete m_pCaption;
  m_pCaption = nullptr;
}

QString CEntrustWithMaretInfoView::composeTitle() const {
  // The texts are marked for translation here because tr() below gets them through a variable,
  // where the extraction tool cannot see them. Both tables are indexed by credit type and must
  // keep the same order.
  static const char* const buyKinds[] = {QT_TR_NOOP("普通买入"), QT_TR_NOOP("融资买入"), QT_TR_NOOP("买券还券")};
  static const char* const sellKinds[] = {QT_TR_NOOP("普通卖出"), QT_TR_NOOP("卖券还款"), QT_TR_NOOP("融券卖出")};
  // Keeps the index inside the three-entry tables: a credit type of 5 is titled like 2, and -1
  // like 0. Any direction other than 0 counts as a sell, so direction 1, type 2 and batch give
  // "信用-大单融券卖出".
  const int kind = qBound(0, m_nCreditType, 2);
  QString title = tr("信用-");
  if (m_bBatch) title += tr("大单");
  return title + tr(m_nBuySell == 0 ? buyKinds[kind] : sellKinds[kind]);
}

void CEntrustWithMaretInfoView::RefreshFormInfo() {
  m_pEntrustView->RefreshFormInfo();
  if (m_bGroupsSet) return;
  m_bGroupsSet = true;
  m_pEntrustView->setScreenGroup(getScreenId());
  m_pMarketInfoView->setScreenGroup(getScreenId());
}

void CEntrustWithMaretInfoView::ClearFormInfo() { m_pSession = nullptr; }

void CEntrustWithMaretInfoView::onCaptionClicked() {
  // Repeats the constructor's condition because this method is public and can be called without a
  // click.
  if (m_nCreditType > 0) return;
  // Names the opposite direction: a batch buy page (direction 0) sends "credit:batch_sell".
  // Without an endpoint nothing is sent.
  QString target = m_nBuySell == 1 ? QStringLiteral("buy") : QStringLiteral("sell");
  if (m_bBatch) target.prepend(QStringLiteral("batch_"));
  const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("switchWidget")},
                            {QStringLiteral("funcid"), QStringLiteral("1")},
                            {QStringLiteral("client_id"), QStringLiteral("credit:") + target}};
  if (getLEndPoint())
    getLEndPoint()->sendMessage(getScreenId(), QByteArrayLiteral("Trade"),
                                QJsonDocument(message).toJson(QJsonDocument::Indented));
}

void CEntrustWithMaretInfoView::onTeachBtnClicked() {
  auto* dialog = new CCommonDlg(this);
  dialog->setObjectName(QStringLiteral("entrustHelp"));
  dialog->setWindowTitle(tr("Tevra学堂"));
  if (dialog->captionBar()) dialog->captionBar()->setTitle(tr("Tevra学堂"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->resize(650, 580);
  auto* view = new QWebEngineView(this);
  view->setObjectName(QStringLiteral("entrustHelpView"));
  const QUrl url = credit::orderHelpUrl();
  // The dialog still opens in this case, with an empty view.
  if (url.isEmpty())
    qWarning("order page help: the help server is no https address, nothing loaded");
  else
    view->load(url);
  connect(view, &QWebEngineView::renderProcessTerminated, this, &CEntrustWithMaretInfoView::OnRenderProcessTerminated);
  dialog->setCentralWidget(view);
  // Blocks input to the parent window while the help is open, yet show() returns at once, so the
  // event loop keeps running.
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void CEntrustWithMaretInfoView::OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus, int) {
  // Several help views can share this slot, so the sender tells which one lost its renderer. A
  // direct call has no sender and does nothing. Status and exit code play no part in the decision
  // to reload.
  auto* view = qobject_cast<QWebEngineView*>(sender());
  if (!view) return;
  // Bound to the view: a view gone before the next turn is not touched.
  QTimer::singleShot(0, view, [view] { view->reload(); });
}
