// The formula manager's import of formula files into its current set and
// the group selected in its tree.
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QDir>
#include <QRegularExpression>
#include <QTextCodec>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/store_failure.h"
#include "formula/editor/compile_message.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/kept_formula.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/store_failure_text.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/calc_kernel.h"
#include "common/platform/file_kind.h"

char CFormularDB::m_szSelfDB[256] =
    "s[set:I,key:S,name:S,level:I,grid:S,param:S,lclass0:I,lclass1:I,pass:S,src:S,info:S]";

CFormularDB::CFormularDB() { std::memset(&m_self, 0, sizeof m_self); }
CFormularDB::~CFormularDB() = default;
bool CFormularDB::Export2File(QString, SelfIndex*) { return true; }
bool CFormularDB::Import2Self(QString, QVector<SelfIndex>&) { return false; }

namespace {

constexpr int32_t kSystemBit = 1 << 0;
constexpr uint32_t kOverlayBit = 1u << 0;
constexpr uint32_t kNoOutputBit = 1u << 13;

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

bool isUtf8(const QByteArray& bytes) {
  QTextCodec::ConverterState state;
  QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
  return state.invalidChars == 0 && state.remainingChars == 0;
}

QByteArray withoutLineEnds(QByteArray bytes) { return bytes.replace('\r', "").replace('\n', ""); }

// A failure's line of the result, with its reason on lines of their own.
QString failedWith(const QString& line, const QString& reason) {
  return reason.isEmpty() ? line : line + "\n" + QString(reason).replace("\r\n", "\n") + "\n";
}

// Where each formula of a file begins: the line of a "公式名称:" label that
// starts a header, with the "//{{AFX" line before it. The first formula
// begins at the first byte; a label inside a text starts nothing.
QVector<int> formulaStarts(const QByteArray& bytes) {
  static const QByteArray label("公式名称:");
  QVector<int> starts{0};
  const int first = bytes.indexOf(label);
  for (int at = first < 0 ? -1 : bytes.indexOf(label, first + label.size()); at >= 0;
       at = bytes.indexOf(label, at + label.size())) {
    const int line = bytes.lastIndexOf('\n', at) + 1;
    const QByteArray before = bytes.mid(line, at - line).trimmed();
    if (!before.isEmpty() && before != "//") continue;
    int begin = line;
    if (line > 0) {
      const int previous = line >= 2 ? bytes.lastIndexOf('\n', line - 2) + 1 : 0;
      if (bytes.mid(previous, line - previous).trimmed() == "//{{AFX") begin = previous;
    }
    if (begin > starts.back()) starts.append(begin);
  }
  return starts;
}

}  // namespace

// One formula of a file: its code without the blanks around it, its name
// and source.
struct CIDEMainWnd::ImportText {
  QString code;
  QString name;
  QString source;
  // Of a formula the editor kept aside: its other fields and its
  // information text.
  KeptFormulaFields kept;
  QString info;
};

namespace {

CIDEMainWnd::ImportText importText(const QByteArray& bytes) {
  CIDEMainWnd::ImportText text;
  text.code = textOf(withoutLineEnds(getMiddleString(bytes, QByteArray("公式名称:"), QByteArray("//中文名称"))))
                  .trimmed();
  text.name = textOf(withoutLineEnds(getMiddleString(bytes, QByteArray("中文名称:"), QByteArray("//指标介绍"))));
  const int afx = bytes.indexOf("}}AFX");
  text.source = textOf(afx < 0 ? bytes : bytes.mid(afx + 5));
  text.kept = keptFormulaFields(bytes);
  if (text.kept.present) {
    // Its source starts after the header's own line end.
    if (text.source.startsWith(QLatin1String("\r\n")))
      text.source.remove(0, 2);
    else if (text.source.startsWith(QLatin1Char('\n')))
      text.source.remove(0, 1);
    const QByteArray info = getMiddleString(bytes, QByteArray("//指标介绍:"), QByteArray("\n//}}AFX"));
    text.info = textOf(info);
  }
  return text;
}

QVector<CIDEMainWnd::ImportText> importTexts(const QByteArray& bytes) {
  const QVector<int> starts = formulaStarts(bytes);
  QVector<CIDEMainWnd::ImportText> texts;
  for (int i = 0; i < starts.size(); ++i) {
    const int end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
    texts.append(importText(bytes.mid(starts[i], end - starts[i])));
  }
  return texts;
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
    QList<QByteArray> notices;
    for (const QString& path : dialog.selectedFiles()) result += importFile(path, notices);
    g.ChangeSelfFace();
    for (const QByteArray& notice : notices) FormularNotify::send(g.endpoint(), notice);
  }
  if (!result.isEmpty()) inform(result);
  ui.progressBar->hide();
  UpdateTree();
}

