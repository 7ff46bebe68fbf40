/*
 * Composes one key code from a press and its modifier bits and lets QKeySequence spell it, without
 * handing the event on to QLineEdit.
 */
#include "trade/settings/table_line_edit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QtDebug>

CTableLineEdit::CTableLineEdit(int row, QWidget* parent) : QLineEdit(parent), m_row(row) {
  QFont f = font();
  f.setPointSize(11);
  setFont(f);
  connect(this, &QLineEdit::editingFinished, this, &CTableLineEdit::EditFinished);
}

void CTableLineEdit::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (key == Qt::Key_unknown) {
    qDebug() << "Unknown key from a macro probably";
    return;
  }
  if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
    return;
  const Qt::KeyboardModifiers held = event->modifiers();
  if (held & Qt::MetaModifier) return;
  // Qt keeps the modifier bits above the key codes, so adding them cannot disturb the key: Control
  // with B becomes Qt::CTRL + Qt::Key_B.
  if (held & Qt::ShiftModifier) key += Qt::SHIFT;
  if (held & Qt::ControlModifier) key += Qt::CTRL;
  if (held & Qt::AltModifier) key += Qt::ALT;
  setText(QKeySequence(key).toString(QKeySequence::NativeText));
  emit signal_editFinished(m_row, text());
}
