#include "formula/editor/txt_edit_dlg.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextStream>
#include <QToolBar>
#include <QtDebug>

#include <cstring>
#include <functional>
#include <string>

#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/program_ending.h"
#include "common/platform/user_file.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/edit_replace_dlg.h"
#include "formula/editor/find_text_dlg.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/go_to_row.h"
#include "formula/editor/kept_formula.h"
#include "formula/editor/key_input.h"
#include "formula/editor/scilexer_edlane.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/calc_kernel.h"
#include "common/platform/file_kind.h"

namespace {

constexpr uint32_t kOverlayBit = 1u << 0;
constexpr uint32_t kNoOutputBit = 1u << 13;
constexpr uint32_t kSystemBit = 1u << 0;
constexpr int kExtraBytes = 100;  // the free text's share of reserved1

// Base64 without padding of RC5 under the key text, back to bytes.
std::string unprotect(const char* form) {
  std::string bytes;
  if (!form || !*form) return bytes;
  Base64Decode(form, bytes);
  RC5_decrypt(CFormularGlobal::Instance().guid(), bytes);
  return bytes;
}

}  // namespace

CTxtEditDlg::CTxtEditDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  ui.checkBox_openresult->setChecked(false);
  ui.textEdit_result->hide();
  ui.checkBox_pass->setChecked(false);
  ui.lineEdit_Password->hide();
  ui.radioButton_assis->setChecked(true);
  ui.lineEdit_Password->setEchoMode(QLineEdit::Password);
  m_pKernel = NewCalcKernel();
  m_pKeyInput = new CKeyInput(this);
  m_pKeyInput->hide();
  ui.textEdit->hide();
  ui.label_compileInfo->hide();

  m_pEdit = new QsciScintilla;
  m_pEdit->SendScintilla(QsciScintilla::SCI_SETCODEPAGE, QsciScintilla::SC_CP_UTF8);
  m_pLexer = new CScilexerEdlane(nullptr, true);
  m_pLexer->setColor(QColor(255, 20, 147), QsciLexerCPP::Keyword);
  m_pLexer->setColor(QColor(128, 0, 0), QsciLexerCPP::Number);
  m_pLexer->setColor(QColor(0, 0, 255), QsciLexerCPP::KeywordSet2);
  m_pLexer->setColor(QColor(0, 128, 192), QsciLexerCPP::GlobalClass);
  m_pEdit->setLexer(m_pLexer);
  m_pEdit->setMarginType(0, QsciScintilla::NumberMargin);
  m_pEdit->setMarginLineNumbers(0, true);
  m_pEdit->setMarginWidth(0, 50);
  UpdateKeyGuyContent();
  ui.editLayout->addWidget(m_pEdit);
  m_pEdit->setMarginMarkerMask(0, 2);
  m_pEdit->markerDefine(QsciScintilla::Circle, 0);
  m_pEdit->setMarkerBackgroundColor(QColor(0, 255, 255), 0);

  ui.lineEdit_Key->setStyleSheet("text-transform:uppercase");
  qApp->installEventFilter(this);
  fillGroups(m_nSet);
  // Return in a field presses no button: the form has no default one.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  connect(ui.pushButton_Test, &QPushButton::clicked, this, &CTxtEditDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CTxtEditDlg::OnCancel);
  connect(ui.pushButton_Coment, &QPushButton::clicked, this, &CTxtEditDlg::OnComent);
  connect(ui.pushButton_Func, &QPushButton::clicked, this, &CTxtEditDlg::OnFunc);
  connect(ui.pushButton_New, &QPushButton::clicked, this, &CTxtEditDlg::OnNew);
  connect(ui.pushButton_Submit, &QPushButton::clicked, this, &CTxtEditDlg::OnSub);
  connect(ui.checkBox_openresult, &QCheckBox::stateChanged, this, &CTxtEditDlg::OnOpenresult);
  connect(ui.checkBox_pass, &QCheckBox::stateChanged, this, &CTxtEditDlg::OnPass);
  ui.checkBox_Output->hide();
  // Every change of the form sets the copy an end on another thread writes.
  connect(m_pEdit, &QsciScintilla::textChanged, this, &CTxtEditDlg::refreshKeptCopy);
  connect(m_pEdit, &QsciScintilla::modificationChanged, this, &CTxtEditDlg::refreshKeptCopy);
  for (QLineEdit* field : findChildren<QLineEdit*>())
    connect(field, &QLineEdit::textChanged, this, &CTxtEditDlg::refreshKeptCopy);
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (button->isCheckable()) connect(button, &QAbstractButton::toggled, this, &CTxtEditDlg::refreshKeptCopy);
  connect(ui.comboBox_type, &QComboBox::currentTextChanged, this, &CTxtEditDlg::refreshKeptCopy);
}

