#pragma once
// CIDEMainWnd: the modal "公式管理器", the catalogue as a tree of sets,
// groups and formulas in four views (0 by group, 1 all, 2 system, 3 user),
// with the commands that open, create and delete formulas, keep groups and
// pick a formula for the caller ("select" on "FormularNotify").
//
// The store removes a deleted formula and moves later ones up, so the
// window keeps (set, code) copies of what it deleted, never addresses.
// GUI thread only.

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/editor/edlane_global.h"
#include "formula/editor/manager_forms.h"

class QTreeWidgetItem;
class ICalcKernel;

// A formula file database nothing uses: its operations do nothing.
class CFormularDB {
 public:
  CFormularDB();
  virtual ~CFormularDB();
  bool Export2File(QString file, SelfIndex* record);
  bool Import2Self(QString file, QVector<SelfIndex>& records);

  static char m_szSelfDB[256];

 private:
  SelfIndex m_self;
  QByteArray m_first;
  QByteArray m_second;
};

struct EXPEND_NODE {
  QString strName;
  QString strParent;
};

// A name that m_check refuses (it tells the user why, over the dialog)
// keeps the dialog open with the name typed; OK or Return in the field.
using NameCheck = std::function<bool(QDialog* dialog, const QString& name)>;

class CGroupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CGroupDlg(QWidget* parent = nullptr);
  ~CGroupDlg() override;

 public slots:
  void OnOk();
  void OnCancel();

 public:
  QString m_strName;
  NameCheck m_check;

 private:
  Ui::CGroupDlg ui;
};

class CRenameDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CRenameDlg(QWidget* parent = nullptr);
  ~CRenameDlg() override;

  void Init();
  void OnOk();
  void OnCancel();

  QString m_strNewName;
  QString m_strOldName;
  NameCheck m_check;  // given m_strNewName, after m_strOldName is read back

 private:
  Ui::CRenameDlg ui;
};

class EDLANE_EXPORT CIDEMainWnd : public QDialog {
  Q_OBJECT
 public:
  explicit CIDEMainWnd(QWidget* parent = nullptr);
  ~CIDEMainWnd() override;

  // Rejected at once, without showing, when the first activation password
  // was not set while the window was built.
  int exec() override;

  void InitData();
  void UpdateTree();
  void OnBgsz();
  void OnBall();
  void OnSysFormular();
  void OnUserFormular();
  void OnRef();
  short GetSet() const;
  QString GetKeyName() const;
  QString GetGroupName() const;
  unsigned GetGroupKey() const;
  bool IsDeleted(const SelfIndex* rec) const;
  bool IsDepend(const QString& name, const QString& parent) const;
  void OnBrows();
  void OnTreeItemDoubleClicked(QTreeWidgetItem* item, int column);
  void OnNewgs();
  void OnBnClickedSelectok();
  void OnBnClickedOk();
  void OnClose();
  void OnTreeCurrentItemExpand(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void OnTreeItemExpand(QTreeWidgetItem* item);
  void OnTreeItemPressed(QTreeWidgetItem* item, int column);
  void OnGscfg();
  void LoadKeyFunc();

  // Groups and deletion.
  void OnNewgrp();
  void OnClickModifyGroup();
  void OnDelgroup();
  void OnDelgs();
  void OnDeldb();

  // The activation password of import and export.
  void OnBnClickedBtnModifyactive();

  // Export to formula files ("FNC", or "PFNC" enciphered with the
  // formula's password).
  void OnExport();
  bool ExportFormula(QString code);
  QString CreateExportFileDiret();
  bool ExportGroup(int set, unsigned groupKey, QString path);
  bool ExportFormultoDirect(short set, QString code, QString dir);

  // Import of formula files into the current set and group.
  void OnImport();
  bool RepeatFormula(int set, QString code);
  bool DeleteGs(QString code, QString& message);
  struct ImportText;

  static bool m_bNeedAuth;
  static const unsigned SystemGroupKeys[16];
  static constexpr unsigned kOtherGroupKey = 2093844373u;

  Ui::widget ui;
  AuthorizeInfo m_authCode;
  std::map<short, QTreeWidgetItem*> m_mapSetItem;
  unsigned m_nGroupKey = 0;
  // (set, code) of the formulas deleted through this window.
  std::vector<std::pair<short, QByteArray>> m_vecDeleted;
  std::vector<EXPEND_NODE> m_vecExpend;
  short m_nCurSet = 0;
  int64_t m_nCurIndex = -1;
  int m_nShowMode = 0;
  CFormularDB m_formularDB;

 private:
  void inform(const QString& text, const QString& title = QString());
  // The same over another of the manager's dialogs.
  static void informOver(QWidget* parent, const QString& text);
  // "是"/"否" before something goes; true for 是.
  bool confirm(const QString& question);
  // Deletes the set's formulas of the group; false at the first the store
  // refused, the others kept.
  bool deleteGroupFormulas(short set, unsigned key);
  // The current group (m_nGroupKey) renamed in the set.
  bool renameGroup(short set, const QString& newName);
  bool isSetRow(const QTreeWidgetItem* row) const;
  const QTreeWidgetItem* groupLevelRow() const;
  void noteDeleted(short set, const char* code);
  // Codes stored again (an accepted editor) are no longer deleted.
  void forgetStoredAgain();
  void sendDel();
  // One file's result lines; the notices of what was stored go to `notices`.
  QString importFile(const QString& path, QList<QByteArray>& notices);
  QString importOne(ICalcKernel* kernel, const ImportText& text, const QByteArray& passwordForm,
                    QList<QByteArray>& notices);
  void firstActivation();
  // The activation password asked before import and export; true when
  // the switch is off or the password was given.
  bool checkActivation(const QString& prompt);
  // A formula's password asked in check mode; true without one.
  bool checkPassword(const SelfIndex& rec);

  bool m_bActivationRefused = false;
};
