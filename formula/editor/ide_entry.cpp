#include "formula/editor/ide_entry.h"

#include "formula/editor/formular_global.h"

extern "C" {

bool IDE_Initial(const char* rootDir) { return CFormularGlobal::Instance().Initialize(rootDir); }

bool IDE_UnInitial() {
  CFormularGlobal::Instance().UnInitialize();
  return true;
}

void IDE_SetUserLevel(int level) { CFormularGlobal::Instance().userLevel() = level; }

}