CTxtEditDlg::~CTxtEditDlg() {
  orvex::KeptCopies::shared().drop(this);
  qApp->removeEventFilter(this);
  // The word list may still be prepared on its thread; that ends first.
  if (m_pApis) m_pApis->cancelPreparation();
  // The editor asks its lexer on the way out; the lexer goes after it.
  delete m_pEdit;
  delete m_pLexer;
  DelCalcKernel(m_pKernel);
}

void CTxtEditDlg::fillGroups(short set) {
  const QVariant current = ui.comboBox_type->currentData(Qt::UserRole);
  const unsigned kept = current.isValid() ? current.toUInt() : 0;
  while (ui.comboBox_type->count() > 0) ui.comboBox_type->removeItem(ui.comboBox_type->count() - 1);
  const auto& groups = CFormularGlobal::Instance().groupInfo();
  const auto found = groups.find(set);
  if (found == groups.end()) return;
  QString keptText;
  for (const GroupTableInfo& group : found->second) {
    ui.comboBox_type->addItem(group.strName, group.nKey);
    if (group.nKey == kept && keptText.isNull()) keptText = group.strName;
  }
  if (!keptText.isNull()) ui.comboBox_type->setCurrentText(keptText);
}

void CTxtEditDlg::selectGroupKey(unsigned key) {
  for (int i = 0; i < ui.comboBox_type->count(); ++i)
    if (ui.comboBox_type->itemData(i, Qt::UserRole).toUInt() == key) {
      ui.comboBox_type->setCurrentIndex(i);
      return;
    }
}

void CTxtEditDlg::InitComboType() {
  fillGroups(m_nSet);
  connect(ui.comboBox_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CTxtEditDlg::OnSelchangeTypeA, Qt::UniqueConnection);
}

void CTxtEditDlg::OnSelchangeTypeA() {
  if (ui.comboBox_type->currentIndex() < 0) return;
  ReGetCurSelf();
  if (m_pSelf) m_pSelf->ngrp = ui.comboBox_type->currentData(Qt::UserRole).toUInt();
}

void CTxtEditDlg::InitToolBar() {
  delete m_pToolBar;
  m_pToolBar = new QToolBar(this);
  const QPixmap strip(":/ToolBar");
  const int cellWidth = strip.width() / 18;
  m_pToolBar->setIconSize(QSize(cellWidth, strip.height()));
  const auto icon = [&](int cell) { return QIcon(strip.copy(cell * cellWidth, 0, cellWidth, strip.height())); };
  struct Tool {
    int cell;
    const char* text;
    std::function<void()> run;  // null: nothing connected
  };
  QsciScintilla* edit = m_pEdit;
  const Tool tools[] = {
      {0, QT_TR_NOOP("新建文本"), [this] { OnNewFile(); }},
      {1, QT_TR_NOOP("打开文本"), [this] { OnFileOpen(); }},
      {2, QT_TR_NOOP("保存到文件"), [this] { OnSaveFile(); }},
      {3, QT_TR_NOOP("打印"), [this] { OnPrint(); }},
      {-1, nullptr, nullptr},
      {4, QT_TR_NOOP("剪切"), [edit] { edit->cut(); }},
      {5, QT_TR_NOOP("拷贝"), [edit] { edit->copy(); }},
      {6, QT_TR_NOOP("粘贴"), [edit] { edit->paste(); }},
      {-1, nullptr, nullptr},
      {7, QT_TR_NOOP("撤销"), [edit] { edit->undo(); }},
      {8, QT_TR_NOOP("重复"), [edit] { edit->redo(); }},
      {-1, nullptr, nullptr},
      {9, QT_TR_NOOP("查找"), [this] { OnEditFind(); }},
      {10, QT_TR_NOOP("继续"), nullptr},
      {11, QT_TR_NOOP("向前查找"), nullptr},
      {12, QT_TR_NOOP("替换"), [this] { OnEditReplace(); }},
      {13, QT_TR_NOOP("转到行"), [this] { OnGoToRow(); }},
      {-1, nullptr, nullptr},
      {14, QT_TR_NOOP("切换书签"), [this] { OnToggleBookmark(); }},
      {15, QT_TR_NOOP("下一书签"), [this] { OnNextBookmark(); }},
      {16, QT_TR_NOOP("上一书签"), [this] { OnPrevBookmark(); }},
  };
  for (const Tool& tool : tools) {
    if (tool.cell < 0) {
      m_pToolBar->addSeparator();
      continue;
    }
    QAction* action = m_pToolBar->addAction(icon(tool.cell), tr(tool.text));
    if (tool.run) connect(action, &QAction::triggered, this, tool.run);
  }
  ui.toolBarLayout->addWidget(m_pToolBar);
}

