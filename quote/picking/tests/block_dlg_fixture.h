#pragma once
// The block dialogs over a context connected to the loopback market, with
// the user's block database made from the packaged one, a host widget to
// parent them (they take its context), a dialog responder, and helpers
// that read the block database and drive the edit dialog.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

#include "quote/comm/block_store.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/tests/panel_fixture.h"
#include "testing/dialog_responder.h"

class QAbstractButton;
class QWidget;

namespace blocktest {

// Presses the dialog's button of that object name.
void press(QWidget* dialog, const char* button);

class BlockDialogFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString blockFile() const;
  // The sqlite3 tool's output of `sql` on the block database, trimmed.
  QString sql(const QString& query) const;
  // The member codes of block `id`, in their order.
  QStringList memberCodes(int id);
  // `n` stocks of the market in no block of the packaged database.
  QVector<Orvex::tagCodeWithMultiNames> someStocks(int n) const;
  // The names of the user blocks, in the store's order.
  QStringList userBlockNames();

  // An answer for the edit dialog: types `name` and `abbreviation` and
  // presses "确定"; the dialog's title and starting texts are kept.
  std::function<void(QDialog*)> typeBlock(const QString& name, const QString& abbreviation);

  // Saves the widget as SCREENSHOT_DIR/<name>_<skin>.png for both shipped
  // skins (the dark one stays current); false when a file was not written.
  bool screenshots(QWidget* widget, const QString& name);

  struct EditSeen {
    QString title, name, abbreviation;
  };
  QList<EditSeen> editsSeen;
  std::unique_ptr<Orvex::COrvexWidget> host;
  std::unique_ptr<orvex::testing::DialogResponder> responder;
};

}  // namespace blocktest
