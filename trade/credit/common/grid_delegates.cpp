#include "trade/credit/common/grid_delegates.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QStyle>

#include "trade/credit/common/zo_dialog.h"

namespace {

// The style's check-box indicator for a button option, centred in `cell`.
QRect centredIndicator(const QStyleOptionButton& button, const QRect& cell) {
  const QRect indicator = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
  return QRect(cell.x() + cell.width() / 2 - indicator.width() / 2,
               cell.y() + cell.height() / 2 - indicator.height() / 2, indicator.width(), indicator.height());
}

}  // namespace

QRect CheckDelegate::CheckBoxRect(const QStyleOptionViewItem& option) {
  QStyleOptionButton button;
  button.rect = QRect(0, 0, 20, 20);
  return centredIndicator(button, option.rect);
}

void CheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int value = index.data(Qt::DisplayRole).toInt();
  if (value < 0) return;
  const QPixmap picture(value != 0 ? QStringLiteral(":/images/images/saveCk_press.png")
                                   : QStringLiteral(":/images/images/saveCk.png"));
  if (picture.isNull()) return;
  painter->drawPixmap(CheckBoxRect(option), picture);
}

QWidget* CheckDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void SpinBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
}

QWidget* SpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QSpinBox(parent);
  editor->setFrame(false);
  return editor;
}

void SpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  static_cast<QSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toInt());
}

void SpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* spin = static_cast<QSpinBox*>(editor);
  spin->interpretText();
  model->setData(index, spin->value(), Qt::EditRole);
}

void SpinBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

namespace {

QStyleOptionButton textButton(const QString& text, const QColor& colour) {
  QStyleOptionButton button;
  button.text = text;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    button.palette.setColor(group, QPalette::ButtonText, colour);
  button.state = QStyle::State_Enabled;
  return button;
}

}  // namespace

void XButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  auto it = m_buttons.find(index);
  if (it == m_buttons.end())
    it = m_buttons
             .emplace(index, ButtonPair(textButton(QStringLiteral("卖出"), QColor(0, 0, 255)),
                                        textButton(QStringLiteral("买入"), QColor(255, 0, 0))))
             .first;
  const QRect& cell = option.rect;
  const int half = cell.width() / 2;
  QStyleOptionButton& sell = it->second.first;
  QStyleOptionButton& buy = it->second.second;
  sell.rect = QRect(QPoint(cell.left() + 4, cell.top() + 4), QPoint(cell.right() - half - 4, cell.bottom() - 4));
  buy.rect = QRect(QPoint(sell.rect.right() + 1, cell.top() + 4), QPoint(cell.right() - 4, cell.bottom() - 4));
  painter->save();
  QFont font;
  font.setUnderline(true);
  painter->setFont(font);
  QApplication::style()->drawControl(QStyle::CE_PushButtonLabel, &sell, painter);
  QApplication::style()->drawControl(QStyle::CE_PushButtonLabel, &buy, painter);
  painter->restore();
}

const XButtonDelegate::ButtonPair* XButtonDelegate::buttons(const QModelIndex& index) const {
  auto it = m_buttons.find(index);
  return it == m_buttons.end() ? nullptr : &it->second;
}

bool XButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  auto it = m_buttons.find(index);
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (it != m_buttons.end() && (press || event->type() == QEvent::MouseButtonRelease)) {
    const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
    QStyleOptionButton& sell = it->second.first;
    QStyleOptionButton& buy = it->second.second;
    if (press) {
      if (sell.rect.contains(pos))
        sell.state |= QStyle::State_Sunken;
      else if (buy.rect.contains(pos))
        buy.state |= QStyle::State_Sunken;
    } else if (sell.rect.contains(pos)) {
      sell.state &= ~QStyle::State_Sunken;
      emit leftClicked(index);
    } else if (buy.rect.contains(pos)) {
      buy.state &= ~QStyle::State_Sunken;
      emit rightClicked(index);
    }
  }
  return QItemDelegate::editorEvent(event, model, option, index);
}

void XButtonDelegate::showMsg(QString text) {
  CZoDialog::information(QStringLiteral("提示"), text, QStringLiteral("确定"), nullptr);
}

QRect XCheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem& option) {
  return centredIndicator(QStyleOptionButton(), option.rect);
}

void XCheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!m_checkColumns.contains(index.column())) return;
  const QString value = index.data(Qt::DisplayRole).toString();
  if (value == QLatin1String("-1")) return;
  QStyleOptionButton box;
  box.state = QStyle::State_Enabled | (value == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
  box.iconSize = QSize(20, 20);
  box.rect = checkBoxRect(option);
  box.palette = option.palette;
  QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

bool XCheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  const bool mouse =
      event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (!m_checkColumns.contains(index.column()) || !mouse ||
      !checkBoxRect(option).contains(static_cast<QMouseEvent*>(event)->pos()))
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  const QString value = index.data(Qt::DisplayRole).toString();
  if (value == QLatin1String("-1")) return false;
  return model->setData(index, value == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"),
                        Qt::CheckStateRole);
}
