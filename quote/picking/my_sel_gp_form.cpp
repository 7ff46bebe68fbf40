// The condition stock-picking dialog's form: fixed places on an 860 x 550
// dialog, the caption bar across the top.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/controls/caption_bar.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "quote/picking/form_place.h"

namespace Orvex {

namespace {

using picking::place;

// The parent deletes the widget together with its other children. The object name is the key
// findChild uses, so it must match what callers look up.
template <class W>
W* make(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// Rows of the condition list: a text wider than the list wraps at word
// boundaries and, where one word alone is wider, inside the word, so that
// every row shows its whole text at any font.
class WrappedRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Lays the text out at the width paint will have and returns the height this took. Both methods
  // use the same margin and break their lines through layOut, so a change to one alone would cut
  // rows off or leave gaps.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const int width = rowWidth(o);
    QTextLayout layout(o.text, o.font);
    const double height = layOut(layout, width - 2 * margin(o));
    // The layout's height is fractional and is rounded up, so 30.4 gives 31 and the last line
    // keeps its lower edge. A row is at least one font line high.
    return QSize(width, std::max(int(std::ceil(height)), o.fontMetrics.height()));
  }

  // Lets the style draw the row without its text, then draws the wrapped text on top, so that the
  // lines break where sizeHint measured them.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const QRect area = o.rect.adjusted(margin(o), 0, -margin(o), 0);
    QTextLayout layout(text, o.font);
    const double height = layOut(layout, area.width());
    const QPalette::ColorGroup group = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
    // The view goes on using this painter for later rows, so the pen set here is undone by
    // restore.
    painter->save();
    painter->setPen(o.palette.color(group, o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
    // Centres the lines in the row: a text 30 high in a row of 40 starts 5 below the top.
    layout.draw(painter, QPointF(area.left(), area.top() + (area.height() - height) / 2));
    painter->restore();
  }

 private:
  static int margin(const QStyleOptionViewItem& o) {
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
  }
  // The list's visible width; the row's own without a list.
  static int rowWidth(const QStyleOptionViewItem& o) {
    // The viewport leaves out the frame and a visible vertical scroll bar. The option's rectangle
    // would not do, since sizeHint is asked before the row has its place.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(o.widget))
      return view->viewport()->width();
    return o.rect.width();
  }
  // The text's lines within `width`; their height.
  static double layOut(QTextLayout& layout, double width) {
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    double y = 0;
    // A line must get its width before the next createLine, because the next one starts where this
    // one ended. An invalid line means that the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // With margins of 3 and a viewport of 4 the width comes to -2; at least 1 is used instead,
      // so that each line still has a usable width.
      line.setLineWidth(std::max(1.0, width));
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    return y;
  }
};

// Makes a named, empty holder at the given place and installs a vertical layout in it. Only the
// layout is returned; callers reach the holder through parentWidget() and make their widgets as
// its children. The layout divides the holder's height, so those widgets need no rectangles.
QVBoxLayout* column(QWidget* parent, const char* name, const QRect& at) {
  auto* holder = place<QWidget>(parent, name, at);
  auto* layout = new QVBoxLayout(holder);
  layout->setSpacing(6);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace

// Builds each group box before its contents, since the box is their parent and their rectangles
// count from its corner: ZBTree at (10, 30) in a box at (10, 49) lies at (20, 79) on the dialog.
// The texts come last, from retranslateUi.
void Ui_CMySelGpDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CMySelGpDlg"));
  dialog->resize(860, 550);
  caption = place<CCaptionBar>(dialog, "caption", QRect(0, 0, 860, 30));

  groupBox_2 = place<QGroupBox>(dialog, "groupBox_2", QRect(10, 49, 271, 361));
  ZBTree = place<QTreeWidget>(groupBox_2, "ZBTree", QRect(10, 30, 251, 321));
  ZBTree->setHeaderHidden(true);

  groupBox_param = place<QGroupBox>(dialog, "groupBox_param", QRect(290, 49, 191, 131));
  groupBox_3 = place<QGroupBox>(dialog, "groupBox_3", QRect(290, 199, 191, 211));
  QVBoxLayout* dates = column(groupBox_3, "layoutWidget_date", QRect(10, 20, 171, 68));
  label_date = make<QLabel>(dates->parentWidget(), "label_date");
  dateTimeEdit = make<QDateTimeEdit>(dates->parentWidget(), "dateTimeEdit");
  dateTimeEdit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  dateTimeEdit->setCalendarPopup(true);
  dates->addWidget(label_date);
  dates->addWidget(dateTimeEdit);
  QVBoxLayout* combos = column(groupBox_3, "layoutWidget_combos", QRect(10, 100, 131, 100));
  comboBox_mainLine = make<QComboBox>(combos->parentWidget(), "comboBox_mainLine");
  comboBox_proc = make<QComboBox>(combos->parentWidget(), "comboBox_proc");
  comboBox_ortherline = make<QComboBox>(combos->parentWidget(), "comboBox_ortherline");
  comboBox_ortherline->setEditable(true);
  for (QComboBox* box : {comboBox_mainLine, comboBox_proc, comboBox_ortherline}) {
    box->setMinimumHeight(20);
    combos->addWidget(box);
  }
  label_dyna = place<QLabel>(groupBox_3, "label_dyna", QRect(140, 170, 41, 31));

  groupBox_4 = place<QGroupBox>(dialog, "groupBox_4", QRect(630, 49, 221, 361));
  list_conditon = place<QListWidget>(groupBox_4, "list_conditon", QRect(10, 30, 201, 251));
  // A condition longer than the list is wide takes more lines of its row,
  // so that it is read whole without scrolling sideways.
  list_conditon->setItemDelegate(new WrappedRows(list_conditon));
  list_conditon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Adjust lays the rows out again when the list's width changes, for example when a vertical
  // scroll bar appears, and so asks the delegate for new heights.
  list_conditon->setResizeMode(QListView::Adjust);
  QVBoxLayout* radios = column(groupBox_4, "layoutWidget_radios", QRect(10, 284, 201, 70));
  // Both buttons share the holder as parent, which makes them exclusive of each other. Neither is
  // checked here.
  radioButton_and = make<QRadioButton>(radios->parentWidget(), "radioButton_and");
  radioButton_or = make<QRadioButton>(radios->parentWidget(), "radioButton_or");
  radios->addWidget(radioButton_and);
  radios->addWidget(radioButton_or);

  addConditionBtn = place<QPushButton>(dialog, "addConditionBtn", QRect(490, 60, 131, 34));
  delConditionBtn = place<QPushButton>(dialog, "delConditionBtn", QRect(490, 100, 131, 34));
  loadConditionBtn = place<QPushButton>(dialog, "loadConditionBtn", QRect(490, 140, 131, 34));
  saveConditionBtn = place<QPushButton>(dialog, "saveConditionBtn", QRect(490, 180, 131, 34));
  useExplainBtn = place<QPushButton>(dialog, "useExplainBtn", QRect(490, 220, 131, 34));
  groupBox_explain = place<QGroupBox>(dialog, "groupBox_explain", QRect(490, 260, 131, 151));
  textEdit_explain = place<QTextEdit>(groupBox_explain, "textEdit_explain", QRect(5, 20, 121, 126));

  groupBox_6 = place<QGroupBox>(dialog, "groupBox_6", QRect(10, 429, 271, 111));
  lineEdit_domain = place<QLineEdit>(groupBox_6, "lineEdit_domain", QRect(10, 30, 249, 30));
  lineEdit_domain->setReadOnly(true);
  changDomainBtn = place<QPushButton>(groupBox_6, "changDomainBtn", QRect(150, 70, 111, 34));

  groupBox_7 = place<QGroupBox>(dialog, "groupBox_7", QRect(290, 429, 191, 61));
  comboBox_period = place<QComboBox>(groupBox_7, "comboBox_period", QRect(10, 30, 171, 20));
  comboBox_period->setFixedHeight(20);

  label_status = place<QLabel>(dialog, "label_status", QRect(490, 420, 361, 30));
  progressBar = place<QProgressBar>(dialog, "progressBar", QRect(490, 455, 281, 30));
  progressBar->setAlignment(Qt::AlignCenter);
  closeBtn = place<QPushButton>(dialog, "closeBtn", QRect(779, 452, 75, 34));
  label_2 = place<QLabel>(dialog, "label_2", QRect(291, 500, 24, 34));
  totalGPNum = place<QLineEdit>(dialog, "totalGPNum", QRect(327, 500, 68, 34));
  label_3 = place<QLabel>(dialog, "label_3", QRect(407, 500, 48, 34));
  selectedGPNum = place<QLineEdit>(dialog, "selectedGPNum", QRect(467, 500, 91, 34));
  // The user cannot type here, but setText still works; the run writes its counts through it.
  for (QLineEdit* edit : {totalGPNum, selectedGPNum})
    edit->setReadOnly(true);
  executeBtn = place<QPushButton>(dialog, "executeBtn", QRect(570, 500, 131, 34));
  // Needs every widget it names to exist, so it stays after the last place call.
  retranslateUi(dialog);
}

// Sets texts only, so it can be called again after a change of language without moving widgets or
// losing choices. The strings are looked up in the context of CMySelGpDlg. Combo box entries,
// label_dyna, label_status and the two counts get no text here.
void Ui_CMySelGpDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CMySelGpDlg::tr("选股器"));
  groupBox_2->setTitle(CMySelGpDlg::tr("选择条件"));
  groupBox_param->setTitle(CMySelGpDlg::tr("参数设置"));
  groupBox_3->setTitle(CMySelGpDlg::tr("条件设置"));
  label_date->setText(CMySelGpDlg::tr("指定日期："));
  groupBox_4->setTitle(CMySelGpDlg::tr("选股条件组合"));
  radioButton_and->setText(CMySelGpDlg::tr("满足全部条件"));
  radioButton_or->setText(CMySelGpDlg::tr("满足任一条件"));
  addConditionBtn->setText(CMySelGpDlg::tr("添加条件"));
  delConditionBtn->setText(CMySelGpDlg::tr("删除条件"));
  loadConditionBtn->setText(CMySelGpDlg::tr("导入条件"));
  saveConditionBtn->setText(CMySelGpDlg::tr("导出条件"));
  useExplainBtn->setText(CMySelGpDlg::tr("用法注释"));
  groupBox_explain->setTitle(CMySelGpDlg::tr("方案说明"));
  groupBox_6->setTitle(CMySelGpDlg::tr("选股范围"));
  changDomainBtn->setText(CMySelGpDlg::tr("改变范围"));
  groupBox_7->setTitle(CMySelGpDlg::tr("选股周期"));
  closeBtn->setText(CMySelGpDlg::tr("关闭"));
  label_2->setText(CMySelGpDlg::tr("共"));
  label_3->setText(CMySelGpDlg::tr("选中"));
  executeBtn->setText(CMySelGpDlg::tr("执行选股"));
}

}  // namespace Orvex
