/*
 * Presents the caller's rows to Qt views without copying them: sorting, time formatting, ticking
 * and even reading a cell for display write straight into those rows. Each column's type word,
 * split from its specification, selects the comparison, the colouring and the conversion of times.
 * After changing the rows the caller runs updateData, which first converts raw times and then
 * signals the views. Export takes the same titles and cells, builds one text and hands it to the
 * user-file writer.
 */
#include "trade/credit/common/x_table_model.h"

#include <QColor>
#include <QDate>
#include <QFileDialog>
#include <QTextStream>
#include <QTime>

#include <functional>

#include "common/dialogs/message_box.h"
#include "common/platform/user_file.h"

namespace SP_TYPE {
const QString CHECK = QStringLiteral("check");
const QString BS = QStringLiteral("bs");
}  // namespace SP_TYPE

namespace SP_COLUMN {
// Gives "选择:check". Initialisers in one source file run from top to bottom, so the type words must
// stay defined above the specifications built from them.
const QString CHECK_COLUMN = QStringLiteral("选择:") + SP_TYPE::CHECK;
const QString BS_COLUMN = QStringLiteral("操作:") + SP_TYPE::BS;
}  // namespace SP_COLUMN

namespace {

// exportText leaves out columns with this title; it is the title part of CHECK_COLUMN.
const QString kChoice = QStringLiteral("选择");

// Title and type word of a specification.
void splitSpec(const QString& spec, QString& title, QString& type) {
  // value() yields an empty string for a missing part, so a specification without a colon gets an
  // empty type, which does not sort.
  const QStringList parts = spec.split(QLatin1Char(':'));
  title = parts.value(0);
  type = parts.value(1);
}

// Takes a copy because remove() edits in place: "12.5%" gives 12.5, and text that is no number
// gives 0.
double number(QString text) { return text.remove(QLatin1Char('%')).toDouble(); }

// Reads only the first eight characters, so "09:30:15.123" counts as 09:30:15 and times within one
// second compare as equal.
QTime clockTime(const QString& text) { return QTime::fromString(text.left(8), QStringLiteral("hh:mm:ss")); }

// Strictly-less of two cells under a type word; null for a type that does
// not sort.
std::function<bool(const QString&, const QString&)> lessFor(const QString& type) {
  if (type == QLatin1String("int")) return [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); };
  if (type == QLatin1String("double"))
    return [](const QString& a, const QString& b) { return number(a) < number(b); };
  if (type == QLatin1String("percent"))
    return [](const QString& a, const QString& b) {
      // An empty percentage ranks as a huge number and so comes after ordinary values in ascending
      // order.
      const auto value = [](const QString& t) { return t.isEmpty() ? 9999999999999.0 : number(t); };
      return value(a) < value(b);
    };
  if (type == QLatin1String("string") || type == QLatin1String("date") || type == QLatin1String("check"))
    return [](const QString& a, const QString& b) { return a < b; };
  if (type == QLatin1String("time"))
    return [](const QString& a, const QString& b) {
      const QTime x = clockTime(a), y = clockTime(b);
      // Unreadable times come before readable ones, and two unreadable ones are equal, which keeps
      // the comparison strict.
      if (!x.isValid() || !y.isValid()) return !x.isValid() && y.isValid();
      return x < y;
    };
  return nullptr;
}

}  // namespace

// Keeps only the pointer to the rows, so they must outlive the model. Titles are stored as given
// here, whereas setHeaders passes them through tr.
XTableModel::XTableModel(QVector<QString>& specs, Rows* data) : m_data(data) {
  for (const QString& spec : specs) {
    QString title, type;
    splitSpec(spec, title, type);
    m_titles << title;
    m_types << type;
  }
  initState();
}

// Appends to the column lists, so it is meant to run once; a second run would enter each column
// twice.
void XTableModel::initState() {
  for (int c = 0; c < m_types.size(); ++c) {
    if (m_types.at(c) == SP_TYPE::CHECK) m_checkColumns << c;
    if (m_types.at(c) == SP_TYPE::BS) m_bsColumns << c;
  }
}

