#pragma once
// CTemplateManager: the process's page templates. System templates come
// from "default_view.json" of the system configuration folder (never
// written); user templates from "custom_view.json" of the signed-in user's
// data folder, rewritten whole (through a temporary file, so a failed
// write leaves the old file) after every change. Both files hold a JSON
// array of page objects {"icon", "label", "items", ...}; a missing,
// unreadable or malformed file loads as an empty list, silently.
//
// Templates are keyed by "label", compared exactly; every lookup takes the
// first user template with the label, and system templates are never
// returned by a lookup. A failed write returns false and keeps the change in
// memory. Label changes and deletes ask the user through modal boxes.
//
// One store per process (getInstance); GUI thread only. After each change
// of the user list the store raises the matching notification, so open
// galleries can follow.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QWidget;

class CTemplateManager : public QObject {
  Q_OBJECT
 public:
  static CTemplateManager* getInstance();
  static void destroy();

  void loadAll();
  void loadSystem();
  void loadCustom();
  bool updateToJson();

  bool existLabel(QString label) const;
  QJsonObject getConfigByLabel(QString label) const;
  QJsonArray getSystemTemplate() const { return m_systemTemplates; }
  QJsonArray getCustomTemplate() const { return m_customTemplates; }

  bool addTemplate(QJsonObject page);
  bool changeLabel(QString label, QString& out);
  bool deleteByLabel(QString label, bool force);
  void exportByLabel(QString label, QWidget* parent);

  static CTemplateManager* instance;

 signals:
  void templateDetete(QString label);
  void templateRename(QString old_label, QString new_label);
  void templateReplace(QString label);
  void templateAdd(QString label);

 private:
  CTemplateManager();
  int indexOf(const QString& label) const;

  QJsonArray m_systemTemplates;
  QJsonArray m_customTemplates;
};
