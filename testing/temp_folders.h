#pragma once
// Per-test application and home folders. While a TempFolders lives, the
// application home (ORVEX_HOME) and the application folder (ORVEX_APPDIR)
// point into fresh temporary folders; both are removed afterwards and the
// previous environment comes back.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace orvex::testing {

class TempFolders {
 public:
  TempFolders();
  ~TempFolders();
  TempFolders(const TempFolders&) = delete;
  TempFolders& operator=(const TempFolders&) = delete;

  QString home() const { return home_.path(); }
  QString app() const { return app_.path(); }
  // Absolute path of `relative` inside the home or application folder.
  QString homeFile(const QString& relative) const;
  QString appFile(const QString& relative) const;

 private:
  QTemporaryDir home_;
  QTemporaryDir app_;
  QByteArray oldHome_;
  QByteArray oldApp_;
  bool hadHome_;
  bool hadApp_;
};

}  // namespace orvex::testing
