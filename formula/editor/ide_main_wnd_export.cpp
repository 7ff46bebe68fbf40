// The formula manager's export: one formula through the save dialog, or a
// group's formulas into a folder of the group's name.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTreeWidgetItem>

#include <cstring>
#include <string>

#include "common/platform/user_file.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/text_helpers.h"

namespace {

constexpr int32_t kHiddenBit = 1 << 7;

// Base64 of RC5 under the key text, back to the plain bytes.
std::string plainOf(const char* protectedText) {
  std::string plain;
  if (!protectedText || !*protectedText) return plain;
  Base64Decode(protectedText, plain);
  RC5_decrypt(CFormularGlobal::Instance().guid(), plain);
  return plain;
}

QByteArray passwordOf(const SelfIndex& rec) {
  return QByteArray(rec.passwd, int(strnlen(rec.passwd, sizeof rec.passwd)));
}

// The bytes of a formula file: the header (unless the source names itself),
// then the source, UTF-8; enciphered under the password when there is one.
QByteArray formulaFile(const SelfIndex& rec, const char* headerEnd) {
  QString text = fromGBK(plainOf(rec.source).c_str());
  if (!text.contains(QStringLiteral("公式名称"))) {
    const QString header = QStringLiteral("//{{AFX\n//公式名称:") + fromGBK(rec.code, sizeof rec.code) +
                           QStringLiteral("\n//中文名称:") + fromGBK(rec.name, sizeof rec.name) +
                           QStringLiteral("\n//指标介绍:") + fromGBK(rec.introdue) +
                           QStringLiteral("\n//}}AFX") + QString::fromLatin1(headerEnd);
    text.prepend(header);
  }
  QByteArray bytes = text.toUtf8();
  if (rec.passwd[0] != '\0') {
    const std::string password = plainOf(rec.passwd);
    RC5_encrypt(password, bytes);
  }
  return bytes;
}

// A code or group name used as a file or folder name: no "." or "..", no
// separators, NUL or control characters.
bool plainName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// Whether path, once links are followed, lies directly in folder.
bool directlyIn(const QString& path, const QString& folder) {
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QFileInfo target(path);
  if (root.isEmpty()) return false;
  if (target.isSymLink()) return false;
  const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
  return parent == root;
}

// An exported copy, written whole or not at all.
bool writeCopy(const QString& path, const QByteArray& bytes, QString* error) {
  orvex::platform::UserFileOptions copy;
  copy.durable = false;
  return orvex::platform::writeUserFile(path, bytes, error, copy);
}

}  // namespace

bool CIDEMainWnd::checkActivation(const QString& prompt) {
  if (!m_bNeedAuth) return true;
  inform(prompt);
  CPassDlg check(nullptr);
  check.m_strPassword = QByteArray(m_authCode.AuthorizeCode,
                                   int(strnlen(m_authCode.AuthorizeCode, sizeof m_authCode.AuthorizeCode)));
  return check.exec() == QDialog::Accepted;
}

bool CIDEMainWnd::checkPassword(const SelfIndex& rec) {
  if (rec.passwd[0] == '\0') return true;
  CPassDlg check(nullptr);
  check.m_strPassword = passwordOf(rec);
  return check.exec() == QDialog::Accepted;
}

void CIDEMainWnd::OnExport() {
  const QTreeWidgetItem* row = ui.ZBtree->currentItem();
  if (row && row->text(0).contains(':')) {
    ExportFormula(GetKeyName());
    return;
  }
  const unsigned key = GetGroupKey();
  if (key == 0) {
    inform(tr("请选择需导出的公式或组"));
    return;
  }
  if (!checkActivation(tr("请输入导入导出激活密码"))) return;
  const QString folder = CreateExportFileDiret();
  if (folder.isEmpty()) return;
  ExportGroup(GetSet(), key, folder + '/' + GetGroupName());
}

