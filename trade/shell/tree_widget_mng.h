#pragma once
// CTreeWidgetMng: an account tab's bookkeeping of its function trees: the
// tree of each function tab, the item of each client id in a tree, the
// shortcut keys of a tree (from the trade configuration) and the client id
// a tree opens first. Trees and items belong to the account tab and must
// outlive the manager's use of them; nothing is ever removed. Refused or
// unanswerable requests give false, null or an empty text. GUI thread only.

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

class CTreeWidgetMng : public QObject {
  Q_OBJECT
 public:
  explicit CTreeWidgetMng(QObject* parent = nullptr);
  ~CTreeWidgetMng() override;

  bool addFuncTab(QString funcid, QTreeWidget* tree);
  // An empty map changes nothing; otherwise it replaces the whole tab map.
  bool setFunc2Tab(QMap<QString, QTreeWidget*>& tabs);
  bool addTree2ClientId2Item(QTreeWidget* tree, QMap<QString, QTreeWidgetItem*> items);
  bool updateKeySeq(QTreeWidget* tree, QString& keyText, QString clientId);
  // Writes "(key)" after the item's label, replacing a key written before.
  bool updateItemNameWithKeySeq(QTreeWidgetItem* item, QKeySequence& keys);
  // Re-reads keys and defaults from the trader's configuration; true.
  bool updateConfig();
  // A tree without keys reads the configuration again first.
  QTreeWidgetItem* getItemByKeySeq(QTreeWidget* tree, QKeySequence keys);
  QTreeWidgetItem* getItemByClientId(QTreeWidget* tree, QString clientId);
  QString getDefaultClientIdOfTreeWidget(QTreeWidget* tree);

 private:
  QMap<QString, QTreeWidget*> tabs_;
  QMap<QTreeWidget*, QMap<QString, QTreeWidgetItem*>> items_;
  QMap<QTreeWidget*, QMap<QKeySequence, QString>> keys_;
  QMap<QTreeWidget*, QString> defaults_;
};
