#pragma once
// What stands where the program opens or makes one of its files. Opening a
// named pipe waits for its other end, and a socket or device is no file,
// so every such path is looked at (stat, through a symbolic link) before
// it is opened, and anything in the way of a plain file is set aside as
// damaged files are (keepAside: moved, never deleted). Any thread.

#include <QIODevice>
#include <QString>

#include <cstdio>

class QFile;

namespace orvex::platform {

enum class PathKind {
  Missing,  // nothing there (or a link to nothing)
  File,     // a plain file
  Folder,
  Special,  // a named pipe, socket or device
  Unknown,  // cannot be looked at (no permission on a folder above it)
};

PathKind pathKind(const QString& path);

// "a folder", "a named pipe", "a socket", "a device", or empty.
QString describePathKind(const QString& path);

// Leaves `path` free for a plain file: a folder, pipe, socket or device
// there is moved aside. True when nothing, a plain file or something that
// cannot be looked at is there now (opening it then says why). *keptAs
// names where the thing in the way went (empty when nothing moved); false
// with the reason in *error when it could not be moved.
bool clearForFile(const QString& path, QString* keptAs, QString* error = nullptr);

// The same, with a warning naming `what` when something was moved or stays
// in the way.
bool clearForFile(const QString& path, const char* what);

// Whether `path` lies inside the program's home (applicationHomePath).
bool insideApplicationHome(const QString& path);

// The one lookup before the program opens a file: whether a plain file is
// at `path` to be opened. In the program's home, the application folder
// and the temporary folder anything else there is set aside as
// clearForFile(path, what) does; one that cannot be moved (a folder this
// user cannot change), and anything of the kind elsewhere (a folder the
// user chose), is never opened: it is treated as a missing file, with a
// warning naming `what`. Nothing there: false, and nothing said.
bool plainFileAt(const QString& path, const char* what);

// The lookup for QSettings, which opens its file by name itself: true
// when a plain file or nothing is at `path` (QSettings then finds no keys,
// and makes the file when it writes one).
bool settingsFileAt(const QString& path, const char* what);

// Opens the file at `path` as open(2) does with `flags` (O_RDONLY,
// O_WRONLY or O_RDWR, with O_CREAT, O_TRUNC, O_APPEND as needed) once it
// passes the lookup (plainFileAt; with O_CREAT a missing path passes too),
// without ever waiting on what is there: the open does not block, and the
// descriptor it gives is looked at again (fstat) so nothing put there in
// between is used. The descriptor (close-on-exec), or -1 with the reason
// in *error (a non-file reads as a missing file: errno ENOENT).
int openPlainFile(const QString& path, int flags, const char* what, QString* error = nullptr);

// The same for `file` (its fileName()), opened in `mode` (Truncate and
// Append as QFile does them; a Qt resource, ":/...", is opened as it
// is); false with the reason in *error. Opened from the descriptor, the
// QFile names no file while it is open: keep the path for messages.
bool openPlainFile(QFile& file, QIODevice::OpenMode mode, const char* what, QString* error = nullptr);

// The same as a stdio stream, `mode` as fopen's ("rb", "r+b", "wb", "ab");
// `path` in the file names' local encoding. Null with errno set.
std::FILE* openPlainFile(const char* path, const char* mode, const char* what);

// The file to read for one the program ships and copies into the home
// folder at start, `relative` to both ("wt/mv_service.ini"): the home's
// copy while this user can read it (anything else in its place set aside
// as plainFileAt does), else the shipped one in the application folder,
// with a warning naming `what` (a home folder that cannot be written gets
// no copy). Empty when neither can be read.
QString homeFileToRead(const QString& relative, const char* what);

}  // namespace orvex::platform
