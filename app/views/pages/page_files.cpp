/*
 * Turns file names into paths in the system or user configuration folder and holds the optional
 * replacement for the process's quote context.
 */
#include "app/views/pages/page_files.h"

#include "app/shell/main_frame.h"
#include "quote/facade/system_config.h"
#include "quote/services/context/orvex_context.h"

namespace orvex::pages {

namespace {
// Not owned; null means the process-wide instance is used.
Orvex::COrvexGlobal* s_context = nullptr;
}

Orvex::COrvexGlobal& panelContext() { return s_context ? *s_context : Orvex::COrvexGlobal::Instance(); }

void setPanelContext(Orvex::COrvexGlobal* context) { s_context = context; }

QString systemFilePath(const QString& name) {
  return g_config ? g_config->systemConfigPath().absoluteFilePath(name) : QString();
}

bool isBareFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  // The whole name is scanned for both slashes on each platform, since a page may come from
  // another one.
  for (const QChar c : name)
    if (c == '/' || c == '\\' || c == QChar(0))
      return false;
  return true;
}

QString userFilePath(const QString& name) {
  // The name is tested first because absoluteFilePath returns an absolute name unchanged and does
  // not resolve "..".
  if (!isBareFileName(name) || !g_config)
    return QString();
  return g_config->userConfigPath().absoluteFilePath(name);
}

}  // namespace orvex::pages
