// The formula manager's import of formula files into its current set and
// the group selected in its tree.
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <cstring>
#include <memory>
#include <string>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/store_failure.h"
#include "formula/editor/compile_message.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/store_failure_text.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/calc_kernel.h"

char CFormularDB::m_szSelfDB[256] =
    "s[set:I,key:S,name:S,level:I,grid:S,param:S,lclass0:I,lclass1:I,pass:S,src:S,info:S]";

CFormularDB::CFormularDB() { std::memset(&m_self, 0, sizeof m_self); }
CFormularDB::~CFormularDB() = default;
bool CFormularDB::Export2File(QString, SelfIndex*) { return true; }
bool CFormularDB::Import2Self(QString, QVector<SelfIndex>&) { return false; }

namespace {

constexpr int32_t kSystemBit = 1 << 0;

QByteArray getMiddleString(QByteArray text, QByteArray start, QByteArray end) {
  const int from = text.indexOf(start);
  const int to = text.indexOf(end);
  if (from < 0 || to < 0 || to < from + start.size()) return QByteArray();
  return text.mid(from + start.size(), to - from - start.size());
}

// Up to the first NUL, as UTF-8.
QString textOf(const QByteArray& bytes) {
  const int nul = bytes.indexOf('\0');
  return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QByteArray withoutLineEnds(QByteArray bytes) { return bytes.replace('\r', "").replace('\n', ""); }

// A failure's line of the result, with its reason on lines of their own.
QString failedWith(const QString& line, const QString& reason) {
  return reason.isEmpty() ? line : line + "\n" + QString(reason).replace("\r\n", "\n") + "\n";
}

}  // namespace

bool CIDEMainWnd::RepeatFormula(int set, QString code) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  return face && face->GetIt(short(set), toGBK(code).constData()) != nullptr;
}

bool CIDEMainWnd::DeleteGs(QString code, QString& message) {
  CFormularGlobal& g = CFormularGlobal::Instance();
  ISelfFace* face = g.selfFace();
  const QByteArray gbk = toGBK(code);
  const SelfIndex* rec = face ? face->GetIt(GetSet(), gbk.constData()) : nullptr;
  if (!rec) return false;
  if (rec->ndelstatus & kSystemBit) {
    message = tr("%1:%2 是系统公式，不能覆盖!").arg(code, fromGBK(rec->name, sizeof rec->name));
    return false;
  }
  if (int(rec->userlevel) > g.userLevel()) {
    message = tr("%1:%2 高于用户级别，不能覆盖!").arg(code, fromGBK(rec->name, sizeof rec->name));
    return false;
  }
  if (!face->DelOne(GetSet(), gbk.constData())) return false;
  g.ChangeSelfFace();
  return true;
}

