// The subscription page's result tabs: allotment numbers (411518) and
// winning results (411519), and the status line above the tabs.
#include <QDateEdit>
#include <QLabel>
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/func.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// Reads the text as UTF-8 and turns a null pointer into an empty QString, so the handlers below
// can compare or show the result without a check of their own.
QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  const char* text = rsp->GetArrayStringField(row, name, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

}  // namespace

// One number carries both count and state: zero or more is the number of records, -1 means the
// query is running, and any other negative value is a failure. Only a failure uses the text.
void CNewStock::setQueryStatus(int status, QString text) {
  if (status >= 0) {
    ui.resultLbl->setText(tr("查询结果: 共「%1」条记录").arg(status));
  } else if (status == -1) {
    ui.resultLbl->setText(tr("正在查询..."));
  } else {
    // The gateway's reason without its bracketed codes, as every caption says it.
    const QString reason = CTranslator::format(CZoDialog::getErrorMsg(text, false)).trimmed();
    // The reason can be empty, as when sendQuery passes no text for a missing session; the general
    // failure text then stands in.
    ui.resultLbl->setText(reason.isEmpty() ? tr("请求失败，请重试！") : reason);
  }
}

// Both tabs query through here and differ only in function id, date edits, handler and log tag.
// The range is checked before anything else, so a wrong one changes neither the status line nor
// the rows already shown.
void CNewStock::sendQuery(const char* funcid, QDateEdit* start, QDateEdit* end, Handler handler,
                          const char* logTag) {
  // Equal values pass, so a single day can be queried.
  if (end->dateTime() < start->dateTime()) {
    CZoDialog::information(tr("查询"), tr("开始时间大于结束时间!"), tr("确定"), this);
    return;
  }
  const QString from = start->date().toString(QStringLiteral("yyyyMMdd"));
  const QString to = end->date().toString(QStringLiteral("yyyyMMdd"));
  if (!m_pTrade || !m_pSession) {
    setQueryStatus(-3, QString());
    return;
  }
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  // Without user info the request still goes out, with an empty custid.
  const int serial = sendRequest(funcid,
                                 {{"custid", info ? QString::fromStdString(info->custid) : QString()},
                                  {"strdate", from},
                                  {"enddate", to},
                                  {"fundid", creditFund()},
                                  {"stkcode", QString()},
                                  {"secuid", QString()},
                                  {"qryflag", QStringLiteral("1")},
                                  {"count", QStringLiteral("200")},
                                  {"poststr", QString()}},
                                 handler, logTag);
  // Only a positive serial puts the line into the running state; otherwise this method leaves it
  // as it was.
  if (serial > 0) setQueryStatus(-1, QString());
}

void CNewStock::OnclickedQuery() {
  sendQuery("411518", ui.dateEdit_start, ui.dateEdit_end, &CNewStock::OnRspQuery, "CNewStock-OnclickedQuery :");
}

void CNewStock::OnclickedQuery_win() {
  sendQuery("411519", ui.dateEdit_start_win, ui.dateEdit_end_win, &CNewStock::OnRspQuery_win,
            "CNewStock-OnclickedQuery_win :");
}

void CNewStock::OnRspQuery(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspQuery " << rsp->funcid() << rsp->errmsg() << rsp->syn();
  // Emptied before the result is looked at, so a failed query leaves an empty grid instead of the
  // rows of the query before.
  m_pSelectModel->m_rowCount = 0;
  if (rsp->success()) {
    const int n = rsp->GetArraySize();
    setQueryStatus(n, QString());
    for (int j = 0; j < n; ++j)
      m_pSelectModel->addDeqeue({field(rsp, j, "bizdate"), field(rsp, j, "secuid"), field(rsp, j, "stkcode"),
                                 CTranslator::format(field(rsp, j, "stkname")), field(rsp, j, "mateno"),
                                 field(rsp, j, "matchqty")});
  } else {
    setQueryStatus(-3, QString::fromUtf8(rsp->errmsg()));
  }
  m_pSelectModel->updateGrid();
}

void CNewStock::OnRspQuery_win(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspQuery_win " << rsp->funcid() << rsp->errmsg() << rsp->syn();
  m_pWinModel->m_rowCount = 0;
  if (rsp->success()) {
    const int n = rsp->GetArraySize();
    // Only the allotments ("220028") are listed, and only those counted.
    for (int j = 0; j < n; ++j) {
      if (field(rsp, j, "digestid") != QLatin1String("220028")) continue;
      const QString price = ErrorPriceResult(field(rsp, j, "matchprice"));
      const QString qty = field(rsp, j, "matchqty");
      // Price and quantity are multiplied as decimal texts: 32.50 and 300 give 9750.00. The price
      // is the one shown in its column, so the two agree.
      const QString amount = credit::amountText(credit::productOf(price, qty), 2);
      m_pWinModel->addDeqeue({field(rsp, j, "bizdate"), field(rsp, j, "secuid"), field(rsp, j, "stkcode"),
                              CTranslator::format(field(rsp, j, "stkname")), qty, price, amount});
    }
    // Set after the loop because the number of kept rows is known only then; OnRspQuery can show
    // the size of the answer at once.
    setQueryStatus(m_pWinModel->m_rowCount, QString());
  } else {
    setQueryStatus(-3, QString::fromUtf8(rsp->errmsg()));
  }
  m_pWinModel->updateGrid();
}