// The result lines of one file, each of its formulas imported in turn; a
// code the file held before is refused, naming both.
QString CIDEMainWnd::importFile(const QString& path, QList<QByteArray>& notices) {
  const bool enciphered = path.endsWith(QLatin1String(".PFNC"));
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "formula import")) return QString();
  QByteArray bytes = file.readAll();
  file.close();
  // Formula files are UTF-8 text: another encoding (GBK, say) holds none
  // of the labels, so its formulas would have no codes.
  if (!enciphered && !isUtf8(bytes))
    return failedWith(tr("公式 %1 导入失败! ").arg(QString()),
                      tr("文件 %1 不是UTF-8编码的文本").arg(QDir::toNativeSeparators(path)));
  QByteArray passwordForm;
  if (enciphered) {
    inform(tr("导入加密公式  "));
    CPassDlg ask(nullptr);
    ask.m_bNoCheck = true;
    ask.exec();
    const QByteArray key = ask.m_strInput.toUtf8();
    RC5_decrypt(key.toStdString(), bytes);
    passwordForm = protectedForm(key, CFormularGlobal::Instance().guid());
  }
  const std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)> kernel(NewCalcKernel(), &DelCalcKernel);
  QString result;
  QVector<ImportText> done;
  for (const ImportText& text : importTexts(bytes)) {
    const auto same = std::find_if(done.cbegin(), done.cend(), [&](const ImportText& t) {
      return !text.code.isEmpty() && t.code.compare(text.code, Qt::CaseInsensitive) == 0;
    });
    if (same != done.cend()) {
      result += failedWith(tr("公式 %1 导入失败! ").arg(text.code),
                           tr("%1:%2 与同一文件中的 %3:%4 代码相同").arg(text.code, text.name, same->code, same->name));
      continue;
    }
    result += importOne(kernel.get(), text, passwordForm, notices);
    done.append(text);
  }
  return result;
}

QString CIDEMainWnd::importOne(ICalcKernel* kernel, const ImportText& text, const QByteArray& passwordForm,
                               QList<QByteArray>& notices) {
  CFormularGlobal& g = CFormularGlobal::Instance();
  ISelfFace* face = g.selfFace();
  const short set = GetSet();
  const QString& code = text.code;
  const QString failed = tr("公式 %1 导入失败! ").arg(code);
  if (code.isEmpty()) return failed;
  if (code.contains(QRegularExpression(QStringLiteral("\\s")))) return failedWith(failed, tr("公式名不能含有空格!"));
  // Stored in capitals, as the editor stores a typed code.
  const QByteArray gbkCode = toGBK(code.toUpper());
  const QByteArray stored = protectedForm(toGBK(text.source), g.guid());

  if (!RepeatFormula(set, code)) {
    SelfIndex* rec = face->CreateNew();
    if (!rec) return failed;
    rec->nset = set;
    putField(rec->code, sizeof rec->code, gbkCode, true);
    putField(rec->name, sizeof rec->name, toGBK(text.name), true);
    if (GetGroupKey() != 0) rec->ngrp = GetGroupKey();
    const KeptFormulaFields& kept = text.kept;
    putField(rec->passwd, sizeof rec->passwd, passwordForm.isEmpty() ? kept.password : passwordForm, false);
    if (kept.present) {
      putField(rec->author, sizeof rec->author, toGBK(kept.author), true);
      if (kept.validity != 0) rec->expiredate = uint32_t(kept.validity);
      rec->userlevel = uint16_t(kept.level);
      rec->ndrawmode = int32_t((kept.mainChart ? kOverlayBit : 0u) | (kept.output ? 0u : kNoOutputBit));
      face->SetInfo(rec, toGBK(text.info).constData());
    }
    face->SetSrc(rec, stored.constData(), nullptr);
    // The cut code is the one stored.
    const QByteArray storedCode(rec->code, int(strnlen(rec->code, sizeof rec->code)));
    if (!face->TestNew(set, storedCode.constData()))
      return failedWith(failed, compileMessage(QString::fromUtf8(face->GetLastErr()), text.source));
    // A full set or a failed store write is a failure, never a success;
    // SubNew takes back a formula the store refused.
    ClearStoreFailure();
    if (!face->SubNew(set, storedCode.constData())) return failedWith(failed, storeFailureReason());
    notices.append(FormularNotify::created(set, fromGBK(storedCode.constData())));
    return tr("公式 %1 导入成功! ").arg(code);
  }
  if (CMessageBox::message(this, QMessageBox::Information, tr("%1发现相同公式，是否覆盖？").arg(code), tr("提示"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return QString();
  SelfIndex* rec = face->GetIt(set, gbkCode.constData());
  if (!rec) return failed;
  const QString storedName = fromGBK(rec->name, sizeof rec->name);
  if (rec->ndelstatus & kSystemBit) return tr("%1:%2 是系统公式，不能覆盖!").arg(code, storedName);
  if (int(rec->userlevel) > g.userLevel()) return tr("%1:%2 高于用户级别，不能覆盖!").arg(code, storedName);
  if (IsDeleted(rec)) return tr("公式%1覆盖失败，请重启后导入!  ").arg(code);
  // Only a source that compiles replaces a formula's.
  if (!TestCalcFormular(kernel, set, rec->code, stored.constData()))
    return failedWith(failed, compileMessage(QString::fromUtf8(kernel->GetLastErr()), text.source));
  const QByteArray before(rec->source ? rec->source : "");
  const QString storedCode = fromGBK(rec->code, sizeof rec->code);
  face->SetSrc(rec, stored.constData(), nullptr);
  ClearStoreFailure();
  if (face->SaveIt(set, gbkCode.constData(), nullptr)) {
    notices.append(FormularNotify::modified(set, storedCode, storedCode));
    return tr("公式%1覆盖成功  ").arg(code);
  }
  // Not stored: the formula keeps the source it had.
  const QString reason = storeFailureReason();
  if ((rec = face->GetIt(set, gbkCode.constData())) != nullptr) face->SetSrc(rec, before.constData(), nullptr);
  return failedWith(failed, reason);
}
