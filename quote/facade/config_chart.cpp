// Per-user chart settings: "setting.xml" (column sets, indicator
// combinations, custom periods) and "UserSetting.xml" (per-market indicator
// windows).
#include <algorithm>

#include "quote/facade/config.h"
#include "quote/facade/xml_io.h"

namespace Orvex {

using namespace xmlio;

namespace {

// Puts the most used combinations first. The sort is stable, so equal counts keep their order: use
// counts 3, 5, 3 become 5, then the first 3, then the second 3.
void sortByUse(QVector<ZBZHInfo>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const ZBZHInfo& a, const ZBZHInfo& b) { return a.useTimes > b.useTimes; });
}

// Only the sign counts: 0 gives "center", -1 gives "left" and 2 gives "right".
const char* alignText(int align) {
  return align == 0 ? "center" : align < 0 ? "left" : "right";
}

}  // namespace

bool CConfig::loadUserSettingConfig() {
  TiXmlDocument doc;
  // Only a malformed file is a failure. An empty result or a document without a root returns true,
  // and in both cases the settings in memory stay as they are, because the loaders that replace
  // them have not run yet.
  const Parsed parsed = parseUserFile(doc, userDir_, "setting.xml");
  if (parsed == Parsed::Malformed) {
    qWarning("loadUserSettingConfig() fail");
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (parsed == Parsed::Empty || !root)
    return true;
  loadColunmConfig(root, userColumns_);
  loadZBZHConfig(root);
  loadCustomPeriodConfig(root);
  return true;
}

// Replaces the whole list. The name "win" is used twice in the file: as an attribute of "zh" it is
// the stored window number, as a child element it describes one window.
void CConfig::loadZBZHConfig(const TiXmlElement* root) {
  zbzh_.clear();
  forEach(root, "zh", [this](const TiXmlElement* e) {
    ZBZHInfo zh;
    zh.name = QString::fromUtf8(text(e, "zhname"));
    readInt(e, "win", zh.winNum);
    readInt(e, "curwin", zh.curWin);
    readInt(e, "period", zh.period);
    readInt(e, "usetimes", zh.useTimes);
    forEach(e, "win", [&](const TiXmlElement* w) {
      // A combination takes at most 12 windows; a 13th "win" element is ignored. The count is both
      // the next free position and the number filled, so it is raised only after the entry has
      // been written.
      if (zh.count >= 12)
        return;
      readInt(w, "id", zh.wins[zh.count].id);
      zh.wins[zh.count].name = QString::fromUtf8(text(w, "name"));
      ++zh.count;
    });
    zbzh_.append(zh);
  });
  // Sorted here as well as on saving, so the order in memory follows the use counts whatever the
  // order in the file.
  sortByUse(zbzh_);
}

void CConfig::loadCustomPeriodConfig(const TiXmlElement* root) {
  customPeriods_.clear();
  forEach(root, "CustomPeriod", [this](const TiXmlElement* e) {
    CustomPeriod p;
    p.name = QString::fromUtf8(text(e, "name"));
    // A period needs a name and both numbers. If one is missing, the entry is dropped whole and
    // not kept half filled.
    if (p.name.isEmpty() || !readInt(e, "base", p.period) || !readInt(e, "factor", p.factor))
      return;
    // Of equal periods the first one stays, the same rule saveCustomPeriod() applies to new ones.
    if (!customPeriods_.contains(p))
      customPeriods_.append(p);
  });
}

// Rebuilds the document from memory and writes it in one call, so changes made by
// saveReportGridColumn(), resetReportGridColumn() and saveCustomPeriod() reach the disk only when
// this runs.
bool CConfig::saveUserSettingConfig() {
  TiXmlDocument doc;
  TiXmlElement* root = add(&doc, "setting");
  saveColunmConfig(root);
  saveZBZHConfig(root);
  saveCustomPeriodConfig(root);
  return writeDocument(userDir_, "setting.xml", doc);
}

void CConfig::saveColunmConfig(TiXmlElement* root) {
  for (const GridColumn& g : qAsConst(userColumns_)) {
    TiXmlElement* e = add(root, "Grid");
    set(e, "id", qint64(g.id));
    set(e, "name", g.name);
    setBool(e, "hitite", g.hitite);
    setBool(e, "zxg", g.zxg);
    setBool(e, "adjust", g.adjust);
    setBool(e, "ascend", g.ascend);
    // The two "disable" attributes hold the opposite of the fields in memory: a grid that can be
    // sorted is written with a false "disable_sort".
    setBool(e, "disable_sort", !g.sortEnabled);
    setBool(e, "disable_scroll", !g.scrollEnabled);
    set(e, "sort", qint64(g.sort));
    set(e, "title", qint64(g.title));
    set(e, "category", qint64(g.category));
    set(e, "cell", qint64(g.cell));
    for (const GridColumnItem& c : g.columns) {
      TiXmlElement* col = add(e, "col");
      set(col, "id", qint64(c.id));
      set(col, "title", c.title);
      col->SetAttribute("align", alignText(c.align));
      set(col, "width", qint64(c.width));
      setBool(col, "fixed", c.fixed);
      // Only formula columns carry the formula's name, set, period and output; for other columns
      // these attributes are left out.
      if (c.id == kFormulaColumnId) {
        set(col, "nset", qint64(c.nset));
        set(col, "name", c.name);
        set(col, "period", qint64(c.period));
        set(col, "nout", qint64(c.nout));
      }
    }
  }
}

void CConfig::saveZBZHConfig(TiXmlElement* root) {
  // Sorts the member itself and not a copy, so saving also changes the order seen in memory.
  sortByUse(zbzh_);
  for (const ZBZHInfo& zh : qAsConst(zbzh_)) {
    TiXmlElement* e = add(root, "zh");
    set(e, "zhname", zh.name);
    set(e, "win", qint64(zh.winNum));
    set(e, "curwin", qint64(zh.curWin));
    set(e, "period", qint64(zh.period));
    set(e, "usetimes", qint64(zh.useTimes));
    // The count is clamped before it is used as a limit: 15 writes 12 windows and -1 writes none.
    for (int i = 0; i < qBound(0, zh.count, 12); ++i) {
      TiXmlElement* w = add(e, "win");
      set(w, "id", qint64(zh.wins[i].id));
      set(w, "name", zh.wins[i].name);
    }
  }
}

void CConfig::saveCustomPeriodConfig(TiXmlElement* root) {
  for (const CustomPeriod& p : qAsConst(customPeriods_)) {
    TiXmlElement* e = add(root, "CustomPeriod");
    set(e, "name", p.name);
    set(e, "base", qint64(p.period));
    set(e, "factor", qint64(p.factor));
  }
}

// Replaces the columns held for this grid, in memory only; the result is true in every case.
bool CConfig::saveReportGridColumn(int gridId, const GridColumn& column) {
  userColumns_.insert(gridId, column);
  return true;
}

// Returns true only if the grid had columns of its own. The removal shows in the file after the
// next saveUserSettingConfig().
bool CConfig::resetReportGridColumn(int gridId) {
  return userColumns_.remove(gridId) > 0;
}

// An equal period is refused with false and the list stays unchanged.
bool CConfig::saveCustomPeriod(const CustomPeriod& period) {
  if (customPeriods_.contains(period))
    return false;
  customPeriods_.append(period);
  return true;
}

bool CConfig::loadKLineZBData() {
  TiXmlDocument doc;
  const Parsed parsed = parseUserFile(doc, userDir_, "UserSetting.xml");
  if (parsed == Parsed::Malformed) {
    qWarning("loadKLineZBData() fail");
    return false;
  }
  int slot = 0;
  forEach(doc.RootElement(), "Market", [&](const TiXmlElement* m) {
    if (slot >= kIndicatorMarkets)
      return;
    // The slot comes from the position of the "Market" element; the "SetCode" attribute is not
    // read. The first element fills slot 0, the second slot 1, and elements beyond
    // kIndicatorMarkets are ignored.
    MarketIndicators& market = indicators_[slot++];
    readInt(m, "ZbWinNum", market.winNum);
    market.main.name = QString::fromUtf8(text(m, "ZbMain"));
    market.main.set = int(atoiLike(m->Attribute("ZbMainSet")));
    // A market without a main indicator name gets "MA" with set 0, even if a set number was
    // stored.
    if (market.main.name.isEmpty())
      market.main = {QStringLiteral("MA"), 0};
    int i = 0;
    forEach(m, "ZbAssistant", [&](const TiXmlElement* a) {
      // Extra assistants are ignored. If the file has fewer than kIndicatorAssistants, the
      // remaining positions keep the values they had before the load.
      if (i >= kIndicatorAssistants)
        return;
      market.fav[i++] = {QString::fromUtf8(text(a, "name")), int(atoiLike(a->Attribute("set")))};
    });
  });
  return true;
}

bool CConfig::saveKLineZBData() {
  TiXmlDocument doc;
  TiXmlElement* root = add(&doc, "configure");
  // Every slot is written, in ascending order and without gaps, because loadKLineZBData() assigns
  // slots by position. Leaving out one market would shift all later ones down by one.
  for (int slot = 0; slot < kIndicatorMarkets; ++slot) {
    const MarketIndicators& market = indicators_[slot];
    TiXmlElement* m = add(root, "Market");
    set(m, "SetCode", qint64(slot));
    set(m, "ZbWinNum", qint64(market.winNum));
    set(m, "ZbMain", market.main.name);
    set(m, "ZbMainSet", qint64(market.main.set));
    for (const IndicatorEntry& fav : market.fav) {
      TiXmlElement* a = add(m, "ZbAssistant");
      set(a, "name", fav.name);
      set(a, "set", qint64(fav.set));
    }
  }
  return writeDocument(userDir_, "UserSetting.xml", doc);
}

}  // namespace Orvex
