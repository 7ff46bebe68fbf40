/*
 * Holds a catalogue of ready-made value ranges for the data items and runs the dialog in which one
 * range is chosen. The catalogue is filled once during static initialisation. InitData puts the
 * texts of one group into the combo box, ClickOk keeps the chosen text and position, and
 * GetSelCond turns group and position back into the full entry. That last step adds the position
 * to the group's first row, so the entries of a group must stay together and in the order in which
 * they are listed.
 */
#include "quote/strategy/cwxg_cond.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace Orvex {

namespace {

struct Range {
  const char* text;
  const char* lower;
  const char* upper;
};

// A group's entries; the unit is translated unless it is "%" or empty.
void add(QVector<SelCondData>& out, int group, const char* unit, std::initializer_list<Range> ranges) {
  const QString u = (!*unit || QByteArray(unit) == "%") ? QString::fromUtf8(unit) : QObject::tr(unit);
  for (const Range& r : ranges)
    out.append({group, QObject::tr(r.text), QString::fromLatin1(r.lower), QString::fromLatin1(r.upper), u});
}

// Groups 25, 26 and 27 share this list. The array behind it lives as long as the list object, so
// it is still there when the catalogue is built.
const std::initializer_list<Range> kPerShare = {
    {"0~3元", "0", "3"}, {"3~5元", "3", "5"}, {"5~10元", "5", "10"}, {"大于10元", "10", ""}};
// The bounds count in 万股 while the texts speak of 亿. One 亿 is 10000 万, so "小于2亿" ends at 20000.
const std::initializer_list<Range> kShares = {
    {"小于2亿", "", "20000"}, {"2~5亿", "20000", "50000"}, {"5~10亿", "50000", "100000"}, {"大于10亿", "100000", ""}};
// These bounds are in 千元, so 2亿 becomes 200000, ten times the figure that the same text has in
// kShares.
const std::initializer_list<Range> kProfits = {{"小于2亿", "", "200000"},
                                               {"2~10亿", "200000", "1000000"},
                                               {"10~50亿", "1000000", "5000000"},
                                               {"50~100亿", "5000000", "10000000"},
                                               {"大于100亿", "10000000", ""}};

QVector<SelCondData> buildCatalogue() {
  QVector<SelCondData> c;
  add(c, 28, "元",
      {{"0~0.2元", "0", "0.2"}, {"0.2~0.5元", "0.2", "0.5"}, {"0.5~1元", "0.5", "1"}, {"1~2元", "1", "2"},
       {"大于2元", "2", ""}});
  add(c, 25, "元", kPerShare);
  add(c, 26, "元", kPerShare);
  add(c, 27, "元", kPerShare);
  add(c, 9, "千元",
      {{"小于50亿", "", "5000000"},
       {"50~100亿", "5000000", "10000000"},
       {"100~300亿", "10000000", "30000000"},
       {"300~500亿", "30000000", "50000000"},
       {"大于500亿", "50000000", ""}});
  add(c, 8, "万元",
      {{"小于30亿", "", "300000"},
       {"30~50亿", "300000", "500000"},
       {"50~100亿", "500000", "1000000"},
       {"100~300亿", "1000000", "3000000"},
       {"大于300亿", "3000000", ""}});
  add(c, 1, "万股", kShares);
  add(c, 7, "万元",
      {{"小于50亿", "", "500000"},
       {"50~100亿", "500000", "1000000"},
       {"100~300亿", "1000000", "3000000"},
       {"300~500亿", "3000000", "5000000"},
       {"大于500亿", "5000000", ""}});
  add(c, 0, "万股", kShares);
  add(c, 34, "%", {{"0~10%", "0", "10"}, {"10%~20%", "10", "20"}, {"20%~50%", "20", "50"}, {"大于50%", "50", ""}});
  add(c, 50, "",
      {{"小于0", "", "0"}, {"0~10", "0", "10"}, {"10~20", "10", "20"}, {"20~40", "20", "40"}, {"大于40", "40", ""}});
  for (int group : {16, 17, 18, 19, 22})
    add(c, group, "千元", kProfits);
  add(c, 40, "元", {{"0~10元", "0", "10"}, {"10~20元", "10", "20"}, {"20~50元", "20", "50"}, {"大于50元", "50", ""}});
  // Falls are negative figures, so "跌幅大于5%" is open below and has -5 as its upper bound.
  add(c, 47, "%",
      {{"跌幅大于5%", "", "-5"},
       {"跌幅5%~0%", "-5", "0"},
       {"涨幅0%~5%", "0", "5"},
       {"涨幅5%~9.5%", "5", "9.5"},
       {"涨幅大于9.5%", "9.5", ""}});
  add(c, 51, "%", {{"0%~1%", "0", "1"}, {"1%~3%", "1", "3"}, {"3%~5%", "3", "5"}, {"大于5%", "5", ""}});
  add(c, 52, "", {{"0~1", "0", "1"}, {"1~3", "1", "3"}, {"3~5", "3", "5"}, {"大于5", "5", ""}});
  return c;
}

int firstOfGroup(int group) {
  for (int i = 0; i < g_yzCond.size(); ++i) {
    if (g_yzCond[i].group == group)
      return i;
  }
  return -1;
}

}  // namespace

