/*
 * Gives the credit grid its behaviour on top of QTableView: cell painting and editing, per-column
 * settings, sorting, width fitting and tooltips for elided text. The view shows a GridProxy laid
 * over the caller's model, so the indexes the view and its delegate handle are proxy indexes, and
 * they pass through toModel before a signal carries them out. For each cell the delegate looks up
 * the column's GridColumn and follows its adapted delegate, button and numeric settings.
 * setDataModel ties layout changes and row removals in the model to a refit. The menu language is
 * one flag shared by all views.
 */
#include "trade/credit/common/grid_view.h"

#include "trade/credit/common/grid_proxy.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cstring>

namespace CreditGrid {

namespace {

// `source` is both the English wording and the lookup key; `chinese` is read as UTF-8.
struct GridText {
  const char* source;
  const char* chinese;
};

// Each key must equal, byte for byte, the literal showHeaderMenu passes to text(); one that
// differs leaves its menu entry in English.
const GridText kTexts[] = {
    {"Sort Ascending", "升序排序"},
    {"Sort Descending", "降序排序"},
    {"Clear Sorting", "取消排序"},
    {"Best Fit", "最佳列宽"},
    {"Best Fit (all columns)", "最佳列宽(所有列)"},
};

bool g_chinese = false;

}  // namespace

bool loadTranslation(const QString& language) {
  if (language == QLatin1String("cn")) {
    g_chinese = true;
  } else if (language == QLatin1String("en")) {
    g_chinese = false;
  } else {
    return false;
  }
  return true;
}

QString text(const char* source) {
  // strcmp compares the characters, since equal literals need not share an address. A text absent
  // from the table is returned as given.
  if (g_chinese)
    for (const GridText& t : kTexts)
      if (std::strcmp(t.source, source) == 0) return QString::fromUtf8(t.chinese);
  return QString::fromUtf8(source);
}

namespace {

// The view's own delegate: typed display, the numeric editor, the adapted
// delegate of a column and the cell button.
class GridItemDelegate : public QStyledItemDelegate {
 public:
  explicit GridItemDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

