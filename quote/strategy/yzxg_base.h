#pragma once
// Orvex::CYzxgBase (panel kind 90): the condition stock picker with fixed
// choices. Buttons on two tabs name data items; each opens CCwxgCond with
// the item's ready-made ranges, and a chosen range becomes a removable tag
// (at most 15). "确定" turns the tags into a plan of its own MyStrategy (a
// range gives "大于" its lower and "小于" its upper bound), offers a
// download through CDownloadDlg, evaluates the A shares on one year of day
// bars and replaces block 9999 with the picks, which go to the linked
// panels as "AttributeChanged" 6006. The block buttons send a block's
// members at once; the one-key buttons ask the one-key service (20105,
// then 20106) and send the picked stocks the same way.
//
// GUI thread only. The run stays on the GUI thread and lets pending events
// through every 20 stocks; "确定" during a run does nothing, and a block or
// one-key choice meanwhile publishes from a list of its own. The panel may
// be deleted while a nested event loop runs: nothing of it is read after.

#include <quote/comm/stock_code.h>
#include <quote/panels/base/base_panel.h>
#include <quote/services/stock_type.h>
#include <quote/strategy/cwxg_cond.h>
#include <quote/strategy/onekey_result.h>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

#include <array>

class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace Orvex {

struct BlockData;
class CLineButton;
class CQuoteComm;
class MyStrategy;
struct SingleCon;

struct Ui_CYzxgBase {
  QTabWidget* tabWidget = nullptr;
  QWidget* tabBase = nullptr;
  QWidget* tabSkill = nullptr;
  QFrame* frame_5 = nullptr;
  QLabel* label = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnClear = nullptr;
  QFrame* frame_4 = nullptr;
  std::array<CLineButton*, 15> btnCon{};
  QLabel* label_2 = nullptr;
  QProgressBar* progressBar = nullptr;
  // Condition, block and one-key buttons by object name.
  QMap<QString, QPushButton*> buttons;
  void setupUi(QWidget* host);
};

class ORVEX_EXPORT CYzxgBase : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kMaxTags = 15;
  static constexpr int kMaxConditions = 30;
  static constexpr int kResultBlock = 9999;
  static constexpr int kEventsEvery = 20;
  static constexpr int kDataItem = 2;

  explicit CYzxgBase(COrvexWidget* host);
  ~CYzxgBase() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;
  void changeSkin();

  void OnAddCondition(int kind, int id);
  void OnDelCond(int index);
  void OnClear();
  void OnOk();
  void AddCond(int relation, int kind, int id, SelCondData& entry);
  void OnCarryout();
  void OnIndustry();
  void OnConcept();
  void OnArea();
  void ExecuteMenu(QPushButton* button, QMenu& menu);
  void OnSwitchContentAction(int domain);
  void SendXGReq(int date);
  void response();
  void OnAddYJXG(int id);
  void InitCondBtn();
  static int FindCondIndex(int kind, int id);

  // Where ExecuteMenu opens a menu of `size` for `button` on a screen of
  // `available` geometry: below the button, above it when that leaves
  // the screen.
  static QPoint menuPlace(QPushButton* button, const QSize& size, const QRect& available);

  const Ui_CYzxgBase& form() const { return ui; }
  int tagCount() const { return tagCount_; }
  int planCount() const { return planCount_; }
  bool running() const { return running_; }
  int tradingDate() const { return tradingDate_; }
  const MyStrategy& engine() const { return *engine_; }
  const QMap<QString, StrategyOnekey_Result>& strategies() const { return strategies_; }
  const QVector<tagCodeWithMultiNames>& results() const { return results_; }
  const QVector<tagCodeWithMultiNames>& domainStocks() const { return domainStocks_; }
  // Kind, item id and entry index of tag slot i.
  struct TagSlot {
    CLineButton* button = nullptr;
    int kind = 0;
    int id = 0;
    int entry = 0;
  };
  const TagSlot& tag(int i) const { return tags_[size_t(i)]; }

 private:
  // Offers the download and runs the dialog; true when it finished.
  bool download();
  // Evaluates the domain; false when the panel went away meanwhile.
  bool evaluate();
  void publish(const QVector<tagCodeWithMultiNames>& stocks);
  void blockMenu(QPushButton* button, const QVector<BlockData>& blocks, int base);
  void takeStrategies(const char* answer, int bytes);
  void takePick(const char* answer, int bytes);
  void connectButtons();
  CQuoteComm* communicator() const;
  QString categoryName() const;

  QDateTime calcEnd_;
  QDateTime calcStart_;
  QDateTime condDate_;
  QMap<QString, StrategyOnekey_Result> strategies_;
  QVector<tagCodeWithMultiNames> domainStocks_;
  QVector<tagCodeWithMultiNames> results_;
  std::array<GpDomain_Struct, 100> domains_{};
  int domainCount_ = 1;
  Ui_CYzxgBase ui;
  bool running_ = false;
  std::array<TagSlot, kMaxTags> tags_{};
  MyStrategy* engine_ = nullptr;
  SingleCon* scratch_ = nullptr;
  int planCount_ = 0;
  int anyFlag_ = 0;
  int tagCount_ = 0;
  int tradingDate_ = -1;
  bool prepared_ = false;  // the engine holds calculation data
};

}  // namespace Orvex
