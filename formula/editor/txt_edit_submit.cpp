// The editor dialog's test, submit, information text and the two import
// buttons.
#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

#include <cstring>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/store_failure.h"
#include "formula/editor/compile_message.h"
#include "formula/editor/formula_dlg.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/func_dlg.h"
#include "formula/editor/gs_info.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/store_failure_text.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/kernel/calc_kernel.h"

namespace {

// Set in ndrawmode when the output box is not checked, so the bit stands for the absence of
// output.
constexpr uint32_t kNoOutputBit = 1u << 13;
constexpr uint32_t kSystemBit = 1u << 0;
// Bytes of reserved1 that the test writes and copyFormFields copies; the two must agree, and the
// field must be at least this long.
constexpr size_t kExtraBytes = 100;
// The protected form of 143 bytes (144 enciphered, 192 in Base64) is the
// longest that fits the 200-byte password field.
constexpr int kMaxPasswordBytes = 143;

// N comes from the array's type, so the length passed on always fits the field; a plain pointer
// would not compile here.
template <size_t N>
void putGbk(char (&field)[N], const QString& text) {
  putField(field, N, toGBK(text), true);
}

template <size_t N>
void putUtf8(char (&field)[N], const QString& text) {
  putField(field, N, text.toUtf8(), false);
}

// The fields the test writes from the form.
void copyFormFields(SelfIndex& to, const SelfIndex& from) {
  // The source and information text are left out, since storeExisting sets them through SetSrc and
  // SetInfo. A form field newly written by the test must be added here too, or submitting an
  // existing formula would not carry it over and a failed save would not restore it.
  std::memcpy(to.code, from.code, sizeof to.code);
  std::memcpy(to.name, from.name, sizeof to.name);
  to.ngrp = from.ngrp;
  to.ndrawmode = from.ndrawmode;
  std::memcpy(to.reserved1, from.reserved1, kExtraBytes);
  std::memcpy(to.passwd, from.passwd, sizeof to.passwd);
  to.userlevel = from.userlevel;
  to.expiredate = from.expiredate;
  to.date = from.date;
  std::memcpy(to.author, from.author, sizeof to.author);
}

// A std::string must not be built from a null pointer. The result is a copy, which stays valid
// when the record's text is replaced.
std::string textOf(const char* text) { return text ? text : ""; }

}  // namespace

// The text is also kept in m_strResult, from which OnSub takes its message when the test stops
// early.
void CTxtEditDlg::showResult(const QString& text) {
  m_strResult = text;
  ui.textEdit_result->setPlainText(m_strResult);
}

void CTxtEditDlg::inform(const QString& text, const QString& title) {
  CMessageBox::message(this, QMessageBox::Information, text, title, QMessageBox::Ok);
}

void CTxtEditDlg::OnOk() { runTest(); }

// True means the test reached the compiler, not that the formula compiled; false means it stopped
// before. OnSub therefore asks CompileIt separately.
bool CTxtEditDlg::runTest() {
  auto openResult = [this] {
    m_bOpenResult = true;
    ui.checkBox_openresult->setChecked(true);
    OnOpenresult();
  };
  // One line of at most one byte counts as no source: "A" is refused, "AB" goes on.
  if (m_pEdit->lines() <= 1 && m_pEdit->length() <= 1) {
    openResult();
    showResult(tr("公式编译失败,请输入源码!"));
    return false;
  }
  // A longer password would not fit the record in protected form.
  if (ui.checkBox_pass->isChecked() && ui.lineEdit_Password->text().toUtf8().size() > kMaxPasswordBytes) {
    openResult();
    showResult(tr("密码不能超过143个字节!"));
    return false;
  }
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return false;
  // The key field has not been read at this point; testWritesForm does that later. Differing keys
  // lead to a fresh scratch record, equal ones to the record being edited.
  if (m_strOldKey != m_strKey) {
    m_pSelf = face->CreateNew();
    m_pSelf->nset = m_nSet;
    putUtf8(m_pSelf->code, m_strKey);
    putUtf8(m_pSelf->name, m_strName);
    // Zero marks a formula not yet in the catalogue. testWritesForm then compiles through TestNew,
    // and OnSub saves through storeNew.
    m_nHash = 0;
  } else {
    showResult(QString());
    ReGetCurSelf();
  }
  if (!m_pSelf) return false;
  openResult();
  return testWritesForm();
}

