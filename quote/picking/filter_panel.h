#pragma once
// Orvex::CFilterPanel (panel kind 37): a one-row strip of buttons, a
// status field and one group of widgets per condition. The user puts
// together quote conditions (a range on a snapshot figure, code or name
// equality, the limit-up and limit-down flags) and indicator conditions
// (a range on the newest value of one output line of a formula), runs
// them over the candidates (attribute 4008 adds a domain's stocks) in
// snapshot requests of 200 stocks, and the passing stocks go to the inner
// group as "AttributeChanged" 6006. Named filters are kept in
// "filter.xml" of the user configuration folder (filter_file.cpp); the
// test of one batch is DoFilter (filter_eval.cpp).
//
// The panel owns the condition widgets, which live on the host widget.
// Only the answer of the batch request in flight is taken; a run that is
// cancelled or started again drops the answers of the older one.
// GUI thread only; answers arrive queued.

#include <quote/comm/stock_code.h>
#include <quote/panels/base/base_panel.h>

#include <QDialog>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
struct SelfIndex;

namespace Orvex {

class CQuoteComm;
struct CurrStockDataEx;

// One condition of the current filter.
struct FilterElem {
  int id = 0;
  QString name;
};

// The widgets of one condition: `label` is the QLabel, or the QCheckBox of
// a flag; `left` the single edit of an equality or the lower bound of a
// range; `right` the upper bound of a range (null otherwise).
struct FilterControl {
  QWidget* label = nullptr;
  QLineEdit* left = nullptr;
  QLineEdit* right = nullptr;
};

// The formula of an indicator condition, by set and code (GBK): found in
// the store each time it is used, so a deleted one is never another.
struct zbElem {
  short set = 0;
  QByteArray code;
  int period = 4;
  int nout = 0;
  QString name;
};

// A condition as saved: texts of at most 15 bytes of UTF-8, NUL-ended; a
// flag keeps 1 (checked) or 0 in left[0].
struct FilterElemEx {
  int id = 0;
  QString name;
  char left[16] = {};
  char right[16] = {};
};

class ORVEX_EXPORT CFilterPanel : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr PanelType kKind = 37;
  static constexpr int kBatch = 200;
  static constexpr int kFirstIndicator = 4001;
  static constexpr int kLastIndicator = 4498;
  static constexpr PanelAttibute kDomainAttribute = 4008;
  static constexpr int kResultKey = 6006;

  // Widget kinds of CreateNewControl.
  enum ControlKind { kEquality = 0, kRange = 1, kFlag = 2 };

  explicit CFilterPanel(COrvexWidget* host);
  ~CFilterPanel() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, int value) override;

  // The quote conditions of the menu, in order; an id of 0 is a separator.
  static const QVector<QPair<const char*, int>>& quoteConditions();
  // The widget kind of an id (-1: none) and its label text.
  static int controlKind(int id);
  static QString labelText(int id, const QString& name);
  static bool isIndicator(int id) { return id >= kFirstIndicator && id <= kLastIndicator; }

  void OnSetting();
  void OnFilter();
  void AddFilterElem(int id, QString name);
  void OnAddZBCondition();
  void DelFilterElem(int id);
  void FreshFilterControl();
  void CreateNewControl(int kind, int id, QString label);
  void AddItem(const FilterElem& condition);
  void DestroyFilterControl(int id);
  bool NextCode();
  void response();
  void RecoverFilterState(bool running, QString status);
  void Finish();

  // filter_file.cpp
  void OnSave();
  void onLoadFilter(std::vector<FilterElemEx>& list);
  bool LoadFilter(const QString& path);
  bool SaveFilter(const QString& name);
  // Writes every saved filter through a QSaveFile: false, with a warning
  // in the log, when it cannot be written (the old file stays whole).
  bool SaveFilterFile(const QString& path);
  void FillControlValue(const std::vector<FilterElemEx>& list);
  // Copies at most 15 bytes of UTF-8 into a 16-byte field, never cutting
  // a character in two.
  static void copyText(char (&field)[16], const QByteArray& utf8);

  // filter_eval.cpp
  bool DoFilter(QVector<tagCodeWithMultiNames>& results, QVector<tagCodeWithMultiNames>& candidates,
                unsigned long first, unsigned long end);
  bool GetValue(FilterControl& control, double& lower, double& upper);

  const std::vector<FilterElem>& conditionList() const { return conditions_; }
  const QMap<int, FilterControl>& controls() const { return controls_; }
  const QMap<int, zbElem>& indicators() const { return indicators_; }
  // The store's record of an indicator condition; null once deleted.
  SelfIndex* formulaOf(const zbElem& f) const;
  // The catalogue changed ("SelfIndexStored", "SelfIndexModified"): an
  // indicator condition whose formula left it (deleted, renamed) is named
  // in the status field at once and in the log.
  void followFormulaStore();
  const QMap<QString, std::vector<FilterElemEx>>& filters() const { return filters_; }
  QVector<tagCodeWithMultiNames>& candidates() { return candidates_; }
  const QVector<tagCodeWithMultiNames>& results() const { return results_; }
  bool running() const { return running_; }
  int nextIndex() const { return nextIndex_; }
  int batchStart() const { return batchStart_; }
  const QString& filePath() const { return filePath_; }
  QPushButton* settingButton() const { return settingButton_; }
  QPushButton* filterButton() const { return filterButton_; }
  QLineEdit* statusEdit() const { return statusEdit_; }

 private:
  CQuoteComm* communicator() const;
  void startDownload();
  // One indicator condition's value for a stock; false when the kernel
  // gives none.
  bool indicatorValue(const zbElem& f, const tagCodeWithMultiNames& stock, const CurrStockDataEx& quote,
                      double& value) const;

  std::vector<FilterElem> conditions_;
  QMap<int, FilterControl> controls_;
  QMap<int, zbElem> indicators_;
  QSet<int> formulaGone_;  // indicator conditions already told of as gone
  QMap<QString, std::vector<FilterElemEx>> filters_;
  QVector<tagCodeWithMultiNames> candidates_;
  QVector<tagCodeWithMultiNames> results_;
  bool running_ = false;
  int nextIndex_ = 0;
  int batchStart_ = 0;
  uint32_t inFlight_ = 0;  // id of the batch request whose answer is awaited
  QString filePath_;

  QPushButton* settingButton_ = nullptr;
  QPushButton* filterButton_ = nullptr;
  QLineEdit* statusEdit_ = nullptr;
  QHBoxLayout* outer_ = nullptr;
  QHBoxLayout* inner_ = nullptr;
};

// A frameless dialog that nothing opens.
class ORVEX_EXPORT CFilterDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFilterDlg(QWidget* parent = nullptr);
};

}  // namespace Orvex