void CIDEMainWnd::OnImport() {
  CFormularGlobal& g = CFormularGlobal::Instance();
  ISelfFace* face = g.selfFace();
  const unsigned groupKey = GetGroupKey();
  if (GetGroupName().isEmpty()) {
    inform(tr("请选择需导入的公式组!"));
    return;
  }
  if (m_bNeedAuth) {
    if (!checkActivation(tr("请输入导入导出激活密码!"))) return;
    const SelfIndex* selected = face ? face->GetIt(GetSet(), toGBK(GetKeyName()).constData()) : nullptr;
    if (selected && selected->code[0] != '\0' && selected->passwd[0] != '\0') {
      inform(tr("请输入加密公式密码!\r\n!"));
      if (!checkPassword(*selected)) return;
    }
  }
  QString result;
  QFileDialog dialog(this);
  if (dialog.exec() == QDialog::Accepted && face) {
    const short set = GetSet();
    const std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)> kernel(NewCalcKernel(), &DelCalcKernel);
    for (const QString& path : dialog.selectedFiles()) {
      const bool enciphered = path.endsWith(QLatin1String(".PFNC"));
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      QByteArray bytes = file.readAll();
      file.close();
      QByteArray passwordForm;
      if (enciphered) {
        inform(tr("导入加密公式  "));
        CPassDlg ask(nullptr);
        ask.m_bNoCheck = true;
        ask.exec();
        const QByteArray key = ask.m_strInput.toUtf8();
        RC5_decrypt(key.toStdString(), bytes);
        passwordForm = protectedForm(key, g.guid());
      }
      const QString code =
          textOf(withoutLineEnds(getMiddleString(bytes, QByteArray("公式名称:"), QByteArray("//中文名称"))));
      const QString failed = tr("公式 %1 导入失败! ").arg(code);
      if (code.isEmpty()) {
        result += failed;
        continue;
      }
      const QString name =
          textOf(withoutLineEnds(getMiddleString(bytes, QByteArray("中文名称:"), QByteArray("//指标介绍"))));
      const int afx = bytes.indexOf("}}AFX");
      const QString sourceText = textOf(afx < 0 ? bytes : bytes.mid(afx + 5));
      const QByteArray gbkCode = toGBK(code);
      const QByteArray stored = protectedForm(toGBK(sourceText), g.guid());

      if (!RepeatFormula(set, code)) {
        SelfIndex* rec = face->CreateNew();
        if (!rec) {
          result += failed;
          continue;
        }
        rec->nset = set;
        putField(rec->code, sizeof rec->code, gbkCode, true);
        putField(rec->name, sizeof rec->name, toGBK(name), true);
        if (groupKey != 0) rec->ngrp = groupKey;
        putField(rec->passwd, sizeof rec->passwd, passwordForm, false);
        face->SetSrc(rec, stored.constData(), nullptr);
        // The cut code is the one stored.
        const QByteArray storedCode(rec->code, int(strnlen(rec->code, sizeof rec->code)));
        if (!face->TestNew(set, storedCode.constData())) {
          result += failedWith(failed, compileMessage(QString::fromUtf8(face->GetLastErr()), sourceText));
          continue;
        }
        // A full set or a failed store write is a failure, never a success;
        // SubNew takes back a formula the store refused.
        ClearStoreFailure();
        if (!face->SubNew(set, storedCode.constData())) {
          result += failedWith(failed, storeFailureReason());
          continue;
        }
        result += tr("公式 %1 导入成功! ").arg(code);
        continue;
      }
      if (CMessageBox::message(this, QMessageBox::Information, tr("%1发现相同公式，是否覆盖？").arg(code), tr("提示"),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        continue;
      SelfIndex* rec = face->GetIt(set, gbkCode.constData());
      if (!rec) {
        result += failed;
        continue;
      }
      const QString storedName = fromGBK(rec->name, sizeof rec->name);
      if (rec->ndelstatus & kSystemBit) {
        result += tr("%1:%2 是系统公式，不能覆盖!").arg(code, storedName);
      } else if (int(rec->userlevel) > g.userLevel()) {
        result += tr("%1:%2 高于用户级别，不能覆盖!").arg(code, storedName);
      } else if (IsDeleted(rec)) {
        result += tr("公式%1覆盖失败，请重启后导入!  ").arg(code);
      } else if (!TestCalcFormular(kernel.get(), set, rec->code, stored.constData())) {
        // Only a source that compiles replaces a formula's.
        result += failedWith(failed, compileMessage(QString::fromUtf8(kernel->GetLastErr()), sourceText));
      } else {
        const QByteArray before(rec->source ? rec->source : "");
        face->SetSrc(rec, stored.constData(), nullptr);
        ClearStoreFailure();
        if (face->SaveIt(set, gbkCode.constData(), nullptr)) {
          result += tr("公式%1覆盖成功  ").arg(code);
        } else {
          // Not stored: the formula keeps the source it had.
          const QString reason = storeFailureReason();
          if ((rec = face->GetIt(set, gbkCode.constData())) != nullptr)
            face->SetSrc(rec, before.constData(), nullptr);
          result += failedWith(failed, reason);
        }
      }
    }
    g.ChangeSelfFace();
  }
  if (!result.isEmpty()) inform(result);
  ui.progressBar->hide();
  UpdateTree();
}
