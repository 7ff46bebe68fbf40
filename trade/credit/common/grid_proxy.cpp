#include "trade/credit/common/grid_proxy.h"

#include "trade/credit/common/grid_view.h"

#include <algorithm>
#include <numeric>

namespace CreditGrid {

namespace {

bool numeric(const QVariant& v) {
  switch (v.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

// Numbers before texts, numbers by value and texts by their characters,
// so a column that mixes both ("--" among prices) still has one order.
bool lessThan(const QVariant& a, const QVariant& b) {
  const bool na = numeric(a), nb = numeric(b);
  if (na != nb) return na;
  if (na) return a.toDouble() < b.toDouble();
  return a.toString() < b.toString();
}

QVariant sortKey(const QModelIndex& index) {
  const QVariant key = index.data(SortRole);
  return key.isValid() ? key : index.data(Qt::DisplayRole);
}

}  // namespace

GridProxy::GridProxy(QObject* parent) : QAbstractProxyModel(parent) {}

void GridProxy::setSourceModel(QAbstractItemModel* model) {
  beginResetModel();
  for (const auto& link : m_links) disconnect(link);
  m_links.clear();
  QAbstractProxyModel::setSourceModel(model);
  relink();
  rebuild();
  endResetModel();
}

void GridProxy::relink() {
  QAbstractItemModel* model = sourceModel();
  if (!model) return;
  auto rowsAboutTo = [this](const QModelIndex& parent, int first, int last, bool insert) {
    if (parent.isValid()) return;
    if (sorted())
      beginResetModel();
    else if (insert)
      beginInsertRows(QModelIndex(), first, last);
    else
      beginRemoveRows(QModelIndex(), first, last);
  };
  auto rowsDone = [this](const QModelIndex& parent, bool insert) {
    if (parent.isValid()) return;
    if (sorted()) {
      rebuild();
      endResetModel();
    } else if (insert) {
      endInsertRows();
    } else {
      endRemoveRows();
    }
  };
  auto reset = [this] { beginResetModel(); };
  auto resetDone = [this] {
    rebuild();
    endResetModel();
  };
  m_links << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                     [=](const QModelIndex& p, int f, int l) { rowsAboutTo(p, f, l, true); })
          << connect(model, &QAbstractItemModel::rowsInserted, this,
                     [=](const QModelIndex& p, int, int) { rowsDone(p, true); })
          << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                     [=](const QModelIndex& p, int f, int l) { rowsAboutTo(p, f, l, false); })
          << connect(model, &QAbstractItemModel::rowsRemoved, this,
                     [=](const QModelIndex& p, int, int) { rowsDone(p, false); })
          << connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, reset)
          << connect(model, &QAbstractItemModel::columnsInserted, this, resetDone)
          << connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, reset)
          << connect(model, &QAbstractItemModel::columnsRemoved, this, resetDone)
          << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, reset)
          << connect(model, &QAbstractItemModel::modelReset, this, resetDone)
          << connect(model, &QAbstractItemModel::headerDataChanged, this, &GridProxy::headerDataChanged)
          << connect(model, &QAbstractItemModel::layoutChanged, this, [this] { resort(); })
          << connect(model, &QAbstractItemModel::dataChanged, this,
                     [this](const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles) {
                       if (!tl.isValid() || !br.isValid()) return;
                       if (sorted()) {
                         resort();
                         emit dataChanged(index(0, tl.column()), index(rowCount() - 1, br.column()), roles);
                       } else {
                         emit dataChanged(index(tl.row(), tl.column()), index(br.row(), br.column()), roles);
                       }
                     });
}

