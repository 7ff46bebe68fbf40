// CConditionLoadDlg: the plan file list, its form and the file removal.
#include "quote/picking/condition_load_dlg.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <exception>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/config.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

// Shows the plan files of one extension and lets the user choose or delete one. The constructor
// leaves the list empty: m_nType picks the extension, so it has to be set before FillList reads
// the folder. After a deletion OnDelFile calls FillList again, which keeps the list in step with
// the disk. OnOk hands back the bare name in m_strFileName, to be joined with planFolder to reach
// the file.
void Ui_CConditionLoadDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CConditionLoadDlg"));
  dialog->resize(266, 253);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setGeometry(0, 0, 266, 30);
  conditionList = new QListWidget(dialog);
  conditionList->setObjectName(QStringLiteral("conditionList"));
  conditionList->setGeometry(QRect(QPoint(10, 60), QPoint(130, 240)));
  verticalLayoutWidget = new QWidget(dialog);
  verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
  verticalLayoutWidget->setGeometry(QRect(QPoint(140, 60), QPoint(253, 239)));
  verticalLayout = new QVBoxLayout(verticalLayoutWidget);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  pushButton_ok = new QPushButton(verticalLayoutWidget);
  pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
  pushButton_cancel = new QPushButton(verticalLayoutWidget);
  pushButton_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
  pushButton_delfile = new QPushButton(verticalLayoutWidget);
  pushButton_delfile->setObjectName(QStringLiteral("pushButton_delfile"));
  verticalLayout->addWidget(pushButton_ok);
  verticalLayout->addWidget(pushButton_cancel);
  // The expanding spacer takes the spare height and so pushes the delete button to the bottom,
  // away from the other two.
  verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  verticalLayout->addWidget(pushButton_delfile);
  retranslateUi(dialog);
}

void Ui_CConditionLoadDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CConditionLoadDlg::tr("选择条件存盘文件"));
  pushButton_ok->setText(CConditionLoadDlg::tr("确定"));
  pushButton_cancel->setText(CConditionLoadDlg::tr("取消"));
  pushButton_delfile->setText(CConditionLoadDlg::tr("删除文件"));
}

CConditionLoadDlg::CConditionLoadDlg(QWidget* parent) : CConditionLoadDlg(COrvexGlobal::Instance(), parent) {}

CConditionLoadDlg::CConditionLoadDlg(COrvexGlobal& context, QWidget* parent) : QDialog(parent), context_(context) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  m_nType = 0;
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CConditionLoadDlg::OnOk);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CConditionLoadDlg::OnCancel);
  connect(ui.pushButton_delfile, &QPushButton::clicked, this, &CConditionLoadDlg::OnDelFile);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
}

QDir CConditionLoadDlg::planFolder(const COrvexGlobal& context) {
  return QDir(context.config().userConfigPath().filePath(QStringLiteral("condition/storage")));
}

void CConditionLoadDlg::FillList(int row) {
  ui.conditionList->clear();
  const QString extension = m_nType == 0 ? QStringLiteral("sel") : m_nType == -1 ? QStringLiteral("gtc")
                                                                                  : QStringLiteral("usr");
  // A folder that does not exist yet gives no entries, and the list simply stays empty.
  const QDir folder = planFolder(context_);
  const QStringList entries =
      folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : entries) {
    // Only the part after the last dot counts: in "a.b.SEL" the dot is at 3 and "SEL" matches
    // "sel". A name without a dot is skipped.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0)
      ui.conditionList->addItem(name);
  }
  // In an empty list row 0 selects nothing, so there is no current item and OnOk does nothing.
  if (row >= 0)
    ui.conditionList->setCurrentRow(row);
}

void CConditionLoadDlg::OnOk() {
  QListWidgetItem* item = ui.conditionList->currentItem();
  // Without a current item the dialog stays open, so an accepted dialog has stored a file name.
  if (!item)
    return;
  m_strFileName = item->text();
  done(1);
}

void CConditionLoadDlg::OnCancel() { done(0); }

void CConditionLoadDlg::OnDelFile() {
  const int row = ui.conditionList->currentRow();
  QListWidgetItem* item = ui.conditionList->currentItem();
  // With no current row nothing is deleted; the list is read again and its first row becomes
  // current.
  if (row < 0 || !item) {
    FillList(0);
    return;
  }
  try {
    QFile::remove(planFolder(context_).filePath(item->text()));
  } catch (const std::exception&) {
    CMessageBox::message(this, QMessageBox::Warning, tr("文件删除错误!"));
    return;
  }
  // Deleting row 3 makes row 2 current; deleting row 0 keeps row 0, now the file that followed.
  // The refill destroys the old items, so item must not be used after it.
  FillList(row > 0 ? row - 1 : 0);
}

}  // namespace Orvex