// Steps 4 to 16 of the test, on m_pSelf; false when it stopped early.
bool CTxtEditDlg::testWritesForm() {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  SelfIndex& rec = *m_pSelf;
  m_strType = ui.comboBox_type->currentText();
  if (!m_strType.isEmpty() && ui.comboBox_type->count() > 0) {
    // findText gives -1 for an unknown text; max turns that into 0, the first row.
    const int at = std::max(0, ui.comboBox_type->findText(m_strType));
    rec.ngrp = ui.comboBox_type->itemData(at, Qt::UserRole).toUInt();
  }
  m_bPassword = ui.checkBox_pass->isChecked();
  if (!m_bPassword) {
    // The whole field is cleared, so nothing of an earlier password remains in the record.
    std::memset(rec.passwd, 0, sizeof rec.passwd);
  } else {
    m_strPassword = ui.lineEdit_Password->text();
    putField(rec.passwd, sizeof rec.passwd,
             protectedForm(m_strPassword.toUtf8(), CFormularGlobal::Instance().guid()), false);
  }
  m_strAuthor = ui.lineEdit_Auth->text();
  putGbk(rec.author, m_strAuthor);
  m_nValidTime = ui.lineEdit_Time->text().toInt();
  // Zero, which toInt also returns for text that is no number, leaves the record's expiry as it
  // was.
  if (m_nValidTime != 0) rec.expiredate = uint32_t(m_nValidTime);
  m_nLevel = ui.lineEdit_GSLevel->text().toInt();
  rec.userlevel = uint16_t(m_nLevel);
  const QDate today = QDate::currentDate();
  // The digits read as year, month, day: month 3 and day 7 end the number in 0307. Later days thus
  // give larger numbers.
  rec.date = uint32_t(today.year() * 10000 + today.month() * 100 + today.day());
  OnOpenresult();
  if (ui.radioButton_main->isChecked())
    m_nChartKind = 0;
  else if (ui.radioButton_assis->isChecked())
    m_nChartKind = 1;
  // The mode is built anew, so other bits in ndrawmode are dropped. Main chart without output
  // gives 1 + 8192 = 8193; sub-chart with output gives 0. With neither radio button checked,
  // m_nChartKind keeps its former value.
  uint32_t mode = m_nChartKind == 0 ? 1u : 0u;
  m_bOutput = ui.checkBox_Output->isChecked();
  if (!m_bOutput) mode |= kNoOutputBit;
  rec.ndrawmode = int32_t(mode);
  putField(rec.reserved1, kExtraBytes, m_strExtra.toUtf8(), false);
  m_strKey = ui.lineEdit_Key->text().toUpper();
  m_strName = ui.lineEdit_Name->text();

  const QByteArray code = toGBK(m_strKey);
  // rec.code must still hold the former code here, so this check comes before putGbk. A formula
  // keeping its own code is no clash; one changed from "A1" to "A2" is refused if "A2" exists. The
  // fields written above stay changed on refusal.
  if (rec.code[0] != '\0' && std::strncmp(rec.code, code.constData(), sizeof rec.code) != 0 &&
      face->GetIt(m_nSet, code.constData())) {
    showResult(tr("公式已存在!"));
    // Going back to the old key makes both keys equal again, so a test started from this state
    // edits the existing record instead of creating one.
    m_strKey = m_strOldKey;
    return false;
  }
  const QByteArray source = protectedForm(toGBK(m_pEdit->text()), CFormularGlobal::Instance().guid());
  putGbk(rec.code, m_strKey);
  putGbk(rec.name, m_strName);
  if (m_nHash == 0) {
    face->SetSrc(m_pSelf, source.constData(), nullptr);
    if (face->TestNew(m_nSet, code.constData())) {
      ui.label_compileInfo->setText(tr("编译成功"));
      showResult(tr("编译成功"));
    } else {
      const QString message = compileMessage(QString::fromUtf8(face->GetLastErr()), m_pEdit->text());
      ui.label_compileInfo->setText(message);
      showResult(message);
    }
    return true;
  }
  // Kept for storeExisting, which writes exactly the source tested here into the catalogue's
  // record.
  m_workSource = source.toStdString();
  const bool ok = TestCalcFormular(m_pKernel, m_nSet, code.constData(), source.constData());
  ui.label_compileInfo->setText(ok ? tr("编译成功!") : tr("编译失败!"));
  showResult(m_pKernel ? compileMessage(QString::fromUtf8(m_pKernel->GetLastErr()), m_pEdit->text()) : QString());
  return true;
}

// Each check that fails returns with the dialog still open; accept closes it only after the
// formula is stored and the notice handed to send.
void CTxtEditDlg::OnSub() {
  const QString title = tr("提示");
  // What is stored is what the test just took from the form: a test that
  // stopped (a code in use, no source) stores nothing.
  if (!runTest()) {
    if (!m_strResult.isEmpty()) inform(m_strResult, title);
    return;
  }
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  m_bPassword = ui.checkBox_pass->isChecked();
  m_strResult = ui.textEdit_result->toPlainText();
  if (m_bPassword) {
    ReGetCurSelf();
    CPassDlg check;
    // A full password field may have no terminating zero, so strnlen bounds the read to the field.
    if (m_pSelf) check.m_strPassword = QByteArray(m_pSelf->passwd, int(strnlen(m_pSelf->passwd, sizeof m_pSelf->passwd)));
    if (check.exec() != QDialog::Accepted) return;
  }
  if (m_strKey.isEmpty() || m_strName.isEmpty()) return inform(tr("公式编译没有中英文名称，不能提交!"), title);
  if (m_strKey.contains(QRegularExpression("\\s"))) return inform(tr("公式名不能含有空格!"), title);
  if (!CompileIt()) return inform(tr("公式编译没有通过，不能提交!"), title);

  const QByteArray code = toGBK(m_strKey);
  const QByteArray oldCode = toGBK(m_strOldKey);
  QByteArray notice;
  // A failure left from an earlier attempt must not end up in this one's message.
  ClearStoreFailure();
  if (m_nHash == 0) {
    if (!storeNew(code, oldCode)) return inform(storeFailureText(tr("公式保存失败!")), title);
    notice = FormularNotify::created(m_nSet, m_strKey);
  } else {
    const SelfIndex* stored = face->GetIt(m_nSet, code.constData());
    if (stored && (uint32_t(stored->ndelstatus) & kSystemBit)) return inform(tr("系统公式，不能保存!"), "提示");
    if (!storeExisting(code, oldCode)) return inform(storeFailureText(tr("公式保存失败!")), title);
    notice = FormularNotify::modified(m_nSet, m_strKey, m_strOldKey);
  }
  CFormularGlobal::Instance().ChangeSelfFace();
  FormularNotify::send(CFormularGlobal::Instance().endpoint(), notice);
  accept();
}