const QVector<SelCondData> g_yzCond = buildCatalogue();

// Each widget gets the dialog as its parent and is deleted with it, so the struct's pointers own
// nothing.
void Ui_CCwxgCond::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CCwxgCond"));
  dialog->resize(220, 175);
  dialog->setWindowTitle(CCwxgCond::tr("请选择条件"));
  widget = new QWidget(dialog);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setGeometry(0, 0, 220, 30);
  label = new QLabel(CCwxgCond::tr("请选择条件:"), dialog);
  label->setObjectName(QStringLiteral("label"));
  label->move(20, 50);
  selCond = new QComboBox(dialog);
  selCond->setObjectName(QStringLiteral("selCond"));
  selCond->setGeometry(30, 80, 141, 25);
  textUnit = new QLabel(dialog);
  textUnit->setObjectName(QStringLiteral("textUnit"));
  textUnit->move(170, 90);
  btnOK = new QPushButton(CCwxgCond::tr("确定"), dialog);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(100, 140, 75, 26);
}

CCwxgCond::CCwxgCond(QWidget* parent) : QDialog(parent) {
  // This must run before the connect below, since btnOK is null until then. The later resize
  // replaces the height of 175 set in there.
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(220, 165);
  connect(ui.btnOK, &QPushButton::clicked, this, &CCwxgCond::ClickOk);
}

void CCwxgCond::InitData(int kind, int group) {
  kind_ = kind;
  group_ = group;
  // Entries are appended without clearing the box. A second call would shift the positions, and
  // they would no longer match the offsets that GetSelCond expects.
  for (const SelCondData& entry : g_yzCond) {
    if (entry.group == group)
      ui.selCond->addItem(entry.text);
  }
}

void CCwxgCond::ClickOk() {
  // The index is -1 when the box is empty, as after InitData with an unknown group.
  const int index = ui.selCond->currentIndex();
  if (index < 0)
    return;
  // Both values are stored before accept(), so code that reacts to the accepted dialog can already
  // read them.
  chosenText_ = ui.selCond->currentText();
  chosenIndex_ = index;
  accept();
}

void CCwxgCond::GetSelCond(int, int group, int index, SelCondData& out) {
  const int first = firstOfGroup(group);
  const int at = first + index;
  // The range checks come before the access to the entry. Group 25 starts at row 5, so index 3
  // reaches its last entry in row 8, while index 4 lands on group 26 and is rejected by the group
  // comparison.
  if (first < 0 || index < 0 || at >= g_yzCond.size() || g_yzCond[at].group != group)
    return;
  out = g_yzCond[at];
}

}  // namespace Orvex