void GridProxy::rebuild() {
  m_toSource.clear();
  m_fromSource.clear();
  if (!sorted() || !sourceModel()) return;
  const int rows = sourceModel()->rowCount();
  QVector<QVariant> keys(rows);
  for (int r = 0; r < rows; ++r) keys[r] = sortKey(sourceModel()->index(r, m_sortColumn));
  m_toSource.resize(rows);
  std::iota(m_toSource.begin(), m_toSource.end(), 0);
  if (m_order == Qt::AscendingOrder)
    std::stable_sort(m_toSource.begin(), m_toSource.end(),
                     [&](int a, int b) { return lessThan(keys[a], keys[b]); });
  else
    std::stable_sort(m_toSource.begin(), m_toSource.end(),
                     [&](int a, int b) { return lessThan(keys[b], keys[a]); });
  m_fromSource.resize(rows);
  for (int p = 0; p < rows; ++p) m_fromSource[m_toSource[p]] = p;
}

// Announces a layout change itself (the model may not have), moving every
// persistent index to where its model row now stands.
void GridProxy::resort() {
  emit layoutAboutToBeChanged();
  const QVector<int> before = m_toSource;
  rebuild();
  const QModelIndexList old = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(old.size());
  for (const QModelIndex& index : old) {
    int sourceRow = index.row();
    if (!before.isEmpty()) sourceRow = index.row() < before.size() ? before[index.row()] : -1;
    int row = sourceRow;
    if (sorted()) row = sourceRow >= 0 && sourceRow < m_fromSource.size() ? m_fromSource[sourceRow] : -1;
    moved << (row >= 0 ? this->index(row, index.column()) : QModelIndex());
  }
  changePersistentIndexList(old, moved);
  emit layoutChanged();
}

void GridProxy::sort(int column, Qt::SortOrder order) {
  if (!sourceModel() || column >= sourceModel()->columnCount()) column = -1;
  if (column < 0 && !sorted()) return;
  m_sortColumn = column;
  m_order = order;
  resort();
}

QModelIndex GridProxy::mapToSource(const QModelIndex& proxyIndex) const {
  if (!proxyIndex.isValid() || !sourceModel()) return QModelIndex();
  int row = proxyIndex.row();
  if (sorted()) row = row < m_toSource.size() ? m_toSource[row] : -1;
  return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex GridProxy::mapFromSource(const QModelIndex& sourceIndex) const {
  if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel()) return QModelIndex();
  int row = sourceIndex.row();
  if (sorted()) row = row < m_fromSource.size() ? m_fromSource[row] : -1;
  return index(row, sourceIndex.column());
}

QModelIndex GridProxy::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
    return QModelIndex();
  return createIndex(row, column);
}

QModelIndex GridProxy::parent(const QModelIndex&) const { return QModelIndex(); }

int GridProxy::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !sourceModel()) return 0;
  return sorted() ? m_toSource.size() : sourceModel()->rowCount();
}

int GridProxy::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !sourceModel()) return 0;
  return sourceModel()->columnCount();
}

bool GridProxy::hasChildren(const QModelIndex& parent) const {
  return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QVariant GridProxy::data(const QModelIndex& index, int role) const {
  QVariant value = QAbstractProxyModel::data(index, role);
  if (!value.isValid() && role == Qt::EditRole && index.isValid() && m_editDefault)
    return m_editDefault(index.column());
  return value;
}

// Columns are never moved: a caption needs no row to be mapped through.
// A model may answer every role with its caption text; where the header
// expects a size, picture, font, colour or order, a text is dropped.
QVariant GridProxy::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!sourceModel()) return QVariant();
  if (orientation == Qt::Vertical && sorted())
    section = section >= 0 && section < m_toSource.size() ? m_toSource[section] : -1;
  QVariant value = sourceModel()->headerData(section, orientation, role);
  switch (role) {
    case Qt::SizeHintRole:
    case Qt::DecorationRole:
    case Qt::FontRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::CheckStateRole:
    case Qt::InitialSortOrderRole:
      if (value.userType() == QMetaType::QString) return QVariant();
      break;
    default:
      break;
  }
  return value;
}

}  // namespace CreditGrid