bool CIDEMainWnd::ExportFormula(QString code) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const short set = GetSet();
  const QByteArray gbk = toGBK(code);
  const SelfIndex* rec = face ? face->GetIt(set, gbk.constData()) : nullptr;
  if (!rec) {
    inform(tr("找不到要导出的公式"));
    return false;
  }
  if (!rec->source || !*rec->source) {
    inform(tr("无此公式源码"));
    return false;
  }
  if (m_bNeedAuth) {
    if (!checkActivation(tr("请输入导入导出激活密码"))) return false;
    if ((rec = face->GetIt(set, gbk.constData())) == nullptr) return false;
    if (rec->passwd[0] != '\0') inform(tr("请输入加密公式密码"));
  }
  if (!checkPassword(*rec)) return false;
  if ((rec = face->GetIt(set, gbk.constData())) == nullptr) return false;
  const bool enciphered = rec->passwd[0] != '\0';

  QFileDialog dialog(this, tr("另存为"));
  dialog.selectFile(fromGBK(rec->code, sizeof rec->code));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(enciphered ? tr("公式文件(*.PFNC)") : tr("公式文件(*.FNC)"));
  dialog.setDefaultSuffix(enciphered ? QStringLiteral("PFNC") : QStringLiteral("FNC"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return true;
  if ((rec = face->GetIt(set, gbk.constData())) == nullptr) return false;
  QString error;
  if (writeCopy(dialog.selectedFiles().first(), formulaFile(*rec, "\r\n"), &error)) return true;
  inform(tr("导出失败：%1").arg(error));
  return false;
}

QString CIDEMainWnd::CreateExportFileDiret() {
  return QFileDialog::getExistingDirectory(this, tr("请选择文件目录:"), QString(), QFileDialog::ShowDirsOnly);
}

bool CIDEMainWnd::ExportGroup(int set, unsigned groupKey, QString path) {
  const QFileInfo target(path);
  const QString chosen = target.absolutePath();
  // The group's name becomes a folder of the chosen one, and no other.
  if (!plainName(target.fileName()) || !directlyIn(path, chosen)) {
    inform(tr("分组名 %1 不能用作文件夹名，未导出!").arg(target.fileName()));
    return true;
  }
  QDir().mkdir(path);
  if (!directlyIn(path, chosen) || !QFileInfo(path).isDir()) return true;
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return true;
  // Copies first: each export may ask a password, the store is read again.
  QStringList codes;
  const int count = face->GetSelfNum(short(set));
  for (int i = 0; i < count; ++i) {
    const SelfIndex* rec = face->GetIndexInfo(short(set), i);
    if (!rec || !rec->source || !*rec->source || (rec->ndelstatus & kHiddenBit)) continue;
    const uint32_t group = rec->ngrp;
    if (group == groupKey) codes << fromGBK(rec->code, sizeof rec->code);
  }
  for (const QString& code : codes) ExportFormultoDirect(short(set), code, path);
  return true;
}

bool CIDEMainWnd::ExportFormultoDirect(short set, QString code, QString dir) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const QByteArray gbk = toGBK(code);
  const SelfIndex* rec = face ? face->GetIt(set, gbk.constData()) : nullptr;
  if (!rec) {
    inform(tr("找不到要导出的公式%1!").arg(code));
    return false;
  }
  const bool enciphered = rec->passwd[0] != '\0';
  if (enciphered) {
    inform(tr("请输入%1公式密码！").arg(code));
    if (!checkPassword(*rec)) return false;
    if ((rec = face->GetIt(set, gbk.constData())) == nullptr) return false;
  }
  const QString path = dir + '/' + code + (enciphered ? QStringLiteral(".PFNC") : QStringLiteral(".FNC"));
  // A code from a foreign file never names a file outside the folder.
  if (!plainName(code) || !directlyIn(path, dir)) {
    inform(tr("公式名 %1 不能用作文件名，未导出!").arg(code));
    return true;
  }
  QString error;
  if (!writeCopy(path, formulaFile(*rec, "\n"), &error)) inform(tr("导出失败：%1").arg(error));
  return true;
}
