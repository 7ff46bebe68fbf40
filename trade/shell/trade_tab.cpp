#include "trade/shell/trade_tab.h"

#include <QVBoxLayout>

#include "common/controls/trade_interface.h"
#include "trade/module/trade_helpers.h"
#include "trade/shell/vantro.h"

namespace {

QString accountText(const QString& custid) {
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  QelmTrade::ILoginSession* session = trader ? trader->GetSession(custid.toUtf8().constData()) : nullptr;
  if (!session) return custid;
  const QelmTrade::UserInfo* info = session->GetUserInfo();
  const std::string& fund = info->fundid.empty() ? info->credit_fundid : info->fundid;
  return QStringLiteral("%1  %2").arg(QString::fromStdString(info->custname),
                                      hiddenZJ(QString::fromStdString(fund)));
}

}  // namespace

CTradeTab::CTradeTab(CTradeMainWnd*, QString screenId, QString custid)
    : screenId_(std::move(screenId)), custid_(std::move(custid)) {
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(accountText(custid_), this);
  label_->setAlignment(Qt::AlignCenter);
  layout->addWidget(label_);
}

void CTradeTab::changeFuncTab(QString funcTabId, QString) { funcTabId_ = funcTabId; }

void CTradeTab::refreshCurrentWidget() { ++refreshes_; }

void CTradeTab::switchTo(QString funcid, QString clientId, QString jsonCmd) {
  lastSwitch_ = QStringList{funcid, clientId, jsonCmd};
}

bool CTradeTab::pressShortcut(const QKeySequence&) { return false; }