void CTxtEditDlg::UpdateKeyGuyContent() {
  if (m_pApis) m_pApis->cancelPreparation();
  auto* apis = new QsciAPIs(m_pLexer);
  for (const KeyGuyContent& row : CFormularGlobal::Instance().keyguyContent()) apis->add(row.strText);
  apis->prepare();
  m_pApis = apis;
  m_pEdit->setAutoCompletionSource(QsciScintilla::AcsAll);
  m_pEdit->setAutoCompletionCaseSensitivity(false);
  m_pEdit->setAutoCompletionThreshold(1);
}

// An existing formula is edited on the dialog's copy, while the catalogue
// still holds the formula.
void CTxtEditDlg::ReGetCurSelf() {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (m_nHash != 0 && face) m_pSelf = face->GetIt(m_nSet, m_nHash) ? &m_work : nullptr;
}

void CTxtEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The combo offers the groups of the formula's own set.
  fillGroups(m_nSet);
  if (m_nHash != 0) {
    ISelfFace* face = CFormularGlobal::Instance().selfFace();
    const bool known = face && (m_strKey.isEmpty() ? face->GetIt(m_nSet, m_nHash)
                                                   : face->GetIt(m_nSet, toGBK(m_strKey).constData()));
    if (!known) m_nHash = 0;  // not in the catalogue: a new formula of the set
  }
  const bool again = m_bHidden;
  if (m_nHash == 0)
    showNewFormula();
  else
    showExistingFormula();
  // Shown again after a hide, the form keeps what was typed and what it
  // is compared with.
  if (!again) {
    m_pEdit->setModified(false);
    m_shownForm = formState();
  }
  m_bHidden = false;
  refreshKeptCopy();
  // Typing goes to the source, never to a button that would close the dialog.
  m_pEdit->setFocus(Qt::OtherFocusReason);
}

void CTxtEditDlg::showNewFormula() {
  if (m_bHidden) return;
  m_strResult.clear();
  ui.textEdit_result->setPlainText(m_strResult);
  m_strKey.clear();
  m_strName.clear();
  m_strAuthor.clear();
  m_strInfo.clear();
  m_bInfoEdited = false;
  ui.lineEdit_Key->setText(m_strKey);
  ui.lineEdit_Name->setText(m_strName);
  ui.lineEdit_Auth->setText(m_strAuthor);
  m_nValidTime = 0;
  m_nLevel = 0;
  ui.lineEdit_Time->setText("0");
  ui.lineEdit_GSLevel->setText("0");
  m_bOutput = false;
  ui.checkBox_Output->setChecked(true);
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  m_pSelf = face ? face->CreateNew() : nullptr;
  if (m_pSelf) m_pSelf->nset = m_nSet;
  if (!m_strType.isEmpty()) {
    const int at = ui.comboBox_type->findText(m_strType);
    if (at >= 0) ui.comboBox_type->setCurrentIndex(at);
  } else if (ui.comboBox_type->count() > 0) {
    ui.comboBox_type->setCurrentIndex(0);
  }
}

void CTxtEditDlg::showExistingFormula() {
  LoadFormular(m_nHash);
  CompileIt();
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const SelfIndex* rec = face ? face->GetIt(m_nSet, toGBK(m_strKey).constData()) : nullptr;
  if (rec && (uint32_t(rec->ndelstatus) & kSystemBit)) lockSystemFields();
  if (m_bReadOnly) m_pEdit->setReadOnly(true);
  ReGetCurSelf();
  if (m_pSelf) selectGroupKey(m_pSelf->ngrp);
}