void XTableModel::setHeaders(QVector<QString>& specs) {
  m_titles.clear();
  m_types.clear();
  for (const QString& spec : specs) {
    QString title, type;
    splitSpec(spec, title, type);
    m_titles << tr(title.toUtf8().constData());
    m_types << type;
  }
}

void XTableModel::setSortState(int column, int order) {
  m_sortColumn = column;
  m_sortOrder = order;
}

void XTableModel::setRedGreenColumns(QList<QString> titles) {
  if (titles.isEmpty()) return;
  m_redGreen = true;
  m_redGreenColumns << titles;
}

int XTableModel::getCheckRow(int column) const {
  // The first ticked row wins, and value() lets a row too short for the column count as unticked.
  for (int r = 0; r < m_data->size(); ++r)
    if (m_data->at(r).value(column) == QLatin1String("1")) return r;
  return -1;
}

void XTableModel::updateData() {
  // Must come before the signals, so that views fetch the converted times.
  formatTimeData();
  const int rows = m_data->size(), columns = m_titles.size();
  emit dataChanged(index(0, 0), index(rows - 1, columns - 1), {});
  emit layoutChanged();
}

void XTableModel::formatTimeData() {
  for (int c = 0; c < m_types.size(); ++c) {
    if (m_types.at(c) != QLatin1String("time")) continue;
    for (QVector<QString>& row : *m_data) {
      QString text = row[c];
      // Already converted cells are skipped, which makes repeated updates harmless.
      if (clockTime(text).isValid()) continue;
      // Restores a dropped leading zero: in "93015123" the first six digits would mean hour 93, so
      // it becomes "093015123" and then "09:30:15.123".
      if (!QTime::fromString(text.left(6), QStringLiteral("hhmmss")).isValid()) text.prepend(QLatin1Char('0'));
      row[c] = parseTime(text);
    }
  }
}

// Puts colons into the first six digits and everything after them behind a dot. If those six are
// no time, only the dot and the remainder are left.
QString XTableModel::parseTime(const QString& text) {
  const QTime time = QTime::fromString(text.left(6), QStringLiteral("hhmmss"));
  return (time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString()) + QLatin1Char('.') + text.mid(6);
}

// Reorders the caller's rows themselves, so row numbers kept from before no longer fit. A type
// without a comparison leaves both rows and sort state alone. Every row needs a cell in this
// column.
void XTableModel::sort(int column, Qt::SortOrder order) {
  if (!m_sortAble) return;
  const auto less = lessFor(m_types.value(column));
  if (!less) return;
  Rows& rows = *m_data;
  const int n = rows.size();
  // Each pass carries the smallest remaining row up to position j, and a pass without a swap ends
  // the work. Only strictly smaller rows move, so equal ones keep their order.
  for (int j = 0; j < n - 1; ++j) {
    bool swapped = false;
    for (int i = n - 1; i > j; --i) {
      if (!less(rows[i][column], rows[i - 1][column])) continue;
      std::swap(rows[i], rows[i - 1]);
      swapped = true;
    }
    if (!swapped) break;
  }
  // Reversing also turns equal rows around: 2a, 2b, 1 becomes 1, 2a, 2b and then 2b, 2a, 1.
  if (order == Qt::DescendingOrder) std::reverse(rows.begin(), rows.end());
  m_sortOrder = int(order);
  m_sortColumn = column;
  emit dataChanged(index(0, 0), index(n - 1, m_titles.size() - 1), {});
}

// An unknown title gives -1, which is raised to 0 and so sorts by the first column.
void XTableModel::sort(const QString& title, Qt::SortOrder order) { sort(std::max(0, m_titles.indexOf(title)), order); }

void XTableModel::focusSort(int column, Qt::SortOrder order) {
  // If sort then declines, because sorting is off or the type has no order, sortColumn() reports
  // -1 instead of the earlier column.
  m_sortColumn = -1;
  sort(column, order);
}

