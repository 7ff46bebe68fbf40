/*
 * Runs the popup from two sources: text changes in the bound edits fill, place and show it, while
 * event filters on the host and the edits move through its rows, complete or hide it. The edit
 * keeps the keyboard focus throughout. Completion by key, by click or automatically goes through
 * onCompleted, which hides the popup before it emits the row.
 */
#include "quote/services/keyguy/key_guy.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

#include <algorithm>

#include "quote/facade/widgets/complete_model.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/keyguy/keyguy_rows.h"

namespace Orvex {

CKeyGuy::CKeyGuy(QWidget* host) : CKeyGuy(COrvexGlobal::Instance(), host) {}

CKeyGuy::CKeyGuy(COrvexGlobal& context, QWidget* host)
    : QTableView(host), context_(context), model_(new QStandardItemModel(this)) {
  qRegisterMetaType<StockCodeType>("Orvex::StockCodeType");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  keyguy::setUpRowList(*this);
  // A click on a row must not take the focus from the edit.
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(this, &QAbstractItemView::clicked, this, &CKeyGuy::onReturnPressed);
  if (host)
    host->installEventFilter(this);
  setModel(model_);
}

CKeyGuy::~CKeyGuy() = default;

void CKeyGuy::bindEdit(QLineEdit* edit, KEYGUY_DIRECTION direction) {
  direction_ = direction;
  if (!edit || edits_.contains(edit))
    return;
  edits_.insert(edit, edit);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, &CKeyGuy::onTextEdited);
  // By this signal the QLineEdit part is already destroyed, so the pointer serves only as the hash
  // key.
  connect(edit, &QObject::destroyed, this, [this](QObject* gone) { edits_.remove(gone); });
}

void CKeyGuy::setAutoComplete(bool on, int length) {
  autoComplete_ = on;
  autoLength_ = length;
}

void CKeyGuy::onTextEdited(QString text) {
  if (text.isEmpty()) {
    hide();
    return;
  }
  // The edit is known only as the signal's sender; a direct call outside a signal looks nothing
  // up.
  if (QLineEdit* edit = edits_.value(sender()))
    lookUp(edit, text);
}

void CKeyGuy::lookUp(QLineEdit* edit, const QString& text) {
  model_->clear();
  const QVariant filter = edit->property("filter");
  if (filter.isValid() && filter.canConvert<StockCodeType>()) {
    QVector<tagCodeWithRelate> matches;
    context_.quoteLink().MatchStockCode(text, filter.value<StockCodeType>(), matches);
    std::sort(matches.begin(), matches.end());
    for (const tagCodeWithRelate& m : matches)
      AppendCompleteRow(model_, StockCandidate(context_, m));
  } else {
    BuildCompleteModel(context_, text, model_);
  }
  edit->setFocus(Qt::OtherFocusReason);
  place(edit);
  raise();
  show();
  selectRow(0);

  // The "no match" row is shown, never taken on its own.
  const bool single = model_->rowCount() == 1 &&
                      keyguy::currentContent(*this, *model_).value("content_type").toInt() != -1;
  // With length 6, a single match for "600519" completes at once, while one for "60051" waits for
  // Return or a click.
  if (autoComplete_ && single && (autoLength_ <= 0 || text.size() == autoLength_))
    onCompleted(edit);
}

// In the host's coordinates: as wide as the edit (at least kMinWidth), its
// top row on the edit's bottom row, or its bottom row just above the edit.
void CKeyGuy::place(QLineEdit* edit) {
  const QPoint global = edit->mapToGlobal(QPoint(0, 0));
  const QPoint at = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
  const int width = std::max(edit->width(), kMinWidth);
  // For an edit at y 200, 24 high, the popup covers 200 - 164 = 36 to 199 above it, or starts at
  // 223 below it.
  const int top = direction_ == KEYGUY_TOP ? at.y() - kHeight : at.y() + edit->height() - 1;
  setGeometry(at.x(), top, width, kHeight);
  setColumnWidth(0, width / 2);
  setColumnWidth(1, width / 2);
}

void CKeyGuy::onReturnPressed() { onCompleted(nullptr); }

bool CKeyGuy::onCompleted(QLineEdit*) {
  if (model_->rowCount() == 0)
    return false;
  hide();
  emit keyguyFinished(keyguy::currentContent(*this, *model_));
  return true;
}

bool CKeyGuy::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget())
    return hostEvent(event);
  if (event->type() == QEvent::KeyPress) {
    if (QLineEdit* edit = edits_.value(watched))
      return editKey(edit, static_cast<QKeyEvent*>(event));
  }
  return QTableView::eventFilter(watched, event);
}

bool CKeyGuy::hostEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // The place is computed only during a lookup and may no longer suit the edit.
      hide();
      break;
    case QEvent::FocusOut:
      // Focus passing to a bound edit keeps the popup. Otherwise the empty object is emitted, even
      // if the popup was already hidden.
      if (!edits_.contains(parentWidget()->focusWidget()) && !hasFocus()) {
        hide();
        emit keyguyFinished(QJsonObject());
      }
      break;
    default:
      break;
  }
  return false;
}

// False lets the edit handle the key itself: ordinary characters, and Return while there are no
// rows.
bool CKeyGuy::editKey(QLineEdit* edit, QKeyEvent* key) {
  return keyguy::handleKey(*this, *model_, key->key(), [&] { return onCompleted(edit); });
}

}  // namespace Orvex
