#pragma once
// Orvex::CKeyGuy: the keyboard wizard's popup list. It is a hidden,
// frameless child of its host that completes what is typed into the line
// edits bound to it (bindEdit): every text change looks the text up and
// shows the rows below or above the edit; Return or a click takes the
// current row, Up and Down move through the rows. The chosen row's JSON
// (see complete_model.h; a stock is {"content_type": 3, "setcode", "code",
// "nkey"}) arrives by keyguyFinished; an empty object when the host loses
// the focus to something else.
//
// An edit with the dynamic property "filter" (an Orvex::StockCodeType)
// searches stocks of those kinds only, every match shown; other edits
// search the general completion content.
//
// Owned by its host (Qt parent); bound edits are not owned and may go
// first. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QHash>
#include <QJsonObject>
#include <QMetaType>
#include <QTableView>

class QLineEdit;
class QStandardItemModel;

Q_DECLARE_METATYPE(Orvex::StockCodeType)

namespace Orvex {

class COrvexGlobal;

// Where the popup goes: 0 above the edit, anything else below it.
enum KEYGUY_DIRECTION : int { KEYGUY_TOP = 0, KEYGUY_BOTTOM = 1 };

class ORVEX_EXPORT CKeyGuy : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kMinWidth = 150;
  static constexpr int kHeight = 164;

  // Searches through the process's context (COrvexGlobal::Instance).
  explicit CKeyGuy(QWidget* host);
  // The same with `context`, which must outlive the popup.
  CKeyGuy(COrvexGlobal& context, QWidget* host);
  ~CKeyGuy() override;

  // Binds the edit once (a second call only changes the direction, which
  // holds for every bound edit).
  void bindEdit(QLineEdit* edit, KEYGUY_DIRECTION direction);
  // With `on`, a lookup with exactly one row completes at once when
  // `length` is 0 or less or the text has `length` characters.
  void setAutoComplete(bool on, int length);
  QStandardItemModel* itemModel() const { return model_; }

 public slots:
  void onTextEdited(QString text);
  void onReturnPressed();
  // Emits the current row (row 0 without one) and hides; false when there
  // are no rows. The argument is not used.
  bool onCompleted(QLineEdit* edit = nullptr);

 signals:
  void keyguyFinished(QJsonObject content);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lookUp(QLineEdit* edit, const QString& text);
  void place(QLineEdit* edit);
  bool hostEvent(QEvent* event);
  bool editKey(QLineEdit* edit, QKeyEvent* key);

  COrvexGlobal& context_;
  QHash<QObject*, QLineEdit*> edits_;
  QStandardItemModel* model_;
  bool autoComplete_ = false;
  int autoLength_ = 0;
  KEYGUY_DIRECTION direction_ = KEYGUY_TOP;
};

}  // namespace Orvex
