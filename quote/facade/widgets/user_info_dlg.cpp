/*
 * Sets up the dialog and paints its list of servers. The constructor builds the form, then sets
 * the window flags and the title from the state of the link. The list has no widgets of its own:
 * paintEvent draws it with the context's skin from the configuration and the communicator. A
 * context without a skin leaves the body blank, and one without a communicator counts as
 * disconnected.
 */
#include "quote/facade/widgets/user_info_dlg.h"

#include <QPainter>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {
constexpr int kLeftAlign = Qt::AlignVCenter | Qt::AlignLeft;
}  // namespace

UserInfoDlg::UserInfoDlg(QWidget* parent) : UserInfoDlg(COrvexGlobal::Instance(), parent) {}

// The caption takes its buttons from the default dialog flags, before the
// frameless hint is added.
UserInfoDlg::UserInfoDlg(COrvexGlobal& context, QWidget* parent)
    : CMovableUI<QDialog>(parent), context_(context) {
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Must follow setupUi, which clears the title.
  setWindowTitle(connected() ? tr("行情主站已连接") : tr("行情主站已断开"));
}

bool UserInfoDlg::connected() const {
  const CQuoteComm* comm = context_.quoteLink().communicator();
  return comm && comm->IsConnected();
}

void UserInfoDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return;
  QPainter p(this);
  const int w = width();
  const QSizeF heading = skin->drawText(p, QRectF(15, 50, w - 15, 20), kLeftAlign, "TXT",
                                        "StatusBar", tr("行情服务器地址:"));
  // A heading 20 high puts the first server at y 75 and the second at 100.
  qreal y = heading.height() + 55;
  const QVector<QuoteServerInfo> servers = context_.config().getAllQuoteServerInfo();
  const CQuoteComm* comm = context_.quoteLink().communicator();
  // Without a communicator a default-constructed value is compared with the servers.
  const QuoteServerInfo inUse = comm ? comm->GetConnectionInfo() : QuoteServerInfo();
  for (int i = 0; i < servers.size(); ++i) {
    const QuoteServerInfo& s = servers[i];
    QString line = tr("%1\t %2\t\t%3\t\t%4")
                       .arg(i + 1)
                       .arg(QString::fromUtf8(s.name), QString::fromUtf8(s.address))
                       .arg(s.port);
    if (s == inUse)
      line += tr("[已连接]");
    skin->drawText(p, QRectF(30, y, w - 15, 20), kLeftAlign, "TXT", "StatusBar", line);
    y += 25;
  }
}

}  // namespace Orvex
