// The switch bar along the grid's bottom edge: market tabs (style 0) or
// block-list tabs (style 1), kept in step with the domain.
#include "quote/facade/widgets/switch_ex.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// A tab: its label, and the domain it shows (or -1 for a menu tab) with
// the key it is filed under (-1: none).
struct Tab {
  const char* label;
  int domain;
  int key;
  void (CReportGrid::*menu)();
};

const Tab kMarketTabs[] = {
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "分类▲"), -1, -1, &CReportGrid::OnMenuClassify},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深Ａ股"), 6, 6, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "上证Ａ股"), 0, 0, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "深证Ａ股"), 2, 2, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深Ｂ股"), 7, 7, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "创业板"), 13, 13, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深基金"), 9, 9, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深债券"), 8, 8, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "板块指数"), 30, 30, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "自选股"), 9002, 9002, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "条件股"), 9999, 9999, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "行业板块▲"), -1, 32, &CReportGrid::OnMenuIndustry},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "概念板块▲"), -1, 33, &CReportGrid::OnMenuConcept},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "地域板块▲"), -1, 31, &CReportGrid::OnMenuArea},
};

const Tab kBlockListTabs[] = {
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "行业"), 36, 36, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "地域"), 35, 35, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "概念"), 37, 37, nullptr},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "所有板块"), 34, 34, nullptr},
};

// The tab key of a domain: itself for the domains with a tab of their
// own, the block tab for a block's members; -1 for none.
int switchKey(int domain) {
  if ((domain >= 0 && domain <= 3) || (domain >= 6 && domain <= 11) || domain == 13 ||
      (domain >= 19 && domain <= 23) || domain == 26 || domain == 30 ||
      (domain >= 34 && domain <= 44) || domain == 58 || domain == 80 || domain == 9002 ||
      domain == 9999)
    return domain;
  if (domain >= 100 && domain <= 199)
    return 31;
  if (domain >= 200 && domain <= 299)
    return 32;
  if (domain >= 300 && domain <= 1300)
    return 33;
  return -1;
}

}  // namespace

void CReportGrid::createSwitch(int style) {
  delete m_switch;
  m_switch = nullptr;
  m_switchItems.clear();
  if (style != 0 && style != 1)
    return;
  m_switch = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
  m_switch->changeMode(CSwitchEx::ModeFlatBlue);
  if (style == 0)
    m_switch->setObjectName(QStringLiteral("bottomSwitch"));
  addSwitchTabs(style);
  m_switch->show();
  // Attributes arrive in any order: a bar made after the domain was set
  // still shows the domain's tab.
  refreshSwitchSel();
}

void CReportGrid::addSwitchTabs(int style) {
  const Tab* begin = style == 0 ? std::begin(kMarketTabs) : std::begin(kBlockListTabs);
  const Tab* end = style == 0 ? std::end(kMarketTabs) : std::end(kBlockListTabs);
  for (const Tab* tab = begin; tab != end; ++tab) {
    std::function<void()> action;
    if (tab->menu)
      action = [this, menu = tab->menu] { (this->*menu)(); };
    else
      action = [this, domain = tab->domain] { OnSwitchContentAction(domain); };
    SwitchItem* item = m_switch->AddNormalSwitch(tr(tab->label), action);
    if (tab->key >= 0)
      m_switchItems.insert(tab->key, item);
  }
}

void CReportGrid::refreshSwitchSel() {
  if (!m_switch)
    return;
  if (SwitchItem* item = m_switchItems.value(switchKey(m_domain), nullptr))
    m_switch->SetCurSel(item, false);
  else
    m_switch->SetCurSel(0, false);
  host()->update();
}

void CReportGrid::OnSwitchContentAction(int domain) {
  sendDomain(domain);
  SetDomain(domain);
  notifyPanelChanged();
}

void CReportGrid::OnLeftSwitch(int value) {
  if (m_domain >= 30 && m_domain <= 33) {
    LoadGridConfig(80);
    SetDomain(value);
  } else {
    LoadGridConfig(value);
    SetDomain(6);
  }
}

}  // namespace Orvex
