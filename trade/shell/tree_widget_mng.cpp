#include "trade/shell/tree_widget_mng.h"

#include <QTreeWidget>

#include <string>

#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "trade/shell/vantro.h"

namespace {

struct KeyRow {
  const char* clientId;
  std::string QelmTrade::ShortcutKeys::*key;
};

// Account kinds in the order they are applied: stock, credit, maccount.
enum Kind { kStock, kCredit, kMAccount };

const KeyRow kStockRows[] = {
    {"stock:ptmr", &QelmTrade::ShortcutKeys::sBuy},   {"stock:ptmc", &QelmTrade::ShortcutKeys::sSell},
    {"stock:cd", &QelmTrade::ShortcutKeys::sCancel},  {"stock:zjgp", &QelmTrade::ShortcutKeys::sFundStock},
    {"stock:plmr", &QelmTrade::ShortcutKeys::sBuys},  {"stock:plmc", &QelmTrade::ShortcutKeys::sSells},
};
const KeyRow kCreditRows[] = {
    {"credit:buy", &QelmTrade::ShortcutKeys::sBuy},
    {"credit:sell", &QelmTrade::ShortcutKeys::sSell},
    {"credit:cancel", &QelmTrade::ShortcutKeys::sCancel},
    {"credit:query_fund_stock", &QelmTrade::ShortcutKeys::sFundStock},
};

QString text(const std::string& value) { return QString::fromStdString(value); }

// The key texts of one kind, in table order, with their client ids.
QList<QPair<QString, QString>> keyRows(const QelmTrade::MyConfig& config, Kind kind) {
  QList<QPair<QString, QString>> rows;
  if (kind == kMAccount) {
    rows << qMakePair(text(config.sBuy), QStringLiteral("stock:md_dzhbuy"))
         << qMakePair(text(config.sSell), QStringLiteral("stock:md_dzhsell"));
    return rows;
  }
  const QelmTrade::ShortcutKeys& keys =
      kind == kStock ? static_cast<const QelmTrade::ShortcutKeys&>(config.shortcutStock)
                     : static_cast<const QelmTrade::ShortcutKeys&>(config.shortcutCredit);
  if (kind == kStock) {
    for (const KeyRow& row : kStockRows) rows << qMakePair(text(keys.*row.key), QString(row.clientId));
  } else {
    for (const KeyRow& row : kCreditRows) rows << qMakePair(text(keys.*row.key), QString(row.clientId));
  }
  return rows;
}

QString defaultClientId(const QString& view, Kind kind) {
  static const char* const kTable[3][3] = {
      {"stock:ptmr", "credit:buy", "stock:md_dzhbuy"},
      {"stock:ptmc", "credit:sell", "stock:md_dzhsell"},
      {"stock:zjgp", "credit:query_fund_stock", ""},
  };
  static const QStringList kViews{"ptmr", "ptmc", "zjgp"};
  const int row = kViews.indexOf(view);
  if (row >= 0) return QString::fromUtf8(kTable[row][kind]);
  return kind == kStock ? QStringLiteral("stock:") + view : QString();
}

}  // namespace

CTreeWidgetMng::CTreeWidgetMng(QObject* parent) : QObject(parent) {}

CTreeWidgetMng::~CTreeWidgetMng() = default;

bool CTreeWidgetMng::addFuncTab(QString funcid, QTreeWidget* tree) {
  if (!tree || funcid.isEmpty()) return false;
  tabs_.insert(funcid, tree);
  return true;
}

bool CTreeWidgetMng::setFunc2Tab(QMap<QString, QTreeWidget*>& tabs) {
  if (tabs.isEmpty()) return false;
  tabs_ = tabs;
  return true;
}

bool CTreeWidgetMng::addTree2ClientId2Item(QTreeWidget* tree, QMap<QString, QTreeWidgetItem*> items) {
  if (!tree || items.isEmpty()) return false;
  items_.insert(tree, items);
  return true;
}

bool CTreeWidgetMng::updateKeySeq(QTreeWidget* tree, QString& keyText, QString clientId) {
  if (!tree || keyText.isEmpty() || clientId.isEmpty()) return false;
  QKeySequence keys = QKeySequence::fromString(keyText, QKeySequence::NativeText);
  keys_[tree].insert(keys, clientId);
  QTreeWidgetItem* item = getItemByClientId(tree, clientId);
  return item ? updateItemNameWithKeySeq(item, keys) : true;
}

bool CTreeWidgetMng::updateItemNameWithKeySeq(QTreeWidgetItem* item, QKeySequence& keys) {
  if (!item || keys.isEmpty()) return false;
  const QString label = item->data(0, Qt::DisplayRole).toString();
  const QString key = keys.toString(QKeySequence::PortableText);
  QString next;
  if (!label.endsWith(QLatin1Char(')'))) {
    next = label + QLatin1Char('(') + key + QLatin1Char(')');
  } else {
    // Up to and including the last "(": nothing when there is none.
    next = label.left(label.lastIndexOf(QLatin1Char('(')) + 1) + key + QLatin1Char(')');
  }
  item->setData(0, Qt::DisplayRole, next);
  return true;
}

bool CTreeWidgetMng::updateConfig() {
  // A tree keeps an entry only while it has keys (see getItemByKeySeq).
  keys_.clear();
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  const QelmTrade::MyConfig* config = trader ? trader->GetConfig() : nullptr;
  if (!config) return true;
  const QString view = text(config->isDefaultView);
  const std::string* funcIds[] = {&config->stock, &config->credit, &config->maccount};
  for (Kind kind : {kStock, kCredit, kMAccount}) {
    QTreeWidget* tree = tabs_.value(text(*funcIds[kind]));
    if (!tree) continue;
    for (auto& row : keyRows(*config, kind))
      if (!row.first.isEmpty()) updateKeySeq(tree, row.first, row.second);
    if (!view.isEmpty()) defaults_.insert(tree, defaultClientId(view, kind));
  }
  return true;
}

QTreeWidgetItem* CTreeWidgetMng::getItemByKeySeq(QTreeWidget* tree, QKeySequence keys) {
  if (!tree || keys.isEmpty()) return nullptr;
  if (!keys_.contains(tree)) updateConfig();
  const auto keyMap = keys_.constFind(tree);
  if (keyMap == keys_.cend()) return nullptr;
  const auto clientId = keyMap->constFind(keys);
  if (clientId == keyMap->cend()) return nullptr;
  return getItemByClientId(tree, *clientId);
}

QTreeWidgetItem* CTreeWidgetMng::getItemByClientId(QTreeWidget* tree, QString clientId) {
  if (!tree || clientId.isEmpty()) return nullptr;
  const auto items = items_.constFind(tree);
  if (items == items_.cend()) return nullptr;
  return items->value(clientId);
}

QString CTreeWidgetMng::getDefaultClientIdOfTreeWidget(QTreeWidget* tree) {
  return defaults_.value(tree);
}
