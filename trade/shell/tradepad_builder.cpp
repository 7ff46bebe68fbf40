// The account tab's builder: function-tab trees, their items and the pages
// of the items, from the user's trade-pad description.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPair>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

#include "common/controls/zo_trade_page.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tradepad_module.h"
#include "trade/shell/translator.h"
#include "trade/shell/tree_widget_mng.h"
#include "trade/shell/vantro.h"

namespace {

QSizePolicy::Policy parse_policy(const QString& name) {
  static const QPair<const char*, QSizePolicy::Policy> kPolicies[] = {
      {"Fixed", QSizePolicy::Fixed},
      {"Minimum", QSizePolicy::Minimum},
      {"Maximum", QSizePolicy::Maximum},
      {"MinimumExpanding", QSizePolicy::MinimumExpanding},
      {"Preferred", QSizePolicy::Preferred},
      {"Expanding", QSizePolicy::Expanding},
      {"Ignored", QSizePolicy::Ignored},
  };
  for (const auto& policy : kPolicies)
    if (name.compare(QLatin1String(policy.first), Qt::CaseInsensitive) == 0) return policy.second;
  return QSizePolicy::Fixed;
}

bool isKind(const QJsonObject& object, const char* kind) {
  return object.value("object").toString().compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

// Present but not a number counts as 0; fractions are cut.
int number(const QJsonObject& object, const char* key, int absent) {
  return object.contains(key) ? int(object.value(key).toDouble(0)) : absent;
}

}  // namespace

bool CTradeTab::loadTradepad() {
  const QString path = orvex::platform::homeFileToRead(QStringLiteral("wt/mv_tradepad.json"), "trade pad");
  if (path.isEmpty()) return false;
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "trade pad")) return false;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError) return false;
  root_ = doc.object();
  return true;
}

QTreeWidget* CTradeTab::create_tab(QJsonArray items) {
  clientIds_.clear();
  QList<QTreeWidgetItem*> built;
  for (const QJsonValue& value : items) {
    qDebug() << "json item: " << value;
    built << create_item(value.toObject());
  }
  if (built.isEmpty()) return nullptr;
  auto* tree = new QTreeWidget();
  tree->setFocusPolicy(Qt::ClickFocus);
  QFont font = tree->font();
  font.setPointSize(11);
  tree->setFont(font);
  tree->addTopLevelItems(built);
  tree->setHeaderHidden(true);
  tree->setFrameShape(QFrame::NoFrame);
  fitTreeColumn(tree);
  connect(tree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { onClickMenuItem(item); });
  if (!treeMng_) treeMng_ = new CTreeWidgetMng();
  treeMng_->addTree2ClientId2Item(tree, clientIds_);
  return tree;
}

namespace {

// The widest entry of the item and its children, each at its depth.
int widestEntry(const QTreeWidgetItem* item, const QFontMetrics& metrics, int indent, int depth) {
  int widest = metrics.horizontalAdvance(item->text(0)) + indent * (depth + 1);
  for (int i = 0; i < item->childCount(); ++i)
    widest = std::max(widest, widestEntry(item->child(i), metrics, indent, depth + 1));
  return widest;
}

}  // namespace

// The tree column keeps one width whatever pages it shows beside it: its
// widest (220), or what its longest entry needs beside a scroll bar (the
// standalone window is low), within kMaxTreeColumn. A column that gave way
// to a wide page would cut its entries.
void CTradeTab::fitTreeColumn(QTreeWidget* tree) {
  constexpr int kMaxTreeColumn = 300;
  const QFontMetrics metrics(tree->font());
  int widest = 0;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    widest = std::max(widest, widestEntry(tree->topLevelItem(i), metrics, tree->indentation(), 0));
  const int needed = std::min(widest + tree->verticalScrollBar()->sizeHint().width() + 2 * tree->frameWidth() + 12,
                              kMaxTreeColumn);
  QStackedWidget* column = ui.nav_stackedWidget;
  column->setFixedWidth(std::max({needed, column->maximumWidth(), column->minimumWidth()}));
}

QTreeWidgetItem* CTradeTab::create_item(QJsonObject object) {
  const QString text = CTranslator::format(object.value("title").toString());
  auto* item = new QTreeWidgetItem(QStringList{text});
  item->setToolTip(0, text);
  if (object.value("client").isObject()) {
    const QJsonObject client = object.value("client").toObject();
    if (client.contains("module") && client.contains("type")) {
      const QString id = client.value("module").toString() + ':' + client.value("type").toString();
      if (clientIds_.contains(id))
        qDebug().noquote() << QStringLiteral("Warning:shortcut set is repeated， client_id:") + id;
      clientIds_.insert(id, item);
    }
    descriptions_.insert(item, client);
    if (client.value("load").toBool(false)) {
      CZoTradePage* page = create_client(client);
      if (page) ui.stackedWidget->addWidget(page);
      pages_.insert(item, page);
    }
  }
  if (object.value("children").isArray()) {
    QList<QTreeWidgetItem*> children;
    for (const QJsonValue& value : object.value("children").toArray()) children << create_item(value.toObject());
    item->addChildren(children);
  }
  return item;
}

