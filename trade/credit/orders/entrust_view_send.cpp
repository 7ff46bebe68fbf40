// Single and batch order submission of the order form.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QtDebug>

#include <cstdlib>

#include "common/dialogs/trade_config.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Checks, confirms and sends the form's order, whole or split into at most this many parts. Both
// ways pass the send guard, note the fields as sent and count the orders awaiting an answer;
// handlleEntrustResult counts them down and releases the guard after the last. One timeout among
// them is kept until then and puts the guard into its timed-out state instead. The splitting
// methods rely on the limits and step that setOrderLimits chose for the stock.
constexpr int kMaxBatchOrders = 15;

}  // namespace

// Used both for the confirmation and for the request, so the user confirms the very text that is
// sent: 12.3 with two decimals is "12.30" in both.
QString CEntrustView::priceText() const {
  // As the field holds it, with its decimals: the order goes at the price shown.
  return QString::number(ui.entrustPriceDsbx->value(), 'f', ui.entrustPriceDsbx->decimals());
}

// Turns the model's answer to sendQueryOrderType into a warning for the confirmation. Types other
// than "2" and "3", buys and other credit types give an empty text, so callers can append the
// result unconditionally.
QString CEntrustView::orderTypeWarning() {
  if (m_nBuySell != 1 || m_nCreditType != 0) return QString();
  const QString type = m_pEntrustModel->getOrderType();
  qInfo().noquote() << QStringLiteral("order type ") + type;
  if (type == QLatin1String("2"))
    return tr("\n尊敬的客户，本笔委托将自动转成卖券还款，所得价款将优先偿还所卖证券的融资负债，是否确定？");
  if (type == QLatin1String("3"))
    return tr("\n尊敬的客户，本笔委托将自动转成卖券还款，所得价款将全部优先偿还你的融资负债，是否确定？");
  return QString();
}

// Stops at the first failed check, tells the user and puts the focus on the field concerned where
// there is one.
bool CEntrustView::checkEntrustData() {
  auto refuse = [this](const char* text, QWidget* focus) {
    CreditFunc::information(tr("提示"), tr(text));
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    return false;
  };
  if (ui.stockCodeLedt->text().size() != 6) return refuse("错误：请输入合法的股票代码", ui.stockCodeLedt);
  if (ui.secuidCombx->currentText().isEmpty()) return refuse("错误：无法获取股东代码，请确认股票信息！", nullptr);
  // A limit order goes at the price shown: none, or one of 0, is no price.
  if (ui.entrustPriceDsbx->text().isEmpty() ||
      (ui.entrustTypeCombx->currentIndex() == 0 && ui.entrustPriceDsbx->value() <= 0))
    return refuse("错误：请输入正确的委托价格", ui.entrustPriceDsbx);
  // An empty field parses as 0 and is refused here too.
  if (ui.entrustVolumeDsbx->cleanText().toInt() <= 0)
    return refuse("错误：请输入正确的委托数量", ui.entrustVolumeDsbx);
  return true;
}

QString CEntrustView::confirmationText() {
  const QString quantity = ui.entrustVolumeDsbx->cleanText();
  QString text;
  // Only the limit type states a price and an amount; the others name the type instead.
  if (ui.entrustTypeCombx->currentIndex() == 0) {
    const QString amount = credit::amountText(credit::productOf(ui.entrustPriceDsbx->cleanText(), quantity), 2);
    // All values go into one arg() call, which substitutes them in a single pass. With chained
    // calls, a "%1" inside a stock name would be taken for a placeholder.
    text = tr("操作类别：%1\n股票代码：%2 %3\n委托数量：%4 %5\n委托价格：%6 元\n委托金额：约 %7 元")
               .arg(ui.entrustBtn->text(), ui.stockCodeLedt->text(), ui.stockNameShowLbl->text(), quantity,
                    m_strUnit, priceText(), amount);
  } else {
    text = tr("操作类别：%1\n股票代码：%2 %3\n委托数量：%4 %5\n委托价格类型：%6\n")
               .arg(ui.entrustBtn->text(), ui.stockCodeLedt->text(), ui.stockNameShowLbl->text(), quantity,
                    m_strUnit, ui.entrustTypeCombx->currentText());
  }
  if (ui.entrustTypeCombx->currentText().contains(tr("盘后")))
    text += m_nBuySell == 1 ? tr("\n小提示:\n若您委托价格高于今日收盘价，可能产生废单。")
                            : tr("\n小提示:\n若您委托价格低于今日收盘价，可能产生废单。");
  return text + orderTypeWarning();
}