// The scratch record joins the catalogue with its source and information
// text; a formula renamed into it leaves its old code only once it is in.
bool CTxtEditDlg::storeNew(const QByteArray& code, const QByteArray& oldCode) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  face->SetInfo(m_pSelf, toGBK(m_strInfo).constData());
  if (!face->SubNew(m_nSet, code.constData())) return false;
  // Order matters: the old code is deleted only if there is one and the catalogue still has it.
  // Without an old code, or once it is gone, the save counts as done.
  if (m_strOldKey.isEmpty() || !face->GetIt(m_nSet, oldCode.constData()) || face->DelOne(m_nSet, oldCode.constData()))
    return true;
  // The old code could not go: the formula is not kept twice.
  face->DelOne(m_nSet, code.constData());
  return false;
}

// The edited copy goes into the catalogue's record and the store; a store
// that refuses it leaves the record as it was.
bool CTxtEditDlg::storeExisting(const QByteArray& code, const QByteArray& oldCode) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  // Found by hash, not by code, because a renamed formula is not yet in the catalogue under its
  // new code.
  SelfIndex* rec = face->GetIt(m_nSet, m_nHash);
  if (!rec) return false;
  // This copies the source and introdue pointers, not their texts. The two strings below must be
  // taken before SetSrc and SetInfo replace the texts, or there would be nothing to restore.
  const SelfIndex before = *rec;
  const std::string beforeSource = textOf(rec->source);
  const std::string beforeInfo = textOf(rec->introdue);
  // Information text that was not edited goes back byte for byte, without a conversion through
  // QString.
  const QByteArray info = m_bInfoEdited ? toGBK(m_strInfo) : QByteArray(beforeInfo.c_str());
  copyFormFields(*rec, m_work);
  // The old code comes from the copy, as copyFormFields has just overwritten the one in the
  // record.
  face->SetSrc(rec, m_workSource.c_str(), before.code);
  face->SetInfo(rec, info.constData());
  if (face->SaveIt(m_nSet, code.constData(), oldCode.constData())) return true;
  // Read before the fields are restored, since the SetSrc call that undoes the change needs the
  // code that was tried.
  const std::string tried(rec->code, strnlen(rec->code, sizeof rec->code));
  copyFormFields(*rec, before);
  face->SetSrc(rec, beforeSource.c_str(), tried.c_str());
  face->SetInfo(rec, beforeInfo.c_str());
  return false;
}

// Accepting the text only keeps it in the dialog; it reaches the record on submit. The flag tells
// storeExisting to use it in place of the stored text.
void CTxtEditDlg::OnComent() {
  ReGetCurSelf();
  if (!m_pSelf) return;
  CGSInfo info;
  info.m_strInfo = m_strInfo;
  if (info.exec() != QDialog::Accepted) return;
  m_strInfo = info.m_strInfo;
  m_bInfoEdited = true;
}

void CTxtEditDlg::OnFunc() {
  CFuncDlg dlg(this);
  // A read-only editor still lets the user browse the functions, but inserts nothing.
  if (dlg.exec() != QDialog::Accepted || m_bReadOnly) return;
  const auto& functions = CFormularGlobal::Instance().functions();
  const auto found = functions.find(dlg.m_nFuncId);
  const FunctionTableInf row = found != functions.end() ? found->second : FunctionTableInf();
  QString text = row.strName;
  // Brackets are added only when the parameter text is longer than one character and the name has
  // none: "F" becomes "F(  )".
  if (row.strParam.size() > 1 && !text.contains('(')) text += "(  )";
  m_pEdit->insert(text);
}

void CTxtEditDlg::OnNew() {
  CFormulaDlg dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  if (dlg.m_strSource.isEmpty()) return inform(tr("引用公式源码无源码，引用失败!"), tr("提示"));
  if (m_bReadOnly) return;
  // The source travels through the clipboard and replaces what the user had there. The read-only
  // check comes first, so a refused import leaves the clipboard alone.
  QGuiApplication::clipboard()->setText(dlg.m_strSource, QClipboard::Clipboard);
  m_pEdit->paste();
}
