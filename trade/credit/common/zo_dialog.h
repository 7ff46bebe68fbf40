#pragma once
// CZoDialog: the credit pages' small frameless modal dialog and the static
// helpers through which they talk to the user: notices, questions, the
// order confirmation, a notice that counts down, hint balloons shown a
// limited number of times, the single "request failed" notice, and the
// cleaning of gateway error texts. Gateway texts are shown as plain text.
// Each dialog helper runs its dialog modally and destroys it before it
// returns; the batch result box, the balloon and the "request failed"
// notice (shown application-modal, with no event loop of its own, and
// deleted once closed) outlive the call. One notice is open at a time for
// all pages: one that comes while another is open waits for it (the call
// returns at once) and follows once it is closed; once the program ends,
// none follows. A notice whose parent lies in a trade page that is not in
// view names that page in its title and is shown over what is in view; the
// same notice again from such a page, right after it was closed and with
// nothing done meanwhile, is the same news and is not shown again.
// GUI thread only.

#include <QDialog>
#include <QStringList>

#include "common/dialogs/phrase_label.h"
#include "trade/credit/common/credit_tooltip.h"

class CCaptionBar;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

struct Ui_CZoDialog {
  QVBoxLayout* verticalLayout = nullptr;
  CCaptionBar* widget = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QSpacerItem* horizontalSpacer = nullptr;
  QLabel* op_lbl = nullptr;
  QSpacerItem* horizontalSpacer_2 = nullptr;
  CPhraseLabel* msg_lbl = nullptr;
  // Holds msg_lbl; scrolls when the text is taller than the screen allows.
  QScrollArea* msg_area = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QSpacerItem* horizontalSpacer_3 = nullptr;
  QPushButton* ok_btn = nullptr;
  QPushButton* cancel_btn = nullptr;
  void setupUi(QDialog* dialog);
};

class CZoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CZoDialog(QWidget* parent = nullptr);
  ~CZoDialog() override;

  static QString getErrorMsg(QString text, bool show);
  static void information(const QString& title, const QString& text, const QString& buttonText, QWidget* parent);
  static void information(const QString& title, const QStringList& messages, const QString& buttonText);
  // Order confirmation: kind 1 shows the operation in red, any other kind in blue.
  static bool question(const QString& title, const QString& operation, const QString& text, int kind,
                       const QString& yesText, const QString& noText);
  static bool question(const QString& title, const QString& text, const QString& yesText, const QString& noText);
  static void toast(const QString& title, const QString& text, int seconds, const QString& buttonText);
  static void showTooltip(QWidget* parent, QWidget* target, QString key, QString text, int seconds, int maxTimes,
                          CTooltip::Direction direction);
  // "请求失败!", unless it or another notice is open already. Returns at
  // once: the box stays open, application-modal, until it is closed.
  // `page` given, it is named while it is not in view.
  static void requestError(QWidget* page = nullptr);
  // Notices waiting for the open one to close (information() while another
  // notice is up queues its own and returns at once).
  static int queuedNoticeCount();
  // The name a notice from `from` gives its page while the page is not in
  // view (hidden in a window that is shown, or in a minimized window): the
  // outermost credit page holding it, by its "noticeName" property, else
  // its caption's title without the "信用-" prefix, else its window title;
  // "" when it is in view, in no window shown, or lies in no page.
  static QString pageNotInView(const QWidget* from);
  // Forgets the last notice shown (tests).
  static void forgetLastNotice();

  void initAndStartTimer(int seconds);
  Ui_CZoDialog* form() const { return ui; }
  // Sizes the message to its text: one line as wide as the text while it
  // fits, wrapped at the widest the screen allows beyond that, and a
  // scrolled area where the wrapped text is taller than the screen. The
  // whole dialog stays within the available area of its screen.
  void fitToText();

  static const QString style_focus;
  static const QString style_no_focus;

  void on_ok_btn_clicked();
  void on_cancel_btn_clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void dropSpacers();
  // A notice's text as information() shows it.
  static QString noticeText(const QString& text);
  // The title shown: `title` translated, with `page` after it when given.
  static QString noticeTitle(const QString& title, const QString& page);
  // Runs one notice; and the waiting ones, one after another, while none
  // is open.
  static void runNotice(const QString& title, const QString& shown, const QString& buttonText, QWidget* parent);
  // The same notice as the last one closed, right after it, with no key or
  // mouse press outside a notice since.
  static bool repeatsLastNotice(const QString& key);
  static void showQueuedNotices();
  // The look of information()'s box: `shown` as from noticeText.
  void setUpNotice(const QString& title, const QString& shown, const QString& buttonText);

  Ui_CZoDialog* ui;
  int m_timerId = -1;
  int m_countDown = 0;
  static int m_dialog_cnt;
};
