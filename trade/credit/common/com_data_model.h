#pragma once
// ComDataModel: the item model of every credit grid. Rows are lists of cell
// texts; a page stages them (m_rowCount = 0, addDeqeue per row) and
// publishes them with updateGrid, which tells views only the difference in
// rows plus one data change and one layout change. Rows are overwritten in
// place and trimmed from the end. Texts become typed values only when a
// view asks, by the column's data type. A decimal column shows its numbers
// with the decimals of its field (two unless told, or those of the row's
// security for a price) and keeps a text that is no number as it is; the
// sort role gives the number itself. GUI thread only.

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "trade/credit/common/grid_view.h"

class ComDataModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  using ColorRule = std::function<int(int row)>;

  explicit ComDataModel(QObject* parent = nullptr);

  // Stages one row: replaces the held row at m_rowCount, or appends.
  void addDeqeue(QStringList row);
  void updateGrid();
  // Out-of-range cells are ignored (setData) or read as "" (getData).
  void setData(int row, int col, QString text);
  QString getData(int row, int col) const;
  void setHeaderList(QStringList headers, Qt::Orientation orientation);
  void setDataType(QList<CreditGrid::DataType> types);
  void setEditCols(QList<int> cols);
  // Gives every decimal column of the view a numeric editor (0 to
  // 1,000,000,000, 3 decimals); null does nothing.
  void setView(CreditGrid::GridView* view);
  void setColorBase(int column, QColor up, QColor level, QColor down, bool wholeRow, ColorRule rule);
  // Decimals a decimal column shows: a fixed count, or those of the
  // security whose code (and market) the row holds in other columns.
  void setDecimals(int column, int decimals);
  void setPriceDecimals(int column, int codeColumn, int marketColumn = -1);
  // From the answer field of each column: a field naming a price shows the
  // security's decimals (code from "stkcode", market from "market"), every
  // other decimal column two.
  void setFieldDecimals(const QStringList& fields);
  // The text a decimal cell shows; the cell text itself in other columns.
  QString displayText(int row, int col) const;

  // Rows held, which may exceed the staged count until updateGrid.
  int heldRows() const { return static_cast<int>(m_rows.size()); }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Staged row count; written 0 by the pages before restaging.
  int m_rowCount = 0;

 private:
  bool validCell(const QModelIndex& index) const;
  QVariant typedValue(int row, int col) const;
  QVariant sortValue(int row, int col) const;
  int decimalsOf(int row, int col) const;
  QVariant foreground(int row, int col) const;

  // Drops a share of the rows a publication took away, the rest later.
  void dropSome();

  int m_defaultFlags;
  std::deque<QStringList> m_rows;
  // Rows taken away, freed a share per turn of the event loop: freeing tens
  // of thousands of rows at once holds the GUI thread for tens of ms.
  std::vector<QStringList> m_dropping;
  QTimer m_dropTimer;
  QStringList m_columnTitles;
  QList<CreditGrid::DataType> m_dataTypes;
  QList<int> m_editCols;
  int m_showRowCount = 0;
  int m_colorBaseColumn = 0;
  QColor m_upColor, m_levelColor, m_downColor;
  std::map<int, ColorRule> m_colorRules;
  bool m_colorWholeRow = false;
  struct Decimals {
    int fixed = 2;
    int codeColumn = -1;
    int marketColumn = -1;
  };
  std::map<int, Decimals> m_decimals;
  // While updateGrid announces a change, the row count views are told of
  // (before, then after it), so the count stays consistent with the signals.
  int m_announcedRows = -1;
};