CZoTradePage* CTradeTab::create_client(QJsonObject client) {
  if (isKind(client, "widget")) return create_widget(client);
  QLayout* layout = create_layout(client);
  if (!layout) return nullptr;
  const QJsonObject params{{"custid", custid_}};
  auto* page = new CZoTradePage(CVantro::Instance()->getTrader(),
                                QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact)));
  page->setLayout(layout);
  return page;
}

// Every key of the description reaches the page; "custid" is always the tab's.
CZoTradePage* CTradeTab::create_widget(QJsonObject object) {
  const QString module = object.value("module").toString();
  const QString type = object.value("type").toString();
  QJsonObject params = object;
  params.insert("custid", custid_);
  CZoTradePage* page = CTradepadModule::Instance()->LoadModuleWidget(
      module, type, QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Indented)));
  if (!page) return nullptr;
  page->setScreenGroup(windowId_.toUtf8());
  parse_policy_attribute(page, object);
  parse_size_attribute(page, object);
  return page;
}

QLayout* CTradeTab::create_layout(QJsonObject object) {
  const QJsonArray items = object.value("items").toArray();
  if (isKind(object, "stacked")) {
    auto* layout = new QStackedLayout();
    parse_layout_attribute(layout, object);
    for (const QJsonValue& value : items) {
      const QJsonObject child = value.toObject();
      if (!isKind(child, "widget")) continue;
      if (CZoTradePage* page = create_widget(child)) layout->addWidget(page);
    }
    const int sel = number(object, "sel", -1);
    if (sel >= 0) layout->setCurrentIndex(sel);
    return layout;
  }
  if (isKind(object, "grid")) {
    auto* layout = new QGridLayout();
    parse_layout_attribute(layout, object);
    for (const QJsonValue& value : items) {
      const QJsonObject child = value.toObject();
      const int row = number(child, "row", -1);
      const int col = number(child, "col", -1);
      if (row < 0 || col < 0) {
        qDebug() << "GridLayout child item MUST have col and row attributes.\n";
        continue;
      }
      const int rowspan = number(child, "rowspan", 1);
      const int colspan = number(child, "colspan", 1);
      if (isKind(child, "widget")) {
        if (CZoTradePage* page = create_widget(child)) layout->addWidget(page, row, col, rowspan, colspan);
      } else if (QLayout* inner = create_layout(child)) {
        layout->addLayout(inner, row, col, rowspan, colspan);
      }
    }
    return layout;
  }
  const bool hbox = isKind(object, "hbox");
  if (!hbox && !isKind(object, "vbox")) return nullptr;
  QBoxLayout* layout = hbox ? static_cast<QBoxLayout*>(new QHBoxLayout()) : new QVBoxLayout();
  parse_layout_attribute(layout, object);
  for (const QJsonValue& value : items) {
    const QJsonObject child = value.toObject();
    if (isKind(child, "widget")) {
      if (CZoTradePage* page = create_widget(child)) layout->addWidget(page, number(child, "stretch", 0));
    } else if (QLayout* inner = create_layout(child)) {
      layout->addLayout(inner, 0);
    }
  }
  return layout;
}

// Blanks are not trimmed: " Expanding" is no policy name, so it is Fixed.
void CTradeTab::parse_policy_attribute(CZoTradePage* page, QJsonObject object) {
  const QString text = object.value("policy").toString();
  QSizePolicy::Policy horizontal = QSizePolicy::Fixed;
  QSizePolicy::Policy vertical = QSizePolicy::Expanding;
  if (!text.isEmpty()) {
    const QStringList parts = text.split(QLatin1Char(','));
    horizontal = parse_policy(parts.at(0));
    vertical = parse_policy(parts.size() > 1 ? parts.at(1) : parts.at(0));
  }
  page->setSizePolicy(QSizePolicy(horizontal, vertical));
}

void CTradeTab::parse_size_attribute(CZoTradePage* page, QJsonObject object) {
  const QSizePolicy policy = page->sizePolicy();
  if (object.contains("w")) {
    const int width = number(object, "w", 0);
    if (policy.horizontalPolicy() == QSizePolicy::Fixed) {
      page->setFixedWidth(width);
    } else {
      page->setMinimumWidth(width);
    }
  }
  if (object.contains("h")) {
    const int height = number(object, "h", 0);
    if (policy.verticalPolicy() == QSizePolicy::Fixed) {
      page->setFixedHeight(height);
    } else {
      page->setMinimumHeight(height);
    }
  }
}

void CTradeTab::parse_layout_attribute(QLayout* layout, QJsonObject object) {
  if (object.contains("space")) layout->setSpacing(number(object, "space", 0));
  if (object.contains("margin")) {
    const int margin = number(object, "margin", 0);
    layout->setContentsMargins(margin, margin, margin, margin);
  }
}