void CTxtEditDlg::lockSystemFields() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.lineEdit_Key, ui.lineEdit_Name, ui.comboBox_type, ui.checkBox_pass, ui.radioButton_main,
           ui.lineEdit_Password, ui.lineEdit_Auth, ui.lineEdit_Time, ui.checkBox_Output,
           ui.radioButton_assis, ui.lineEdit_GSLevel})
    w->setEnabled(false);
}

void CTxtEditDlg::hideEvent(QHideEvent* event) {
  m_bHidden = true;
  m_pKeyInput->OnCancel();
  QDialog::hideEvent(event);
}

void CTxtEditDlg::LoadFormular(unsigned int hash) {
  m_strResult.clear();
  ui.textEdit_result->setPlainText(m_strResult);
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return;
  const SelfIndex* found =
      m_strKey.isEmpty() ? face->GetIt(m_nSet, hash) : face->GetIt(m_nSet, toGBK(m_strKey).constData());
  m_pSelf = nullptr;
  if (!found) return;
  // The copy keeps no pointer into the catalogue's buffers.
  m_work = *found;
  m_workSource = found->source ? found->source : "";
  m_work.source = nullptr;
  m_work.introdue = nullptr;
  m_work.compiled = nullptr;
  m_work.compiledLen = 0;
  m_strInfo = fromGBK(found->introdue);
  m_bInfoEdited = false;
  m_pSelf = &m_work;
  const SelfIndex& rec = m_work;
  m_strKey = fromGBK(rec.code, sizeof rec.code);
  ui.lineEdit_Key->setText(m_strKey);
  m_strOldKey = m_strKey;
  m_strName = fromGBK(rec.name, sizeof rec.name);
  ui.lineEdit_Name->setText(m_strName);
  m_strAuthor = fromGBK(rec.author, sizeof rec.author);
  ui.lineEdit_Auth->setText(m_strAuthor);
  m_nValidTime = int(rec.expiredate);
  ui.lineEdit_Time->setText(QString::number(m_nValidTime));
  m_nLevel = rec.userlevel;
  ui.lineEdit_GSLevel->setText(QString::number(m_nLevel));
  const uint32_t mode = uint32_t(rec.ndrawmode);
  m_bOutput = !(mode & kNoOutputBit);
  ui.checkBox_Output->setChecked(m_bOutput);
  m_nSet = rec.nset;
  m_nChartKind = (mode & kOverlayBit) ? 0 : 1;
  (m_nChartKind == 0 ? ui.radioButton_main : ui.radioButton_assis)->setChecked(true);
  m_strExtra = QString::fromUtf8(rec.reserved1, int(strnlen(rec.reserved1, kExtraBytes)));
  if (rec.passwd[0] != '\0') {
    m_bPassword = true;
    const std::string plain = unprotect(std::string(rec.passwd, strnlen(rec.passwd, sizeof rec.passwd)).c_str());
    m_strPassword = QString::fromUtf8(plain.data(), int(plain.size()));
    ui.lineEdit_Password->setText(m_strPassword);
    ui.checkBox_pass->setChecked(true);
  } else {
    m_bPassword = false;
  }
  m_pEdit->clear();
  if (!m_workSource.empty()) m_pEdit->setText(fromGBK(unprotect(m_workSource.c_str()).c_str()));
  selectGroupKey(rec.ngrp);
  if (uint32_t(rec.ndelstatus) & kSystemBit) m_bReadOnly = true;
}

bool CTxtEditDlg::CompileIt() {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  bool ok = false;
  if (m_nHash == 0) {
    ok = face && face->TestNew(m_nSet, toGBK(m_strKey).constData());
  } else {
    ReGetCurSelf();
    ok = m_pSelf && TestCalcFormular(m_pKernel, m_pSelf->nset, m_pSelf->code, m_workSource.c_str());
  }
  if (ok) ui.label_compileInfo->setText(tr("编译成功"));
  return ok;
}

void CTxtEditDlg::OnOpenresult() {
  m_bOpenResult = ui.checkBox_openresult->isChecked();
  ui.textEdit_result->setVisible(m_bOpenResult);
}

void CTxtEditDlg::OnPass() {
  m_bPassword = ui.checkBox_pass->isChecked();
  ui.lineEdit_Password->setVisible(m_bPassword);
}

void CTxtEditDlg::OnCancel() { reject(); }

