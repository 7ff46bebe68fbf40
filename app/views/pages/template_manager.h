#pragma once
// CTemplateManager: the process's page templates. System templates come
// from "default_view.json" of the system configuration folder (never
// written; missing, unreadable or malformed: none); user templates from
// "custom_view.json" of the signed-in user's data folder, rewritten whole
// after every change (a failed write leaves the old file). Both files hold
// a JSON array of page objects {"icon", "label", "items", ...}. A user file
// that is no such array, is in the way (a folder), cannot be read, is larger
// than kMaxFileBytes or holds more than kMaxTemplates templates is set aside
// ("custom_view.json.damaged-<yyyyMMdd-HHmmss>") with a log line, and the
// user list starts empty.
//
// Templates are keyed by "label", compared exactly; every lookup takes the
// first user template with the label, and system templates are never
// returned by a lookup. A failed write returns false (lastError says why)
// and keeps the change in memory for the next successful write; label
// changes and deletes, which ask the user through modal boxes, then also
// say so in one ("模板保存失败：…").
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

  // Why the last write of the user file failed.
  QString lastError() const { return m_lastError; }

  static constexpr qint64 kMaxFileBytes = 16 << 20;
  static constexpr int kMaxTemplates = 1000;

  static CTemplateManager* instance;

 signals:
  void templateDetete(QString label);
  void templateRename(QString old_label, QString new_label);
  void templateReplace(QString label);
  void templateAdd(QString label);

 private:
  CTemplateManager();
  int indexOf(const QString& label) const;
  void tellFailure() const;

  QJsonArray m_systemTemplates;
  QJsonArray m_customTemplates;
  QString m_lastError;
};
