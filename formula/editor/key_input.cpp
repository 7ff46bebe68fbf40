#include "formula/editor/key_input.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <cctype>

#include "formula/editor/formular_global.h"

CKeyInput::CKeyInput(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
}

CKeyInput::~CKeyInput() = default;

void CKeyInput::Input(int key) {
  if (m_bAccepted) {
    m_bAccepted = 0;
    m_strWord.clear();
    m_strInput.clear();
    ui.list->reset();
  }
  const QChar c = QChar::fromLatin1(char(key & 0xFF));
  m_strInput += c;
  const bool wordKey = (key >= 0 && key <= 0xFF && std::isalnum(key)) || key == '?' || key == '.';
  if (wordKey)
    m_strWord += c;
  else
    m_strWord.clear();
  CalcMatched();
  ui.lineEdit->setText(m_strWord);
}

void CKeyInput::SetWord(const QString& word) {
  m_bAccepted = 0;
  m_strWord = word;
  m_strInput = word;
  CalcMatched();
  ui.lineEdit->setText(m_strWord);
}

void CKeyInput::addRow(int kind, const QString& word, const QString& text) {
  m_vecMatched.push_back({kind, word, text});
  m_lstOffered << word;
}

void CKeyInput::CalcMatched() {
  m_vecMatched.clear();
  m_lstOffered.clear();
  const CFormularGlobal& g = CFormularGlobal::Instance();
  const auto begins = [this](const QString& s) { return s.startsWith(m_strWord, Qt::CaseInsensitive); };
  if (m_strWord.startsWith(QLatin1String("COLOR"), Qt::CaseInsensitive))
    for (const ColorTableInf& row : g.colors())
      if (begins(row.strKey)) addRow(0, row.strKey, row.strName);
  const QString keyword = tr("系统关键字");
  for (const QString& word : g.cppKeywords())
    if (begins(word)) addRow(0, word, keyword);
  for (const QString& word : g.defaultFunctions())
    if (begins(word)) addRow(0, word, keyword);
  for (const auto& entry : g.functions())
    if (begins(entry.second.strName)) addRow(1, entry.second.strName, entry.second.strDesc);
  for (const FormularTableInfo& row : g.formulars())
    if (begins(row.strCode)) addRow(2, row.strCode, row.strName);
  const QString variable = tr("临时变量");
  for (const QString& word : m_lstWords)
    if (begins(word) && !m_lstOffered.contains(word, Qt::CaseInsensitive)) addRow(3, word, variable);

  auto* model = new QStandardItemModel(int(m_vecMatched.size()), 2, this);
  for (int i = 0; i < int(m_vecMatched.size()); ++i) {
    auto* word = new QStandardItem(m_vecMatched[size_t(i)].strKey);
    word->setData(m_vecMatched[size_t(i)].nType + 1, Qt::UserRole);
    model->setItem(i, 0, word);
    model->setItem(i, 1, new QStandardItem(m_vecMatched[size_t(i)].strText));
  }
  ui.list->reset();
  QItemSelectionModel* oldSelection = ui.list->selectionModel();
  ui.list->setModel(model);
  // The replaced model and its selection go at once rather than piling up
  // under the popup.
  delete oldSelection;
  delete m_pModel;
  m_pModel = model;
  if (!m_vecMatched.empty()) selectRow(0);
  ui.list->viewport()->update();
}

void CKeyInput::DelChar() {
  if (!m_strWord.isEmpty()) m_strWord.chop(1);
  ui.lineEdit->setText(m_strWord);
  m_strInput = m_strWord;
  if (m_strWord.isEmpty())
    OnCancel();
  else
    CalcMatched();
}

void CKeyInput::OnCancel() {
  m_strWord.clear();
  m_strInput.clear();
  ui.lineEdit->clear();
  hide();
}

int CKeyInput::currentRow() const {
  const QModelIndex current = ui.list->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void CKeyInput::selectRow(int row) { ui.list->selectRow(row); }

void CKeyInput::OnKeyDown() {
  const int row = currentRow();
  const int count = int(m_vecMatched.size());
  if (row < 0) {
    if (count > 0) selectRow(0);
  } else if (row < count - 1) {
    selectRow(row + 1);
  }
}

void CKeyInput::OnKeyUp() {
  const int row = currentRow();
  if (row > 0) selectRow(row - 1);
}

void CKeyInput::OnOk() {
  m_nSelRow = currentRow();
  if (m_nSelRow >= 0 && m_nSelRow < int(m_vecMatched.size()))
    m_strWord = m_vecMatched[size_t(m_nSelRow)].strKey;
  m_bAccepted = 1;
  hide();
}
