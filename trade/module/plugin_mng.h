#pragma once
// CPluginMng: the trade module's plug-ins, listed in <home>/wt/mv_plugin.json
// ("plugins": [{"name", "pid", "param", "stage"}]). Each plug-in is a
// library lib<name>.so in the application's trade plug-in folder, loaded
// by absolute path, whose C entry int <name>(QString, QelmTrade::ITrade*)
// is filed under a stage ("load" when none is given). Only plain names (a
// C identifier, which the entry's name must be anyway) are accepted.
//
// The process-wide manager reads the file on first use; the maps change
// only then, in Reload and in Cleanup, all on the GUI thread, so callPlugin
// reads them without a lock.

#include <QLibrary>
#include <QMap>
#include <QString>

namespace QelmTrade {
class ITrade;
}

class CPluginMng {
 public:
  using Entry = int (*)(QString text, QelmTrade::ITrade* trader);

  // Reads `pluginFile` and loads the plug-ins it lists from `libraryFolder`.
  CPluginMng(const QString& pluginFile, const QString& libraryFolder);
  ~CPluginMng();
  CPluginMng(const CPluginMng&) = delete;
  CPluginMng& operator=(const CPluginMng&) = delete;

  // The manager of the per-user file and the application's plug-in folder.
  static CPluginMng* Instance();
  // <application folder>/wtplugin.
  static QString libraryFolder();
  // The per-user wt/mv_plugin.json (the shipped one where that cannot be
  // read); empty when neither can.
  static QString pluginFile();
  // Unloads everything and reads the per-user file again (tests).
  static void Reload();

  // Loads and files one plug-in; true when loaded, also when loaded before.
  bool initPluginDll(const QString& name, const QString& pid, const QString& param, const QString& stage);
  // A plain name whose library file lies in the plug-in folder.
  bool dllCheck(const QString& name, const QString& pid) const;
  // Calls every plug-in of `stage` (exact text) in the order of their
  // lower-case library base names with the trade manager's trader; how many.
  int callPlugin(const QString& stage) const;
  // Empties the entries and drops the libraries, which stay mapped
  // (kept_library.h); stages stay.
  void Cleanup();

  // The library file of plug-in `name` in the folder.
  QString libraryPath(const QString& name) const;

 private:
  void read(const QString& pluginFile);

  QString folder_;
  QMap<QString, QLibrary*> libraries_;
  QMap<QString, Entry> entries_;
  QMap<QString, QString> stages_;
};
