// The subscription page's batch side: the one-click list in its frame, the
// batch order 410338 and its answer.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

#include "common/controls/caption_bar.h"
#include "common/controls/common_dlg.h"
#include "common/dialogs/message_box.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/ipo/new_stock_widget.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Turns the issues still open for subscription into one batch order and tells the user how it
// ended. OnclickedBuys fills the list from batchIssues and the three quotas; the list's
// SendCodeBuy signal brings back codes with quantities, which batchDetail encodes and OnReqWts
// sends. The send guard is taken before the send, and OnclickedBuys opens no list while that guard
// is not ready. OnRspWts sorts the answer into timeout, refusal or result.
QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  const char* text = rsp->GetArrayStringField(row, name, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

}  // namespace

void CNewStock::OnclickedBuys() {
  if (!m_guard->ready()) return;
  auto* frame = new CCommonDlg(this);
  frame->setObjectName(QStringLiteral("newStockBatch"));
  auto* list = new CNewStockWidget;
  list->SetMoney(m_shLimit, m_szLimit, m_kcLimit);
  list->SetTableData(batchIssues());
  frame->setWindowTitle(tr("一键批量申购新股"));
  if (frame->captionBar()) frame->captionBar()->setTitle(tr("一键批量申购新股"));
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->resize(1024, 480);
  frame->setCentralWidget(list);
  frame->setWindowModality(Qt::WindowModal);
  connect(list, &CNewStockWidget::SendCodeBuy, this, &CNewStock::OnHandleBuys);
  // OnRspWts emits this signal on a timeout and on a result, but not on a refusal, so a refused
  // batch leaves the frame showing.
  connect(this, &CNewStock::signal_closeWidget, frame, &QWidget::hide);
  const QWidget* active = QApplication::activeWindow();
  qInfo() << "size: " << (active ? active->geometry() : QRect());
  // As wide as every column needs, up to the screen: the remarks show. The
  // width is measured in the skin's style and set before the frame is
  // mapped: a window manager that is taking a new window on may answer a
  // resize sent right after the map with the window's first size.
  frame->ensurePolished();
  list->adjustTable();
  // Applies the pending layout now, so that missingWidth below measures the list at its real size
  // in the frame.
  if (frame->layout()) frame->layout()->activate();
  const QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
  const int widest = screen ? screen->availableGeometry().width() : frame->width();
  // Widens by what the columns lack but stops at the screen: a frame of 1024 lacking 300 becomes
  // 1324, or 1200 where only 1200 is available.
  frame->resize(std::min(frame->width() + list->missingWidth(), widest), frame->height());
  centreOnParent(frame);
  frame->show();
}

QList<QMap<QString, QString>> CNewStock::batchIssues() const {
  // An issue subscribed already ("1", or no status: shown as 已申购) is no
  // choice of the one-click list.
  QList<QMap<QString, QString>> open;
  for (const QMap<QString, QString>& issue : m_stockList)
    if (issue.value(QStringLiteral("sbstatus")) == QLatin1String("0")) open << issue;
  return open;
}

QString CNewStock::batchDetail(const QHash<QString, int>& codes, int* count) const {
  QString detail;
  int n = 0;
  for (auto it = codes.constBegin(); it != codes.constEnd(); ++it) {
    // A code no longer among the known issues is left out of both the text and the count, so the
    // "num" sent matches the entries in "detail".
    const auto found = m_newStockInfo.constFind(it.key());
    if (found == m_newStockInfo.constEnd()) continue;
    // One entry is market, code, secuid, price and quantity, closed by a semicolon; two issues
    // give two such runs and a count of 2.
    detail += QStringLiteral("%1,%2,%3,%4,%5;")
                  .arg(found->market, found->stkcode, found->secuid, found->fixprice, QString::number(it.value()));
    ++n;
  }
  if (count) *count = n;
  return detail;
}

void CNewStock::OnHandleBuys(QHash<QString, int> codes) {
  int count = 0;
  const QString detail = batchDetail(codes, &count);
  if (!detail.isEmpty()) OnReqWts(detail, count);
}

void CNewStock::OnReqWts(QString detail, int count) {
  // begin comes last in the test: with no trade object or session it is not reached, and the guard
  // is not taken for a request that can't go out.
  if (!m_pTrade || !m_pSession || !m_guard->begin(QStringLiteral("410338"))) return;
  const int serial = sendRequest("410338",
              {{"fundid", creditFund()},
               {"bankcode", QString()},
               {"bsflag", QStringLiteral("0B")},
               {"num", QString::number(count)},
               {"ordergroup", QStringLiteral("0")},
               {"remark", QString()},
               {"detail", detail}},
              &CNewStock::OnRspWts, "CNewStock-OnReqWts :");
  // A serial below 1 means nothing was sent and no answer will come, so the guard is given back
  // here.
  if (serial < 1) m_guard->done();
}

void CNewStock::OnRspWts(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspWts " << rsp->funcid() << rsp->syn();
  // The outcome is unknown in this branch: the orders may have been placed, hence the pointer to
  // today's orders and the call to fundsMoved.
  if (m_guard->answered(rsp)) {
    emit signal_closeWidget();
    notice(tr("批量委托应答"), tr("批量申购请求超时，结果未知，请查询当日委托确认"));
    fundsMoved();
    return;
  }
  if (!rsp->success()) {
    notice(tr("委托"), credit::refusalText(tr("批量申购失败"), rsp));
    return;
  }
  QString ordered, failed, error;
  // Each row overwrites the one before, so the message shows the counts and error text of the last
  // row.
  for (int i = 0; i < rsp->GetArraySize(); ++i) {
    ordered = field(rsp, i, "orderedcnt");
    failed = field(rsp, i, "failedcnt");
    error = field(rsp, i, "errdetail");
  }
  const QString message =
      failed == QLatin1String("0")
          ? tr("新股申购成功数：%1,失败数:0\n全部委托成功\n\n委托结果情况当日委托中查看").arg(ordered)
          : tr("新股申购成功数：%1,失败数: %2\n最后一笔错误信息:\n%3\n\n委托结果情况当日委托中查看")
                .arg(ordered, failed, error);
  notice(tr("批量委托应答"), message);
  emit signal_closeWidget();
  credit::askAgain(m_pTrade, this, [this] { requeryTodayLater(); });
}

QList<QWidget*> CNewStock::batchFrames() const {
  QList<QWidget*> frames;
  for (CCommonDlg* d : findChildren<CCommonDlg*>(QStringLiteral("newStockBatch"))) frames << d;
  return frames;
}