void CEntrustView::normalEntrust() {
  // An order is out, or one timed out and may have been placed.
  if (!m_guard->ready() || !checkEntrustData()) return;
  const QelmTrade::MyConfig* c = config();
  if (c && c->iWtPreConfirm == 1 &&
      !CZoDialog::question(tr("委托"), ui.entrustBtn->text(), confirmationText(), m_nBuySell == 1 ? 3 : 1,
                           QStringLiteral("确定"), QStringLiteral("取消")))
    return;
  // The guard is taken only after the confirmation, so a cancelled dialog leaves nothing to
  // release. From here on, each path has to end in done() or timedOut(), or the form could send no
  // more.
  if (!m_guard->begin(QLatin1String(CreditGlobal::RTSFuncID::MarginSecuritiesEntrust))) return;
  // handlleEntrustResult compares the fields with this note to decide whether they may be cleared.
  m_sent.remember({ui.stockCodeLedt, ui.entrustPriceDsbx, ui.entrustVolumeDsbx});
  const QString flag = calculateBSFlag();
  // Counted before the send, so that an answer finds its order already pending.
  m_nPendingOrders = 1;
  m_bOrderTimedOut = false;
  if (m_pEntrustModel->sendEntrustReq(priceText(), QString::number(ui.entrustVolumeDsbx->cleanText().toInt()),
                                      ui.secuidCombx->currentText(), flag) < 1) {
    // A result below 1 means no request went out and no answer will count it down, so the count
    // and the guard are reset here.
    m_nPendingOrders = 0;
    m_guard->done();
    return;
  }
  const QStringList pair = m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText());
  // Remembers the flag for this market, board, side and credit type; fillPriceTypeByMarket selects
  // it again next time.
  if (!pair.value(0).isEmpty())
    IniManager::instance()->updateEntrustMode(pair[0], pair[1], flag, m_nBuySell, m_nCreditType, true);
}

