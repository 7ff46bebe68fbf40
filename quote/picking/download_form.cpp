// The download dialog's form: fixed places on a 682 x 395 dialog, the
// caption bar across the top.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "quote/picking/download_dlg.h"
#include "quote/picking/form_place.h"

namespace Orvex {

namespace {

using picking::place;

}  // namespace

// Creates the widgets at fixed rectangles. The right-hand column shows how they fit: the stock
// list spans x 352 to 572 and the buttons beside it start at 582. The list and the note in label_4
// both end at y 326, above the status line at 334. Nothing here reacts to a resize.
void Ui_CDownloadDlg::setupUi(QDialog* dialog) {
  // A name given to the dialog beforehand is kept.
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CDownloadDlg"));
  dialog->resize(682, 395);
  caption = place<CCaptionBar>(dialog, "caption", QRect(0, 0, 682, 30));
  label = place<QLabel>(dialog, "label", QRect(20, 42, 200, 22));
  startDate = place<QDateEdit>(dialog, "startDate", QRect(20, 68, 135, 26));
  label_2 = place<QLabel>(dialog, "label_2", QRect(157, 68, 22, 26));
  endDate = place<QDateEdit>(dialog, "endDate", QRect(180, 68, 135, 26));
  label_3 = place<QLabel>(dialog, "label_3", QRect(20, 104, 200, 22));
  radioButton_kline = place<QRadioButton>(dialog, "radioButton_kline", QRect(20, 128, 80, 24));
  radioButton_money = place<QRadioButton>(dialog, "radioButton_money", QRect(110, 128, 80, 24));
  checkBox_day = place<QCheckBox>(dialog, "checkBox_day", QRect(20, 156, 90, 24));
  checkBox_hq = place<QCheckBox>(dialog, "checkBox_hq", QRect(120, 156, 100, 24));
  checkBox_5min = place<QCheckBox>(dialog, "checkBox_5min", QRect(20, 182, 90, 24));
  checkBox_1min = place<QCheckBox>(dialog, "checkBox_1min", QRect(120, 182, 100, 24));
  label_4 = place<QLabel>(dialog, "label_4", QRect(20, 214, 320, 112));
  // The note has several lines, and QLabel would otherwise centre them vertically in the 112 pixel
  // high box.
  label_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  comboBox_type = place<QComboBox>(dialog, "comboBox_type", QRect(352, 42, 220, 26));
  codelist = place<QTableWidget>(dialog, "codelist", QRect(352, 74, 220, 252));
  pushButton_add = place<QPushButton>(dialog, "pushButton_add", QRect(582, 74, 88, 28));
  pushButton_del = place<QPushButton>(dialog, "pushButton_del", QRect(582, 110, 88, 28));
  pushButton_clear = place<QPushButton>(dialog, "pushButton_clear", QRect(582, 146, 88, 28));
  label_state = place<QLabel>(dialog, "label_state", QRect(20, 334, 520, 22));
  progressBar = place<QProgressBar>(dialog, "progressBar", QRect(20, 360, 520, 20));
  pushButton_ok = place<QPushButton>(dialog, "pushButton_ok", QRect(562, 352, 108, 30));
  // Start and cancel share one rectangle, so only one of them can be usable at a time. This form
  // hides neither; that is left to the code that owns the dialog.
  pushButton_cancel = place<QPushButton>(dialog, "pushButton_cancel", QRect(562, 352, 108, 30));
  startDate->setCalendarPopup(true);
  endDate->setCalendarPopup(true);
  // Has to come last, because it writes through the widget pointers set above.
  retranslateUi(dialog);
}

// Can run again after a language change, but it also puts the status line back to its ready text.
// The caption, date edits, category box, list and progress bar get no text here.
void Ui_CDownloadDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CDownloadDlg::tr("数据下载"));
  label->setText(CDownloadDlg::tr("选择时间段"));
  label_2->setText(CDownloadDlg::tr(" ~ "));
  label_3->setText(CDownloadDlg::tr("选择要下载的数据"));
  radioButton_kline->setText(CDownloadDlg::tr("K线"));
  radioButton_money->setText(CDownloadDlg::tr("资金"));
  checkBox_day->setText(CDownloadDlg::tr("日线"));
  checkBox_hq->setText(CDownloadDlg::tr("实时行情"));
  checkBox_5min->setText(CDownloadDlg::tr("5分钟线"));
  checkBox_1min->setText(CDownloadDlg::tr("1分钟线"));
  // The line breaks are part of the text and are chosen for the label's 320 pixel width, so a
  // translation needs its own.
  label_4->setText(CDownloadDlg::tr(
      "注意：\n    数据下载主要是用来提供给技术分析计算使用\n，所耗时间跟数据量大小、网络带宽有关。\n"
      "    选择合理的起止时间、较少的品种有助于提高\n下载的效率。若选择了较长的时间段，请耐心等待\n操作完毕。"));
  label_state->setText(CDownloadDlg::tr("就绪"));
  pushButton_add->setText(CDownloadDlg::tr("添加品种"));
  pushButton_del->setText(CDownloadDlg::tr("移去品种"));
  pushButton_clear->setText(CDownloadDlg::tr("清空品种"));
  pushButton_ok->setText(CDownloadDlg::tr("开始下载"));
  pushButton_cancel->setText(CDownloadDlg::tr("取消下载"));
}

}  // namespace Orvex
