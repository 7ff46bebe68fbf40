#include "app/shell/info_provider.h"

CInfoProvider* CInfoProvider::Instance() {
  static CInfoProvider provider;
  return &provider;
}

bool CInfoProvider::Init(const QByteArray& path) {
  path_ = path;
  running_ = true;
  return true;
}

void CInfoProvider::UnInit() {
  running_ = false;
  path_.clear();
  unshown_.clear();
}

void CInfoProvider::notePopup(const QByteArray& id) {
  unshown_.removeAll(id);
  unshown_.append(id);
}
