#include "app/shell/shell_settings.h"

ShellSettings& shellSettings() {
  static ShellSettings settings;
  return settings;
}
