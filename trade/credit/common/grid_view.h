#pragma once
// The credit pages' grid: a QTableView bound to an item model and the data
// type of each of its columns, with column editors (a numeric editor, an
// adapted delegate), best fit, a cell button per column, cell focus and
// click signals that carry the model's own indexes. A header click sorts
// through an internal proxy; displayedRows() maps what is shown back to
// model rows. The view never owns the model. GUI thread only.

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include <map>

namespace CreditGrid {

class GridProxy;

// How a column's cells are read and edited; the codes are those the page
// models write in their type lists.
enum DataType { CheckType = 0, IntegerType = 1, DecimalType = 2, TextType = 3 };

enum class EditorType { Default, Numeric, DelegateAdapter };

enum SortOrder { SortNone = 0, SortAscending = 1, SortDescending = 2 };

// The role a header click sorts by where the model gives it: a number for
// a column whose shown text is a formatted number. Without it a column
// sorts by its display value.
constexpr int SortRole = Qt::UserRole + 0x51;

// The grid's own texts (its header menu) in Chinese for "cn", in English
// for "en"; false and no change for any other language.
bool loadTranslation(const QString& language);
QString text(const char* source);

// Rows a best fit measures at most per column, so refitting after each
// page of a long table costs the same for every page.
constexpr int kFitRows = 200;
// The widest a best fit makes a column for its cells (its caption stays
// whole): a longer text is elided and shown whole in a tooltip.
constexpr int kMaxFitWidth = 320;

struct NumericEditorSettings {
  double minimum = 0;
  double maximum = 99;
  int decimals = 0;
  double step = 1;
  bool selectAllOnOpen = false;
};

class GridView;

// One model column of a view: its editor, button, width and visibility.
// Made by GridView::column on first use, owned by the view.
class GridColumn : public QObject {
  Q_OBJECT
 public:
  GridColumn(GridView* view, int index);

  int index() const { return m_index; }
  QString caption() const;

  void setEditorType(EditorType type) { m_editorType = type; }
  EditorType editorType() const { return m_editorType; }
  // The numeric editor's settings, read each time an editor opens.
  NumericEditorSettings& editorRepository() { return m_numeric; }
  const NumericEditorSettings& editorRepository() const { return m_numeric; }

  // Paints and edits the column through `delegate` (not owned) and shows
  // `defaultEditValue` where the model gives no edit value.
  void setDelegate(QAbstractItemDelegate* delegate, const QVariant& defaultEditValue);
  QAbstractItemDelegate* adaptedDelegate() const { return m_delegate; }
  QVariant defaultEditValue() const { return m_defaultValue; }

  // A button at the right end of every cell of the column.
  void addButton(const QIcon& icon, int width = 18);
  bool hasButton() const { return m_hasButton; }
  QIcon buttonIcon() const { return m_buttonIcon; }
  QRect buttonRect(const QRect& cell) const;

  void setMinimumWidth(int width) { m_minimumWidth = width; }
  int minimumWidth() const { return m_minimumWidth; }
  void setVisible(bool visible);
  bool isVisible() const;
  void setSortOrder(SortOrder order);
  // Fits the width to the caption and the cells (at most kFitRows, at
  // most kMaxFitWidth for the cells).
  void bestFit();

 signals:
  void buttonClicked(const QModelIndex& modelIndex);

 private:
  GridView* m_view;
  int m_index;
  EditorType m_editorType = EditorType::Default;
  NumericEditorSettings m_numeric;
  QPointer<QAbstractItemDelegate> m_delegate;
  QVariant m_defaultValue;
  bool m_hasButton = false;
  QIcon m_buttonIcon;
  int m_buttonWidth = 0;
  int m_minimumWidth = 0;
};

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;

  // Shows `model` (not owned; null detaches) with one type per column; a
  // column past the list is text. Refits now, after every layout change
  // and after every removal of rows.
  void setDataModel(QAbstractItemModel* model, const QList<DataType>& types = {});
  QAbstractItemModel* dataModel() const { return m_model; }
  void setDataTypes(const QList<DataType>& types) { m_types = types; }
  DataType dataType(int column) const;

  // The column of that model index, made on first use; null below 0.
  GridColumn* column(int index);
  // The column if it was made already; null otherwise.
  GridColumn* existingColumn(int index) const;
  // The first column whose caption is `caption`; null when none is.
  GridColumn* columnByCaption(const QString& caption);

  void bestFit();
  // Moves the current cell to a model cell and, with `edit`, opens its editor.
  void setCellFocus(int modelRow, int modelColumn, bool edit = false);
  // Model rows in the order shown.
  QVector<int> displayedRows() const;
  int modelRow(int displayedRow) const;
  QModelIndex toModel(const QModelIndex& viewIndex) const;
  QModelIndex toView(const QModelIndex& modelIndex) const;
  void sortByModelColumn(int column, SortOrder order);

 signals:
  void cellClicked(const QModelIndex& modelIndex);
  void cellDoubleClicked(const QModelIndex& modelIndex);
  void editorCreated(QWidget* editor, const QModelIndex& modelIndex);

 private:
  void showHeaderMenu(const QPoint& pos);
  void afterRemoval();
  // A cell whose text is elided shows it whole as its tooltip.
  bool viewportEvent(QEvent* event) override;

  QPointer<QAbstractItemModel> m_model;
  GridProxy* m_proxy;
  QList<DataType> m_types;
  std::map<int, GridColumn*> m_columns;
  QList<QMetaObject::Connection> m_modelLinks;
};

}  // namespace CreditGrid
