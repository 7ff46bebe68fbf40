#include "app/shell/update_check.h"

#include <QDebug>

bool checkUpdateMac() {
  qDebug() << "检查更新";
  return false;
}
