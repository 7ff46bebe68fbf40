#pragma once
// XTableModel: a table model over rows of texts the caller owns (one text
// per column). Columns come from specifications "title:type"; the type
// word decides sorting ("int", "double", "percent", "string", "date",
// "check", "time"; any other word does not sort), check columns, red/green
// colouring and time formatting. The caller keeps the rows alive, edits
// them and calls updateData. GUI thread only.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>

namespace SP_TYPE {
extern const QString CHECK;
extern const QString BS;
}  // namespace SP_TYPE

namespace SP_COLUMN {
extern const QString CHECK_COLUMN;
extern const QString BS_COLUMN;
}  // namespace SP_COLUMN

class XTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Rows = QVector<QVector<QString>>;
  XTableModel(QVector<QString>& specs, Rows* data);

  void setHeaders(QVector<QString>& specs);
  void setSortAble(bool on) { m_sortAble = on; }
  void setSingleSelect(bool on) { m_singleSelect = on; }
  void setSortState(int column, int order);
  void setRedGreenColumns(QList<QString> titles);
  QString getType(int column) const { return m_types.value(column); }
  int getCheckColumn() const { return m_checkColumns.isEmpty() ? -1 : m_checkColumns.first(); }
  int getBSColumn() const { return m_bsColumns.isEmpty() ? -1 : m_bsColumns.first(); }
  int getCheckRow(int column) const;
  int sortColumn() const { return m_sortColumn; }
  int sortOrder() const { return m_sortOrder; }

  void updateData();
  void formatTimeData();
  static QString parseTime(const QString& text);

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  void sort(const QString& title, Qt::SortOrder order);
  void focusSort(int column, Qt::SortOrder order);

  // Asks for a file and writes the table there as comma-separated text.
  void exportToExcel(QString name);
  void exportToExcelWithTxt(QString) {}
  // The export's text: the columns not titled "选择", each field "\t" +
  // text + ",", lines joined by "\n" with none after the last.
  QString exportText() const;
  // Replaces the file only once every byte is written; false otherwise
  // (why in *error), the earlier file then untouched.
  static bool writeExport(const QString& path, const QString& text, QString* error = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  void dataRefresh();

 private:
  void initState();
  QVariant foreground(const QModelIndex& index) const;

  QVector<QString> m_titles;
  QVector<QString> m_types;
  Rows* m_data;
  int m_sortColumn = -1;
  int m_sortOrder = -1;
  bool m_redGreen = false;
  QList<QString> m_redGreenColumns;
  QVector<int> m_checkColumns;
  QVector<int> m_bsColumns;
  bool m_sortAble = true;
  bool m_singleSelect = false;
};