QStringList CTxtEditDlg::formState() const {
  const auto checked = [](const QAbstractButton* b) { return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
  return {ui.lineEdit_Key->text(),       ui.lineEdit_Name->text(),          ui.lineEdit_Auth->text(),
          ui.lineEdit_Time->text(),      ui.lineEdit_GSLevel->text(),       ui.lineEdit_Password->text(),
          checked(ui.checkBox_pass),     checked(ui.radioButton_main),      checked(ui.checkBox_Output),
          ui.comboBox_type->currentText()};
}

bool CTxtEditDlg::hasUnsavedChanges() const {
  return !m_bReadOnly && (m_pEdit->isModified() || formState() != m_shownForm);
}

int CTxtEditDlg::askSave() {
  // At the program's end the editor cannot stay open: 是 or 否 only.
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (!orvex::programClosing()) buttons |= QMessageBox::Cancel;
  const int answer =
      CMessageBox::message(this, QMessageBox::Warning, tr("文档已修改\n是否保存修改?"), tr("公式编辑器"), buttons);
  return answer == QMessageBox::Yes || answer == QMessageBox::No ? answer : int(QMessageBox::Cancel);
}

void CTxtEditDlg::reject() {
  if (!orvex::keptWithoutAsking(*this) && isVisible() && hasUnsavedChanges()) {
    const int answer = askSave();
    if (answer == QMessageBox::Yes) OnSub();  // accepts only once stored
    if (answer != QMessageBox::No) return;
  }
  QDialog::reject();
}

std::function<bool()> CTxtEditDlg::keptWorkWriter() const {
  QString code = ui.lineEdit_Key->text();  // as typed
  code.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
  if (code.isEmpty()) code = QStringLiteral("new");
  // A file of the user's source may hold a protected formula's text: the
  // writer keeps it readable by its owner only.
  const QStringList folders{orvex::platform::applicationHomePath(), QDir::tempPath()};
  const QString stem = QStringLiteral("formula-%1-").arg(code.left(32)) + QStringLiteral("%1");
  const QString what = QStringLiteral("unsaved formula %1").arg(code);
  const QByteArray text = keptFormulaFile();
  return [folders, stem, what, text] {
    return !orvex::platform::keepUnsavedBytes(folders, stem, QStringLiteral(".txt"), text, what).isEmpty();
  };
}

void CTxtEditDlg::keepUnsavedWork() {
  if (!hasUnsavedChanges()) return;
  if (!keptWorkWriter()()) return;
  m_pEdit->setModified(false);
  m_shownForm = formState();
  refreshKeptCopy();
}

void CTxtEditDlg::refreshKeptCopy() {
  // Nothing is the user's before a formula was shown.
  if (m_shownForm.isEmpty() || !hasUnsavedChanges()) {
    orvex::KeptCopies::shared().drop(this);
    return;
  }
  orvex::KeptCopies::shared().set(this, [write = keptWorkWriter()] { write(); });
}

// A formula file the manager's import takes back: the form's other fields
// on labelled lines in front of the header, the header with the code, the
// Chinese name and the information text, then the source.
QByteArray CTxtEditDlg::keptFormulaFile() const {
  const auto line = [](QString text) { return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
  const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  QString text;
  const auto field = [&](const char* label, const QString& value) {
    text += QStringLiteral("//") + QString::fromUtf8(label) + line(value) + QLatin1Char('\n');
  };
  field(kKeptSetLabel, QString::number(m_nSet));
  field(kKeptGroupLabel, ui.comboBox_type->currentText());
  field(kKeptAuthorLabel, ui.lineEdit_Auth->text());
  field(kKeptValidityLabel, ui.lineEdit_Time->text());
  field(kKeptLevelLabel, ui.lineEdit_GSLevel->text());
  field(kKeptMainChartLabel, flag(ui.radioButton_main->isChecked()));
  field(kKeptOutputLabel, flag(ui.checkBox_Output->isChecked()));
  // The password as the record holds it, never as typed.
  field(kKeptPasswordLabel,
        ui.checkBox_pass->isChecked()
            ? QString::fromLatin1(protectedForm(ui.lineEdit_Password->text().toUtf8(), CFormularGlobal::Instance().guid()))
            : QString());
  text += QStringLiteral("//{{AFX\n//公式名称:") + line(ui.lineEdit_Key->text()) + QStringLiteral("\n//中文名称:") +
          line(ui.lineEdit_Name->text()) + QStringLiteral("\n//指标介绍:") + m_strInfo + QStringLiteral("\n//}}AFX\n");
  text += m_pEdit->text();
  return text.toUtf8();
}

bool CTxtEditDlg::maybeSave() {
  if (!m_pEdit->isModified()) return true;
  const int answer = askSave();
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) return OnSaveFile();
  return true;
}

void CTxtEditDlg::OnNewFile() {
  if (maybeSave()) m_pEdit->clear();
}

void CTxtEditDlg::OnFileOpen() {
  if (!maybeSave()) return;
  const QString name = QFileDialog::getOpenFileName(this);
  if (!name.isEmpty()) loadFile(name);
}

bool CTxtEditDlg::OnSaveFile() {
  const QString name = QFileDialog::getSaveFileName(this);
  return !name.isEmpty() && SaveFile(name);
}

void CTxtEditDlg::fileMessage(const QString& text, const QString& name, const QString& reason) {
  CMessageBox::message(this, QMessageBox::Warning, text.arg(name, reason), tr("公式编辑器"), QMessageBox::Ok);
}

bool CTxtEditDlg::SaveFile(const QString& fileName) {
  QByteArray bytes;
  QTextStream out(&bytes);
  out << m_pEdit->text();
  out.flush();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool written = orvex::platform::writeUserFile(fileName, bytes, &error);
  QApplication::restoreOverrideCursor();
  if (!written) fileMessage(tr("写入文件失败%1:\n%2."), fileName, error);
  return written;
}

void CTxtEditDlg::loadFile(const QString& fileName) {
  QFile file(fileName);
  QString error;
  if (!orvex::platform::openPlainFile(file, QFile::ReadOnly, "formula text", &error)) {
    fileMessage(tr("打开文件失败 %1:\n%2."), fileName, error);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QTextStream in(&file);
  m_pEdit->setText(in.readAll());
  QApplication::restoreOverrideCursor();
}

void CTxtEditDlg::OnEditFind() {
  CFindTextDlg dlg(this, m_pEdit);
  dlg.exec();
  if (!dlg.m_strFind.isEmpty()) m_strLastFind = dlg.m_strFind;
}

// The last search again from the cursor; the find dialog before any.
void CTxtEditDlg::OnEditRepeat() {
  if (m_strLastFind.isEmpty())
    OnEditFind();
  else
    m_pEdit->findNext();
}

void CTxtEditDlg::OnEditReplace() {
  CEditReplaceDlg dlg(this, m_pEdit);
  dlg.exec();
}

// Ctrl+F, Ctrl+H, Ctrl+G, Ctrl+J and F3 anywhere in the dialog; false for
// any other key.
bool CTxtEditDlg::searchKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && event->key() == Qt::Key_F3) {
    OnEditRepeat();
    return true;
  }
  if (mods != Qt::ControlModifier) return false;
  switch (event->key()) {
    case Qt::Key_F:
      OnEditFind();
      return true;
    case Qt::Key_H:
      OnEditReplace();
      return true;
    case Qt::Key_G:
      OnGoToRow();
      return true;
    case Qt::Key_J:
      OnKeyInput();
      return true;
    default:
      return false;
  }
}

