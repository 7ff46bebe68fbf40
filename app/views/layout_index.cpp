/*
 * Reads the system and the user layout file into four hash tables, views and dialogs of each, and
 * answers lookups by id. load() fills the system tables first, then the user tables, both through
 * readFile(), which parses into a temporary document from which indexElements() clones the
 * elements it keeps. The lookups try the user table before the system one, so overriding happens
 * at query time and the tables stay separate.
 */
#include "app/views/layout_index.h"

#include <tinyxml.h>

#include "common/platform/user_file.h"
#include "common/xml/xml_gate.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cstdlib>

CLayoutIndex::~CLayoutIndex() { clear(); }

// qDeleteAll frees the copies but leaves their pointers in the table, so clear() must follow.
// Element pointers handed out by the lookups are invalid from here on.
void CLayoutIndex::clearIndex(Index& index) {
  qDeleteAll(index);
  index.clear();
}

void CLayoutIndex::clear() {
  clearIndex(m_hashUserViews);
  clearIndex(m_hashSystemViews);
  clearIndex(m_hashUserDialogs);
  clearIndex(m_hashSystemDialogs);
}

void CLayoutIndex::indexElements(const TiXmlElement* root, const char* name, Index& index) {
  clearIndex(index);
  for (const TiXmlElement* e = root ? root->FirstChildElement(name) : nullptr; e;
       e = e->NextSiblingElement(name)) {
    const char* id = e->Attribute("id");
    if (!id) continue;
    const int key = std::atoi(id);
    // value() gives null for a new id, which delete ignores; for a repeated id it frees the
    // earlier copy, which insert would otherwise overwrite and leak.
    delete index.value(key);
    index.insert(key, e->Clone()->ToElement());
  }
}

bool CLayoutIndex::readFile(const QString& path, Index& views, Index& dialogs, bool* damaged) {
  QByteArray bytes;
  QString why;
  const orvex::platform::UserFileRead read = orvex::platform::readUserFile(path, &bytes, &why);
  if (read != orvex::platform::UserFileRead::Read) {
    qWarning("layout: cannot read %s: %s", qPrintable(path), qPrintable(why));
    // A folder or an unreadable file in the place of the user's layout is
    // in the way as a damaged one is.
    if (damaged && read != orvex::platform::UserFileRead::Missing) *damaged = true;
    return false;
  }
  TiXmlDocument doc;
  if (!orvex::xml::parse(doc, bytes, TIXML_ENCODING_UNKNOWN, &why)) {
    qWarning("layout: %s refused: %s", qPrintable(path), qPrintable(why));
    if (damaged) *damaged = true;
    return false;
  }
  // A document without a root element gives null here, and both tables then end up empty.
  const TiXmlElement* root = doc.FirstChildElement();
  indexElements(root, "View", views);
  indexElements(root, "Dialog", dialogs);
  return true;
}

bool CLayoutIndex::load(const QDir& systemConfig, const QDir& userConfig) {
  clear();
  if (!readFile(systemConfig.filePath("layout.xml"), m_hashSystemViews, m_hashSystemDialogs)) {
    clear();
    return false;
  }
  const QString user = userConfig.filePath("layout.xml");
  if (!QFileInfo::exists(user)) return true;
  bool damaged = false;
  if (readFile(user, m_hashUserViews, m_hashUserDialogs, &damaged)) return true;
  clearIndex(m_hashUserViews);
  clearIndex(m_hashUserDialogs);
  // Without damage the file vanished between the check above and the read, so there is nothing to
  // set aside.
  if (!damaged) return false;
  // The shipped layout stands in for the damaged file, which is kept.
  QString error;
  const QString kept = orvex::xml::keepAside(user, &error);
  if (kept.isEmpty())
    qWarning("layout: %s stays where it is: %s", qPrintable(user), qPrintable(error));
  else
    qWarning("layout: %s kept as %s, the shipped layout is used", qPrintable(user), qPrintable(kept));
  return false;
}

const TiXmlElement* CLayoutIndex::getViewLayout(int id) const {
  if (TiXmlElement* e = m_hashUserViews.value(id)) return e;
  return m_hashSystemViews.value(id);
}

const TiXmlElement* CLayoutIndex::getDialogLayout(int id) const {
  if (TiXmlElement* e = m_hashUserDialogs.value(id)) return e;
  return m_hashSystemDialogs.value(id);
}

namespace {
// An id found in both tables is listed once: 3 and 1 with 7 and 3 give 1, 3, 7. The sort is needed
// because a hash has no stable order.
QList<int> sortedUnion(const QHash<int, TiXmlElement*>& a, const QHash<int, TiXmlElement*>& b) {
  QSet<int> ids;
  for (auto it = a.constBegin(); it != a.constEnd(); ++it) ids.insert(it.key());
  for (auto it = b.constBegin(); it != b.constEnd(); ++it) ids.insert(it.key());
  QList<int> list = ids.values();
  std::sort(list.begin(), list.end());
  return list;
}
}  // namespace

QList<int> CLayoutIndex::viewIds() const { return sortedUnion(m_hashUserViews, m_hashSystemViews); }
QList<int> CLayoutIndex::dialogIds() const {
  return sortedUnion(m_hashUserDialogs, m_hashSystemDialogs);
}
