/*
 * Builds and drives a frameless, application-modal box that gathers the results of a batch, one
 * numbered line per answer, with a bar and a "done/total" text. The constructor creates the
 * widgets first and then wires the buttons to them. Each message raises the current count, which
 * is set against a total that must be non-zero beforehand. Closing empties the texts and both
 * counts but keeps the object, so it can serve another batch once it has a total again.
 */
#include "trade/credit/common/trade_message_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/dialogs/message_box.h"
#include "skin/skin.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

using CreditGlobal::cjkFont;

// Makes a new item on every call, because the layout that receives it takes ownership. A pair
// around a widget keeps it in the middle; a single one pushes what follows to the right.
QSpacerItem* stretch() { return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum); }

}  // namespace

// Every widget gets the box as its parent and dies with it. The rows are stacked in the order in
// which they are added to `column`.
void Ui_CTradeMessageBox::setupUi(QDialog* box) {
  box->resize(384, 330);
  box->setFont(cjkFont(11));
  auto* column = new QVBoxLayout(box);
  column->setSpacing(2);
  column->setContentsMargins(2, 2, 2, 2);

  auto* caption = new QHBoxLayout();
  caption->setSpacing(6);
  caption->setContentsMargins(0, 0, 5, 0);
  label = new QLabel(CTradeMessageBox::tr("提示"), box);
  // The same 30 pixels as the strip that paintEvent() fills and the limit in mouseMoveEvent();
  // they should change together.
  label->setFixedHeight(30);
  label->setFont(cjkFont(11, QFont::Bold));
  label->setIndent(3);
  // Keeps a title that contains tags from being rendered as markup.
  label->setTextFormat(Qt::PlainText);
  pushButton_close = new QPushButton(box);
  pushButton_close->setFixedSize(16, 16);
  pushButton_close->setFocusPolicy(Qt::NoFocus);
  pushButton_close->setAutoFillBackground(true);
  pushButton_close->setStyleSheet(QStringLiteral(
      "QPushButton{border-image:url(:/images/images/x.png)}\n"
      "QPushButton:hover{border-image:url(:/images/images/x_hover.png)}\n"
      "QPushButton:pressed{border-image:url(:/images/images/x_press.png)}"));
  caption->addWidget(label);
  caption->addWidget(pushButton_close);
  column->addLayout(caption);

  auto* progress = new QHBoxLayout();
  progressBar = new QProgressBar(box);
  progressBar->setMinimumWidth(300);
  progressBar->setFixedHeight(15);
  progressBar->setValue(0);
  progressBar->setAlignment(Qt::AlignCenter);
  progress->addItem(stretch());
  progress->addWidget(progressBar);
  progress->addItem(stretch());
  column->addLayout(progress);

  auto* status = new QHBoxLayout();
  status->setSpacing(21);
  status->setContentsMargins(4, 1, 4, 1);
  label_2 = new QLabel(CTradeMessageBox::tr("详细信息如下："), box);
  label_2->setMinimumWidth(164);
  label_progress = new QLabel(QStringLiteral("-"), box);
  label_progress->setMinimumSize(68, 16);
  label_progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pushButton_detail = new QPushButton(box);
  pushButton_detail->setFixedSize(23, 23);
  pushButton_detail->setCursor(Qt::PointingHandCursor);
  pushButton_detail->setFocusPolicy(Qt::NoFocus);
  pushButton_detail->setStyleSheet(QStringLiteral(
      "QPushButton{border-image:url(:/trade_down_normal);border:none;}\n"
      "QPushButton:hover{border-image:url(:/trade_down_sel)}"));
  status->addWidget(label_2);
  status->addItem(stretch());
  status->addWidget(label_progress);
  status->addWidget(pushButton_detail);
  column->addLayout(status);

  line = new QFrame(box);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setMaximumHeight(1);
  column->addWidget(line);

  textBrowser = new QTextBrowser(box);
  textBrowser->setReadOnly(true);
  textBrowser->setMaximumHeight(210);
  column->addWidget(textBrowser);

  auto* buttons = new QHBoxLayout();
  pushButton_close2 = new QPushButton(CTradeMessageBox::tr("确定"), box);
  pushButton_close2->setMinimumWidth(75);
  buttons->addItem(stretch());
  buttons->addWidget(pushButton_close2);
  buttons->addItem(stretch());
  column->addLayout(buttons);
}

