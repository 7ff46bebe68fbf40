/*
 * Holds a flat grid of cell texts and brings it to the view in two steps. A refill starts with
 * m_rowCount at 0 and stages rows with addDeqeue; updateGrid then compares the staged count with
 * the count last shown and announces the difference. Cells stay strings, and data() makes a
 * number, a formatted amount, a sort key or a colour of them when asked, by the types and rules
 * kept per column. Titles and types are set first, because cell access, setView and
 * setFieldDecimals read them. Removed rows are freed later, in slices, by a timer.
 */
#include "trade/credit/common/com_data_model.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"

using CreditGrid::DataType;

namespace {

// Rows freed per turn of the event loop (about a millisecond's work).
constexpr size_t kDropRows = 2000;

}  // namespace

ComDataModel::ComDataModel(QObject* parent)
    : QAbstractItemModel(parent), m_defaultFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled) {
  m_dropTimer.setSingleShot(true);
  // A zero interval fires once pending events are worked off, so freeing rows takes turns with
  // painting and input.
  m_dropTimer.setInterval(0);
  connect(&m_dropTimer, &QTimer::timeout, this, &ComDataModel::dropSome);
}

void ComDataModel::dropSome() {
  // Takes rows from the back and starts the timer again while some remain: 4500 rows go to 2500,
  // then 500, then 0.
  const size_t keep = m_dropping.size() > kDropRows ? m_dropping.size() - kDropRows : 0;
  m_dropping.resize(keep);
  if (!m_dropping.empty()) m_dropTimer.start();
}

void ComDataModel::addDeqeue(QStringList row) {
  // After a reset of m_rowCount the rows still held are overwritten in place, and the container
  // grows only past its end. The view hears nothing until updateGrid.
  if (m_rowCount >= 0 && m_rowCount < heldRows())
    m_rows[static_cast<size_t>(m_rowCount)] = std::move(row);
  else
    m_rows.push_back(std::move(row));
  ++m_rowCount;
}

void ComDataModel::updateGrid() {
  // m_rowCount can be written from outside, so it is brought back within the rows that exist
  // before any range is computed from it.
  m_rowCount = std::clamp(m_rowCount, 0, heldRows());
  const int staged = m_rowCount;
  const int shown = m_showRowCount;
  if (staged > shown) {
    // m_rowCount already has the new value here, while Qt expects the old count until the rows are
    // in. The announced count overrides it in rowCount(): going from 3 to 5 rows, listeners see 3
    // before the insertion and 5 after it.
    m_announcedRows = shown;
    beginInsertRows(QModelIndex(), shown, staged - 1);
    m_showRowCount = staged;
    m_announcedRows = staged;
    endInsertRows();
    m_announcedRows = -1;
  } else if (staged < shown) {
    m_announcedRows = shown;
    beginRemoveRows(QModelIndex(), staged, shown - 1);
    const auto from = m_rows.begin() + staged, to = m_rows.begin() + std::min(shown, heldRows());
    // The rows are moved out, not destroyed, so clearing a large grid returns quickly. Going from
    // 5 shown to 2 staged moves rows 2 to 4 into m_dropping.
    m_dropping.insert(m_dropping.end(), std::make_move_iterator(from), std::make_move_iterator(to));
    m_rows.erase(from, to);
    if (!m_dropping.empty()) m_dropTimer.start();
    m_announcedRows = staged;
    endRemoveRows();
    m_announcedRows = -1;
    m_showRowCount = staged;
    return;
  }
  // Reached when rows were added or the count stayed the same; the texts of rows shown before may
  // have been overwritten, so the view is told to read cells again.
  const int held = heldRows();
  const int columns = m_columnTitles.size();
  emit dataChanged(index(0, 0), index(held - 1, columns - 1), {});
  emit layoutChanged();
}

// Works on any held row, staged or shown, and emits no signal, unlike the overload taking an
// index. A position outside the held rows or the titles is ignored, and a short row is padded with
// empty cells up to the column.
void ComDataModel::setData(int row, int col, QString text) {
  if (row < 0 || row >= heldRows() || col < 0 || col >= m_columnTitles.size()) return;
  QStringList& cells = m_rows[static_cast<size_t>(row)];
  while (cells.size() <= col) cells << QString();
  cells[col] = std::move(text);
}

QString ComDataModel::getData(int row, int col) const {
  if (row < 0 || row >= heldRows() || col < 0 || col >= m_columnTitles.size()) return QString();
  return m_rows[static_cast<size_t>(row)].value(col);
}

void ComDataModel::setHeaderList(QStringList headers, Qt::Orientation) { m_columnTitles = std::move(headers); }

void ComDataModel::setDataType(QList<DataType> types) { m_dataTypes = std::move(types); }

