#include "trade/credit/common/zo_dialog.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "common/dialogs/phrase_label.h"
#include "common/platform/program_ending.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/shell/translator.h"

const QString CZoDialog::style_focus = QStringLiteral(
    "QPushButton{color:white;background-color:rgb(14 , 150 , 254);border-radius:3px;padding-left:10px;"
    "padding-right:10px;}QPushButton:hover{color:white;background-color:rgb(44 , 137 , 255);padding-left:10px;"
    "padding-right:10px;}QPushButton:pressed{color:white;background-color:rgb(14 , 135 , 228);padding-left:10px;"
    "padding-right:10px;}");
// White on a grey of its own, readable over either skin's dialog colour.
const QString CZoDialog::style_no_focus = QStringLiteral(
    "QPushButton{color:white;background-color:rgb(128 , 136 , 150);border-radius:3px;padding-left:10px;"
    "padding-right:10px;}QPushButton:hover{color:white;"
    "background-color:rgb(44 , 137 , 255);padding-left:10px;padding-right:10px;}QPushButton:pressed{color:white;"
    "background-color:rgb(14 , 135 , 228);padding-left:10px;padding-right:10px;}");
int CZoDialog::m_dialog_cnt = 0;

namespace {

QString trZo(const QString& text) { return QCoreApplication::translate("CZoDialog", text.toUtf8().constData()); }

QSpacerItem* stretch() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

QWidget* focusOr(QWidget* parent) { return parent ? parent : QApplication::focusWidget(); }

// The notices open now, by title and shown text.
QSet<QString>& openNotices() {
  static QSet<QString> open;
  return open;
}

QString noticeKey(const QString& title, const QString& shown) { return title + QLatin1Char('\n') + shown; }

// The last notice closed, and whether the user has done anything since.
struct LastNotice {
  QString key;
  QElapsedTimer closed;
  bool acted = false;
};

LastNotice& lastNotice() {
  static LastNotice last;
  return last;
}

// How long a closed notice is remembered.
constexpr qint64 kNoticeMemoryMs = 5000;

// Sees the key and mouse presses outside notices: after one, the same
// notice again is news of something the user did.
class InputWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType() &&
        !qobject_cast<CZoDialog*>(static_cast<QWidget*>(watched)->window()))
      lastNotice().acted = true;
    return false;
  }
};

void rememberClosed(const QString& key) {
  static InputWatch watch;
  static QPointer<QCoreApplication> watched;
  if (QCoreApplication* app = QCoreApplication::instance(); app && watched != app) {
    app->installEventFilter(&watch);
    watched = app;
  }
  LastNotice& last = lastNotice();
  last.key = key;
  last.closed.start();
  last.acted = false;
}

// The credit page a widget lies in: the outermost, as a page within
// another is part of it.
const CCreditPage* outermostPage(const QWidget* from) {
  const CCreditPage* page = nullptr;
  for (const QWidget* up = from; up; up = up->parentWidget())
    if (const auto* found = qobject_cast<const CCreditPage*>(up)) page = found;
  return page;
}

// A page's own caption: the first whose nearest page is this one.
const CCreditCaption* ownCaption(const CCreditPage* page) {
  for (const CCreditCaption* caption : page->findChildren<CCreditCaption*>()) {
    const QWidget* up = caption->parentWidget();
    while (up && !qobject_cast<const CCreditPage*>(up)) up = up->parentWidget();
    if (up == page) return caption;
  }
  return nullptr;
}

QString pageName(const CCreditPage* page) {
  const QString named = page->property("noticeName").toString();
  if (!named.isEmpty()) return named;
  if (const CCreditCaption* caption = ownCaption(page)) {
    QString title = caption->form().titleLbl->text().trimmed();
    static const QRegularExpression prefix(QStringLiteral("^(信用|Credit)\\s*-\\s*"));
    title.remove(prefix);
    if (!title.isEmpty()) return title;
  }
  return page->windowTitle().trimmed();
}

// Notices that came while another was open, shown one after another once
// it is closed: one box at a time, whichever pages they come from.
struct QueuedNotice {
  QString title;
  QString shown;
  QString buttonText;
  QPointer<QWidget> parent;
};

QList<QueuedNotice>& queuedNotices() {
  static QList<QueuedNotice> queued;
  return queued;
}

// What runs the queue once a notice shown without a loop of its own has
// closed. It goes with this library, and the call posted to it with it.
QObject* queueRunner() {
  static QObject runner;
  return &runner;
}

