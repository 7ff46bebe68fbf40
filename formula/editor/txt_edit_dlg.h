#pragma once
// CTxtEditDlg: the modal "公式编辑器" of one catalogue formula: its fields
// and its source in a QScintilla editor coloured by CScilexerEdlane, with
// completion from the document and the vocabulary; Ctrl+J opens the
// completion popup CKeyInput on the word before the cursor, which then
// follows the typing until a row is taken (Return, Tab) or it is put away
// (Escape, a click, a key that ends the word). The opener writes
// m_nSet, and for an existing formula m_nHash and m_strKey (or m_strType
// for a new one), then runs exec(). A formula the catalogue lacks opens as
// a new formula of the set. System formulas open with their fields
// disabled and the source read-only. While it exists the dialog filters
// the events of the whole application. GUI thread only.
//
// Tests, "注释" and a cancel change no formula of the catalogue or the
// store: an existing formula is edited on a copy (m_pSelf points at it), a
// new one on the catalogue's scratch record; only the submit writes them.
// The dialog opens with the keyboard in the source. Closing it by any road
// (取消, Escape, the caption's or the window's close) while the source or
// a field differs from what was shown asks "是否保存修改?": Yes submits
// (the dialog stays open when the submit is refused), No closes, Cancel
// stays. At an end nobody may be asked about it asks nothing: the source
// goes to a file of its own beside the user store (keepUnsavedWork) and
// the dialog closes.

#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <string>

#include "common/platform/program_ending.h"
#include "formula/compiler/formula_records.h"

#include "formula/editor/txt_edit_dlg_form.h"

class CKeyInput;
class CScilexerEdlane;
class ICalcKernel;
class QKeyEvent;
class QToolBar;
class QsciAPIs;
class QsciScintilla;

class CTxtEditDlg : public QDialog, public orvex::UnsavedWork {
  Q_OBJECT
  Q_INTERFACES(orvex::UnsavedWork)
 public:
  explicit CTxtEditDlg(QWidget* parent = nullptr);
  ~CTxtEditDlg() override;

  void InitComboType();
  // The tool bar over the editor; not built unless called.
  void InitToolBar();
  void UpdateKeyGuyContent();
  void ReViewSize() {}
  void ReSize(int) {}
  void DoKeyGuy();
  // Ctrl+J: the completion popup at the editor's cursor for the word
  // before it; nothing on a read-only formula.
  void OnKeyInput();
  bool CompileIt();
  void LoadFormular(unsigned int hash);
  void FillParam(int) {}
  void SaveFixTabParam(int) {}
  void ReGetCurSelf();
  // The text commands' question before the editor's text is replaced:
  // true to go on (after Yes, once saved to a file).
  bool maybeSave();
  bool SaveFile(const QString& fileName);
  void loadFile(const QString& fileName);
  void GetParam() {}
  void SetParamIndex(int) {}

 public slots:
  // The test: the form into the edited record, the source compiled for a
  // check only.
  void OnOk();
  void OnCancel();
  void OnOpenresult();
  // Test, checks, store, announce, accept. A failed step (the test stopped,
  // a check, the store refusing) keeps the dialog open with its reason and
  // the catalogue and the store as they were.
  void OnSub();
  void OnFunc();
  void OnSelchangeTypeA();
  void OnPass();
  // The information text, kept for the submit.
  void OnComent();
  void OnNew();
  void OnNewFile();
  void OnFileOpen();
  bool OnSaveFile();
  void OnPrint() {}
  void OnEditFind();
  // F3: the last search again.
  void OnEditRepeat();
  void OnEditFindPrevious() {}
  void OnEditReplace();
  void OnGoToRow();
  void OnToggleBookmark();
  void OnNextBookmark();
  void OnPrevBookmark();
  void reject() override;

 public:
  // The formula as the form holds it, changed or not, into
  // "formula-<code>-<time>.txt" beside the user store (the temporary
  // folder when that refuses it), logged with the file's path; the dialog
  // then holds nothing unsaved. When neither folder takes it, each refusal
  // and the loss are logged. Nothing when nothing is unsaved. The file is a
  // formula file (its code, Chinese name, information text and source)
  // with the form's other fields on labelled lines in front of its header
  // (kept_formula.h): the manager's import brings the formula back whole.
  void keepUnsavedWork() override;
  QByteArray keptFormulaFile() const;
  // The copy of the unsaved work that an end on another thread writes
  // (orvex::KeptCopies), set again whenever the form changes.
  void refreshKeptCopy();

  unsigned int m_nHash = 0;
  short m_nSet = 0;
  QString m_strKey;
  QString m_strType;
  QString m_strOldKey;
  QString m_strName;
  QString m_strAuthor;
  int m_nValidTime = 0;
  int m_nLevel = 0;
  int m_nChartKind = 1;
  bool m_bOutput = false;
  bool m_bPassword = false;
  QString m_strPassword;
  QString m_strExtra;
  QString m_strResult;
  QString m_strInfo;
  bool m_bOpenResult = false;
  bool m_bReadOnly = false;
  bool m_bHidden = false;
  SelfIndex* m_pSelf = nullptr;
  ICalcKernel* m_pKernel = nullptr;
  QsciScintilla* m_pEdit = nullptr;
  CScilexerEdlane* m_pLexer = nullptr;
  CKeyInput* m_pKeyInput = nullptr;
  QToolBar* m_pToolBar = nullptr;

  Ui::CTxtEditDlg ui;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void fillGroups(short set);
  void selectGroupKey(unsigned key);
  void showNewFormula();
  void showExistingFormula();
  void lockSystemFields();
  void routeToPopup(int key);
  void gotoMarker(int line);
  void fileMessage(const QString& text, const QString& name, const QString& reason);
  void inform(const QString& text, const QString& title);
  void showResult(const QString& text);
  // The test; false when it stopped before compiling, its reason in the
  // result pane.
  bool runTest();
  bool testWritesForm();
  // "文档已修改\n是否保存修改?": Yes, No, or Cancel (also for Escape).
  int askSave();
  // The fields and the source as the user can change them.
  QStringList formState() const;
  bool hasUnsavedChanges() const;
  // Writes the form as keepUnsavedWork does; true when a folder took it.
  std::function<bool()> keptWorkWriter() const;
  bool searchKey(const QKeyEvent* event);
  // The popup opened from the editor: a key it takes (true), and the word
  // before the cursor followed after the editor moved or changed.
  bool keyInputKey(const QKeyEvent* event);
  void followKeyInput();
  void acceptKeyInput();
  QString wordBeforeCursor() const;
  void placeKeyInput();
  bool storeNew(const QByteArray& code, const QByteArray& oldCode);
  bool storeExisting(const QByteArray& code, const QByteArray& oldCode);

  // The existing formula being edited: the catalogue's record copied at
  // load, its protected source (the last tested one) and whether "注释"
  // changed m_strInfo.
  bool m_bKeyInputInEdit = false;  // the popup serves the QScintilla editor
  SelfIndex m_work{};
  std::string m_workSource;
  bool m_bInfoEdited = false;
  QStringList m_shownForm;  // formState() when the formula was shown
  QString m_strLastFind;
  QsciAPIs* m_pApis = nullptr;  // the lexer's; prepared on a thread of its own
};
