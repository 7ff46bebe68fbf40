#pragma once
// The saved-login list "wt/mv_myyyb.ini" of the per-user folder, shared by
// the login dialogs. The file is a settings file (INI) whose value
// "QLog/Qlogintype" is the Base64 of the UTF-8 list text: entries each
// followed by ";", each "branch number,kind,account,branch name" and, from
// the stock-account dialog, a fifth field, the business system. The staff
// dialog adds the newest last, the stock-account dialog first. No password
// or other secret is ever stored. The "wt" folder is made on first use,
// the file by the first save. GUI thread.

#include <QList>
#include <QString>

namespace zocore {

struct SavedLogin {
  QString branchNo;
  QString account;
  QString branchName;
  // The fifth field; "3" when the entry has none.
  QString systemId = QStringLiteral("3");
  // Position among the list's parts (counted over all of them, also the
  // skipped ones).
  int index = 0;

  // "branchNo,1,account,branchName".
  QString text() const;
};

class SavedLoginFile {
 public:
  static constexpr const char* kGroup = "QLog";
  static constexpr const char* kKey = "Qlogintype";
  static constexpr const char* kFileName = "mv_myyyb.ini";

  // `fileName` is reduced to a plain name inside the "wt" folder.
  explicit SavedLoginFile(const QString& fileName = QLatin1String(kFileName));

  QString path() const;

  // Base64 of the UTF-8 bytes, and back.
  static QString stringToBase64(const QString& text);
  static QString base64ToString(const QString& base64);

  // One Base64 value of the file, decoded. False (value empty) when the key
  // is absent or the file missing; a damaged one (a folder, unreadable,
  // not text, not INI) is set aside with a log line first.
  bool readMyYyb(const QString& group, const QString& key, QString& value) const;
  // Stores `value` Base64-encoded under group/key, the file written whole
  // or not at all; false (logged, the reason in *why) when it could not be
  // written.
  bool writemvmyyybIniFile(const QString& group, const QString& key, const QString& value,
                           QString* why = nullptr) const;

  // The list text; false when it cannot be read.
  bool readList(QString& text) const;
  bool writeList(const QString& text, QString* why = nullptr) const;

  // The entries of a list text, in list order; parts with fewer than four
  // fields are skipped, longer ones read by their first four.
  static QList<SavedLogin> entries(const QString& text);
  // The list text with `entry` as the newest one, its account listed once.
  static QString withNewest(const QString& text, const SavedLogin& entry);
  // The list text with `record` first and no other copy of it; the other
  // non-empty parts stay as they are, in their order.
  static QString withNewestFirst(const QString& text, const QString& record);
  // The list text without the first entry of `account`; the text itself
  // when there is none.
  static QString without(const QString& text, const QString& account);

  // Reads, changes and writes the file; both return the text written.
  // *why is set only when the save could not be stored.
  QString save(const SavedLogin& entry, QString* why = nullptr) const;
  QString remove(const QString& account) const;

 private:
  QString fileName_;
};

}  // namespace zocore