void ComDataModel::setEditCols(QList<int> cols) { m_editCols = std::move(cols); }

// Reads the types as they are now; a later setDataType does not reach the editors set up here.
void ComDataModel::setView(CreditGrid::GridView* view) {
  if (!view) return;
  for (int i = 0; i < m_dataTypes.size(); ++i) {
    if (m_dataTypes.at(i) != CreditGrid::DecimalType) continue;
    CreditGrid::GridColumn* column = view->column(i);
    column->setEditorType(CreditGrid::EditorType::Numeric);
    CreditGrid::NumericEditorSettings& editor = column->editorRepository();
    editor.minimum = 0;
    editor.maximum = 1000000000;
    editor.decimals = 3;
  }
}

void ComDataModel::setColorBase(int column, QColor up, QColor level, QColor down, bool wholeRow, ColorRule rule) {
  // Only the first call can switch whole-row colouring on; any further call ends it, and its base
  // column and colours replace the earlier ones for the whole model.
  m_colorWholeRow = m_colorRules.empty() && wholeRow;
  m_colorBaseColumn = column;
  m_upColor = up;
  m_levelColor = level;
  m_downColor = down;
  m_colorRules[column] = std::move(rule);
}

void ComDataModel::setDecimals(int column, int decimals) {
  // A code column of -1 marks a fixed number of decimals, which decimalsOf returns without looking
  // at the row.
  m_decimals[column] = Decimals{std::clamp(decimals, 0, 10), -1, -1};
}

void ComDataModel::setPriceDecimals(int column, int codeColumn, int marketColumn) {
  // The 2 is used for a row whose code cell is empty.
  m_decimals[column] = Decimals{2, codeColumn, marketColumn};
}

void ComDataModel::setFieldDecimals(const QStringList& fields) {
  // The field names must stand in column order. Without a "stkcode" field even price columns get
  // two decimals; without "market" the code is looked up with an empty market.
  const int code = fields.indexOf(QStringLiteral("stkcode"));
  const int market = fields.indexOf(QStringLiteral("market"));
  for (int c = 0; c < m_dataTypes.size() && c < fields.size(); ++c) {
    if (m_dataTypes.at(c) != CreditGrid::DecimalType) continue;
    if (fields.at(c).contains(QLatin1String("price"), Qt::CaseInsensitive) && code >= 0)
      setPriceDecimals(c, code, market);
    else
      setDecimals(c, 2);
  }
}

int ComDataModel::decimalsOf(int row, int col) const {
  const auto found = m_decimals.find(col);
  if (found == m_decimals.end()) return 2;
  const Decimals& d = found->second;
  if (d.codeColumn < 0) return d.fixed;
  const QString code = getData(row, d.codeColumn).trimmed();
  // Only a code gives the security's decimals; a row without one keeps two.
  if (code.isEmpty()) return d.fixed;
  const QString market = d.marketColumn >= 0 ? getData(row, d.marketColumn).trimmed() : QString();
  return CreditFunc::getStkDecimal(market, code);
}

QString ComDataModel::displayText(int row, int col) const {
  const QString text = getData(row, col);
  if (col >= m_dataTypes.size() || m_dataTypes.at(col) != CreditGrid::DecimalType) return text;
  return credit::displayAmount(text, decimalsOf(row, col));
}

QModelIndex ComDataModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
    return QModelIndex();
  return createIndex(row, column);
}

QModelIndex ComDataModel::parent(const QModelIndex&) const { return QModelIndex(); }

int ComDataModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Apart from the moments inside updateGrid this is the staged count, so staging should run
  // through to updateGrid before the view gets to read the model.
  return m_announcedRows >= 0 ? m_announcedRows : m_rowCount;
}

int ComDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_columnTitles.size();
}

bool ComDataModel::hasChildren(const QModelIndex& parent) const {
  if (parent.isValid() && parent.model() != this) return false;
  return rowCount(parent) > 0 && columnCount(parent) > 0;
}

bool ComDataModel::validCell(const QModelIndex& index) const {
  // rowCount() may exceed the held rows until updateGrid clamps it, hence the second row test.
  // typedValue and sortValue index m_rows unchecked and depend on this.
  return index.isValid() && index.model() == this && index.row() < rowCount() && index.row() < heldRows() &&
         index.column() < columnCount();
}

