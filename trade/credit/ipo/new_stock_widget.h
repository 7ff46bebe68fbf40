#pragma once
// CNewStockWidget: the one-click subscription list of today's issues. One
// row per issue with a tick, the default quantity (the issue's limit or
// the market's quota, the smaller) that the user may change, and the
// planned amount of that default. "一键申购" asks twice and hands the
// chosen codes with their quantities over through SendCodeBuy; the widget
// sends nothing itself. A press within 44 px below its top drags it. GUI
// thread only; it owns its grid model.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStyledItemDelegate>

class ComDataModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace CreditGrid {
class GridView;
}

// Draws an amount column with its two decimals.
class NewStockAmountDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

struct Ui_CNewStockWidget {
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* label_limit = nullptr;
  QLabel* label_hu = nullptr;
  QLabel* label_hu_v = nullptr;
  QLabel* label_shen = nullptr;
  QLabel* label_shen_v = nullptr;
  QLabel* label_ke = nullptr;
  QLabel* label_ke_v = nullptr;
  QLabel* label_2 = nullptr;
  CreditGrid::GridView* newStockTable = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  QPushButton* pushButton_all = nullptr;
  QPushButton* pushButton_notall = nullptr;
  QPushButton* pushButton_buy = nullptr;
  QLabel* label = nullptr;

  void setupUi(QWidget* widget);
};

class CNewStockWidget : public QDialog {
  Q_OBJECT
 public:
  explicit CNewStockWidget(QWidget* parent = nullptr);
  ~CNewStockWidget() override;

  // Shanghai, Shenzhen and STAR quotas; a text that is no integer is 0.
  void SetMoney(QString shanghai, QString shenzhen, QString star);
  void SetTableData(const QList<QMap<QString, QString>>& issues);
  void adjustTable();
  // How much wider the table would need to be to show every column whole.
  int missingWidth() const;

  Ui_CNewStockWidget* form() { return &ui; }
  ComDataModel* model() const { return m_pModel; }

 signals:
  void SendCodeBuy(QHash<QString, int> codes);
  void cellClicked(int row, int column);

 public slots:
  void OnclickedAll();
  void OnclickedNotAll();
  void OnclickBuy();
  void onCellClicked(const QModelIndex& index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void editorCreated(QWidget* editor, const QModelIndex& index);
  void buttonClicked(const QModelIndex& index);
  int quotaOf(const QMap<QString, QString>& issue) const;

  Ui_CNewStockWidget ui;
  ComDataModel* m_pModel = nullptr;
  int m_shLimit = 0;
  int m_szLimit = 0;
  int m_kcLimit = 0;
  QPoint m_pressPos;
  QPoint m_pressGlobal;
  QPoint m_dragOffset;
};
