#include "formula/editor/ide_entry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>

#include <cstring>
#include <string>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/store_failure.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/gs_info.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/store_failure_text.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"

extern "C" {

bool IDE_Initial(const char* rootDir) { return CFormularGlobal::Instance().Initialize(rootDir); }

bool IDE_UnInitial() {
  CFormularGlobal::Instance().UnInitialize();
  return true;
}

void IDE_SetUserLevel(int level) { CFormularGlobal::Instance().userLevel() = level; }

bool IDE_ShowFormularTree() {
  if (!CFormularGlobal::Instance().selfFace()) return false;
  CIDEMainWnd wnd(nullptr);
  return wnd.exec() == QDialog::Accepted;
}

bool IDE_CreateNewFormular(short set) {
  if (!CFormularGlobal::Instance().selfFace()) return false;
  CTxtEditDlg dlg(nullptr);
  dlg.m_nSet = set;
  return dlg.exec() == QDialog::Accepted;
}

bool IDE_PopFormularInfo(short set, const char* code) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return false;
  if (!code || !*code) return IDE_CreateNewFormular(set);
  const SelfIndex* entry = face->GetIt(set, code);
  if (!entry) return false;
  if (entry->passwd[0] != '\0') {
    CPassDlg check(nullptr);
    check.m_strPassword = QByteArray(entry->passwd, int(strnlen(entry->passwd, sizeof entry->passwd)));
    if (check.exec() != QDialog::Accepted) return false;
    entry = face->GetIt(set, code);  // the store may have moved it meanwhile
    if (!entry) return false;
  }
  CTxtEditDlg dlg(nullptr);
  dlg.m_nSet = entry->nset;
  dlg.m_nHash = entry->hash;
  dlg.m_strKey = fromGBK(code);
  return dlg.exec() == QDialog::Accepted;
}

bool IDE_FormularComment(short set, const char* code) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face || !code) return false;
  SelfIndex* entry = face->GetIt(set, code);
  if (!entry) return false;
  CGSInfo info(nullptr);
  info.m_strInfo = fromGBK(entry->introdue);
  if (info.exec() != QDialog::Accepted) return false;
  entry = face->GetIt(set, code);
  if (!entry) return false;
  const std::string before = entry->introdue ? entry->introdue : "";
  face->SetInfo(entry, toGBK(info.m_strInfo).constData());
  const std::string stored(entry->code, strnlen(entry->code, sizeof entry->code));
  ClearStoreFailure();
  if (!face->SaveIt(entry->nset, stored.c_str(), nullptr)) {
    // Not stored: the formula keeps the text it had, and the user is told.
    const QString refused = storeFailureText(QCoreApplication::translate("CFormularGlobal", "公式注释保存失败!"));
    if ((entry = face->GetIt(set, code)) != nullptr) face->SetInfo(entry, before.c_str());
    CMessageBox::message(nullptr, QMessageBox::Information, refused,
                         QCoreApplication::translate("CFormularGlobal", "提示"), QMessageBox::Ok);
    return false;
  }
  CFormularGlobal::Instance().ChangeSelfFace();
  return true;
}

}
