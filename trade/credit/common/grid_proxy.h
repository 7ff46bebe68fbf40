#pragma once
// The grid's row order over its model: the model's own order until a sort
// is asked for, then the rows sorted by one column's display value (stable;
// equal rows keep their model order both ways). Its indexes hold no
// pointers, so a layout change the model signals without announcing it
// first leaves nothing dangling; the proxy announces its own. A change of
// rows while sorted resets the proxy. Not owned by the model; GUI thread.

#include <QAbstractProxyModel>
#include <QVector>

#include <functional>

namespace CreditGrid {

class GridProxy : public QAbstractProxyModel {
  Q_OBJECT
 public:
  using EditDefault = std::function<QVariant(int column)>;

  explicit GridProxy(QObject* parent = nullptr);

  void setSourceModel(QAbstractItemModel* model) override;
  // Where the model gives no edit value, `fallback(column)` is shown.
  void setEditDefault(EditDefault fallback) { m_editDefault = std::move(fallback); }

  int sortColumn() const { return m_sortColumn; }
  Qt::SortOrder sortOrder() const { return m_order; }
  // Column -1 restores the model's order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  bool sorted() const { return m_sortColumn >= 0; }
  void relink();
  void resort();
  void rebuild();

  QVector<int> m_toSource;    // proxy row -> model row while sorted
  QVector<int> m_fromSource;  // model row -> proxy row while sorted
  int m_sortColumn = -1;
  Qt::SortOrder m_order = Qt::AscendingOrder;
  EditDefault m_editDefault;
  QList<QMetaObject::Connection> m_links;
};

}  // namespace CreditGrid
