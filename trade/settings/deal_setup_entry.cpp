// The plug-in's export: the settings widget for the process's trader. The
// plug-in's texts follow the interface language of the user's settings; its
// catalogue is installed with the first widget, as the application's own
// translators were installed before the plug-in was loaded.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTranslator>

#include "common/platform/apphome.h"
#include "trade/settings/deal_setup_widget.h"
#include "common/platform/file_kind.h"

namespace {

void installTranslator() {
  static bool done = false;
  if (done || !QCoreApplication::instance()) return;
  done = true;
  const QString settings = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
  const QString lang = orvex::platform::settingsFileAt(settings, "system settings")
                           ? QSettings(settings, QSettings::IniFormat).value("UI/language").toString()
                           : QString();
  const QString catalogue = ":/QM/" + lang + "/dealSetup.qm";
  if (lang.isEmpty() || lang == "zh_CN" || !QFile::exists(catalogue)) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(catalogue))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace

extern "C" Q_DECL_EXPORT CDealSetupWidget* CreateModuleWidget(QelmTrade::ITrade* trade) {
  if (!trade) return nullptr;
  installTranslator();
  return new CDealSetupWidget(trade);
}
