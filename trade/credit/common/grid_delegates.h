#pragma once
// Delegates of the credit tables' special cells. Cell texts of the check
// cells: "1" checked, "0" not checked, "-1" no check box. GUI thread only;
// each lives as long as the view or column it is set on.

#include <QItemDelegate>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVector>

#include <map>
#include <utility>

// Draws the check picture centred in a cell from its integer value (below
// 0 nothing, 0 unchecked, else checked); never writes the cell.
class CheckDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static QRect CheckBoxRect(const QStyleOptionViewItem& option);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

// Edits an integer cell with a frameless spin box of range 0 to 99.
class SpinBoxDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SpinBoxDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

// Two underlined text buttons per cell, "卖出" left and "买入" right; a
// release over one reports it. A cell reacts only once it was painted.
class XButtonDelegate : public QItemDelegate {
  Q_OBJECT
 public:
  using ButtonPair = std::pair<QStyleOptionButton, QStyleOptionButton>;

  explicit XButtonDelegate(QObject* parent = nullptr) : QItemDelegate(parent) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // The buttons of a painted cell; null before its first paint.
  const ButtonPair* buttons(const QModelIndex& index) const;
  void showMsg(QString text);

 signals:
  void leftClicked(const QModelIndex& index);
  void rightClicked(const QModelIndex& index);

 private:
  mutable std::map<QModelIndex, ButtonPair> m_buttons;
};

// A style check box over the listed columns (column 0 at first); a press
// or double-click inside the box toggles the cell between "1" and "0"
// through the model's setData with the check-state role.
class XCheckBoxDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit XCheckBoxDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void setCheckColumns(QVector<int> columns) { m_checkColumns = std::move(columns); }
  static QRect checkBoxRect(const QStyleOptionViewItem& option);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  QVector<int> m_checkColumns{0};
};
