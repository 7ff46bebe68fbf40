#pragma once
// What stands where the program opens or makes one of its files. Opening a
// named pipe waits for its other end, and a socket or device is no file,
// so every such path is looked at (stat, through a symbolic link) before
// it is opened, and anything in the way of a plain file is set aside as
// damaged files are (keepAside: moved, never deleted). Any thread.

#include <QString>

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

// Whether a plain file is at `path` to be opened, once anything else there
// is set aside as clearForFile(path, what) does.
bool plainFileAt(const QString& path, const char* what);

// The file to read for one the program ships and copies into the home
// folder at start, `relative` to both ("wt/mv_service.ini"): the home's
// copy while this user can read it (anything else in its place set aside
// as plainFileAt does), else the shipped one in the application folder,
// with a warning naming `what` (a home folder that cannot be written gets
// no copy). Empty when neither can be read.
QString homeFileToRead(const QString& relative, const char* what);

}  // namespace orvex::platform
