/*
 * Turns a strategy selection announced in the inner group into rows of a quote grid.
 * onModuleMessage filters the message and sends the request, response passes the stored answer to
 * takeAnswer, and takeAnswer looks the codes up in the stock cache and hands them to the base grid
 * as its domain. The date edit works the other way round: a change is broadcast to the group, and
 * the rows stay until another answer is taken. create, resizing and a skin change share layOut,
 * which places the grid below the band and the date edit inside it.
 */
#include "quote/strategy/xg_grid.h"

#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/quote_time.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Runs during static initialisation and enters kind 31 with the panel factory. Nothing reads the
// variable, hence maybe_unused.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(31, &MakePanel<CXGGrid>);

constexpr int kAnswerType = 20106;
constexpr int kColumnSet = 6;
constexpr PanelAttibute kAttributeTitle = 5002;
constexpr PanelAttibute kAttributeDate = 4014;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

}  // namespace

CXGGrid::CXGGrid(COrvexWidget* host) : CReportGrid(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this, &CXGGrid::onModuleMessage);
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    connect(skin, &OrvexSkin::CSkinImplement::skinChanged, this, &CXGGrid::changeSkin);
}

// The edit's parent is the host, not the grid, so without this delete it would stay on the host
// after the grid is gone. In styles other than 0 the pointer is null and nothing happens.
CXGGrid::~CXGGrid() { delete dateEdit_; }

bool CXGGrid::create() {
  CReportGrid::create();
  LoadGridConfig(kColumnSet);
  setPanelAttributeValue(3002, true);
  setPanelAttributeValue(3003, true);
  if (panelStyle() == 0) {
    dateEdit_ = new QDateEdit(QDate::currentDate(), host());
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Connected after the edit got its starting date, so setting up today's date sends no message.
    connect(dateEdit_, &QDateEdit::dateChanged, this, &CXGGrid::OnDateChanged);
    changeSkin();
    dateEdit_->show();
  }
  // Needed although changeSkin lays out too: that call does nothing without a skin, and styles
  // without a date edit do not make it.
  layOut(host()->width(), host()->height());
  return true;
}

int CXGGrid::dateEditWidth() const {
  // 110 px unless the skin's font needs more to show the whole date.
  return dateEdit_ ? std::max(110, dateEdit_->sizeHint().width()) : 0;
}

void CXGGrid::layOut(int w, int h) {
  // In a host of 800 x 600 the grid gets 568 px below the band, and a 110 px date edit starts at x
  // 690. Its 20 px height at y 6 centres it in the 32 px band.
  setRect(QRectF(0, kBand, w, h - kBand));
  if (dateEdit_)
    dateEdit_->setGeometry(w - dateEditWidth(), 6, dateEditWidth(), 20);
}

void CXGGrid::changeSkin() {
  if (dateEdit_ && context().skin()) {
    context().skin()->setStyleSheet(dateEdit_);
    // The style sheet can change the edit's font and so its size hint, which decides where the
    // edit starts.
    layOut(host()->width(), host()->height());
  }
}

void CXGGrid::setPanelAttributeValue(PanelAttibute id, QString value) {
  if (id != kAttributeTitle)
    return;
  title_ = value;
  host()->update();
}

void CXGGrid::onModuleMessage(const QByteArray& topic, const QByteArray& message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject() || topic != innerGroup())
    return;
  const QJsonObject o = doc.object();
  const QString sender = o.value(QStringLiteral("sender")).toString();
  if (!host()->property("__event__").toStringList().contains(sender, Qt::CaseSensitive))
    return;
  if (o.value(QStringLiteral("cmd")).toString() != QLatin1String("GetStrategyOneKeyResult"))
    return;
  // A missing or non-numeric date becomes 0 and is passed on as such.
  const int date = o.value(QStringLiteral("date")).toInt(0);
  const QByteArray code = o.value(QStringLiteral("group")).toString().toUtf8();
  CQuoteComm* comm = communicator();
  // The builder reads at most 63 bytes of the code.
  CQuoteRequest* request = comm ? comm->GetStrategyOneKeyResult(code.constData(), date, kPickCount) : nullptr;
  if (!request)
    return;
  // Connected before sending, so that an early answer is not missed.
  connect(request, &CQuoteRequest::response, this, &CXGGrid::response);
  comm->SendRequest(request);
}

void CXGGrid::response() {
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

void CXGGrid::takeAnswer(const char* answer, int bytes) {
  if (StoredAnswerType(answer, bytes) != kAnswerType)
    return;
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(tagCode)));
  rows_.resize(count);
  for (int i = 0; i < count; ++i) {
    const tagCode code = CountedRecord<tagCode>(answer, i);
    // Set before the lookup, whose result is not checked. A code that is not found keeps its row,
    // so the rows stay in step with the answer's order and count.
    rows_[i] = context().invalidStock();
    context().quoteLink().GetStock(GetNKey(code), rows_[i]);
  }
  // An explicit list of the grid's own: the watch list's commands
  // (Delete, the batch removal) must not reach the user's watch list.
  SetDomain(rows_, kPickDomain);
  host()->update();
}

void CXGGrid::OnDateChanged(const QDate& date) {
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributeDate},
                           {QStringLiteral("value"), GetTimeLong(date)},
                           {QStringLiteral("sender"), host()->objectName()}});
}

void CXGGrid::resizeEvent(QResizeEvent* event) {
  CReportGrid::resizeEvent(event);
  // Comes after the base handler so that the rectangle below the band is the one that remains.
  layOut(event->size().width(), event->size().height());
}

void CXGGrid::paintEvent(QPainter& painter) {
  CReportGrid::paintEvent(painter);
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double gx = x(), w = width();
  const QString back = QStringLiteral("GRIDBACK");
  const QString border = QStringLiteral("GRIDBORDER");
  skin->fillRect(painter, QRectF(gx, 0, w + 16, kBand), back);
  skin->drawRect(painter, QRectF(gx, 0, w + 15, kBand - 1), border, Qt::SolidLine, 1);
  const QString text = QStringLiteral("TXT");
  const QString font = QStringLiteral("StockText");
  if (panelStyle() == 3) {
    skin->drawText(painter, QRectF(gx + 20, 0, w - 5, kBand - 1), kLeft, text, font, tr("选股结果"));
  } else if (panelStyle() == 0) {
    const QRectF band(gx, 0, w + 15, kBand - 1);
    skin->fillRect(painter, band, back);
    skin->drawRect(painter, band, border, Qt::SolidLine, 1);
    skin->drawText(painter, band, kLeft, QStringLiteral("YJXGDetailName"), QStringLiteral("YJXGItemText"), title_);
    // Ends 5 px before the date edit.
    skin->drawText(painter, QRectF(gx, 0, w - dateEditWidth() - 5, kBand - 1), kRight, text, font, tr("选股日期"));
  }
}

}  // namespace Orvex
