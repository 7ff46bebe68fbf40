// A stand-in of the trade settings plug-in (libdealSetup.so) for tests of
// the side menu: CreateModuleWidget(trader) gives a plain widget named
// "dealSetupStandin" that counts how many were made. Built with
// STANDIN_WITHOUT_EXPORT it exports nothing, as a broken plug-in would.

#include <QLabel>
#include <QVariant>

namespace QelmTrade {
class ITrade;
}

#ifndef STANDIN_WITHOUT_EXPORT
extern "C" __attribute__((visibility("default"))) QWidget* CreateModuleWidget(QelmTrade::ITrade* trader) {
  static int made = 0;
  auto* widget = new QLabel(QStringLiteral("settings %1").arg(++made));
  widget->setObjectName(QStringLiteral("dealSetupStandin"));
  widget->setProperty("trader", QVariant::fromValue(static_cast<void*>(trader)));
  return widget;
}
#else
extern "C" __attribute__((visibility("default"))) int dealSetupWithoutExport() { return 0; }
#endif
