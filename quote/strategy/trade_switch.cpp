/*
 * Offers one family of trading strategies as a vertical set of buttons and announces the chosen
 * one to the inner group. Setting the family attribute rebuilds the buttons from the label tables;
 * a press looks up the number for that family and position in TradeArray and sends it as an
 * "AttributeChanged" message. Labels and numbers are tied only by position, so the two tables must
 * be edited together.
 */
#include "quote/strategy/trade_switch.h"

#include <QJsonObject>
#include <QRect>
#include <QWidget>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"

namespace Orvex {

// Rows are families, columns are button positions. Row 0, column 2 holds 0 for the third label,
// "定时买入", which is tjd_dsmr in tradePng. The language fills the shorter rows with zeros, and as 0
// is also a real number, a zero does not mark an unused cell.
const int TradeArray[5][30] = {
    {12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 16, 10, 14, 8, 15, 9, 17, 11, 19, 18, 20, 21, 25, 26, 24, 23, 22, 27, 28, 29},
    {27, 28, 29, 30},
    {8, 9, 10, 11, 14, 15},
    {31, 32},
    {33, 34},
};

namespace {

// Runs during static initialisation, so the panel kind is registered without a call from
// elsewhere; the variable itself is not read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(CTradeSwitch::kKind, &MakePanel<CTradeSwitch>);

constexpr int kFamilies = 5;
constexpr int kMaxItem = 29;
constexpr int kMinWidth = 10;

// QT_TRANSLATE_NOOP only marks the texts for the translation tools. The tables keep the source
// strings, and familyLabels passes them to tr() on each call, so a language change shows up at the
// next rebuild.
const char* const kFamily0[] = {
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "止盈卖出"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "止损卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "定时买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "定时卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "上破买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "上破卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "下破买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "下破卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "到价买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "到价卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "稳步建仓"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "低位建仓"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "拉升建仓"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "回调买入"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "拉高出货"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "回落止盈"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "分步出货"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "反弹卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "突破"),         QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "盘整"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "低买或追买"),   QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "高卖或追卖"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "智能抄底策略"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "智能卖顶策略"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "T+0交易策略"),  QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "动态止盈策略"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "网格自动交易"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "T+0自动交易"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "区间自动交易"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "海龟自动交易"),
};
const char* const kFamily1[] = {
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "涨幅买入"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "涨幅卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "涨速买入"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "涨速卖出"),
};
const char* const kFamily2[] = {
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "拐点买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "拐点卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "回调买入"),     QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "回调卖出"),
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "分仓逐步买入"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "分仓逐步卖出"),
};
const char* const kFamily3[] = {
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "联动买入"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "联动卖出")};
const char* const kFamily4[] = {
    QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "闪电买入"), QT_TRANSLATE_NOOP("Orvex::CTradeSwitch", "闪电卖出")};

struct Family {
  const char* const* labels;
  int count;
};

// N is deduced from the array, so the count follows when a label is added to a table.
template <size_t N>
constexpr Family familyOf(const char* const (&labels)[N]) {
  return Family{labels, int(N)};
}

// The order here must match the rows of TradeArray, since one family number indexes both.
const Family kFamilyTable[kFamilies] = {familyOf(kFamily0), familyOf(kFamily1), familyOf(kFamily2),
                                        familyOf(kFamily3), familyOf(kFamily4)};

}  // namespace

CTradeSwitch::CTradeSwitch(COrvexWidget* host)
    : CBasePanel(host), m_pSwitch(new CSwitchEx(context(), host, Qt::Vertical, QMargins())) {
  m_pSwitch->setContentsMargins(0, 0, 0, 0);
  m_pSwitch->changeMode(CSwitchEx::ModeButton);
}

CTradeSwitch::~CTradeSwitch() { delete m_pSwitch; }

bool CTradeSwitch::create() { return true; }

QStringList CTradeSwitch::familyLabels(int family) {
  QStringList out;
  if (family < 0 || family >= kFamilies)
    return out;
  const Family& f = kFamilyTable[family];
  for (int i = 0; i < f.count; ++i)
    out << tr(f.labels[i]);
  return out;
}

void CTradeSwitch::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kFamily)
    CreateSwitch(value);
}

void CTradeSwitch::CreateSwitch(int family) {
  if (!m_pSwitch)
    return;
  // Stored before the buttons are made, because their callbacks capture only the position and read
  // the family from here when they run. An unknown family is stored too: the old buttons are
  // cleared, no new ones appear, and OnLeftSwitch sends nothing for it.
  m_nFamily = family;
  m_pSwitch->ClearAll();
  const QStringList labels = familyLabels(family);
  if (labels.isEmpty())
    return;
  SwitchItem* first = nullptr;
  for (int i = 0; i < labels.size(); ++i) {
    SwitchItem* item = m_pSwitch->AddNormalSwitch(labels[i], [this, i] { OnLeftSwitch(i); });
    if (!first)
      first = item;
  }
  m_pSwitch->SetCurSel(first, true);
}

void CTradeSwitch::OnLeftSwitch(int index) {
  m_nSelected = index;
  // Keeps the lookup inside TradeArray but does not compare the index with the family's label
  // count, so callers must pass the position of an existing button. m_nSelected has already
  // changed when this returns.
  if (index < 0 || index > kMaxItem || m_nFamily < 0 || m_nFamily >= kFamilies)
    return;
  // With family 2 and index 3, "回调卖出", the value sent is 11.
  sendInnerMsg(QJsonObject{{"cmd", "AttributeChanged"}, {"key", int(kPicture)}, {"value", TradeArray[m_nFamily][index]}});
  if (QWidget* h = host())
    h->update();
}

void CTradeSwitch::paintEvent(QPainter&) {}

void CTradeSwitch::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  // Below this width the switch keeps its previous geometry, though the base class has already
  // handled the event.
  if (width() < kMinWidth)
    return;
  m_pSwitch->setGeometry(QRect(int(x()), int(y()), int(width()), int(height())));
}

}  // namespace Orvex
