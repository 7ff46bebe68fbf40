/*
 * Fills the three gallery tabs with tiles and ties them to the page and the template store. load
 * empties the grids, adds the blank tiles, then the system and user templates, and that call order
 * is the tile order. A click on a tile goes to the page; the caption buttons go to the store
 * first, and the grids follow only if it agrees. Store signals keep an open gallery up to date. A
 * template on two tabs has two separate tiles, so changes are made in both grids.
 */
#include "app/views/pages/custom_widget.h"

#include <QCoreApplication>
#include <QTabBar>

#include "app/views/pages/grid_widget.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/template_manager.h"

namespace {

const QSize kTileSize(240, 160);

QString galleryTr(const char* text) { return QCoreApplication::translate("CCustomWidget", text); }

}  // namespace

void Ui_CCustomWidget::setupUi(QTabWidget* tabs) {
  // A name the caller has already set is kept.
  if (tabs->objectName().isEmpty())
    tabs->setObjectName(QStringLiteral("CCustomWidget"));
  tabs->resize(908, 547);
  tabs->setDocumentMode(true);
  // addTab hands the grid to the tab widget, which deletes it; the ui pointers only refer to it.
  auto grid = [tabs](const char* name, const char* title) {
    auto* g = new CGridWidget(tabs);
    g->setObjectName(QString::fromLatin1(name));
    g->setFrameShadow(QFrame::Plain);
    tabs->addTab(g, galleryTr(title));
    return g;
  };
  all = grid("all", QT_TRANSLATE_NOOP("CCustomWidget", "全部"));
  system = grid("system", QT_TRANSLATE_NOOP("CCustomWidget", "系统"));
  user = grid("user", QT_TRANSLATE_NOOP("CCustomWidget", "我的"));
}

CCustomWidget::CCustomWidget(CLayoutEditWidget* page) : QTabWidget(page), m_pPage(page) {
  ui.setupUi(this);
  tabBar()->setDrawBase(true);
  for (CGridWidget* g : {ui.all, ui.system, ui.user})
    g->setItemSize(kTileSize);
  // Templates saved or replaced elsewhere while the gallery is open.
  CTemplateManager* store = CTemplateManager::getInstance();
  connect(store, &CTemplateManager::templateAdd, this, &CCustomWidget::onTemplateAdd);
  connect(store, &CTemplateManager::templateReplace, this, &CCustomWidget::onTemplateReplace);
}

void CCustomWidget::load() {
  // loadSystem and loadCustom only append, so without this a second load would double the tiles.
  // With 2 system and 3 user templates the tabs end up with 6, 3 and 4 tiles, blank ones included.
  for (CGridWidget* g : {ui.all, ui.system, ui.user})
    g->removeAll();
  for (CGridWidget* g : {ui.all, ui.system, ui.user})
    addNew(g);
  loadSystem();
  loadCustom();
}

void CCustomWidget::addNew(CGridWidget* grid) {
  const QString text = galleryTr("新建空白页");
  // Not editable, so it has no caption, and editTemplate's loops, which look for one, pass it
  // over.
  auto* tile = new CGridItem(QStringLiteral("EmptyView"), text, text, false, false);
  connect(tile, &CGridItem::clicked, m_pPage, &CLayoutEditWidget::createEmpty);
  grid->addWidget(tile);
}

// Each grid takes its tiles in one go: one layout pass, not one per tile.
void CCustomWidget::loadSystem() {
  QList<QWidget*> all, system;
  // Two tiles per template, because a widget has one parent and cannot sit in two grids.
  for (const QJsonValue t : CTemplateManager::getInstance()->getSystemTemplate()) {
    all.append(makeTile(t.toObject(), false, false));
    system.append(makeTile(t.toObject(), false, false));
  }
  ui.all->addWidgets(all);
  ui.system->addWidgets(system);
}

void CCustomWidget::loadCustom() {
  QList<QWidget*> all, user;
  for (const QJsonValue t : CTemplateManager::getInstance()->getCustomTemplate()) {
    all.append(makeTile(t.toObject(), true, true));
    user.append(makeTile(t.toObject(), true, true));
  }
  ui.all->addWidgets(all);
  ui.user->addWidgets(user);
}

void CCustomWidget::connectOpen(QWidget* tile, const QJsonObject& config) {
  CLayoutEditWidget* page = m_pPage;
  // The lambda holds its own copy of the configuration. With this gallery as the receiver,
  // onTemplateReplace can find and cut the connection. The cast requires a CGridItem.
  connect(static_cast<CGridItem*>(tile), &CGridItem::clicked, this,
          [page, config] { page->load(config); });
}