QString XTableModel::exportText() const {
  // Header and rows share this filter on m_titles, so their fields stay aligned; a cell missing
  // from a short row becomes an empty field.
  const auto line = [this](const QVector<QString>& cells) {
    QString out;
    for (int c = 0; c < m_titles.size(); ++c)
      if (m_titles.at(c) != kChoice) out += QLatin1Char('\t') + cells.value(c) + QLatin1Char(',');
    return out;
  };
  QStringList lines{line(m_titles)};
  for (const QVector<QString>& row : *m_data) lines << line(row);
  return lines.join(QLatin1Char('\n'));
}

bool XTableModel::writeExport(const QString& path, const QString& text, QString* error) {
  QByteArray bytes;
  QTextStream out(&bytes);
  out << text;
  // The stream buffers, so bytes is complete only after the flush.
  out.flush();
  orvex::platform::UserFileOptions copy;
  copy.durable = false;  // the table can be exported again
  return orvex::platform::writeUserFile(path, bytes, error, copy);
}

void XTableModel::exportToExcel(QString name) {
  const QString suggested = name + QLatin1Char('(') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QLatin1Char(')');
  const QString path = QFileDialog::getSaveFileName(nullptr, tr("另存为"), suggested, tr("csv files(*.csv)"));
  // An empty path means the user cancelled; nothing is written or reported.
  if (path.isEmpty()) return;
  QString error;
  if (!writeExport(path, exportText(), &error))
    CMessageBox::message(nullptr, QMessageBox::Warning, tr("导出失败：%1").arg(error));
}

// A cell has no rows or columns of its own, as Qt's table models keep it.
int XTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_data->size(); }

int XTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_titles.size(); }

QVariant XTableModel::foreground(const QModelIndex& index) const {
  // Columns are matched by title, so the names given to setRedGreenColumns must equal the stored
  // titles.
  if (!m_redGreen || !m_redGreenColumns.contains(m_titles.value(index.column()))) return QVariant();
  const QString& text = (*m_data)[index.row()][index.column()];
  const QString type = m_types.value(index.column());
  if (type == QLatin1String("double")) {
    const double v = number(text);
    // Negative is green and positive red; zero falls through to the view's default colour.
    if (v < 0) return QColor(0, 255, 0);
    if (v > 0) return QColor(255, 0, 0);
  } else if (type == QLatin1String("string")) {
    if (text.contains(QStringLiteral("买入"))) return QColor(255, 0, 0);
    if (text.contains(QStringLiteral("卖出"))) return QColor(48, 151, 255);
  }
  return QVariant();
}

QVariant XTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  if (role == Qt::ForegroundRole) return foreground(index);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return QVariant();
  // A reference into the caller's rows, which a const method can change because the model holds
  // only a pointer to them.
  QString& text = (*m_data)[index.row()][index.column()];
  // The caller's data takes the leading zero too.
  if (m_types.value(index.column()) == QLatin1String("double") && text.startsWith(QLatin1Char('.')))
    text.prepend(QLatin1Char('0'));
  return text;
}

bool XTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Ticking is the only edit taken here; other roles go to the base class, which refuses them.
  if (role != Qt::CheckStateRole) return QAbstractTableModel::setData(index, value, role);
  const bool on = value.toBool();
  (*m_data)[index.row()][index.column()] = on ? QStringLiteral("1") : QStringLiteral("0");
  // Switching a row on clears the column in all others, as radio buttons do; switching one off
  // touches no other row.
  if (m_singleSelect && on)
    for (int r = 0; r < m_data->size(); ++r)
      if (r != index.row()) (*m_data)[r][index.column()] = QStringLiteral("0");
  // Other rows may have changed too, so the views are told about the whole table rather than one
  // cell.
  emit layoutChanged();
  return true;
}

QVariant XTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_titles.value(section);
  return QVariant();
}
