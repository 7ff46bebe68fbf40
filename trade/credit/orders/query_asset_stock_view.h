#pragma once
// CQueryAssetStockView: the positions page of the credit account: the
// account summary row, the query caption and the positions grid whose
// prices, values and profits follow the trade module's pushed last prices
// (subscribed after each finished loop, business type 1). Embedded in
// another page it shows no summary and no title and never subscribes. With
// the stock-changed flag a double click also sends "StockChanged" on the
// page's message group and group topic. Owns its model. GUI thread only.

#include <QString>

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CQueryAssetStockModel;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
namespace CreditGrid {
class GridView;
}

struct Ui_CQueryAssetStockView {
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* assetHlayout = nullptr;
  QComboBox* currencyTypeCombx = nullptr;
  // The six name and value labels, in as many rows as the width needs.
  QWidget* assetSummary = nullptr;
  QGridLayout* summaryGrid = nullptr;
  QLabel* totalAssetLbl = nullptr;
  QLabel* totalAssetShowLbl = nullptr;
  QLabel* marketValueLbl = nullptr;
  QLabel* marketValueShowLbl = nullptr;
  QLabel* availableLbl = nullptr;
  QLabel* availableShowLbl = nullptr;
  QLabel* desirableLbl = nullptr;
  QLabel* desirableShowLbl = nullptr;
  QLabel* remainingLbl = nullptr;
  QLabel* remainingShowLbl = nullptr;
  QLabel* netWorthLbl = nullptr;
  QLabel* netWorthShowLbl = nullptr;
  CreditGrid::GridView* stockTable = nullptr;
  void setupUi(QWidget* page);
};

class CQueryAssetStockView : public CCreditPage {
  Q_OBJECT
 public:
  CQueryAssetStockView(QelmTrade::ITrade* trade, QString params, bool embedded, bool credit,
                       QWidget* parent = nullptr, bool stockChanged = false);
  ~CQueryAssetStockView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override;

  void updateAssetStockInfo();
  QWidget* getTable() const;
  int getTableCount() const;
  CQueryAssetStockModel* model() const { return m_pModel; }
  const Ui_CQueryAssetStockView& form() const { return ui; }
  CCreditCaption* caption() const { return m_pCaption; }
  QString senderId() const { return m_senderId; }

  void assetDataUpdated();
  void updateSubscribeInfo();
  void tableDoubleClicked(const QModelIndex& modelIndex);

 signals:
  void stkTableDoubleClicked(QString code);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the summary's pairs, as many to a row as fit whole.
  void arrangeSummary();

  Ui_CQueryAssetStockView ui;
  CQueryAssetStockModel* m_pModel = nullptr;
  CCreditCaption* m_pCaption = nullptr;
  bool m_bStockChanged;
  bool m_bEmbedded;
  QString m_senderId;
  QString m_params;
};