void CCustomWidget::addItem(CGridWidget* grid, QJsonObject config, bool userFile, bool editable) {
  grid->addWidget(makeTile(config, userFile, editable));
}

QWidget* CCustomWidget::makeTile(const QJsonObject& config, bool userFile, bool editable) {
  const QString icon = config.value(QStringLiteral("icon")).toString();
  const QString tip = config.value(QStringLiteral("tip")).toString();
  // The translated label becomes the tile's key; translate returns the source text when it has no
  // translation. The temporary UTF-8 bytes live until the call ends.
  const QString label =
      galleryTr(config.value(QStringLiteral("label")).toString().toUtf8().constData());
  auto* tile = new CGridItem(icon, label, tip, userFile, editable);
  connectOpen(tile, config);
  connect(tile, &CGridItem::onDeleteClicked, this, &CCustomWidget::deleteTemplate);
  connect(tile, &CGridItem::onEditClicked, this, &CCustomWidget::editTemplate);
  connect(tile, &CGridItem::onExportClicked, this, &CCustomWidget::exportTemplate);
  return tile;
}

void CCustomWidget::deleteTemplate(QString label, QWidget*) {
  // If the store refuses, both grids keep their tiles.
  if (!CTemplateManager::getInstance()->deleteByLabel(label, false))
    return;
  // The lookup takes the tile added last, and load puts user tiles after system ones, so a system
  // tile with the same label is not hit. The clicked tile is still emitting its signal here, which
  // works because removal defers its deletion.
  ui.all->removeWidget(label);
  ui.user->removeWidget(label);
}

void CCustomWidget::editTemplate(QString label, QWidget* item) {
  if (!qobject_cast<CGridItem*>(item))
    return;
  CTemplateManager* store = CTemplateManager::getInstance();
  QString newLabel = galleryTr("未定义");
  // Tells a replaced user template's tiles from the edited one's: the
  // replaced template existed under the new label before the change.
  QStringList before;
  for (const QJsonValue t : store->getCustomTemplate())
    before.append(t.toObject().value(QStringLiteral("label")).toString());
  if (!store->changeLabel(label, newLabel))
    return;
  // Must come before the renaming below: once the edited tiles carry newLabel too, this loop would
  // remove them along with the replaced ones.
  if (before.contains(newLabel)) {
    // User tiles are the editable ones: system tiles of that label stay.
    for (CGridWidget* g : {ui.all, ui.user}) {
      // items() returns a copy, so removing from the grid does not disturb the loop.
      for (QWidget* w : g->items()) {
        auto* tile = static_cast<CGridItem*>(w);
        if (tile->getLabel() == newLabel && tile->getCaption())
          g->removeWidget(tile);
      }
    }
  }
  for (CGridWidget* g : {ui.all, ui.user}) {
    for (QWidget* w : g->items()) {
      auto* tile = static_cast<CGridItem*>(w);
      if (tile->getLabel() == label && tile->getCaption())
        tile->setLabel(newLabel);
    }
  }
}

void CCustomWidget::exportTemplate(QString label, QWidget*) {
  CTemplateManager::getInstance()->exportByLabel(label, this);
}

void CCustomWidget::onTemplateDelete(QString label) {
  ui.all->removeWidget(label);
  ui.user->removeWidget(label);
}

void CCustomWidget::onTemplateRename(QString oldLabel, QString newLabel) {
  ui.all->renameWidget(oldLabel, newLabel);
  ui.user->renameWidget(oldLabel, newLabel);
}

void CCustomWidget::onTemplateAdd(QString label) {
  // Only user templates take this path, so the system tab is left alone; the new tiles go to the
  // end of both grids.
  const QJsonObject config = CTemplateManager::getInstance()->getConfigByLabel(label);
  addItem(ui.all, config, true, true);
  addItem(ui.user, config, true, true);
}

void CCustomWidget::onTemplateReplace(QString label) {
  const QJsonObject config = CTemplateManager::getInstance()->getConfigByLabel(label);
  for (CGridWidget* g : {ui.all, ui.user}) {
    CGridItem* tile = g->getItemByLabel(label);
    if (!tile)
      continue;
    // Cuts just the click that opens the old configuration; delete, edit and export stay
    // connected. Left in place, one click would load the old template and then the new one.
    disconnect(tile, &CGridItem::clicked, this, nullptr);
    connectOpen(tile, config);
  }
}