void CTxtEditDlg::OnGoToRow() {
  int line = 0, index = 0;
  m_pEdit->getCursorPosition(&line, &index);
  CGoToRow dlg(this);
  dlg.m_nMinRow = 1;
  dlg.m_nMaxRow = m_pEdit->lines();
  dlg.m_nCurRow = line + 1;
  dlg.Init();
  if (dlg.exec() == QDialog::Accepted) m_pEdit->setCursorPosition(dlg.m_nRow - 1, 0);
}

void CTxtEditDlg::OnToggleBookmark() {
  int line = 0, index = 0;
  m_pEdit->getCursorPosition(&line, &index);
  m_pEdit->markerAdd(line, 0);
}

void CTxtEditDlg::gotoMarker(int line) {
  if (line >= 0) m_pEdit->setCursorPosition(line, 0);
}

// Bookmarks are marker 0 (mask 1); both searches wrap round the text.
void CTxtEditDlg::OnNextBookmark() {
  int line = 0, index = 0;
  m_pEdit->getCursorPosition(&line, &index);
  int found = m_pEdit->markerFindNext(line + 1, 1);
  if (found < 0) found = m_pEdit->markerFindNext(0, 1);
  gotoMarker(found);
}

void CTxtEditDlg::OnPrevBookmark() {
  int line = 0, index = 0;
  m_pEdit->getCursorPosition(&line, &index);
  int found = line > 0 ? m_pEdit->markerFindPrevious(line - 1, 1) : -1;
  if (found < 0) found = m_pEdit->markerFindPrevious(m_pEdit->lines() - 1, 1);
  gotoMarker(found);
}

