// CYzxgBase's form on the host widget: the two tabs of condition buttons,
// the OK strip, and the tags with the progress bar.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "quote/kline/line_button.h"
#include "quote/strategy/yzxg_base.h"

namespace Orvex {

namespace {

struct ButtonSpec {
  const char* name;
  const char* text;
};

// Rows of buttons, left to right.
const ButtonSpec kBaseRow1[] = {{"btnMgsy", "每股收益"}, {"btnMgjzc", "每股净资产"}, {"btnMggjj", "每股公积金"},
                                {"btnMgwfp", "每股未分配"}, {"btnZzc", "总资产"},   {"btnLtsz", "流通市值"},
                                {"btnLtgb", "流通股本"}, {"btnZsz", "总市值"},     {"btnZgb", "总股本"},
                                {"btnDy", "地域"},       {"btnHy", "行业"},        {"btnConcept", "概念"}};
const ButtonSpec kBaseRow2[] = {{"btnJlrv", "净利润率"}, {"btnSyl", "市盈率"},   {"btnQtly", "其他利益"},
                                {"btnYyly", "营业利益"}, {"btnTzly", "投资收益"}, {"btnBtsr", "补贴收入"},
                                {"btnJly", "净利益"}};
const ButtonSpec kSkillRow1[] = {{"btnPrice", "股价"},   {"btnZdf", "涨跌幅"},   {"btnHsl", "换手率"},
                                 {"btnLB", "量比"},      {"btnDCX", "倒锤线"},   {"btnYBY", "阳包阴"},
                                 {"btnQZD", "钳子底"},   {"btnHSB", "红三兵"},   {"btnJZTD", "金针探底"},
                                 {"btnSGCX", "曙光初现"}, {"btnYYSX", "一阳三线"}};
const ButtonSpec kSkillRow2[] = {{"btnQzsr", "起涨首日"}, {"btnZjy", "做交易"},   {"btnDxzz", "短线追涨"},
                                 {"btnDknl", "多空能量"}, {"btnCpbs", "操盘BS点"}, {"btnBzqd", "暴涨启动"},
                                 {"btnSjgz", "时机关注"}, {"btnWlsj", "五里三金"}};

constexpr int kButtonHeight = 26;
constexpr int kGap = 10;

template <size_t N>
void addRow(Ui_CYzxgBase& ui, QWidget* page, const ButtonSpec (&row)[N], int y, int width) {
  int x = kGap;
  for (const ButtonSpec& spec : row) {
    const QString name = QString::fromLatin1(spec.name);
    const int w = (name == QLatin1String("btnZdf") || name == QLatin1String("btnZjy")) ? 100 : width;
    auto* button = new QPushButton(CYzxgBase::tr(spec.text), page);
    button->setObjectName(name);
    button->setGeometry(x, y, w, kButtonHeight);
    ui.buttons.insert(name, button);
    x += w + kGap;
  }
}

// Three rows of tags: seven, seven and one.
QPoint tagPlace(int i) {
  static const int kRowY[] = {9, 40, 70};
  return {10 + (i % 7) * 210, kRowY[i / 7]};
}

}  // namespace

void Ui_CYzxgBase::setupUi(QWidget* host) {
  if (host->objectName().isEmpty())
    host->setObjectName(QStringLiteral("CYzxgBase"));
  host->resize(1507, 296);
  host->setWindowTitle(QStringLiteral("CYzxgBase"));
  auto* outer = new QHBoxLayout(host);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  outer->addLayout(column);

  tabWidget = new QTabWidget(host);
  tabWidget->setObjectName(QStringLiteral("tabWidget"));
  tabWidget->setFixedHeight(120);
  tabBase = new QWidget();
  tabBase->setObjectName(QStringLiteral("tabBase"));
  tabSkill = new QWidget();
  tabSkill->setObjectName(QStringLiteral("tabSkill"));
  addRow(*this, tabBase, kBaseRow1, 20, 90);
  addRow(*this, tabBase, kBaseRow2, 60, 90);
  addRow(*this, tabSkill, kSkillRow1, 20, 76);
  addRow(*this, tabSkill, kSkillRow2, 60, 76);
  tabWidget->addTab(tabBase, CYzxgBase::tr("基本面"));
  tabWidget->addTab(tabSkill, CYzxgBase::tr("技术面"));
  tabWidget->setCurrentIndex(0);
  column->addWidget(tabWidget);

  frame_5 = new QFrame(host);
  frame_5->setObjectName(QStringLiteral("frame_5"));
  frame_5->setFixedHeight(40);
  auto* strip = new QHBoxLayout(frame_5);
  strip->setSpacing(15);
  strip->setContentsMargins(15, 9, 15, frame_5->style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
  label = new QLabel(CYzxgBase::tr("已选条件"), frame_5);
  label->setObjectName(QStringLiteral("label"));
  strip->addWidget(label);
  strip->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  btnOK = new QPushButton(CYzxgBase::tr("确定"), frame_5);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setFixedHeight(kButtonHeight);
  strip->addWidget(btnOK);
  btnClear = new QPushButton(CYzxgBase::tr("清空"), frame_5);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnClear->setFixedHeight(kButtonHeight);
  strip->addWidget(btnClear);
  column->addWidget(frame_5);

  frame_4 = new QFrame(host);
  frame_4->setObjectName(QStringLiteral("frame_4"));
  frame_4->setMinimumHeight(102);
  for (int i = 0; i < int(btnCon.size()); ++i) {
    auto* tag = new CLineButton(frame_4);
    tag->setObjectName(QStringLiteral("btnCon_%1").arg(i + 1));
    tag->setGeometry(QRect(tagPlace(i), QSize(206, 26)));
    tag->setStyleSheet(i == 0 ? QStringLiteral("border:1px solid #4678c9;border-style:outset;border-radius:2px;")
                              : QStringLiteral("border:1px solid #4678c9;\nborder-style:outset;"));
    btnCon[size_t(i)] = tag;
  }
  label_2 = new QLabel(CYzxgBase::tr("进度"), frame_4);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->move(10 + 210, 72);
  progressBar = new QProgressBar(frame_4);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setFixedWidth(400);
  progressBar->setGeometry(10 + 210 + 40, 70, 400, kButtonHeight);
  progressBar->setTextVisible(true);
  progressBar->setAlignment(Qt::AlignCenter);
  progressBar->setValue(0);
  column->addWidget(frame_4);
}

}  // namespace Orvex
