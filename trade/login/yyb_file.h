#pragma once
// The branch-office list "wt/mv_yyb.ini" of the per-user folder (the
// shipped one where that cannot be read) and its section reader, shared by
// both login dialogs. Lines are read in UTF-8; a line starting with "["
// opens the next section (numbered from 0 in file order, the bracket text
// unused); every other line sets its key once per "=" it holds (split at
// "=", so a second "=" cuts the value), and "yyb_name" names the section.
// Entries are replaced, never removed.

#include <QMap>
#include <QString>
#include <QWidget>

namespace zocore {

// The file's path; the "wt" folder is made when missing.
QString yybFilePath();
// The list `fileName` (its name only) to read: the copy in the per-user "wt"
// while this user can read it (a folder or the like in its place is set
// aside), else the one shipped in the application folder's "wt", as where
// that "wt" cannot be written and the copy at start fails. Empty when
// neither can be read.
QString yybFileToRead(const QString& fileName);
// The information box of a missing file, on `parent`, its texts translated
// in `context`.
void showMissingYybFile(QWidget* parent, const char* context);

class YybSections {
 public:
  // Reads yybFileToRead(fileName) into the tables. None: the information
  // box and false; failing to open after all: the debug line "open file
  // failed" and false.
  bool readConfigFile(const QString& fileName, QWidget* parent);

  // Section number (decimal text) to its keys.
  QMap<QString, QMap<QString, QString>> sections;
  // "yyb_name" to section number.
  QMap<QString, QString> nameToSection;

 private:
  void store(int number, QMap<QString, QString>& section, const QString& name);
};

}  // namespace zocore
