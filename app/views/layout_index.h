#pragma once
// CLayoutIndex: the View and Dialog elements of layout.xml by id. The
// system file ("layout.xml" of the system configuration folder) is read
// first; a user file of the same name in the user configuration folder
// overrides single elements by id and inherits the rest. The index owns
// deep copies of the elements; the parsed documents are dropped.
//
// An element's id is its "id" read as atoi reads it; elements without "id"
// are skipped; a later element of the same id replaces an earlier one.
// GUI thread only.

#include <QDir>
#include <QHash>

class TiXmlElement;

class CLayoutIndex {
 public:
  CLayoutIndex() = default;
  ~CLayoutIndex();
  CLayoutIndex(const CLayoutIndex&) = delete;
  CLayoutIndex& operator=(const CLayoutIndex&) = delete;

  // Forgets everything, then reads both files, each only after the XML
  // check (common/xml/xml_gate.h). False (with a warning naming the file
  // and the reason) when the system file cannot be read, in which case
  // nothing is known and the user file is not read, or when a present user
  // file cannot be read, in which case the system elements stay and the
  // damaged file is set aside ("layout.xml.damaged-<yyyyMMdd-HHmmss>", also
  // named in the log). A missing user file is fine.
  bool load(const QDir& systemConfig, const QDir& userConfig);
  void clear();

  // The user's element of that id, else the system's; null when neither.
  const TiXmlElement* getViewLayout(int id) const;
  const TiXmlElement* getDialogLayout(int id) const;

  QList<int> viewIds() const;
  QList<int> dialogIds() const;

  // Indexes the root's direct children named `name` into `index`, which is
  // emptied first.
  static void indexElements(const TiXmlElement* root, const char* name,
                            QHash<int, TiXmlElement*>& index);

 private:
  using Index = QHash<int, TiXmlElement*>;
  static void clearIndex(Index& index);
  // damaged (when given) is set for a file that was read and refused.
  static bool readFile(const QString& path, Index& views, Index& dialogs, bool* damaged = nullptr);

  Index m_hashUserViews;
  Index m_hashSystemViews;
  Index m_hashUserDialogs;
  Index m_hashSystemDialogs;
};
