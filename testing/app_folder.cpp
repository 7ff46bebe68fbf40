/*
 * Builds a folder of links that mirrors the build's binary folder minus one entry, then hands it
 * to the session through its environment.
 */
#include "testing/app_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "testing/host_session.h"

namespace orvex::testing {

bool applicationFolderWithout(HostSession& host, const QString& folder, const QString& left) {
  const QDir built(QStringLiteral(ORVEX_BIN_DIR));
  if (!QDir().mkpath(folder)) return false;
  for (const QFileInfo& entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
    if (entry.fileName() == left) continue;
    const QString link = folder + QLatin1Char('/') + entry.fileName();
    // An entry already present is kept, since link() does not overwrite.
    if (!QFileInfo::exists(link) && !QFile::link(entry.absoluteFilePath(), link)) return false;
  }
  // Reached only with the links in place, so a failure leaves the host's environment untouched.
  host.setEnvironment(QStringLiteral("ORVEX_APPDIR"), folder);
  return true;
}

}  // namespace orvex::testing
