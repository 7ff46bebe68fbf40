#include "quote/services/keyguy/key_guy_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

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
  return true;
}

bool CKeyGuyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  return keyguy::handleKey(*list_, *model_, static_cast<QKeyEvent*>(event)->key(),
                           [this] { return onCompleted(); });
}

void CKeyGuyDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow())
    hide();
}

}  // namespace Orvex
