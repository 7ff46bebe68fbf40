#pragma once
// Starting the relauncher "restart" of the application folder, detached,
// with the argument "jy"; it learns the process to wait for from
// ORVEX_RESTART_PID. False when it could not be started.

#include <QString>

namespace dealsetup {

inline constexpr char kRelauncher[] = "restart";
inline constexpr char kWaitPidVariable[] = "ORVEX_RESTART_PID";

QString relauncherPath();
bool startRelauncher();

}  // namespace dealsetup
