// CMySelGpDlg: plan files, the stock domain and the formula description.
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <QtDebug>

#include "common/dialogs/message_box.h"
#include "common/platform/user_file.h"
#include "formula/compiler/formula_records.h"
#include "quote/chart/formula_list_dialog.h"
#include "quote/picking/change_domain_dlg.h"
#include "quote/picking/condition_load_dlg.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "quote/services/input_name.h"
#include "quote/strategy/my_strategy.h"
#include "common/platform/file_kind.h"

namespace Orvex {

namespace {

// Saves and loads plan files, keeps unsaved conditions aside, changes the stock domain and opens
// the formula description. The plan's bytes come from one place, used by the ordinary save, the
// emergency save and the kept copy alike. conditionsChanged_ ties these together: a written or
// loaded file clears it, and the kept copy is then refreshed, which drops it. File names typed by
// the user pass a check on their characters and then one on the resulting folder.
bool plainName(const QString& name, int max) {
  if (name.isEmpty() || name.size() > max || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
    return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

}  // namespace

QString CMySelGpDlg::PlanFilePath(const QString& folder, const QString& name) {
  if (!plainName(name, kPlanNameMax))
    return QString();
  const QDir dir(folder);
  const QString path = QDir::cleanPath(dir.filePath(name + QStringLiteral(".sel")));
  // The file must lie directly in the folder.
  if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir.absolutePath()))
    return QString();
  return path;
}

// The text must be put into the plan before SLPlan, which writes it along with the conditions. The
// same SLPlan also loads; which way it goes depends on the device behind the stream.
QByteArray CMySelGpDlg::planBytes() {
  script_ = ui.textEdit_explain->toPlainText();
  plan_->PutPlanScript(script_);
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  return plan_->SLPlan(stream) ? bytes : QByteArray();
}

bool CMySelGpDlg::writePlan(const QString& path, QString* error) {
  const QByteArray bytes = planBytes();
  *error = tr("条件无法写出");
  // With empty bytes the writer is not called, so the message set beforehand is the one the caller
  // shows.
  return !bytes.isEmpty() && orvex::platform::writeUserFile(path, bytes, error);
}

void CMySelGpDlg::OnSaveCondition() {
  // This and the other early returns leave conditionsChanged_ as it is, which mayDropConditions
  // reads as not saved.
  if (ConditionNum == 0)
    return;
  CInputName input(nullptr);
  input.InitDlg(tr("保存条件"), tr("请输入存盘文件名(不写扩展名):"), tr("自编方案"));
  if (input.exec() != QDialog::Accepted)
    return;
  const QString name = input.inputText();
  if (name.isEmpty())
    return;
  const QString folder = planFolder();
  const QString path = PlanFilePath(folder, name);
  if (path.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Warning, tr("文件名不合法,请不要使用路径、\"..\"或以\".\"开头!"));
    return;
  }
  // The result is not checked here; a folder that cannot be made shows up as the error of the
  // write below.
  QDir().mkpath(folder);
  QString error;
  if (!writePlan(path, &error)) {
    qWarning("plan file not written:%s: %s", qPrintable(QFileInfo(path).fileName()), qPrintable(error));
    CMessageBox::message(this, QMessageBox::Warning, tr("方案保存失败：%1").arg(error));
    return;
  }
  // Cleared before the refresh, which looks at the flag and drops the copy once nothing is
  // unsaved.
  conditionsChanged_ = false;
  refreshKeptCopy();
}

void CMySelGpDlg::keepUnsavedWork() {
  if (!conditionsChanged_ || ConditionNum == 0)
    return;
  const QByteArray bytes = planBytes();
  // Where the plan folder cannot take them, the temporary folder does.
  if (bytes.isEmpty() || orvex::platform::keepUnsavedBytes({planFolder(), QDir::tempPath()}, tr("未保存方案-%1"),
                                                           QStringLiteral(".sel"), bytes, QStringLiteral("unsaved conditions"))
                             .isEmpty())
    return;
  // Reached once a file has been written, so a second call does not write another. If neither
  // folder took the bytes, the flag stays set.
  conditionsChanged_ = false;
  refreshKeptCopy();
}