CTradeMessageBox::CTradeMessageBox(QString title, QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  ui.label->setText(title);
  // The window system lists the box under its page's title too.
  setWindowTitle(title);
  // Replaces all window flags, so Qt::Dialog has to be named again for the box to remain a window
  // of its own.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  ui.textBrowser->setReadOnly(true);
  InitConnect();
}

void CTradeMessageBox::InitConnect() {
  connect(ui.pushButton_close, &QPushButton::clicked, this, &CTradeMessageBox::OnclickedCloseBtn);
  connect(ui.pushButton_close2, &QPushButton::clicked, this, &CTradeMessageBox::OnclickedCloseBtn);
  connect(ui.pushButton_detail, &QPushButton::clicked, this, &CTradeMessageBox::HideTextBrowser);
}

void CTradeMessageBox::SetMessages(QString message) {
  // Without a total the message is dropped uncounted; this also keeps the division below from
  // dividing by zero.
  if (m_totalCounts == 0) return;
  ++m_currentCount;
  // Integer division rounds down: of three answers the first gives 33, the second 66, and only the
  // last reaches 100.
  ui.progressBar->setValue(m_currentCount * 100 / m_totalCounts);
  ui.label_progress->setText(QStringLiteral("%1/%2%3").arg(m_currentCount).arg(m_totalCounts).arg(tr("笔")));
  // Gateway texts go in as plain text, never as markup.
  QTextCursor cursor(ui.textBrowser->document());
  cursor.movePosition(QTextCursor::End);
  // The first message fills the document's initial empty block; a new block before it would leave
  // a blank line at the top.
  if (!ui.textBrowser->document()->isEmpty()) cursor.insertBlock();
  // The message is appended after arg() has run, so a "%1" inside it stays text. The count was
  // raised above, so numbering starts at 1.
  cursor.insertText(tr("第%1笔：").arg(m_currentCount) + CTranslator::format(CZoDialog::getErrorMsg(message, false)));
}

// Slots connected directly to the signal run while the box is still visible but already emptied,
// with both counts at 0. From then on SetMessages() ignores messages until a total is set.
void CTradeMessageBox::OnclickedCloseBtn() {
  m_totalCounts = 0;
  m_currentCount = 0;
  ui.textBrowser->clear();
  ui.progressBar->reset();
  ui.label_progress->clear();
  emit signal_doSomeThing();
  hide();
}

void CTradeMessageBox::HideTextBrowser() {
  // isHidden() reports only an explicit hide(), so the toggle works even while the box itself
  // isn't on the screen.
  if (ui.textBrowser->isHidden()) {
    ui.textBrowser->show();
    setFixedHeight(330);
    ui.pushButton_detail->setText(QStringLiteral("-"));
    ui.label_2->setText(tr("详细信息如下："));
  } else {
    ui.textBrowser->hide();
    setFixedHeight(120);
    ui.pushButton_detail->setText(QStringLiteral("+"));
    ui.label_2->setText(tr("展开查看详情"));
  }
}

void CTradeMessageBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
}

void CTradeMessageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  // The constructor makes the box application-modal, which selects the popup caption; the frame
  // caption applies only if that is changed to non-modal.
  const QString key = isModal() || windowModality() != Qt::NonModal ? QStringLiteral("PopupCaption")
                                                                    : QStringLiteral("FrameCaption");
  // The whole box first: a frameless window is not cleared for it everywhere.
  OrvexSkin::CSkin::Instance()->fillRect(painter, rect(), QStringLiteral("PopupClient"));
  // Painted after the whole-box fill, which would otherwise cover the caption strip.
  OrvexSkin::CSkin::Instance()->fillRect(painter, QRectF(0, 0, width(), 30), key);
}

void CTradeMessageBox::mousePressEvent(QMouseEvent* event) {
  // Remembers where inside the box the press fell: box at (100, 100), press at (150, 110) gives
  // (50, 10).
  m_pressOffset = event->globalPos() - pos();
  QDialog::mousePressEvent(event);
}

void CTradeMessageBox::mouseMoveEvent(QMouseEvent* event) {
  // Only a press in the top 30 pixels drags the box, and one at x = 0 does not. With the offset
  // (50, 10), moving the mouse to (200, 130) puts the box at (150, 120), so the same point stays
  // under the cursor.
  if (m_pressOffset.y() < 30 && m_pressOffset.x() != 0) move(event->globalPos() - m_pressOffset);
  QDialog::mouseMoveEvent(event);
}