// The area a dialog may take: its parent's screen, else the primary one.
QRect availableArea(const QWidget* dialog) {
  const QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
  const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The widest line of a text as one line.
int lineWidth(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : label->text().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest + 2 * label->margin() + 2;
}

}  // namespace

void Ui_CZoDialog::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CZoDialog"));
  dialog->resize(314, 155);
  dialog->setWindowTitle(QStringLiteral("Dialog"));
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  widget = new CCaptionBar(dialog);
  widget->setFixedHeight(30);
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  verticalLayout->addWidget(widget);
  horizontalLayout = new QHBoxLayout();
  // The message keeps clear of the dialog's edges.
  horizontalLayout->setContentsMargins(12, 8, 12, 8);
  horizontalSpacer = stretch();
  op_lbl = new QLabel(dialog);
  op_lbl->setObjectName(QStringLiteral("op_lbl"));
  QFont large = op_lbl->font();
  large.setPointSize(18);
  op_lbl->setFont(large);
  op_lbl->setAlignment(Qt::AlignCenter);
  // A word or two: kept on one line, never wrapped a character a line.
  op_lbl->setWordWrap(false);
  op_lbl->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  op_lbl->setTextFormat(Qt::PlainText);
  horizontalSpacer_2 = stretch();
  msg_lbl = new CPhraseLabel(dialog);
  msg_lbl->setObjectName(QStringLiteral("msg_lbl"));
  msg_lbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  msg_lbl->setWordWrap(true);
  // Gateway texts land here: never read as markup.
  msg_lbl->setTextFormat(Qt::PlainText);
  msg_lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  msg_area = new QScrollArea(dialog);
  msg_area->setObjectName(QStringLiteral("msg_area"));
  msg_area->setFrameShape(QFrame::NoFrame);
  msg_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  msg_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  msg_area->setWidgetResizable(false);
  msg_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  msg_area->setWidget(msg_lbl);
  msg_area->viewport()->setAutoFillBackground(false);
  msg_lbl->setAutoFillBackground(false);
  horizontalLayout->addItem(horizontalSpacer);
  horizontalLayout->addWidget(op_lbl);
  horizontalLayout->addItem(horizontalSpacer_2);
  horizontalLayout->addWidget(msg_area);
  horizontalLayout->setStretch(0, 2);
  horizontalLayout->setStretch(1, 1);
  horizontalLayout->setStretch(2, 2);
  horizontalLayout->setStretch(3, 15);
  verticalLayout->addLayout(horizontalLayout);
  horizontalLayout_2 = new QHBoxLayout();
  const QMargins margins = horizontalLayout_2->contentsMargins();
  horizontalLayout_2->setContentsMargins(margins.left(), margins.top(), 5, 5);
  horizontalSpacer_3 = stretch();
  ok_btn = new QPushButton(QStringLiteral("确定"), dialog);
  ok_btn->setObjectName(QStringLiteral("ok_btn"));
  cancel_btn = new QPushButton(QStringLiteral("取消"), dialog);
  cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
  for (QPushButton* button : {ok_btn, cancel_btn}) {
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(0, 0);
    button->setMaximumSize(1000, 1000);
  }
  horizontalLayout_2->addItem(horizontalSpacer_3);
  horizontalLayout_2->addWidget(ok_btn);
  horizontalLayout_2->addWidget(cancel_btn);
  verticalLayout->addLayout(horizontalLayout_2);
}

CZoDialog::CZoDialog(QWidget* parent) : QDialog(parent), ui(new Ui_CZoDialog) {
  ui->setupUi(this);
  connect(ui->ok_btn, &QPushButton::clicked, this, &CZoDialog::on_ok_btn_clicked);
  connect(ui->cancel_btn, &QPushButton::clicked, this, &CZoDialog::on_cancel_btn_clicked);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setWindowTitle(tr("提示"));
  ui->widget->setTitle(windowTitle());
  setWindowModality(Qt::ApplicationModal);
  setModal(true);
  setTabOrder(ui->ok_btn, ui->cancel_btn);
  ui->ok_btn->installEventFilter(this);
  ui->cancel_btn->installEventFilter(this);
  ui->ok_btn->setFocus(Qt::OtherFocusReason);
  ui->ok_btn->setStyleSheet(style_focus);
  ui->cancel_btn->setStyleSheet(style_no_focus);
  connect(this, &QWidget::windowTitleChanged, ui->widget, &CCaptionBar::setTitle);
}

