/*
 * Builds the caption row and turns a query's numeric state into the text shown beside the title.
 * setupUi lays out title, result and a stretch, and the add methods place further widgets around
 * them. setQueryCounts remembers the last state in m_count and m_old; markOld relies on both to
 * decide whether the shown text is a record count that can be marked as outdated.
 */
#include "trade/credit/common/credit_caption.h"

#include <QMouseEvent>
#include <QtDebug>

#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

QFont captionFont() { return CreditGlobal::cjkFont(11); }

}  // namespace

void Ui_CCreditCaption::setupUi(QWidget* caption) {
  caption->setObjectName(QStringLiteral("CCreditCaption"));
  caption->resize(1099, 30);
  caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  caption->setMinimumSize(0, 30);
  // 16777215 is Qt's largest widget size, so the width is free while the height stays fixed at 30.
  caption->setMaximumSize(16777215, 30);
  caption->setFont(captionFont());
  caption->setWindowTitle(QStringLiteral("CCreditCaption"));
  horizontalLayout = new QHBoxLayout(caption);
  horizontalLayout->setSpacing(0);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  mainHLayout = new QHBoxLayout();
  mainHLayout->setSpacing(10);
  titleLbl = new QLabel(caption);
  titleLbl->setObjectName(QStringLiteral("titleLbl"));
  titleLbl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  titleLbl->setMaximumSize(250, 30);
  titleLbl->setFont(captionFont());
  titleLbl->setTextFormat(Qt::PlainText);
  // Gateway texts land here: never read as markup (CResultLabel).
  queryResult = new CResultLabel(caption);
  queryResult->setObjectName(QStringLiteral("queryResult"));
  queryResult->setFont(captionFont());
  mainHLayout->addWidget(titleLbl);
  mainHLayout->addWidget(queryResult);
  // The stretch takes the spare width, so whatever addRight and addRefreshBtn append after it sits
  // at the right end.
  mainHLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  horizontalLayout->addLayout(mainHLayout);
}

CCreditCaption::CCreditCaption(QWidget* parent, bool showTitle) : QWidget(parent) {
  ui.setupUi(this);
  if (!showTitle) {
    ui.titleLbl->hide();
    ui.queryResult->setText(tr("查询结果 --"));
  }
}

CCreditCaption::CCreditCaption() : CCreditCaption(nullptr, true) {}

void CCreditCaption::setTitle(const QString& title) { ui.titleLbl->setText(title); }

void CCreditCaption::setQueryCounts(int count, QString text) {
  // The state only (a count, -1 time-out, -2 querying, -3 a message), never the text.
  qInfo("credit caption result %d", count);
  // A new query keeps the old mark; only its outcome, be it a count, a time-out or a message,
  // clears it.
  if (count != -2) m_old = false;
  m_count = count;
  switch (count) {
    case -3:
      // The gateway's text, its codes cleaned off as in every box.
      ui.queryResult->setText(CZoDialog::getErrorMsg(text, false));
      break;
    case -2:
      ui.queryResult->setText(tr("正在查询..."));
      break;
    case -1:
      ui.queryResult->setText(tr("请求超时..."));
      break;
    default:
      ui.queryResult->setText(tr("查询结果：共「%1」条记录").arg(count));
      break;
  }
}

void CCreditCaption::markOld() {
  // Messages, time-outs and running queries have negative states and keep their text. A second
  // call changes nothing.
  if (m_old || m_count < 0) return;
  m_old = true;
  qInfo("credit caption result %d old", m_count);
  ui.queryResult->setText(tr("查询结果：共「%1」条记录（连接已断开，数据未更新）").arg(m_count));
}

void CCreditCaption::hideRstLbl() { ui.queryResult->hide(); }

void CCreditCaption::addLeft(QWidget* widget) { ui.mainHLayout->insertWidget(0, widget, 0); }

void CCreditCaption::addRight(QWidget* widget) { ui.mainHLayout->addWidget(widget, 0, Qt::AlignRight); }

// Every call adds another button, and refreshButton() gives the latest. The button is made without
// a parent; adding it to the installed layout makes the caption its owner.
QPushButton* CCreditCaption::addRefreshBtn() {
  auto* button = new QPushButton(tr("刷新"));
  button->setFixedWidth(60);
  button->setStyleSheet(CreditGlobal::Style::REFRESH_BUTTON);
  ui.mainHLayout->addWidget(button, 0, Qt::AlignRight);
  m_refreshBtn = button;
  return button;
}

void CCreditCaption::mousePressEvent(QMouseEvent* event) {
  // Sent on press, not on release, and for any mouse button.
  emit clicked();
  QWidget::mousePressEvent(event);
}