void CMySelGpDlg::refreshKeptCopy() {
  const QByteArray bytes = conditionsChanged_ && ConditionNum > 0 ? planBytes() : QByteArray();
  if (bytes.isEmpty()) {
    orvex::KeptCopies::shared().drop(this);
    return;
  }
  // Folders, name and bytes are captured by value: the function may run on another thread and must
  // not touch the dialog or its widgets.
  orvex::KeptCopies::shared().set(this, [folders = QStringList{planFolder(), QDir::tempPath()},
                                         stem = tr("未保存方案-%1"), bytes] {
    orvex::platform::keepUnsavedBytes(folders, stem, QStringLiteral(".sel"), bytes, QStringLiteral("unsaved conditions"));
  });
}

void CMySelGpDlg::OnLoadCondition() {
  CConditionLoadDlg chooser(context_, nullptr);
  chooser.FillList(0);
  if (chooser.exec() != 1 || chooser.m_strFileName.isEmpty())
    return;
  const QString name = chooser.m_strFileName;
  // The old conditions go before the new file is opened, so a load that fails afterwards leaves an
  // empty plan and not the previous one.
  while (ConditionNum > 0 && ui.list_conditon->count() > 0) {
    ui.list_conditon->setCurrentRow(0);
    OnDelCondition();
  }
  ui.list_conditon->clear();
  ConditionNum = 0;
  // The chooser lists plain names of the folder; anything else is refused.
  const QString path = QFileInfo(name).fileName() == name ? QDir(planFolder()).filePath(name) : QString();
  QFile file(path);
  // The path is empty when the name has a folder part: for "a/b.sel" fileName() gives "b.sel",
  // which differs from the name.
  if (path.isEmpty() || !orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "picking plan")) {
    CMessageBox::message(this, QMessageBox::Warning, tr("不能创建文件!"));
    return;
  }
  QDataStream stream(&file);
  if (!plan_->SLPlan(stream)) {
    // The plan stays empty: nothing of a damaged file is kept.
    qWarning("plan file not readable:%s", qPrintable(name));
    CMessageBox::message(this, QMessageBox::Warning, tr("条件文件已损坏或格式不对,不能导入!"));
    sortFlag_ = plan_->HasSortCon();
    return;
  }
  sortFlag_ = plan_->IsSort();
  QStringList rows;
  plan_->GetListStrings(rows);
  for (const QString& row : rows)
    ui.list_conditon->addItem(row);
  // Counted from the rows the plan returned, so the number and the list agree.
  ConditionNum = rows.size();
  conditionsChanged_ = false;
  refreshKeptCopy();
  if (ConditionNum > 0)
    ui.list_conditon->setCurrentRow(ConditionNum - 1);
  // Joining by "and" or "or" has a meaning from two conditions on.
  const bool several = ConditionNum > 1;
  ui.radioButton_and->setEnabled(several);
  ui.radioButton_or->setEnabled(several);
  script_ = plan_->GetPlanScript();
}

void CMySelGpDlg::OnChangeDomain() {
  CChangeDomainDlg chooser(context_, nullptr);
  chooser.m_domain = domains_;
  chooser.m_nDomainNum = domains_.size();
  chooser.FillDomain();
  if (chooser.exec() != 1)
    return;
  // The chooser's count, not the size of its vector, says how many entries hold; 120 chosen
  // domains would be cut to the first 100.
  domains_ = chooser.m_domain.mid(0, std::min(chooser.m_nDomainNum, int(kMaxDomains)));
  SetDomainStr();
  refreshDomainStocks();
}

void CMySelGpDlg::OnIndexInfomation() {
  // The kind is tested as well because formula_ keeps its last value when a data item is clicked.
  if ((selKind_ != 0 && selKind_ != 1) || !formula_)
    return;
  CDescZBDlg description(context_, nullptr);
  description.Init(selKind_, formula_->code);
  description.exec();
}

}  // namespace Orvex
