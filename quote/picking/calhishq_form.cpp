// The history quote calculator's form: fixed places on a 590 x 420 dialog,
// the caption bar across the top.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"
#include "quote/picking/calhishq_dlg.h"

namespace Orvex {

namespace {

// The parent owns the new widget, so the form's pointers are borrowed and stay valid only as long
// as the dialog. The object name lets style sheets and findChild address it.
template <class W>
W* make(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The rectangle is relative to the parent, so places inside a group box count from that box's
// corner.
template <class W>
W* place(QWidget* parent, const char* name, const QRect& at) {
  W* widget = make<W>(parent, name);
  widget->setGeometry(at);
  return widget;
}

// A row or column of widgets filling `at`.
template <class Layout>
Layout* band(QWidget* parent, const char* name, const QRect& at) {
  // The layout is installed on a plain holder widget. Callers get only the layout back and reach
  // the holder through parentWidget().
  auto* holder = place<QWidget>(parent, name, at);
  auto* layout = new Layout(holder);
  // Without this the style's default margins would shrink the widgets inside the given rectangle.
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Shown in both date fields until the dialog's Init; it remains the end date when no server date
// is available.
QDate kDefaultDate(2019, 1, 1);

}  // namespace

void Ui_CCalHisHqDlg::setupUi(QDialog* dialog) {
  // A name the creator has already given is kept.
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CCalHisHqDlg"));
  dialog->resize(590, 420);
  caption = place<CCaptionBar>(dialog, "caption", QRect(0, 0, 590, 30));

  QHBoxLayout* dates = band<QHBoxLayout>(dialog, "layoutWidget_dates", QRect(20, 47, 551, 39));
  // The widgets are created as children of the holder, not of the dialog, since the layout
  // positions them within it.
  QWidget* holder = dates->parentWidget();
  label = make<QLabel>(holder, "label");
  label->setMaximumWidth(140);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dateEdit_start = make<QDateEdit>(holder, "dateEdit_start");
  dateEdit_start->setFrame(false);
  label_2 = make<QLabel>(holder, "label_2");
  label_2->setMaximumWidth(20);
  label_2->setAlignment(Qt::AlignCenter);
  dateEdit_end = make<QDateEdit>(holder, "dateEdit_end");
  for (QDateEdit* edit : {dateEdit_start, dateEdit_end}) {
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setCalendarPopup(true);
    edit->setDate(kDefaultDate);
  }
  dates->addWidget(label);
  dates->addWidget(dateEdit_start);
  dates->addWidget(label_2);
  dates->addWidget(dateEdit_end);

  label_tjlx = place<QLabel>(dialog, "label_tjlx", QRect(30, 96, 100, 25));
  label_tjfw = place<QLabel>(dialog, "label_tjfw", QRect(240, 96, 100, 25));

  groupBox = place<QGroupBox>(dialog, "groupBox", QRect(20, 126, 211, 180));
  auto* sorts = new QVBoxLayout(groupBox);
  // Radio buttons exclude each other among siblings. These four share groupBox while the range
  // buttons below share kindHolder, so one choice of each set can stand at the same time.
  radioButton_zf = make<QRadioButton>(groupBox, "radioButton_zf");
  radioButton_hsl = make<QRadioButton>(groupBox, "radioButton_hsl");
  radioButton_amount = make<QRadioButton>(groupBox, "radioButton_amount");
  radioButton_zhenf = make<QRadioButton>(groupBox, "radioButton_zhenf");
  // The order of this list is the order from top to bottom.
  for (QRadioButton* button : {radioButton_zf, radioButton_hsl, radioButton_amount, radioButton_zhenf})
    sorts->addWidget(button);

  groupBox_2 = place<QGroupBox>(dialog, "groupBox_2", QRect(239, 126, 331, 180));
  QVBoxLayout* kinds = band<QVBoxLayout>(groupBox_2, "layoutWidget_kinds", QRect(12, 16, 141, 121));
  QWidget* kindHolder = kinds->parentWidget();
  radioButton_stock = make<QRadioButton>(kindHolder, "radioButton_stock");
  radioButton_block = make<QRadioButton>(kindHolder, "radioButton_block");
  radioButton_ex = make<QRadioButton>(kindHolder, "radioButton_ex");
  kinds->addWidget(radioButton_stock);
  kinds->addWidget(radioButton_block);
  kinds->addWidget(radioButton_ex);
  QVBoxLayout* find = band<QVBoxLayout>(groupBox_2, "layoutWidget_find", QRect(164, 17, 161, 82));
  QWidget* findHolder = find->parentWidget();
  label_find = make<QLabel>(findHolder, "label_find");
  lineEdit_find = make<QLineEdit>(findHolder, "lineEdit_find");
  find->addWidget(label_find);
  find->addWidget(lineEdit_find);
  // Placed outside the find band, so the box stays visible when the dialog hides label_find and
  // lineEdit_find. In dialog coordinates its corner is at 239 + 21 = 260 and 126 + 136 = 262.
  comboBox_find = place<QComboBox>(groupBox_2, "comboBox_find", QRect(21, 136, 291, 24));

  // Covers x 20 to 571 like the date band, and ends at y 357, above the buttons that begin at 370.
  progressBar = place<QProgressBar>(dialog, "progressBar", QRect(20, 316, 551, 41));
  progressBar->setAlignment(Qt::AlignCenter);

  QHBoxLayout* fq = band<QHBoxLayout>(dialog, "layoutWidget_fq", QRect(24, 372, 301, 31));
  QWidget* fqHolder = fq->parentWidget();
  label_3 = make<QLabel>(fqHolder, "label_3");
  comboBox_fq = make<QComboBox>(fqHolder, "comboBox_fq");
  fq->addWidget(label_3);
  fq->addWidget(comboBox_fq);

  pushButton_start = place<QPushButton>(dialog, "pushButton_start", QRect(380, 370, 91, 36));
  pushButton_cancel = place<QPushButton>(dialog, "pushButton_cancel", QRect(480, 370, 91, 36));
  // Comes last because it writes to widgets created throughout the lines above.
  retranslateUi(dialog);
}

void Ui_CCalHisHqDlg::retranslateUi(QDialog* dialog) {
  // The form struct has no tr of its own, so the texts are looked up in the dialog class's
  // translation context.
  dialog->setWindowTitle(CCalHisHqDlg::tr("历史行情计算器"));
  label->setText(CCalHisHqDlg::tr("统计日期"));
  label_2->setText(CCalHisHqDlg::tr("~"));
  label_tjlx->setText(CCalHisHqDlg::tr("统计类型"));
  label_tjfw->setText(CCalHisHqDlg::tr("统计范围"));
  radioButton_zf->setText(CCalHisHqDlg::tr("涨跌幅度"));
  radioButton_hsl->setText(CCalHisHqDlg::tr("换手率排名"));
  radioButton_amount->setText(CCalHisHqDlg::tr("量变幅度"));
  radioButton_zhenf->setText(CCalHisHqDlg::tr("震荡幅度"));
  radioButton_stock->setText(CCalHisHqDlg::tr("沪深分类"));
  radioButton_block->setText(CCalHisHqDlg::tr("板块    "));
  radioButton_ex->setText(CCalHisHqDlg::tr("扩展市场行情"));
  label_find->setText(CCalHisHqDlg::tr("查找："));
  label_3->setText(CCalHisHqDlg::tr("复权方式："));
  // Cleared first so that a repeated call does not double the entries; refilling also puts the
  // choice back on the first one.
  comboBox_fq->clear();
  comboBox_fq->addItems({CCalHisHqDlg::tr("不复权"), CCalHisHqDlg::tr("前复权"), CCalHisHqDlg::tr("后复权")});
  // Holds until the first click; from then on OnClickStart and idle set this button's text.
  pushButton_start->setText(CCalHisHqDlg::tr("确定"));
  pushButton_cancel->setText(CCalHisHqDlg::tr("取消"));
}

}  // namespace Orvex
