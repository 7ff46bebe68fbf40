#pragma once
// CEntrustTodayView: today's credit orders and their cancels: one order by
// double click, the checked ones, all, all buys, all sells, and every
// order of the checked stock. Four uses: the cancel page (cancelable
// orders only, no filter box), today's orders, the compact panel (caption
// without title; reloads on the bus command "RefreshTableData") and the
// list embedded in the positions/orders/trades tabs (no caption; 成交金额).
// The group operations see only the rows the grid displays, in display
// order. The page owns its model. GUI thread only.

#include <QByteArray>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

#include "trade/credit/common/credit_page.h"
#include "trade/credit/orders/entrust_today_model.h"

class CCreditCaption;
class CheckDelegate;
class QCheckBox;
class WrapRowLayout;
class QPushButton;
class QScrollBar;
class QToolButton;
class QVBoxLayout;

namespace CreditGrid {
class GridView;
}

struct Ui_CEntrustTodayView {
  QVBoxLayout* verticalLayout = nullptr;
  WrapRowLayout* horizontalLayout = nullptr;
  QCheckBox* canBeCanceledCbx = nullptr;
  QPushButton* calcelSelectedBtn = nullptr;
  QPushButton* cancelAllBtn = nullptr;
  QPushButton* selectAllBtn = nullptr;
  QToolButton* toolButton = nullptr;
  QPushButton* cancelBuyBtn = nullptr;
  QPushButton* cancelSellBtn = nullptr;
  QPushButton* markSameStockBtn = nullptr;
  CreditGrid::GridView* entrustTable = nullptr;

  void setupUi(QWidget* page);
  void retranslateUi(QWidget* page);
};

class CEntrustTodayView : public CCreditPage {
  Q_OBJECT
 public:
  CEntrustTodayView(QelmTrade::ITrade* trade, QString params, bool embedded, bool cancelPage,
                    QWidget* parent = nullptr, bool panel = false);
  ~CEntrustTodayView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override { return m_params; }

  // Runs the cancel operation whose shortcut equals `key`; true when one ran.
  bool handleShortCut(const QString& key);
  void updateEntrustTodayInfo() { m_model->sendQueryEntrustTodayReq(); }
  int getTableCount() const;
  // Every button shows; where one line is too narrow the row goes on in
  // more, in the order 撤单, 全撤, 全选, 撤买, 撤卖, 选同证券.
  void changeSize(bool unused = false);

  void cancelSelected();
  void cancelAll();
  void cancelBuy();
  void cancelSell();
  void selectCurrentStock();
  void onSelectAllClicked();
  void showCanBeCancled(bool checked);
  void onCellCliecked(const QModelIndex& index);
  void scrollBarChanged(int value);
  void onModuleMessage(const QString& topic, const QByteArray& message);
  // Asks `question` unless confirmation is switched off.
  bool cancelConfirm(const QString& question);

  CEntrustTodayModel* model() const { return m_model.get(); }
  const Ui_CEntrustTodayView& form() const { return ui; }
  CCreditCaption* caption() const { return m_caption; }
  bool isPanel() const { return m_panel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void onGlobalMessage(const QString& topic, const QByteArray& message) override;

 private:
  void initConnect();
  void addShortCut();
  QString shortcut(int which) const;
  // Order numbers of the displayed rows that pass `take`(check, 买卖 text).
  QStringList collect(const std::function<bool(int check, const QString& bs)>& take) const;
  int checkOf(int modelRow) const;
  // Model rows in display order, without the rows the grid hides.
  QVector<int> shownRows() const;

  QString m_params;
  std::unique_ptr<CEntrustTodayModel> m_model;
  Ui_CEntrustTodayView ui;
  bool m_bAllSelected = false;
  int m_nButtonLines = 0;
  QScrollBar* m_pVScrollBar = nullptr;
  bool m_panel;
  CCreditCaption* m_caption = nullptr;
  CheckDelegate* m_check = nullptr;
};
