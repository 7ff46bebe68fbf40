#pragma once
// Runs a test inside a fresh temporary working directory with the gateway's
// rts/ folders, and restores the previous directory and settings after.

#include "trade/gateway/gateway_settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace zocomm::testref {

class WorkDir {
 public:
  WorkDir() : previous_(QDir::currentPath()) {
    QDir(dir_.path()).mkpath("rts/mvlog");
    QDir(dir_.path()).mkpath("rts/conf");
    QDir::setCurrent(dir_.path());
  }
  ~WorkDir() {
    QDir::setCurrent(previous_);
    resetGatewaySettings();
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  std::string path() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

}  // namespace zocomm::testref
