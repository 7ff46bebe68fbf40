// What the user does on the panorama: clicks and the location card, the
// double click that opens a stock's view, the watch-list marks and the
// locate dialog.
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/panels/panorama/location_gegu.h"
#include "quote/panels/panorama/panorama_gps.h"
#include "quote/panels/panorama/panorama_node.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"

namespace Orvex {

namespace {

// The list id given to GetZXG() when the watch-list marks are set.
constexpr int kWatchList = 9002;

}  // namespace

// Returns the index of the first matching node, or -1. Nodes without a record are passed over
// before match is called, so the predicates may read stock data freely.
template <class Match>
int CPanoramaGPS::findNode(Match match) const {
  for (int i = 0; i < nodes_.size(); ++i)
    if (nodes_[i]->hasRecord() && match(*nodes_[i]))
      return i;
  return -1;
}

bool CPanoramaGPS::mousePressEvent(QMouseEvent* event) {
  // Clears the old selection, marks and card first, so a press on an empty spot simply closes the
  // card.
  reset();
  pressPoint_ = event->localPos().toPoint();
  clickEvent();
  return true;
}

void CPanoramaGPS::clickEvent() {
  const int i = findNode([this](const CPanoramaNode& n) { return n.m_rect.contains(pressPoint_); });
  if (i >= 0)
    showCard(i, nodes_[i]->codeText());
  repaint();
}

// The place shown is the node's index plus 1, so it holds only while nodes stand in ranking order.
void CPanoramaGPS::showCard(int index, const QString& code) {
  const CPanoramaNode& node = *nodes_[index];
  if (popup_)
    popup_->getStkInfo(GetStockNameByLocale(node.m_stock, QLocale()), code, node.m_price, node.m_change,
                       index + 1, indicatorName_, node.m_value);
  drawGeguPanel(index);
}

// Callers run reset() first; otherwise the previously selected node would keep status 1, since
// only the newest index is remembered.
void CPanoramaGPS::drawGeguPanel(int index) {
  if (!popup_ || index < 0 || index >= nodes_.size())
    return;
  CPanoramaNode& node = *nodes_[index];
  const QRectF cell = node.m_rect;
  // The card goes on the side of the cell that faces the panel's centre. With the centre at 400, a
  // cell at 500 puts a 200 wide card at 300; a 40 wide cell at 100 puts it at 140.
  const double x = cell.center().x() > center().x() ? cell.x() - popup_->width() : cell.x() + cell.width();
  popup_->move(int(x), int(cell.y()));
  // In the lower half the card's bottom edge is aligned with the cell's: a cell at y 400, 20 high,
  // moves a 165 high card to 255, so both end at 420.
  if (cell.center().y() > center().y())
    popup_->move(popup_->x(), int(popup_->y() - popup_->height() + cell.height()));
  popup_->show();
  selected_ = index;
  node.SetStatus(1);
  repaint();
}

bool CPanoramaGPS::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->localPos().toPoint();
  QVector<tagCodeWithMultiNames> walked;
  for (int i = 0; i < records_.size(); ++i) {
    tagCodeWithMultiNames stock;
    context().quoteLink().GetStock(GetNKey(records_[i].stock), stock);
    walked.append(stock);
    // There may be more records than nodes, so the index is checked before the node is read. The
    // stock has already joined the list, which therefore ends with the one hit: a double click on
    // the third cell sends three stocks.
    if (i >= nodes_.size() || !nodes_[i]->m_rect.contains(at))
      continue;
    stock_ = stock;
    context().visitStock(stock);
    const QJsonArray attrs{BuildPanelAttibute(kAttributeStock, BuildStock(stock)),
                           BuildPanelAttibute(kAttributeStockList, BuildStockArray(walked))};
    const QJsonObject message{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), attrs}};
    endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                           QJsonDocument(message).toJson(QJsonDocument::Compact));
  }
  return true;
}

void CPanoramaGPS::showMyChoiseStock() {
  // Read before reset(), which clears watchMode_; otherwise each call would switch the marks on
  // and none could switch them off.
  const bool was = watchMode_;
  reset();
  watchMode_ = was;
  if (was) {
    marked_.clear();
    watchMode_ = false;
  } else {
    QVector<tagCodeWithMultiNames> watched;
    context().quoteLink().GetZXG(kWatchList, watched);
    for (const tagCodeWithMultiNames& s : watched) {
      const int i = findNode([&s](const CPanoramaNode& n) { return n.m_stock.nkey == s.nkey; });
      // Watched stocks that have no cell here are left out. If none is left the user is told, but
      // the mode still goes on, and the next call ends it.
      if (i >= 0)
        marked_.append(i);
    }
    if (marked_.isEmpty())
      CMessageBox::message(host(), QMessageBox::Information, tr("该界面没有自选股!"), QMessageBox::Ok);
    watchMode_ = true;
  }
  repaint();
}

void CPanoramaGPS::showGegu() {
  reset();
  QDialog dialog(nullptr, Qt::FramelessWindowHint);
  dialog.setWindowTitle(tr("定位个股"));
  dialog.setFixedSize(213, 117);
  auto* caption = new CCaptionBar(&dialog);
  caption->setGeometry(0, 0, 213, 26);
  auto* label = new QLabel(tr("个股代码"), &dialog);
  label->move(20, 43);
  auto* edit = new QLineEdit(&dialog);
  edit->move(80, 40);
  auto* ok = new QPushButton(tr("确定"), &dialog);
  ok->move(82, 83);
  // The lambda refers to the dialog on the stack, which works because exec() does not return until
  // the dialog is closed.
  connect(ok, &QPushButton::clicked, &dialog, [this, &dialog, edit] {
    const QString code = edit->text();
    const int i = findNode([&code](const CPanoramaNode& n) { return n.codeText() == code; });
    // An unknown code leaves the dialog open for another try. The text must equal the node's code
    // exactly.
    if (i < 0) {
      CMessageBox::message(&dialog, QMessageBox::Information, tr("该市场没有此个股!"), QMessageBox::Ok);
      return;
    }
    showCard(i, code);
    dialog.accept();
  });
  edit->setFocus();
  dialog.exec();
}

// Matches by stock key, whereas the dialog matches by the typed code.
void CPanoramaGPS::LocateStock(const tagCodeWithMultiNames& stock) {
  reset();
  const int i = findNode([&stock](const CPanoramaNode& n) { return n.m_stock.nkey == stock.nkey; });
  if (i < 0) {
    CMessageBox::message(host(), QMessageBox::Information, tr("该市场没有此个股!"), QMessageBox::Ok);
    return;
  }
  const CPanoramaNode& node = *nodes_[i];
  // The code is a fixed char array; the bounded length keeps the read inside it even if no
  // terminator is present.
  if (popup_)
    popup_->getStkInfo(GetStockNameByLocale(stock, QLocale()),
                       QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code))), node.m_price,
                       node.m_change, i + 1, indicatorName_, node.m_value);
  drawGeguPanel(i);
}

}  // namespace Orvex