void CTxtEditDlg::DoKeyGuy() {
  if (!m_pKeyInput || !m_pKeyInput->isVisible()) return;
  const int n = m_pKeyInput->InputLength();
  QTextCursor cursor = ui.textEdit->textCursor();
  m_pKeyInput->OnOk();
  for (int i = 0; i < n; ++i) cursor.deletePreviousChar();
  cursor.insertText(m_pKeyInput->editText());
}

namespace {

bool isWordKey(int key) {
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
         key == Qt::Key_Period || key == Qt::Key_Question;
}

}  // namespace

void CTxtEditDlg::routeToPopup(int key) {
  const QRect caret = ui.textEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QPoint at = ui.textEdit->mapTo(this, caret.topLeft()) + QPoint(5, 15);
  m_pKeyInput->move(mapToGlobal(at));
  if (key == Qt::Key_Up || key == Qt::Key_PageUp) {
    m_pKeyInput->OnKeyUp();
  } else if (key == Qt::Key_Backspace) {
    if (!m_bReadOnly) m_pKeyInput->DelChar();
  } else if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
    m_pKeyInput->OnKeyDown();
  } else if (!isWordKey(key)) {
    m_pKeyInput->OnCancel();
  } else {
    if (!m_pKeyInput->isVisible()) {
      static const QRegularExpression separators(R"([ \t\r\n\[\]\(\)\{\}<>+\-*/%&|;:=,"])");
      m_pKeyInput->setWords(ui.textEdit->toPlainText().split(separators, Qt::SkipEmptyParts));
      m_pKeyInput->show();
    }
    m_pKeyInput->Input(key);
  }
}

bool CTxtEditDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched == m_pKeyInput && m_bKeyInputInEdit) {
    m_bKeyInputInEdit = false;
    m_pEdit->setAutoCompletionSource(QsciScintilla::AcsAll);
  } else if (event->type() == QEvent::MouseButtonPress &&
             (watched == ui.textEdit->viewport() || watched == m_pEdit->viewport()) &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
    m_pKeyInput->OnCancel();
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inEdit = watched == m_pEdit || watched == m_pEdit->viewport() || (widget && widget->window() == m_pKeyInput);
    if ((widget && widget->window() == this && searchKey(static_cast<QKeyEvent*>(event))) ||
        (inEdit && keyInputKey(static_cast<QKeyEvent*>(event)))) {
      event->accept();
      return true;
    }
    // Escape in the source closes the dialog, as anywhere else in it, once
    // no list of the editor's is open to take it.
    if (key == Qt::Key_Escape && (watched == m_pEdit || watched == m_pEdit->viewport()) &&
        !m_pEdit->isListActive() && !m_pEdit->isCallTipActive() && !m_pKeyInput->isVisible()) {
      event->accept();
      reject();
      return true;
    }
    // Any other key reaches the editor first; the popup then follows the
    // word before the cursor.
    if (inEdit && m_bKeyInputInEdit && m_pKeyInput->isVisible())
      QMetaObject::invokeMethod(this, &CTxtEditDlg::followKeyInput, Qt::QueuedConnection);
    // The hidden text box's popup only: the editor's own was served above.
    if ((key == Qt::Key_Return || key == Qt::Key_Tab) && !m_bKeyInputInEdit) {
      DoKeyGuy();
    } else if ((watched == m_pEdit || watched == m_pEdit->viewport()) && m_pEdit->isReadOnly()) {
      CMessageBox::message(this, QMessageBox::Information, tr("该公式不能被修改,您可以新建公式，引入该公式内容"),
                           tr("提示"), QMessageBox::Ok);
      return false;
    } else if (watched != ui.textEdit) {
      return false;
    } else {
      routeToPopup(key);
      activateWindow();
      ui.textEdit->setFocus();
    }
  }
  return QDialog::eventFilter(watched, event);
}
