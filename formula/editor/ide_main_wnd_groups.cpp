// The formula manager's group dialogs and its group and formula deletions.
#include <QMessageBox>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "formula/compiler/selfface.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/engine_c_api.h"

const unsigned CIDEMainWnd::SystemGroupKeys[16] = {
    2093844373u, 3177120473u, 3376443722u, 3925436624u, 3775679522u, 3837319478u,
    3575796839u, 3653412047u, 1350082291u, 155717872u,  1804449319u, 1379221932u,
    3977538466u, 3581009260u, 1932444404u, 2197370495u};

namespace {

constexpr int32_t kSystemBit = 1 << 0;

bool isSystemGroup(unsigned key) {
  return std::find(std::begin(CIDEMainWnd::SystemGroupKeys), std::end(CIDEMainWnd::SystemGroupKeys),
                   key) != std::end(CIDEMainWnd::SystemGroupKeys);
}

uint32_t keyOf(const QString& name) {
  QByteArray gbk = toGBK(name);
  return String2Hash(reinterpret_cast<unsigned char*>(gbk.data()));
}

}  // namespace

CGroupDlg::CGroupDlg(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CGroupDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CGroupDlg::OnCancel);
  // Typing goes to the name, not to the caption's close button.
  ui.lineEdit_Name->setFocus();
}

CGroupDlg::~CGroupDlg() = default;

void CGroupDlg::OnOk() {
  m_strName = ui.lineEdit_Name->text();
  accept();
}

void CGroupDlg::OnCancel() { reject(); }

CRenameDlg::CRenameDlg(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CRenameDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CRenameDlg::OnCancel);
  ui.lineEdit_NewName->setFocus();
}

CRenameDlg::~CRenameDlg() = default;

void CRenameDlg::Init() { ui.label_oldName->setText(m_strOldName); }

void CRenameDlg::OnOk() {
  m_strNewName = ui.lineEdit_NewName->text();
  m_strOldName = ui.label_oldName->text();
  accept();
}

void CRenameDlg::OnCancel() { reject(); }

void CIDEMainWnd::sendDel() {
  FormularNotify::send(CFormularGlobal::Instance().endpoint(), FormularNotify::del(m_nCurSet));
}

void CIDEMainWnd::OnNewgrp() {
  CGroupDlg dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  if (dlg.m_strName.isEmpty()) {
    inform(tr("分组名不能为空!"));
    return;
  }
  if (!AddGroup(GetSet(), toGBK(dlg.m_strName).constData(), 0)) {
    inform(tr("数据库中已经有这个分组!"));
    return;
  }
  CFormularGlobal::Instance().ChangeSelfFace();
  UpdateTree();
}

void CIDEMainWnd::OnClickModifyGroup() {
  CRenameDlg dlg(this);
  dlg.m_strOldName = GetGroupName();
  dlg.Init();
  if (dlg.exec() != QDialog::Accepted) return;
  if (dlg.m_strNewName.isEmpty() || dlg.m_strOldName.isEmpty()) {
    inform(tr("分组名不能为空"));
    return;
  }
  if (dlg.m_strNewName == dlg.m_strOldName) {
    inform(tr("分组名不能相同"));
    return;
  }
  m_nGroupKey = GetGroupKey();
  if (m_nGroupKey == 0) return;
  if (m_nGroupKey == kOtherGroupKey) {
    inform(tr("''其他'组，不能修改!"));
    return;
  }
  if (isSystemGroup(m_nGroupKey)) {
    inform(tr("系统公式分组，不能修改!"));
    return;
  }
  CFormularGlobal& g = CFormularGlobal::Instance();
  const short set = GetSet();
  const uint32_t newKey = keyOf(dlg.m_strNewName);
  if (g.groupExist(set, newKey)) {
    inform(tr("数据库中已经有这个分组"));
    return;
  }
  // A group that could not be stored takes no formulas.
  if (!AddGroup(set, toGBK(dlg.m_strNewName).constData(), 0)) {
    inform(tr("修改分组名失败!"));
    return;
  }
  ISelfFace* face = g.selfFace();
  if (face) {
    const int count = face->GetSelfNum(set);
    for (int i = 0; i < count; ++i)
      if (SelfIndex* rec = face->GetIndexInfo(set, i))
        if (rec->ngrp == m_nGroupKey) rec->ngrp = newKey;
    face->SaveIt(set, nullptr, nullptr);
  }
  DelGroup(set, m_nGroupKey, 0);
  g.ChangeSelfFace();
  UpdateTree();
}

void CIDEMainWnd::OnDelgroup() {
  m_nGroupKey = GetGroupKey();
  if (m_nGroupKey == 0) {
    sendDel();
    return;
  }
  if (m_nGroupKey == kOtherGroupKey) {
    inform(tr("'其他'组，不能删除!"));
    return;
  }
  if (isSystemGroup(m_nGroupKey)) {
    inform(tr("系统公式分组，不能删除!"));
    return;
  }
  CFormularGlobal& g = CFormularGlobal::Instance();
  const short set = GetSet();
  if (ISelfFace* face = g.selfFace()) {
    const int count = face->GetSelfNum(set);
    // A deletion moves the next formula into slot i: read it again.
    for (int i = 0, seen = 0; seen < count; ++seen) {
      const SelfIndex* rec = face->GetIndexInfo(set, i);
      if (!rec || rec->ngrp != m_nGroupKey) {
        ++i;
        continue;
      }
      const short own = rec->nset;
      char code[sizeof rec->code + 1] = {};
      std::memcpy(code, rec->code, sizeof rec->code);
      const int before = face->GetSelfNum(set);
      if (face->DelOne(own, code)) {
        g.ChangeSelfFace();
        noteDeleted(own, code);
      }
      if (face->GetSelfNum(set) >= before) ++i;
    }
  }
  DelGroup(set, m_nGroupKey, 0);
  g.ChangeSelfFace();
  UpdateTree();
  sendDel();
}

void CIDEMainWnd::OnDelgs() {
  CFormularGlobal& g = CFormularGlobal::Instance();
  ISelfFace* face = g.selfFace();
  const short set = GetSet();
  const QByteArray code = toGBK(GetKeyName());
  const SelfIndex* rec = face ? face->GetIt(set, code.constData()) : nullptr;
  if (rec) {
    const QString recCode = fromGBK(rec->code, sizeof rec->code);
    const QString recName = fromGBK(rec->name, sizeof rec->name);
    if (rec->ndelstatus & kSystemBit) {
      inform(tr("%1:%2 是系统公式，不能删除!").arg(recCode, recName));
      return;
    }
    if (int(rec->userlevel) > g.userLevel()) {
      inform(tr("%1:%2 高于用户级别，不能删除!").arg(recCode, recName));
      return;
    }
    if (face->DelOne(set, code.constData())) {
      g.ChangeSelfFace();
      noteDeleted(set, code.constData());
      inform(tr("公式已经删除"));
      UpdateTree();
    }
  }
  sendDel();
}

void CIDEMainWnd::OnDeldb() {
  const QString title = QStringLiteral("Pravelto");
  if (CMessageBox::message(this, QMessageBox::Information, tr("您确信删除现有全部公式吗!"), title,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  CreateFormularUS(orvex::platform::applicationHomePathText(), 1);
  inform(tr("删除公式库成功!"), title);
  UpdateTree();
}
