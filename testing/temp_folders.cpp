/*
 * Redirects two environment variables for the object's lifetime, saving their values before the
 * constructor body overwrites them. The destructor restores them before its members delete the
 * folders.
 */
#include "testing/temp_folders.h"

#include <QDir>

namespace orvex::testing {

TempFolders::TempFolders()
    : oldHome_(qgetenv("ORVEX_HOME")),
      oldApp_(qgetenv("ORVEX_APPDIR")),
      hadHome_(qEnvironmentVariableIsSet("ORVEX_HOME")),
      hadApp_(qEnvironmentVariableIsSet("ORVEX_APPDIR")) {
  qputenv("ORVEX_HOME", QFile::encodeName(home_.path()));
  qputenv("ORVEX_APPDIR", QFile::encodeName(app_.path()));
}

TempFolders::~TempFolders() {
  // qgetenv gives an empty array for unset and empty alike, so the flag decides between restoring
  // and unsetting.
  if (hadHome_) qputenv("ORVEX_HOME", oldHome_); else qunsetenv("ORVEX_HOME");
  if (hadApp_) qputenv("ORVEX_APPDIR", oldApp_); else qunsetenv("ORVEX_APPDIR");
}

QString TempFolders::homeFile(const QString& relative) const {
  return QDir(home_.path()).filePath(relative);
}

QString TempFolders::appFile(const QString& relative) const {
  return QDir(app_.path()).filePath(relative);
}

}  // namespace orvex::testing
