#include "quote/services/keyguy/key_guy_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include "quote/facade/widgets/complete_model.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/keyguy/keyguy_rows.h"
#include "skin/skin_implement.h"

namespace Orvex {

CKeyGuyDialog::CKeyGuyDialog(QWidget* parent) : CKeyGuyDialog(COrvexGlobal::Instance(), parent) {}

CKeyGuyDialog::CKeyGuyDialog(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  buildForm();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::StrongFocus);
  model_ = new QStandardItemModel(this);
  list_->setModel(model_);
  keyguy::setUpRowList(*list_);
  list_->verticalHeader()->setDefaultSectionSize(30);
  edit_->installEventFilter(this);
  connect(list_, &QAbstractItemView::doubleClicked, this, &CKeyGuyDialog::onCompleted);
  connect(edit_, &QLineEdit::textChanged, this, &CKeyGuyDialog::onTextEdited);
  hide();
}

CKeyGuyDialog::~CKeyGuyDialog() = default;

void CKeyGuyDialog::buildForm() {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(1);
  layout->setContentsMargins(3, 3, 3, 3);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edit"));
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("list"));
  layout->addWidget(edit_);
  layout->addWidget(list_);
  resize(250, 300);
  setWindowTitle(tr("CKeyGuyDialog"));
}

void CKeyGuyDialog::setText(QString text) {
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
  show();
  edit_->setText(text);
  edit_->setFocus();
  moveIntoCorner();
  // The typing goes on here whether or not a window manager focuses new
  // windows (without one, nothing else would). Until the activation has
  // come through, keys still arrive at the parent's window: they are taken
  // here, before the application's other filters see them.
  raise();
  activateWindow();
  catchEarlyKeys(!isActiveWindow());
}

void CKeyGuyDialog::catchEarlyKeys(bool on) {
  if (on == catching_)
    return;
  catching_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

// A key from the window system comes to the window first, then to its
// focus widget and that widget's parents; only the first of these is taken
// (the key that opened the dialog is on its way down when the catching
// starts).
bool CKeyGuyDialog::meantForParentWindow(QObject* watched) const {
  QWidget* parent = parentWidget();
  return parent && watched == parent->window()->windowHandle();
}

// Text joins the edit's text; Return, Enter, Up, Down, Escape and Backspace
// act as in the edit; any other key goes on to its window.
bool CKeyGuyDialog::takeEarlyKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (key->key() == Qt::Key_Backspace) {
    edit_->end(false);
    edit_->backspace();
    return true;
  }
  if (keyguy::handleKey(*list_, *model_, key->key(), [this] { return onCompleted(); }))
    return true;
  if (key->text().isEmpty() || !key->text().at(0).isPrint() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  edit_->end(false);
  edit_->insert(key->text());
  return true;
}

void CKeyGuyDialog::giveBackKeyboard() {
  if (QWidget* parent = parentWidget())
    parent->window()->activateWindow();
}

void CKeyGuyDialog::reject() {
  QDialog::reject();
  giveBackKeyboard();
}

void CKeyGuyDialog::moveIntoCorner() {
  if (!parentWidget())
    return;
  const QRect window = parentWidget()->window()->geometry();
  move(window.right() - 3 - width() + 1, window.bottom() - 3 - height() + 1);
}

void CKeyGuyDialog::onTextEdited(QString text) {
  if (text.isEmpty()) {
    hide();
    return;
  }
  model_->clear();
  BuildCompleteModel(context_, text, model_);
  list_->selectRow(0);
  const int columns = model_->columnCount();
  for (int c = 0; c < columns; ++c)
    list_->setColumnWidth(c, list_->width() / columns);
  raise();
  edit_->setFocus();
}

bool CKeyGuyDialog::onCompleted() {
  if (model_->rowCount() == 0)
    return false;
  emit keyguyFinished(keyguy::currentContent(*list_, *model_));
  edit_->clear();
  hide();
  giveBackKeyboard();
  return true;
}

bool CKeyGuyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (catching_ && event->type() == QEvent::KeyPress && meantForParentWindow(watched))
    return takeEarlyKey(static_cast<QKeyEvent*>(event));
  if (watched != edit_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  return keyguy::handleKey(*list_, *model_, static_cast<QKeyEvent*>(event)->key(),
                           [this] { return onCompleted(); });
}

void CKeyGuyDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange)
    return;
  if (isActiveWindow())
    catchEarlyKeys(false);
  else
    hide();
}

void CKeyGuyDialog::hideEvent(QHideEvent* event) {
  catchEarlyKeys(false);
  QDialog::hideEvent(event);
}

}  // namespace Orvex
