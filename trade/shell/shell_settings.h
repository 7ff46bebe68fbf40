#pragma once
// The trade window shell's waits, with their designed values; tests shrink
// them. GUI thread only.

namespace vantro {

struct ShellSettings {
  // Length of one minute of the idle lock ("isLockTime" counts minutes).
  int lockMinuteMs = 60000;
};

ShellSettings& shellSettings();

}  // namespace vantro
