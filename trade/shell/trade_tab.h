#pragma once
// CTradeTab: one customer's account tab in a trade window. Its function
// tabs, their trees and the pages of the tree items come from the user's
// trade-pad description, read once at construction; a tree is built on its
// function tab's first opening, a page on its item's first press (or with
// the tree when its client says "load") and both are kept, a failed page
// attempt included. Widget pages get the window id as their screen group.
// Trees and pages belong to the tab's stacks; the tree manager to the tab.
// GUI thread only.

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QWidget>

#include "trade/shell/trade_tab_form.h"

class CTreeWidgetMng;
class CZoTradePage;
class QLayout;
class QTreeWidget;
class QTreeWidgetItem;
struct SwitchItem;

class CTradeTab : public QWidget {
  Q_OBJECT
 public:
  // `parent` is not used: the window places the tab in its stack.
  CTradeTab(QWidget* parent, QString windowId, QString custid);
  ~CTradeTab() override;

  QString custid() const { return custid_; }
  // Opens a function tab by its id; a missing account asks for a login
  // first. False (bar back to its previous item) when it cannot open.
  bool openFuncTab(QString funcid);
  void changeFuncTab(QString funcid, QString custid);
  // Opens the function tab and presses the item of the client id; a
  // non-empty input goes to the item's page. False when no such item.
  bool switchTo(QString funcid, QString clientId, QString input);
  void onClickTab(QTreeWidget* tree);
  void onClickMenuItem(QTreeWidgetItem* item);
  bool setCurrentItem(QTreeWidgetItem* item);
  QTreeWidget* getCurrentTreeWidget();
  CTreeWidgetMng* getTreeWidgetMng() { return treeMng_; }
  QWidget* getCurrentWidget();
  void refreshCurrentWidget();
  void refreshAll();
  void showMenu();
  bool lockIt();
  bool isLocked() const;
  bool needAccount(QJsonObject funcTab);
  void create_func_tabs();

  // The trade-pad builder.
  bool loadTradepad();
  QTreeWidget* create_tab(QJsonArray items);
  QTreeWidgetItem* create_item(QJsonObject object);
  CZoTradePage* create_client(QJsonObject client);
  CZoTradePage* create_widget(QJsonObject object);
  QLayout* create_layout(QJsonObject object);
  void parse_policy_attribute(CZoTradePage* page, QJsonObject object);
  void parse_size_attribute(CZoTradePage* page, QJsonObject object);
  void parse_layout_attribute(QLayout* layout, QJsonObject object);

  // For the window and tests.
  const Ui_CTradeTab& form() const { return ui; }
  QString windowId() const { return windowId_; }
  // The id of the function tab whose tree is shown; empty when none.
  QString currentFuncId() const;
  const QMap<QString, QTreeWidget*>& funcTrees() const { return trees_; }
  // The recorded page attempt of an item: absent, a page, or null.
  bool hasPageAttempt(QTreeWidgetItem* item) const { return pages_.contains(item); }
  CZoTradePage* pageOf(QTreeWidgetItem* item) const { return pages_.value(item); }
  QTreeWidgetItem* currentMenuItem() const { return currentItem_; }
  SwitchItem* barItem(const QString& funcid) const { return barItems_.value(funcid); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void backToLastBarItem();
  static QTreeWidgetItem* firstPageItem(QTreeWidget* tree);
  void fitTreeColumn(QTreeWidget* tree);
  QJsonObject funcTabObject(const QString& funcid) const;

  Ui_CTradeTab ui;
  QString custid_;
  QString windowId_;
  QJsonObject root_;
  QMap<QString, QTreeWidget*> trees_;
  QMap<QTreeWidgetItem*, CZoTradePage*> pages_;
  QMap<QTreeWidgetItem*, QJsonObject> descriptions_;
  QMap<QString, QTreeWidgetItem*> clientIds_;
  QTreeWidgetItem* currentItem_ = nullptr;
  // Per tree, the item whose page it showed last.
  QMap<QTreeWidget*, QTreeWidgetItem*> lastPages_;
  CTreeWidgetMng* treeMng_ = nullptr;
  QMap<QString, SwitchItem*> barItems_;
};
