#pragma once
// Orvex::CMySelGpDlg, the condition stock-picking dialog ("选股器"): the
// user builds a plan condition by condition from a tree of indicator
// formulas, data items and condition formulas, saves and loads plans as
// ".sel" files of the plan folder, chooses the stock domain and the
// period, and runs the plan over the domain. A finished run replaces the
// user block 9999 with the picked stocks and sends "SwitchView" (view 33
// of block 9999) on the screen group. A view creates it by class name
// (registered at library load) and deletes it when it closes.
//
// Everything runs on the GUI thread. A run processes pending events every
// 20 stocks, so the slots run in the middle of it; the controls that
// could change the plan are disabled meanwhile, "停止选股" ends the run at
// the next check and a close during a run waits for the run to end.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/stock_type.h>

#include "common/platform/program_ending.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class CCaptionBar;
class ICalcKernel;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
struct SelfIndex;

namespace Orvex {

class CDescFormDlg;
class COrvexGlobal;
class CQuoteComm;
class MyStrategy;
struct SingleCon;

// The dialog's form (860 x 550).
struct Ui_CMySelGpDlg {
  CCaptionBar* caption = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  QTreeWidget* ZBTree = nullptr;
  QGroupBox* groupBox_param = nullptr;
  QGroupBox* groupBox_3 = nullptr;
  QLabel* label_date = nullptr;
  QDateTimeEdit* dateTimeEdit = nullptr;
  QComboBox* comboBox_mainLine = nullptr;
  QComboBox* comboBox_proc = nullptr;
  QComboBox* comboBox_ortherline = nullptr;
  QLabel* label_dyna = nullptr;
  QGroupBox* groupBox_4 = nullptr;
  QListWidget* list_conditon = nullptr;
  QRadioButton* radioButton_and = nullptr;
  QRadioButton* radioButton_or = nullptr;
  QPushButton* addConditionBtn = nullptr;
  QPushButton* delConditionBtn = nullptr;
  QPushButton* loadConditionBtn = nullptr;
  QPushButton* saveConditionBtn = nullptr;
  QPushButton* useExplainBtn = nullptr;
  QGroupBox* groupBox_explain = nullptr;
  QTextEdit* textEdit_explain = nullptr;
  QGroupBox* groupBox_6 = nullptr;
  QLineEdit* lineEdit_domain = nullptr;
  QPushButton* changDomainBtn = nullptr;
  QGroupBox* groupBox_7 = nullptr;
  QComboBox* comboBox_period = nullptr;
  QLabel* label_status = nullptr;
  QProgressBar* progressBar = nullptr;
  QPushButton* closeBtn = nullptr;
  QLabel* label_2 = nullptr;
  QLineEdit* totalGPNum = nullptr;
  QLabel* label_3 = nullptr;
  QLineEdit* selectedGPNum = nullptr;
  QPushButton* executeBtn = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CMySelGpDlg : public QDialog, public orvex::UnsavedWork {
  Q_OBJECT
  Q_INTERFACES(orvex::UnsavedWork)
 public:
  static constexpr int kMaxConditions = 30;
  static constexpr int kMaxDomains = 100;
  static constexpr int kResultBlock = 9999;
  static constexpr int kViewType = 33;
  // The group key of the fallback group "其他".
  static constexpr int kOtherGroup = 2093844373;
  static constexpr int kGroupKind = 10000;   // + the formula set
  static constexpr int kEventsEvery = 20;    // stocks between event rounds
  static constexpr int kPlanNameMax = 100;   // characters of a plan file name

  // Through the process's context (COrvexGlobal::Instance).
  Q_INVOKABLE CMySelGpDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CMySelGpDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  ~CMySelGpDlg() override;

  // The path of a plan file named by the user, inside `folder`: a plain
  // name (no separators, "..", leading dot or control characters, at most
  // kPlanNameMax characters) + ".sel". Empty for any other name.
  static QString PlanFilePath(const QString& folder, const QString& name);

  // Editing.
  void SetDomainStr();
  void FillTree();
  void OnTreeItemClicked(QTreeWidgetItem* item, int column);
  void ShowTypeInfo();
  void ShowConInfo();
  void FillConInfo();
  void RefreshOther();
  void DynaShow();
  void OnSelChangeProcCombo(int index);
  void OnAddcondition();
  void OnDelCondition();
  void OnChangeDomain();
  void OnSaveCondition();
  void OnLoadCondition();
  void OnIndexInfomation();
  void EnableOther();
  void DisableOther();
  void OnCancel();
  // The catalogue changed: the tree lists the formulas anew, the selected
  // formula and every formula condition find theirs again by code, and a
  // condition whose formula left is named in the status line and the log
  // (a run refuses it).
  void followFormulaStore();

  // The run.
  void OnExecute();
  void CarryoutToBlock(int unused = 0);
  bool needDownloadBG();
  void downloadZSKLineData();
  void response();

  // What the dialog holds, for its owners and tests.
  const Ui_CMySelGpDlg& form() const { return ui; }
  MyStrategy& plan() { return *plan_; }
  const SingleCon& scratch() const { return *scratch_; }
  CDescFormDlg* paramPanel() const { return panel_; }
  int conditionCount() const { return ConditionNum; }
  int selectedKind() const { return selKind_; }
  int selectedIndex() const { return selIndex_; }
  bool allConditions() const { return allFlag_; }
  bool hasRanking() const { return sortFlag_; }
  bool isRunning() const { return running_; }
  bool isIdle() const { return idle_; }
  const QVector<GpDomain_Struct>& domains() const { return domains_; }
  const QVector<tagCodeWithMultiNames>& domainStocks() const { return domainStocks_; }
  const QVector<tagCodeWithMultiNames>& resultStocks() const { return results_; }
  QString planScript() const { return script_; }

 Q_SIGNALS:
  void dynChangeZbParam();

 public Q_SLOTS:
  // During a run: stops it and ends the dialog once it ended. Conditions
  // added or deleted since the last save or load are asked about first
  // (是 saves, 否 drops them, 取消 stays; no 取消 while the program
  // closes), unless nobody may be asked: then they are kept aside.
  void reject() override;

 public:
  // The conditions not saved go to a plan file of their own in the plan
  // folder ("未保存方案-<time>.sel"), named in the log.
  void keepUnsavedWork() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CQuoteComm* communicator() const;
  QString planFolder() const;
  // The conditions and the explanation as a plan file at `path`, through
  // the one user-file writer; false with the reason in *error.
  bool writePlan(const QString& path, QString* error);
  // The conditions and the explanation as a plan file's bytes; empty when
  // the plan cannot be written out.
  QByteArray planBytes();
  // The copy of the unsaved conditions that an end on another thread
  // writes (orvex::KeptCopies), set again whenever they change.
  void refreshKeptCopy();
  void fillFormulaNode(QTreeWidgetItem* node, short set, int groupKind);
  bool priced() const;
  void addLineEntries(QComboBox* box) const;
  void refuse(const QString& text);
  // True when the dialog may close: nothing unsaved, or the user said so.
  bool mayDropConditions();
  bool parameterText(int kind, QString& out);
  void fillScratch(const QString& text, int date, double value, const QString& operand);
  void refreshDomainStocks();
  bool offerDownload();
  void runPlan(int period);
  void finishRun(int total);
  void showShare(int picked, int total);
  void requestIndexBars(short setcode, const char* code, quint32 from, quint32 to, short period);

  COrvexGlobal& context_;
  Ui_CMySelGpDlg ui;
  QByteArray screenGroup_;
  QByteArray msgGroup_;
  ICalcKernel* kernel_ = nullptr;
  std::unique_ptr<MyStrategy> plan_;
  std::unique_ptr<SingleCon> scratch_;
  short selKind_ = -1;
  short selIndex_ = -1;
  SelfIndex* formula_ = nullptr;
  QByteArray selCode_;  // GBK code of the selected formula
  int ConditionNum = 0;
  bool conditionsChanged_ = false;  // since the last save or load
  bool allFlag_ = false;
  std::atomic<bool> sortFlag_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> idle_{true};
  bool closeAfterRun_ = false;
  QVector<GpDomain_Struct> domains_;
  QVector<tagCodeWithMultiNames> domainStocks_;
  QVector<tagCodeWithMultiNames> results_;
  QString lastOperand_;
  QString unit_;
  QString script_;
  QDateTime calcEnd_;
  QDateTime calcStart_;
  QFrame* paramFrame_ = nullptr;
  CDescFormDlg* panel_ = nullptr;
  // The last bar of each index's previous page, by code.
  QHash<QByteArray, quint32> lastPage_;
};

}  // namespace Orvex