// Runs once per answer. If the second of three batch orders times out, the flag is kept, the third
// answer brings the count to 0, and only then is the guard told of the timeout.
void CEntrustView::handlleEntrustResult(int code) {
  if (code == QelmTrade::kTimedOutCode) m_bOrderTimedOut = true;
  if (m_nPendingOrders > 0 && --m_nPendingOrders == 0) {
    if (m_bOrderTimedOut) {
      // Placed or not: today's orders tell; until a refresh of them has
      // answered, the form sends nothing.
      m_guard->timedOut();
      credit::later(this, [this] { askAgainAfterOrder(); });
      credit::askAgain(m_pTrade, this, [this] { emit orderOutcomeUnknown(); });
    } else {
      m_guard->done();
    }
  }
  // A failed order keeps the input, so the user can correct it and send again.
  if (code != 0) {
    ui.stockCodeLedt->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A form the user filled again meanwhile is a new order's: it stays.
  const QelmTrade::MyConfig* c = config();
  if (m_sent.unchanged()) clearInput(c ? c->iWtSucceedClearType : 0);
  credit::later(this, [this] { askAgainAfterOrder(); });
}

// Runs after a success and after a timeout alike, as an order that timed out may still have
// changed the account.
void CEntrustView::askAgainAfterOrder() {
  credit::AccountMoves::tell(m_pSession);
  if (m_nViewType == 1) sendEntrustSuccessMsg();
}

void CEntrustView::onCutStrategyChanged(int strategy) {
  // A smaller maximum pulls the field down: the initial 1000000 becomes 300000 for a stock whose
  // limit that is.
  if (ui.upLimitLedt->text().toInt() > m_nMaxQty) ui.upLimitLedt->setText(QString::number(m_nMaxQty));
  const bool second = strategy == 1 || strategy == 2;
  ui.decreaseOrDownLimitLbl->setVisible(second && m_bBatch);
  ui.decreaseOrDownLimitLedt->setVisible(second && m_bBatch);
  if (strategy == 0) {
    ui.upLimitLbl->setText(tr("单笔数"));
    // The second field is hidden for fixed quantities, but is set to the minimum so that a switch
    // to another strategy starts from a valid value.
    ui.decreaseOrDownLimitLedt->setText(QString::number(m_nMinQty));
  } else if (strategy == 1) {
    ui.upLimitLbl->setText(tr("单笔上限"));
    ui.decreaseOrDownLimitLbl->setText(tr("单笔下限"));
    if (ui.decreaseOrDownLimitLedt->text().toInt() < m_nMinQty)
      ui.decreaseOrDownLimitLedt->setText(QString::number(m_nMinQty));
  } else if (strategy == 2) {
    ui.upLimitLbl->setText(tr("单笔上限"));
    ui.decreaseOrDownLimitLbl->setText(tr("递减数量"));
    // The test for a positive step keeps the remainder from dividing by zero. With step 100, a
    // decrement of 150 is replaced by 100.
    if (m_nQtyStep > 0 && ui.decreaseOrDownLimitLedt->text().toInt() % m_nQtyStep != 0)
      ui.decreaseOrDownLimitLedt->setText(QString::number(m_nQtyStep));
  }
}

// Checks the limits for the chosen strategy before a batch is built. Text that is not a number
// parses as 0, which the minimum then refuses for the upper limit.
bool CEntrustView::checkBatchData() {
  const int strategy = ui.cutStrategyCombx->currentIndex();
  const int upper = ui.upLimitLedt->text().toInt();
  const int lower = ui.decreaseOrDownLimitLedt->text().toInt();
  const QString first = ui.upLimitLbl->text(), second = ui.decreaseOrDownLimitLbl->text();
  auto refuse = [](const QString& text) {
    CZoDialog::information(tr("提示"), text, QStringLiteral("确定"), nullptr);
    return false;
  };
  const bool outOfRange = upper < m_nMinQty || upper > m_nMaxQty;
  if (strategy == 0) {
    if (outOfRange) return refuse(tr("%1不能小于%2且不能大于%3").arg(first).arg(m_nMinQty).arg(m_nMaxQty));
    return true;
  }
  if (strategy != 1 && strategy != 2) return true;
  if (upper < lower) return refuse(tr("%1不能小于%2").arg(first, second));
  if (outOfRange)
    return refuse(tr("该种类股票大单委托%1不能小于%2且不能大于%3").arg(first).arg(m_nMinQty).arg(m_nMaxQty));
  if (strategy == 1 && lower < m_nMinQty) return refuse(tr("该种类股票大单委托%1不能小于%2").arg(second).arg(m_nMinQty));
  if (strategy == 2 && m_nQtyStep > 0 && lower % m_nQtyStep != 0)
    return refuse(tr("该种类股票大单委托%1必须为%2的整数倍").arg(second).arg(m_nQtyStep));
  return true;
}

// Draws in whole hundreds: 200 and 500 give a span of 3 and so 200, 300 or 400. Equal limits are
// returned exactly as entered, without rounding.
int CEntrustView::getRandNum(int low, int high) {
  if (ui.upLimitLedt->text() == ui.decreaseOrDownLimitLedt->text()) return ui.upLimitLedt->text().toInt();
  const int span = high / 100 - low / 100;
  // Both limits in one hundred: that hundred.
  if (span <= 0) return low / 100 * 100;
  return (low / 100 + std::rand() % span) * 100;
}

// Splits the quantity into orders that add up to it exactly. With 2500 and a fixed size of 1000
// the result is 1000, 1000, 500.
QVector<int> CEntrustView::calculateEntrustList() {
  const int strategy = ui.cutStrategyCombx->currentIndex();
  qint64 total = ui.entrustVolumeDsbx->value();
  int upper = ui.upLimitLedt->text().toInt();
  int lower = ui.decreaseOrDownLimitLedt->text().toInt();
  // With a step of 100 both limits are cut to hundreds, so the orders made from them are whole
  // lots; a step of 1 leaves them as entered.
  if (m_nQtyStep == 100) {
    upper = upper / 100 * 100;
    lower = lower / 100 * 100;
  }
  QVector<int> orders;
  if (total <= 0) return orders;
  // A quantity of 0 or less would never use the total up: it goes as one order.
  auto take = [&](int quantity) {
    // What is left goes out as the last order, even if it is below the minimum size. The return
    // value tells whether anything remains, so an exact fit adds no empty order.
    if (quantity <= 0 || total < quantity) {
      orders << int(total);
      total = 0;
      return false;
    }
    orders << quantity;
    total -= quantity;
    return total > 0;
  };
  if (strategy == 1) {
    while (take(getRandNum(lower, upper))) {
    }
  } else if (strategy == 2) {
    // Each order is smaller by the decrement, and starts again at the upper limit once the next
    // would fall below the minimum. With 3000, upper 1000, decrement 300 and minimum 100: 1000,
    // 700, 400, 100, then 800 as the rest.
    int quantity = upper;
    while (take(quantity)) quantity = quantity - lower < m_nMinQty ? upper : quantity - lower;
  } else {
    while (take(upper)) {
    }
  }
  return orders;
}

void CEntrustView::batchEntrust() {
  if (!m_guard->ready() || !checkEntrustData() || !checkBatchData()) return;
  const int strategy = ui.cutStrategyCombx->currentIndex();
  const qint64 total = ui.entrustVolumeDsbx->value();
  const QString price = priceText();
  QString text = tr("股票代码：%1 %2\n委托数量：%3 %4\n委托价格：%5 \n委托金额：约 %6 元\n拆单策略：%7 \n")
                     .arg(ui.stockCodeLedt->text(), ui.stockNameShowLbl->text(), QString::number(total), m_strUnit,
                          price, QString::number(ui.entrustPriceDsbx->value() * total, 'f', 2),
                          ui.cutStrategyCombx->currentText());
  // The range shown depends on the strategy: the upper limit twice for fixed sizes, the lower to
  // the upper limit for random ones, and the stock's minimum to the upper limit for decreasing
  // ones.
  QString low = ui.upLimitLedt->text(), high = ui.upLimitLedt->text();
  if (strategy == 1) low = ui.decreaseOrDownLimitLedt->text();
  if (strategy == 2) low = QString::number(m_nMinQty);
  text += tr("数量区间：[%1, %2]\n").arg(low, high);
  // Computed once and used for both the confirmation and the sending. The random strategy would
  // draw other sizes on a second call, and the user would have confirmed a different list.
  const QVector<int> orders = calculateEntrustList();
  const int last = orders.isEmpty() ? 0 : orders.last();
  if (m_nBuySell == 0) {
    text += tr("委托笔数：%1\n最后一笔委托数：%2\n\n您是否确定以上批量买入委托？").arg(orders.size()).arg(last);
  } else {
    text += tr("委托笔数： ") + QStringLiteral("%1\n").arg(orders.size()) + tr("最后一笔委托数：") +
            QStringLiteral("%1\n\n").arg(last) + orderTypeWarning() + tr("您是否确定以上批量卖出委托？");
  }
  if (orders.size() > kMaxBatchOrders) {
    CZoDialog::information(tr("提示"), tr("拆单数量已超过最大笔数（15），请调整参数或策略后重试！"),
                           QStringLiteral("确定"), nullptr);
    return;
  }
  QString operation = m_strMsgTitle;
  operation.remove(tr("普通"));
  if (!CZoDialog::question(tr("委托确认"), operation, text, m_nBuySell == 0 ? 1 : 2, QStringLiteral("确定"),
                           QStringLiteral("取消")))
    return;
  if (!m_guard->begin(QLatin1String(CreditGlobal::RTSFuncID::MarginSecuritiesEntrust))) return;
  m_sent.remember({ui.stockCodeLedt, ui.entrustPriceDsbx, ui.entrustVolumeDsbx});
  m_pEntrustModel->setEntrustCnt(orders.size());
  // Counts up as requests go out, unlike the single order: a request that fails is not counted,
  // since no answer will come for it.
  m_nPendingOrders = 0;
  m_bOrderTimedOut = false;
  for (int quantity : orders) {
    if (m_pEntrustModel->sendEntrustReq(price, QString::number(quantity), ui.secuidCombx->currentText(),
                                        calculateBSFlag()) >= 1)
      ++m_nPendingOrders;
    // msleep blocks this thread without running its event loop, so events queued for the form wait
    // until the batch is out.
    QThread::msleep(credit::creditSettings().batchPauseMs);
  }
  // Answers handled during the sends (none come from the gateway that
  // soon) have already counted down.
  if (m_nPendingOrders == 0 && !m_bOrderTimedOut) m_guard->done();
}