  // Decimals as written, never in exponent form or rounded to six digits.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    // A double 1234567.5 shows as "1234567.5", without the locale's digit grouping.
    if (value.userType() == QMetaType::Double)
      return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return QStyledItemDelegate::displayText(value, locale);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    QStyleOptionViewItem cell(option);
    // The content ends where the button begins: in a cell spanning x 0 to 99, an 18-pixel button
    // covers 82 to 99 and the content keeps 0 to 81.
    if (column && column->hasButton()) cell.rect.setRight(column->buttonRect(option.rect).left() - 1);
    // An adapted delegate paints whatever the editor type is; createEditor, setEditorData and
    // setModelData also require EditorType::DelegateAdapter.
    if (column && column->adaptedDelegate())
      column->adaptedDelegate()->paint(painter, cell, index);
    else
      QStyledItemDelegate::paint(painter, cell, index);
    // Placed from the full option.rect, not the narrowed cell, so that the icon and the click area
    // in editorEvent coincide.
    if (column && column->hasButton())
      column->buttonIcon().paint(painter, column->buttonRect(option.rect), Qt::AlignCenter);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    QSize size = column && column->adaptedDelegate() ? column->adaptedDelegate()->sizeHint(option, index)
                                                    : QStyledItemDelegate::sizeHint(option, index);
    // The default 18-pixel button adds 20 to the hint, so a best fit reckons with it.
    if (column && column->hasButton()) size.rwidth() += column->buttonRect(QRect(0, 0, 100, 20)).width() + 2;
    return size;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    QWidget* editor = nullptr;
    // setEditorData and setModelData test the same condition, so an editor made by the adapted
    // delegate is also filled and read by it. If that delegate has been deleted, its QPointer is
    // null and a standard editor opens instead.
    if (column && column->editorType() == EditorType::DelegateAdapter && column->adaptedDelegate()) {
      editor = column->adaptedDelegate()->createEditor(parent, option, index);
    } else if (column && column->editorType() == EditorType::Numeric) {
      const NumericEditorSettings& s = column->editorRepository();
      auto* spin = new QDoubleSpinBox(parent);
      spin->setFrame(false);
      // Decimals come before the range because QDoubleSpinBox rounds its limits to the current
      // decimals: at its default of two, a minimum of 0.001 would become 0.
      spin->setDecimals(s.decimals);
      spin->setRange(s.minimum, s.maximum);
      spin->setSingleStep(s.step);
      spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      editor = spin;
    } else {
      editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The view loads the cell's value only after this method returns, so a listener gets the
    // editor before it is filled.
    if (editor) emit m_view->editorCreated(editor, m_view->toModel(index));
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    if (column && column->editorType() == EditorType::DelegateAdapter && column->adaptedDelegate())
      return column->adaptedDelegate()->setEditorData(editor, index);
    // The cast also catches the spin box that Qt's default factory makes for a double value, not
    // just the Numeric editor.
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
      // The proxy supplies the column's default edit value where the model has none. Text that is
      // no number gives 0, and the spin box then clamps the value to its range.
      spin->setValue(index.data(Qt::EditRole).toDouble());
      if (column && column->editorRepository().selectAllOnOpen) spin->selectAll();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    if (column && column->editorType() == EditorType::DelegateAdapter && column->adaptedDelegate())
      return column->adaptedDelegate()->setModelData(editor, model, index);
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
      // Takes in text typed but not yet parsed, so that value() matches what the user sees.
      spin->interpretText();
      // The model receives text with fixed decimals: 12.5 in a two-decimal editor is passed as
      // "12.50".
      model->setData(index, QString::number(spin->value(), 'f', spin->decimals()), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    GridColumn* column = columnOf(index);
    QRect rect = option.rect;
    // Leaves the button uncovered while an editor is open, with the same cut as in paint.
    if (column && column->hasButton()) rect.setRight(column->buttonRect(option.rect).left() - 1);
    editor->setGeometry(rect);
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    GridColumn* column = columnOf(index);
    if (column && column->hasButton() && event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The mouse position and option.rect are both in viewport coordinates. Returning true marks
      // the release as handled, and neither the adapted nor the base delegate gets it.
      if (column->buttonRect(option.rect).contains(mouse->pos())) {
        emit column->buttonClicked(m_view->toModel(index));
        return true;
      }
    }
    if (column && column->adaptedDelegate())
      return column->adaptedDelegate()->editorEvent(event, model, option, index);
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

 private:
  GridColumn* columnOf(const QModelIndex& index) const {
    // Uses existingColumn rather than column() so that painting creates no GridColumn. It relies
    // on a column having the same number in the proxy and in the model.
    return m_view->existingColumn(index.column());
  }

  GridView* m_view;
};

}  // namespace

GridColumn::GridColumn(GridView* view, int index) : QObject(view), m_view(view), m_index(index) {}

QString GridColumn::caption() const {
  return m_view->dataModel() ? m_view->dataModel()->headerData(m_index, Qt::Horizontal).toString() : QString();
}

void GridColumn::setDelegate(QAbstractItemDelegate* delegate, const QVariant& defaultEditValue) {
  // Held as a QPointer: once the delegate's owner deletes it, the column falls back to the view's
  // own painting and editing.
  m_delegate = delegate;
  m_defaultValue = defaultEditValue;
  m_view->viewport()->update();
}

void GridColumn::addButton(const QIcon& icon, int width) {
  m_hasButton = true;
  m_buttonIcon = icon;
  // At least 8 pixels, even for a zero or negative width. The column itself is not widened until
  // the next best fit.
  m_buttonWidth = std::max(width, 8);
  m_view->viewport()->update();
}

// QRect::right() is left + width - 1, hence the + 1. A cell narrower than the button gives it the
// whole cell: 10 pixels of cell make a 10-pixel button.
QRect GridColumn::buttonRect(const QRect& cell) const {
  if (!m_hasButton) return QRect();
  const int width = std::min(m_buttonWidth, cell.width());
  return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void GridColumn::setVisible(bool visible) { m_view->setColumnHidden(m_index, !visible); }

bool GridColumn::isVisible() const { return !m_view->isColumnHidden(m_index); }

// The view sorts by one column at a time, so this replaces another column's sorting, and SortNone
// clears the sorting whichever column it is called on.
void GridColumn::setSortOrder(SortOrder order) { m_view->sortByModelColumn(m_index, order); }

void GridColumn::bestFit() {
  // A GridColumn survives a change of model, so its index may lie past the new model's last
  // column.
  if (!m_view->dataModel() || m_index >= m_view->dataModel()->columnCount()) return;
  // The cast is for access only: sizeHintForColumn is protected in QTableView and public in
  // QAbstractItemView. The virtual call still reaches QTableView's version.
  const int cells = std::min(static_cast<const QAbstractItemView*>(m_view)->sizeHintForColumn(m_index), kMaxFitWidth);
  // The cap binds the cells alone. Cells wanting 500 count as 320; a caption needing 350 raises
  // the width to 350, and a minimum width of 400 raises it to 400.
  const int fitted = std::max(m_view->horizontalHeader()->sectionSizeHint(m_index), cells);
  m_view->setColumnWidth(m_index, std::max(fitted, m_minimumWidth));
}

GridView::GridView(QWidget* parent) : QTableView(parent), m_proxy(new GridProxy(this)) {
  // The default is offered only while the column's adapted delegate exists; an invalid QVariant
  // stands for no default.
  m_proxy->setEditDefault([this](int c) {
    GridColumn* column = existingColumn(c);
    return column && column->adaptedDelegate() ? column->defaultEditValue() : QVariant();
  });
  // setItemDelegate takes no ownership; the delegate is freed as a child of the view.
  setItemDelegate(new GridItemDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  verticalHeader()->setResizeContentsPrecision(kFitRows);
  horizontalHeader()->setResizeContentsPrecision(kFitRows);
  // Must precede setSortingEnabled, which sorts at once by the column the header indicates; -1
  // names none.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  setSortingEnabled(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &GridView::showHeaderMenu);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) { emit cellClicked(toModel(index)); });
  connect(this, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { emit cellDoubleClicked(toModel(index)); });
}

GridView::~GridView() {
  // Left to QObject's destructor, these connections would last until after the view's own members
  // are gone.
  for (const auto& link : m_modelLinks) disconnect(link);
}

void GridView::setDataModel(QAbstractItemModel* model, const QList<DataType>& types) {
  // The former model may live on, and its signals must no longer refit this view.
  for (const auto& link : m_modelLinks) disconnect(link);
  m_modelLinks.clear();
  m_model = model;
  m_types = types;
  m_proxy->setSourceModel(model);
  // From the second call on the view already holds the proxy and setModel returns at once; the new
  // model reaches the view through the proxy.
  setModel(m_proxy);
  if (!model) return;
  // Connected after setSourceModel because Qt calls slots in connection order: whatever the proxy
  // connects there runs before the refit.
  m_modelLinks << connect(model, &QAbstractItemModel::layoutChanged, this, &GridView::bestFit)
               << connect(model, &QAbstractItemModel::rowsRemoved, this, &GridView::afterRemoval);
  bestFit();
}

DataType GridView::dataType(int column) const {
  return column >= 0 && column < m_types.size() ? m_types.at(column) : TextType;
}

GridColumn* GridView::column(int index) {
  if (index < 0) return nullptr;
  // Columns are keyed by number and kept across models, so settings may be made before a model is
  // set and apply to whichever column later has that number.
  auto it = m_columns.find(index);
  if (it != m_columns.end()) return it->second;
  auto* column = new GridColumn(this, index);
  m_columns.emplace(index, column);
  return column;
}

GridColumn* GridView::existingColumn(int index) const {
  auto it = m_columns.find(index);
  return it == m_columns.end() ? nullptr : it->second;
}

GridColumn* GridView::columnByCaption(const QString& caption) {
  if (!m_model) return nullptr;
  for (int c = 0; c < m_model->columnCount(); ++c)
    if (m_model->headerData(c, Qt::Horizontal).toString() == caption) return column(c);
  return nullptr;
}

void GridView::bestFit() {
  if (!m_model) return;
  const int columns = m_model->columnCount();
  // Makes the GridColumn of each visible column. A hidden one is skipped and is not fitted until a
  // best fit after it is shown.
  for (int c = 0; c < columns; ++c)
    if (!isColumnHidden(c)) column(c)->bestFit();
  viewport()->update();
}

bool GridView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  // A tooltip supplied by the model wins over the elided-text one.
  if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return QTableView::viewportEvent(event);
  const QString text = index.data(Qt::DisplayRole).toString();
  QStyleOptionViewItem option = viewOptions();
  option.rect = visualRect(index);
  // The room the delegate gives the text: the cell less its margins.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
  // With a margin of 3, a cell 100 wide leaves 94: a text of 94 pixels gets no tip, one of 95
  // does. Hiding first removes a tip left from another cell.
  if (text.isEmpty() || option.fontMetrics.horizontalAdvance(text) <= option.rect.width() - 2 * margin) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // The rectangle makes Qt drop the tip once the mouse leaves the cell.
  QToolTip::showText(help->globalPos(), text, viewport(), option.rect);
  return true;
}

void GridView::afterRemoval() {
  // Rows kept after a removal were rewritten in place without a change
  // signal: paint them afresh (the proxy sorted them anew).
  bestFit();
}

void GridView::setCellFocus(int modelRow, int modelColumn, bool edit) {
  if (!m_model) return;
  // A row or column the model rejects gives an invalid index, which toView returns as invalid, so
  // focus stays where it was.
  const QModelIndex index = toView(m_model->index(modelRow, modelColumn));
  if (!index.isValid()) return;
  setCurrentIndex(index);
  scrollTo(index);
  setFocus(Qt::OtherFocusReason);
  // The parameter hides the inherited edit(), hence `this->`.
  if (edit) this->edit(index);
}

QVector<int> GridView::displayedRows() const {
  QVector<int> rows;
  const int n = m_proxy->rowCount();
  rows.reserve(n);
  // For model rows holding 30, 10, 20 sorted ascending, the result is 1, 2, 0.
  for (int r = 0; r < n; ++r) rows << modelRow(r);
  return rows;
}

int GridView::modelRow(int displayedRow) const {
  return m_proxy->mapToSource(m_proxy->index(displayedRow, 0)).row();
}

QModelIndex GridView::toModel(const QModelIndex& viewIndex) const {
  // An index that is not the proxy's is taken as the model's own and returned unchanged.
  return viewIndex.model() == m_proxy ? m_proxy->mapToSource(viewIndex) : viewIndex;
}

QModelIndex GridView::toView(const QModelIndex& modelIndex) const {
  return modelIndex.model() == m_model ? m_proxy->mapFromSource(modelIndex) : QModelIndex();
}

void GridView::sortByModelColumn(int column, SortOrder order) {
  // Clearing needs both steps: the header loses its arrow, and the proxy returns to the model's
  // order.
  if (order == SortNone) {
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_proxy->sort(-1);
    return;
  }
  sortByColumn(column, order == SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void GridView::showHeaderMenu(const QPoint& pos) {
  // A logical index, so it names the model column even if header sections have been moved; -1
  // means the click hit no section.
  const int section = horizontalHeader()->logicalIndexAt(pos);
  if (section < 0) return;
  QMenu menu(this);
  // The texts are looked up each time the menu opens, so a language change shows at the next
  // opening. The lambdas copy `section`.
  menu.addAction(text("Sort Ascending"), this, [=] { sortByModelColumn(section, SortAscending); });
  menu.addAction(text("Sort Descending"), this, [=] { sortByModelColumn(section, SortDescending); });
  menu.addAction(text("Clear Sorting"), this, [=] { sortByModelColumn(section, SortNone); });
  menu.addSeparator();
  menu.addAction(text("Best Fit"), this, [=] { column(section)->bestFit(); });
  menu.addAction(text("Best Fit (all columns)"), this, &GridView::bestFit);
  menu.exec(horizontalHeader()->viewport()->mapToGlobal(pos));
}

}  // namespace CreditGrid