CZoDialog::~CZoDialog() { delete ui; }

void CZoDialog::dropSpacers() {
  ui->horizontalLayout->removeItem(ui->horizontalSpacer_2);
  ui->horizontalLayout->removeItem(ui->horizontalSpacer);
  delete ui->horizontalSpacer_2;
  delete ui->horizontalSpacer;
  ui->horizontalSpacer_2 = ui->horizontalSpacer = nullptr;
}

QString CZoDialog::getErrorMsg(QString text, bool show) {
  // The gateway's codes: a number with bracketed numbers behind it
  // ("-420920[100001]"), or bracketed negative numbers alone
  // ("[-410605]"); a bracket that then holds the whole message goes too.
  static const QRegularExpression codes(QStringLiteral("([\\-0-9]+)((\\[)([\\-0-9]+)(\\]))+|(\\[-[0-9]+\\])+"));
  static const QRegularExpression wrapped(QStringLiteral("^\\s*\\[([^\\[\\]]*)\\]\\s*$"));
  const bool coded = text.contains(codes);
  text.remove(codes);
  if (coded) text.replace(wrapped, QStringLiteral("\\1"));
  text.remove(QLatin1Char('{'));
  text.remove(QLatin1Char('}'));
  if (CTranslator::getCurrentLanguage() == CTranslator::Traditional) text = CTranslator::getTraditional(text);
  if (show) information(tr("提示"), text, tr("确定"), nullptr);
  return text;
}

QString CZoDialog::noticeText(const QString& text) {
  QString shown = text;
  if (CTranslator::getCurrentLanguage() == CTranslator::Traditional) shown = CTranslator::getTraditional(shown);
  return getErrorMsg(shown, false);
}

QString CZoDialog::noticeTitle(const QString& title, const QString& page) {
  const QString translated = trZo(title);
  return page.isEmpty() ? translated : trZo(QStringLiteral("%1 - %2")).arg(translated, page);
}

QString CZoDialog::pageNotInView(const QWidget* from) {
  const CCreditPage* page = from ? outermostPage(from) : nullptr;
  if (!page) return QString();
  // Behind another page of a window that is shown, or in a minimized
  // window; a page of no window shown has no place to be out of view from.
  const QWidget* window = page->window();
  const bool behind = window->isMinimized() || (window->isVisible() && !page->isVisible());
  return behind ? pageName(page) : QString();
}

bool CZoDialog::repeatsLastNotice(const QString& key) {
  const LastNotice& last = lastNotice();
  return last.key == key && last.closed.isValid() && !last.acted && last.closed.elapsed() < kNoticeMemoryMs;
}

void CZoDialog::forgetLastNotice() { lastNotice() = LastNotice(); }

void CZoDialog::setUpNotice(const QString& title, const QString& shown, const QString& buttonText) {
  setWindowTitle(title);
  ui->cancel_btn->hide();
  ui->op_lbl->hide();
  ui->msg_lbl->setText(trZo(shown));
  ui->ok_btn->setText(trZo(buttonText));
  dropSpacers();
  ui->msg_lbl->setMinimumWidth(300);
  fitToText();
}

void CZoDialog::information(const QString& title, const QString& text, const QString& buttonText,
                            QWidget* parent) {
  const QString shown = noticeText(text);
  // A page not in view is named, and its notice is shown over what is.
  const QString page = pageNotInView(parent);
  const QString titled = noticeTitle(title, page);
  if (!page.isEmpty()) parent = nullptr;
  // The same notice already open or waiting (several answers of one
  // outage): one box; and, from a page not in view, once more right after
  // it was read.
  const QString key = noticeKey(titled, shown);
  if (openNotices().contains(key)) return;
  for (const QueuedNotice& queued : queuedNotices())
    if (noticeKey(queued.title, queued.shown) == key) return;
  if (!page.isEmpty() && repeatsLastNotice(key)) return;
  // Another notice is open: this one waits for it, and the caller goes on.
  if (!openNotices().isEmpty()) {
    if (!orvex::programClosing()) queuedNotices().append({titled, shown, buttonText, parent});
    return;
  }
  runNotice(titled, shown, buttonText, parent);
  showQueuedNotices();
}

