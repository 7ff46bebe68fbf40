#pragma once
// CKeyInput: the word-completion popup. Its owner passes it the keys of a
// word being typed, shows it at the text cursor and, after OnOk, replaces
// InputLength() characters before the cursor with editText(). The popup
// keeps no link to any editor. Candidate kinds: 0 colour, system keyword
// or reserved word; 1 registered function; 2 catalogue formula; 3 word of
// the formula text. GUI thread only.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

#include "formula/editor/formular_tables.h"
#include "formula/editor/key_input_form.h"

class QStandardItemModel;

class CKeyInput : public QDialog {
  Q_OBJECT
 public:
  explicit CKeyInput(QWidget* parent = nullptr);
  ~CKeyInput() override;

  // One key: its low 8 bits as a character. Letters, digits, '?' and '.'
  // extend the word; any other key empties it.
  void Input(int key);
  // Starts over with `word` as the word typed so far (the accepted flag
  // cleared) and recomputes the candidates.
  void SetWord(const QString& word);
  void CalcMatched();
  // Backspace; cancels the popup when the word becomes empty.
  void DelChar();
  void OnCancel();
  void OnKeyDown();
  void OnKeyUp();
  // Takes the current row's word (the typed word without a current row).
  void OnOk();

  QString editText() const { return m_strWord; }
  int InputLength() const { return m_strInput.size(); }
  void setWords(const QStringList& words) { m_lstWords = words; }

  const std::vector<KeyGuyContent>& candidates() const { return m_vecMatched; }
  int acceptedRow() const { return m_nSelRow; }
  bool accepted() const { return m_bAccepted != 0; }

 private:
  void addRow(int kind, const QString& word, const QString& text);
  int currentRow() const;
  void selectRow(int row);

  Ui::CKeyInput ui;
  QString m_strWord;
  QString m_strInput;
  std::vector<KeyGuyContent> m_vecMatched;
  int m_nSelRow = 0;
  int m_bAccepted = 0;
  QStringList m_lstWords;
  QStandardItemModel* m_pModel = nullptr;
  QStringList m_lstOffered;
};
