#pragma once
// Files of the user's: written whole or not at all, read with every error
// seen, and set aside when they are in the way. Every library that keeps
// such files compiles this code in (hidden).
//
// A write puts the new bytes into a temporary file beside the old one
// ("<name>.<random>"), checks every write and the close, flushes the file
// to the disk when it is durable, and only then renames it over the old
// file. On any failure the old file stays byte for byte, the temporary is
// removed and the caller gets the reason (the system's text, such as "No
// space left on device"). Any thread; two writers of one path at once: the
// last rename wins.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

namespace orvex::platform {

// Makes the folder `path` with every missing folder above it; false with
// the system's reason (of the first folder that could not be made) when
// it cannot. A folder already there is no failure.
bool makeFolders(const QString& path, QString* error = nullptr);

struct UserFileOptions {
  // The file is the user's only copy: it and its folder reach the disk
  // (fsync) before the write counts as done. Off for caches and exports.
  bool durable = true;
  // A new file is made readable by its owner only (an existing one keeps
  // its permissions either way).
  bool ownerOnly = false;
};

// Writes `bytes` as the whole new content of `path` (through a symbolic
// link, its target). A missing folder is not made: the reason given is
// then why it could not be (a folder above refusing it), else its absence. In the program's home (applicationHomePath) a folder,
// pipe, socket or device in the way is set aside first (keepAside, with a
// warning), false when it cannot be moved; elsewhere (an export) it is no
// file to replace: false.
bool writeUserFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                   const UserFileOptions& options = {});

// A user file too large to hold at once, written in steps: open() makes
// the temporary file beside the target as writeUserFile does, write() adds
// bytes to it (every write checked), and commit() flushes it to the disk
// when durable, closes it and renames it over the old file. Until commit()
// the old file stays byte for byte; a failed step removes the temporary,
// and so do abandon() and destruction before commit(). After a failure,
// a commit or an abandon the stream is closed until the next open(). One
// thread at a time.
class UserFileStream {
 public:
  explicit UserFileStream(const UserFileOptions& options = {});
  ~UserFileStream();
  UserFileStream(const UserFileStream&) = delete;
  UserFileStream& operator=(const UserFileStream&) = delete;

  // Starts a new file for `path` (through a symbolic link, its target),
  // dropping one still open. Something not a file in the way is set aside
  // as writeUserFile does; one that cannot be moved, or a folder where no
  // file can be made: false.
  bool open(const QString& path, QString* error = nullptr);
  bool write(const QByteArray& bytes, QString* error = nullptr);
  bool commit(QString* error = nullptr);
  void abandon();
  bool isOpen() const { return fd_ >= 0; }

 private:
  UserFileOptions options_;
  QString target_;
  QString temp_;
  int fd_ = -1;
};

// The INI file at `path` (QSettings' IniFormat) with `edit` applied to it,
// written as above (its folder made when missing, as QSettings makes it);
// keys `edit` leaves alone stay; a non-file in the way is set aside as
// writeUserFile does. False when an existing
// file cannot be read, when QSettings reports a failure, or when the new
// file, read back, does not hold every key as edited (Qt 5's own save
// renames a file cut short by a full disk over the old one).
bool editUserSettings(const QString& path, const std::function<void(QSettings&)>& edit,
                      QString* error = nullptr, const UserFileOptions& options = {});

enum class UserFileRead {
  Read,      // *bytes holds the whole file
  Missing,   // nothing at the path
  NotAFile,  // a folder or another non-file in the way
  TooLarge,  // larger than the limit; nothing read
  Failed,    // cannot be opened or read (*error says why)
};

// Reads the whole file at `path` into *bytes (emptied first). `limit`
// (bytes, -1 for none) refuses a larger file before reading it.
UserFileRead readUserFile(const QString& path, QByteArray* bytes, QString* error = nullptr,
                          qint64 limit = -1);

// Work of the user's that nobody could be asked about, kept in a file of
// its own "<stem><suffix>" ("<stem>-2<suffix>", ... when taken; never over
// another file) in the first of `folders` where `write` succeeds: each
// folder is made when missing, the file is made there empty and readable
// by its owner only, then `write` is given its path (writeUserFile keeps
// that mode; a kept file others may read after the write is made the
// owner's alone). Kept work is private wherever it lands, the shared
// temporary folder included. Logs
// "<what> kept in <path>", or "<what> not kept in <path>: <reason>" for
// each folder that failed. The path written, or empty when none took it
// (*error: the last reason).
QString keepUnsavedWork(const QStringList& folders, const QString& stem, const QString& suffix,
                        const std::function<bool(const QString& path, QString* error)>& write,
                        const QString& what, QString* error = nullptr);

// keepUnsavedWork of `bytes` as they are, in a file readable by its owner
// only; the stem's "%1" is the time of writing (yyyyMMdd-HHmmss). Any thread.
QString keepUnsavedBytes(const QStringList& folders, const QString& stem, const QString& suffix,
                         const QByteArray& bytes, const QString& what);

// Moves a file or folder that is damaged or in the way to
// "<path>.damaged-<yyyyMMdd-HHmmss>" (a "-2", "-3" ... follows when that
// name is taken), never deleting it. Returns the new path, or empty with the
// reason in *error when it cannot be moved.
QString keepAside(const QString& path, QString* error = nullptr);

// Why the file at `path` cannot be an INI file as QSettings writes or a
// person types one: something not a file in the way, a file that cannot be
// read, a zero byte, text that is not UTF-8, or lines QSettings refuses.
// Empty for a sound or a missing file.
QString settingsDamage(const QString& path);

// Sets a damaged INI file (settingsDamage) aside with keepAside and a log
// line naming `what`; true when one was moved. A sound or missing file is
// left where it is.
bool keepDamagedSettingsAside(const QString& path, const char* what);

}  // namespace orvex::platform
