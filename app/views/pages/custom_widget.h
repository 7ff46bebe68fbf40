#pragma once
// CCustomWidget: the template gallery a new user page shows before it has
// content: the tabs "全部" (blank tile, system then user templates),
// "系统" (blank tile, system templates) and "我的" (blank tile, user
// templates). The blank tile starts an empty page, a template tile builds
// the page from the template as it was when the tile was made. User
// template tiles carry delete, export and edit (new label) buttons that act
// through the template store.
//
// Child of its page (not owned: the page deletes it); follows templates
// the store adds or replaces while it is open. GUI thread only.

#include <QJsonObject>
#include <QString>
#include <QTabWidget>

class CGridWidget;
class CLayoutEditWidget;

class Ui_CCustomWidget {
 public:
  void setupUi(QTabWidget* tabs);
  CGridWidget* all = nullptr;
  CGridWidget* system = nullptr;
  CGridWidget* user = nullptr;
};

class CCustomWidget : public QTabWidget {
  Q_OBJECT
 public:
  explicit CCustomWidget(CLayoutEditWidget* page);

  void load();
  void addNew(CGridWidget* grid);
  void loadSystem();
  void loadCustom();
  void addItem(CGridWidget* grid, QJsonObject config, bool userFile, bool editable);
  QWidget* makeTile(const QJsonObject& config, bool userFile, bool editable);
  void deleteTemplate(QString label, QWidget* item);
  void editTemplate(QString label, QWidget* item);
  void exportTemplate(QString label, QWidget* item);
  void onTemplateDelete(QString label);
  void onTemplateRename(QString oldLabel, QString newLabel);
  void onTemplateAdd(QString label);
  void onTemplateReplace(QString label);

  CGridWidget* allGrid() const { return ui.all; }
  CGridWidget* systemGrid() const { return ui.system; }
  CGridWidget* userGrid() const { return ui.user; }

 private:
  void connectOpen(QWidget* tile, const QJsonObject& config);

  Ui_CCustomWidget ui;
  CLayoutEditWidget* m_pPage;
};