void CZoDialog::runNotice(const QString& title, const QString& shown, const QString& buttonText, QWidget* parent) {
  const QString key = noticeKey(title, shown);
  openNotices().insert(key);
  struct Closed {
    QString key;
    ~Closed() {
      openNotices().remove(key);
      rememberClosed(key);
    }
  } closed{key};
  CZoDialog dialog(focusOr(parent));
  dialog.setUpNotice(title, shown, buttonText);
  dialog.exec();
}

// At an end nobody may be asked or that was asked for, what waits is
// dropped: no box is shown after the open ones were declined.
void CZoDialog::showQueuedNotices() {
  while (!queuedNotices().isEmpty() && openNotices().isEmpty()) {
    if (orvex::programClosing()) {
      queuedNotices().clear();
      return;
    }
    const QueuedNotice next = queuedNotices().takeFirst();
    runNotice(next.title, next.shown, next.buttonText, next.parent);
  }
}

int CZoDialog::queuedNoticeCount() { return queuedNotices().size(); }

void CZoDialog::information(const QString& title, const QStringList& messages, const QString&) {
  QWidget* parent = QApplication::focusWidget();
  auto* box = new CTradeMessageBox(title, parent);
  // Without a parent nothing would delete it: it goes once it is put away
  // (closed or hidden by Escape).
  if (!parent) {
    connect(box, &CTradeMessageBox::finished, box, &QObject::deleteLater);
    connect(box, &CTradeMessageBox::signal_doSomeThing, box, &QObject::deleteLater);
  }
  box->SetTotalCounts(messages.size());
  box->show();
  for (const QString& message : messages) box->SetMessages(message);
}

bool CZoDialog::question(const QString& title, const QString& operation, const QString& text, int kind,
                         const QString& yesText, const QString& noText) {
  CZoDialog dialog(QApplication::focusWidget());
  dialog.setWindowTitle(trZo(title));
  dialog.ui->op_lbl->setText(operation);
  dialog.ui->msg_lbl->setText(text);
  dialog.ui->ok_btn->setText(trZo(yesText));
  dialog.ui->cancel_btn->setText(trZo(noText));
  dialog.ui->op_lbl->setStyleSheet(kind == 1 ? QStringLiteral("color: rgb(255, 43, 72);")
                                             : QStringLiteral("color: rgb(36, 143, 231);"));
  dialog.fitToText();
  return dialog.exec() == QDialog::Accepted;
}

bool CZoDialog::question(const QString& title, const QString& text, const QString& yesText, const QString& noText) {
  CZoDialog dialog(QApplication::focusWidget());
  dialog.setWindowTitle(title);
  dialog.ui->op_lbl->hide();
  dialog.ui->msg_lbl->setText(text);
  dialog.ui->ok_btn->setText(trZo(yesText));
  dialog.ui->cancel_btn->setText(trZo(noText));
  dialog.dropSpacers();
  dialog.fitToText();
  return dialog.exec() == QDialog::Accepted;
}

void CZoDialog::toast(const QString& title, const QString& text, int seconds, const QString& buttonText) {
  CZoDialog dialog(QApplication::focusWidget());
  dialog.setWindowTitle(trZo(title));
  dialog.ui->op_lbl->hide();
  dialog.ui->msg_lbl->setText(text);
  if (seconds <= 0) seconds = 1;
  dialog.ui->ok_btn->setText(trZo(buttonText) + QStringLiteral("(%1)").arg(seconds));
  dialog.ui->cancel_btn->hide();
  dialog.dropSpacers();
  dialog.initAndStartTimer(seconds);
  dialog.fitToText();
  dialog.exec();
}

void CZoDialog::fitToText() {
  ensurePolished();
  const QRect area = availableArea(this);
  CPhraseLabel* label = ui->msg_lbl;
  label->ensurePolished();
  // What the dialog needs besides the message: caption, buttons, the
  // operation label and the margins.
  ui->msg_area->setFixedSize(1, 1);
  layout()->activate();
  const QSize chrome = layout()->sizeHint() - QSize(1, 1);
  const int widest = std::max(area.width() * 3 / 4 - chrome.width(), 200);
  const int limit = std::clamp(lineWidth(label), std::max(label->minimumWidth(), 1), widest);
  // Wrapped at phrase ends, the lines may leave part of that width unused.
  const int wide = std::max(label->usedWidth(limit), label->minimumWidth());
  const int high = label->heightForWidth(wide) > 0 ? label->heightForWidth(wide) : label->sizeHint().height();
  const int tallest = std::max(area.height() * 9 / 10 - chrome.height(), label->fontMetrics().lineSpacing());
  label->resize(wide, high);
  const bool scrolled = high > tallest;
  const int bar = scrolled ? ui->msg_area->verticalScrollBar()->sizeHint().width() : 0;
  ui->msg_area->setFixedSize(wide + bar, std::min(high, tallest));
  layout()->activate();
  adjustSize();
  resize(std::min(width(), area.width()), std::min(this->height(), area.height()));
}

void CZoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
}

void CZoDialog::initAndStartTimer(int seconds) {
  m_timerId = startTimer(1000, Qt::CoarseTimer);
  m_countDown = seconds;
}

void CZoDialog::timerEvent(QTimerEvent*) {
  --m_countDown;
  if (m_countDown <= 0) {
    killTimer(m_timerId);
    m_timerId = -1;
    accept();
    return;
  }
  const QString text = ui->ok_btn->text();
  ui->ok_btn->setText(text.left(text.indexOf(QLatin1Char('('))) + QStringLiteral("(%1)").arg(m_countDown));
}

void CZoDialog::showTooltip(QWidget* parent, QWidget* target, QString key, QString text, int seconds, int maxTimes,
                            CTooltip::Direction direction) {
  if (maxTimes >= 1) {
    const QString path = QStringLiteral("/other/tooltip");
    const QStringList shown = IniManager::instance()->getValue(path).split(QLatin1Char(','));
    if (shown.count(key) >= maxTimes) return;
    IniManager::instance()->appendValue(path, key);
  }
  (new CTooltip(parent, target, text, direction, seconds))->show();
}

namespace {

// A notice or result box is up (a form dialog, whose own request may have
// failed, is none).
bool noticeOpen() {
  QWidget* modal = QApplication::activeModalWidget();
  if (qobject_cast<CZoDialog*>(modal) || qobject_cast<QMessageBox*>(modal)) return true;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<CTradeMessageBox*>(window) && window->isVisible()) return true;
  return false;
}

}  // namespace

// One "请求失败!" at a time for all pages, and never over another notice:
// a refusal while one is open (an outcome, another page's notice) is
// dropped, as the pages' captions say it too. The box is shown, not run:
// the caller is in the middle of a send or a query and goes on at once,
// freeing what it holds, while the box stays up until it is closed.
void CZoDialog::requestError(QWidget* page) {
  if (m_dialog_cnt > 0 || noticeOpen()) return;
  const QString name = pageNotInView(page);
  const QString title = noticeTitle(tr("提示"), name);
  const QString shown = noticeText(tr("请求失败!"));
  const QString key = noticeKey(title, shown);
  if (openNotices().contains(key)) return;
  if (!name.isEmpty() && repeatsLastNotice(key)) return;
  openNotices().insert(key);
  m_dialog_cnt = 1;
  auto* box = new CZoDialog(focusOr(nullptr));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setUpNotice(title, shown, tr("确定"));
  // Closed, or gone with its parent unclosed: another may come.
  auto released = std::make_shared<bool>(false);
  const auto release = [released, key] {
    if (*released) return;
    *released = true;
    openNotices().remove(key);
    rememberClosed(key);
    m_dialog_cnt = 0;
    // What came meanwhile follows, from the event loop: this may be the
    // box's deletion.
    if (!queuedNotices().isEmpty())
      QMetaObject::invokeMethod(queueRunner(), &CZoDialog::showQueuedNotices, Qt::QueuedConnection);
  };
  connect(box, &QDialog::finished, release);
  connect(box, &QObject::destroyed, release);
  box->show();
}

void CZoDialog::on_ok_btn_clicked() {
  if (m_timerId != -1) {
    killTimer(m_timerId);
    m_timerId = -1;
  }
  accept();
}

void CZoDialog::on_cancel_btn_clicked() { reject(); }

bool CZoDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool ok = watched == ui->ok_btn;
  if (!ok && watched != ui->cancel_btn) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (ok && (key == Qt::Key_Right || key == Qt::Key_Tab)) return focusNextPrevChild(true), true;
    if (!ok && (key == Qt::Key_Left || key == Qt::Key_Tab)) return focusNextPrevChild(false), true;
  } else if (event->type() == QEvent::FocusIn) {
    static_cast<QWidget*>(watched)->setStyleSheet(style_focus);
  } else if (event->type() == QEvent::FocusOut) {
    static_cast<QWidget*>(watched)->setStyleSheet(style_no_focus);
  }
  return QDialog::eventFilter(watched, event);
}
