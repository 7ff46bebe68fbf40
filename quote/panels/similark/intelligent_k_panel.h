#pragma once
// Orvex::CIntelligentKPanel (panel kind 28): the similar-K page. Three
// ready-made lists of similar-K matches from the web functions
// "最可能上涨", "匹配涨最优" and "今日最相似", chosen on a three-item switch
// bar and shown in the page's own result grid, and a search for one stock
// (an edit with the keyboard wizard and a search button). Opening a stock
// asks the screen for the similar-K view of it ("SwitchView" {"type": 20}
// to the screen group) once the similar-K search has an answer for it.
//
// The lists are refreshed 100 ms after `create` and then every 15 s by a
// chain of three GET requests ("今日最相似" with top=10, then the other
// two), each ending the chain when its URL is empty or it fails. The chain
// runs on the event loop without waiting: one chain at a time (a tick
// while one runs is ignored), and answers that arrive for a deleted page
// are dropped with the page's requests.
//
// The grid is a second panel in the same host, painted and fed input by
// the page; it has the page's screen and message groups. The edit, button,
// switch bar and wizard are children of the host widgets. GUI thread only.

#include <quote/panels/similark/intelligent_k_grid.h>
#include <quote/panels/stock/stock_panel.h>

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QVector>

class QLineEdit;
class QNetworkReply;
class QTimer;
class CImageButton;

namespace Orvex {

class CKeyGuy;
class CSwitchEx;

class ORVEX_EXPORT CIntelligentKPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kMinWidth = 600;
  static constexpr int kMinHeight = 300;
  static constexpr int kDomain = 9102;

  explicit CIntelligentKPanel(COrvexWidget* host);
  ~CIntelligentKPanel() override;

  bool setScreenGroup(QByteArray group) override;
  bool setMessageGroup(QByteArray group) override;
  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 6001: the stock becomes current and opens 100 ms later.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;

  void InitSwitch();
  // 0 most likely, 1 best matched, 2 most similar; others do nothing.
  void OnSwitchItemChanged(int index);
  // Starts the refresh chain unless one runs.
  void ReqData();
  // Opens the first non-index stock whose code is the edit's text.
  void OnSearch();
  void keyguyFinished(QJsonObject content);
  void OnTimerSimK();
  void OpenSimilK(tagCodeWithMultiNames stock);

  // State, for hosts and tests.
  CIntelligentKGrid* grid() const { return grid_; }
  CSwitchEx* switchBar() const;
  QLineEdit* edit() const;
  CImageButton* searchButton() const;
  CKeyGuy* keyGuy() const;
  QTimer* openTimer() const { return openTimer_; }
  QTimer* refreshTimer() const { return refreshTimer_; }
  const QVector<SKMatchData>& mostSimilar() const { return mostSimilar_; }
  const QVector<SKMatchData>& bestMatched() const { return bestMatched_; }
  const QVector<SKMatchData>& mostLikely() const { return mostLikely_; }
  // 0 while no chain runs, else the step waiting for its answer (1-3).
  int refreshStep() const { return step_; }

 private:
  // Sends the request of chain step `step`; ends the chain when its URL is
  // empty.
  void requestStep(int step);
  void stepAnswered();
  void endChain();

  QPointer<CIntelligentKGrid> grid_;
  QPointer<CSwitchEx> switch_;
  QPointer<QLineEdit> edit_;
  QPointer<CImageButton> button_;
  QPointer<CKeyGuy> keyGuy_;
  QTimer* openTimer_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QVector<SKMatchData> mostSimilar_;
  QVector<SKMatchData> bestMatched_;
  QVector<SKMatchData> mostLikely_;
  QNetworkAccessManager network_;
  QNetworkReply* reply_ = nullptr;
  QTimer* replyTimer_ = nullptr;
  int step_ = 0;
};

}  // namespace Orvex