QVariant ComDataModel::typedValue(int row, int col) const {
  const QString text = m_rows[static_cast<size_t>(row)].value(col);
  switch (col < m_dataTypes.size() ? m_dataTypes.at(col) : CreditGrid::TextType) {
    case CreditGrid::CheckType:
      return text.toInt(nullptr, 10) != 0;
    // A cell that holds no number (the "--" of a missing value) shows as
    // written, never as a zero.
    case CreditGrid::IntegerType: {
      bool ok = false;
      const int value = text.toInt(&ok, 10);
      // An empty cell becomes 0, since a failed toInt returns 0; "12" becomes 12 and "12.5" stays
      // a text.
      return ok || text.isEmpty() ? QVariant(value) : QVariant(text);
    }
    case CreditGrid::DecimalType: {
      // NaN, the infinities and 1e999 are no value either: they edit as shown.
      if (credit::displayAmount(text, 0) == credit::kMissing) return QVariant(credit::kMissing);
      bool ok = false;
      const double value = text.toDouble(&ok);
      return ok || text.isEmpty() ? QVariant(value) : QVariant(text);
    }
    case CreditGrid::TextType:
      break;
  }
  return text;
}

// Numbers of the numeric columns as numbers; a text that is none gives no
// value (the grid then orders it by its text, after every number).
QVariant ComDataModel::sortValue(int row, int col) const {
  const CreditGrid::DataType type = col < m_dataTypes.size() ? m_dataTypes.at(col) : CreditGrid::TextType;
  const QString text = m_rows[static_cast<size_t>(row)].value(col).trimmed();
  bool number = false;
  switch (type) {
    case CreditGrid::DecimalType:
    case CreditGrid::IntegerType: {
      // Integer columns are sorted as doubles too, so "3000000000", too large for int and shown as
      // text, still sorts by its value.
      const double value = text.toDouble(&number);
      return number && std::isfinite(value) ? QVariant(value) : QVariant();
    }
    case CreditGrid::CheckType:
      return text.toInt(nullptr, 10) != 0;
    case CreditGrid::TextType:
      break;
  }
  return m_rows[static_cast<size_t>(row)].value(col);
}

QVariant ComDataModel::foreground(int row, int col) const {
  if (m_colorRules.empty()) return QVariant();
  if (!m_colorWholeRow && m_colorRules.find(col) == m_colorRules.end()) return QVariant();
  const ColorRule& rule = m_colorRules.begin()->second;
  // A rule decides alone: negative is down, 0 leaves the default colour, positive is up. It may
  // run twice for a cell, so it must give the same result both times. The base column's text
  // counts only without a rule.
  if (rule) {
    if (rule(row) < 0) return m_downColor;
    return rule(row) == 0 ? QVariant() : QVariant(m_upColor);
  }
  const QString text = getData(row, m_colorBaseColumn);
  // A text that is no number reads as 0 and is left to the word tests, so "--" gets no colour and
  // "-1.5" the down colour.
  const double n = text.toDouble();
  if (n > 0 || text.contains(QCoreApplication::translate("ComDataModel", "买"))) return m_upColor;
  if (n < 0 || text.contains(QCoreApplication::translate("ComDataModel", "卖"))) return m_downColor;
  return QVariant();
}

QVariant ComDataModel::data(const QModelIndex& index, int role) const {
  if (!validCell(index)) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() < m_dataTypes.size() && m_dataTypes.at(index.column()) == CreditGrid::DecimalType)
        return displayText(index.row(), index.column());
      return typedValue(index.row(), index.column());
    case Qt::EditRole:
      return typedValue(index.row(), index.column());
    case CreditGrid::SortRole:
      return sortValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::CheckStateRole:
      // Only a check column gets a box; a text column 0 (a serial) none.
      if (index.column() != 0 || m_dataTypes.isEmpty() || m_dataTypes.first() != CreditGrid::CheckType)
        return QVariant();
      // The number is handed on as a Qt::CheckState: 0 unchecked, 1 partially checked, 2 checked.
      return m_rows[static_cast<size_t>(index.row())].value(0).toInt(nullptr, 10);
    case Qt::ForegroundRole:
      return foreground(index.row(), index.column());
    default:
      return QVariant();
  }
}

bool ComDataModel::setData(const QModelIndex& index, const QVariant& value, int) {
  if (!validCell(index)) return false;
  // The value is stored as text whatever the role, so a check state of 2 is kept as "2" and data()
  // reads it back as checked.
  setData(index.row(), index.column(), value.toString());
  emit dataChanged(index, index, {});
  return true;
}

QVariant ComDataModel::headerData(int section, Qt::Orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight);
  if (section < 0 || section >= m_columnTitles.size()) return QVariant();
  return m_columnTitles.at(section);
}

Qt::ItemFlags ComDataModel::flags(const QModelIndex& index) const {
  if (!validCell(index)) return Qt::NoItemFlags;
  const int flags = m_editCols.contains(index.column()) ? m_defaultFlags | Qt::ItemIsEditable : m_defaultFlags;
  return Qt::ItemFlags(flags);
}
