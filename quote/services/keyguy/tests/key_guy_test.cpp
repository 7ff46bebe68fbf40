// The keyboard wizard's popup: lookups for stock edits and general edits,
// where it appears, automatic completion, keys, the host's events, and
// screenshots in both skins.
#include "quote/services/keyguy/key_guy.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

#include "quote/facade/widgets/complete_model.h"
#include "quote/facade/widgets/tests/helpers_fixture.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

using namespace Orvex;

namespace {

// Counts the key presses that reach a widget.
struct KeyRecorder : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    keys += event->type() == QEvent::KeyPress;
    return false;
  }
  int keys = 0;
};

class KeyGuy : public helperstest::HelpersFixture {
 protected:
  void SetUp() override {
    HelpersFixture::SetUp();
    host = std::make_unique<QWidget>();
    host->resize(400, 300);
    edit = new QLineEdit(host.get());
    edit->setGeometry(20, 200, 100, 24);
    wizard = new CKeyGuy(*context, host.get());
    wizard->bindEdit(edit, KEYGUY_BOTTOM);
    host->show();
    host->installEventFilter(&hostKeys);
  }
  void TearDown() override {
    host.reset();
    HelpersFixture::TearDown();
  }
  // Sends a key press to the edit; true when the wizard consumed it (the
  // edit ignores Up and Down and passes them on to the host; it takes
  // Return itself and reports it).
  bool press(int key) {
    QSignalSpy returned(edit, &QLineEdit::returnPressed);
    const int before = hostKeys.keys;
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(edit, &event);
    return hostKeys.keys == before && returned.isEmpty();
  }
  QStandardItemModel& rows() const { return *wizard->itemModel(); }
  QJsonObject content(int row) const {
    return rows().index(row, 0).data(kCompleteDataRole).toJsonObject();
  }
  QStringList codes() const {
    QStringList out;
    for (int r = 0; r < rows().rowCount(); ++r)
      out << rows().index(r, 0).data().toString();
    return out;
  }
  void stockEdit(const StockCodeType& kinds) {
    edit->setProperty("filter", QVariant::fromValue(kinds));
  }

  std::unique_ptr<QWidget> host;
  QLineEdit* edit = nullptr;
  CKeyGuy* wizard = nullptr;  // owned by host
  KeyRecorder hostKeys;
};

}  // namespace

TEST_F(KeyGuy, AHiddenFramelessListWithoutHeadersOrFocus) {
  EXPECT_EQ(wizard->parentWidget(), host.get());
  EXPECT_FALSE(wizard->isWindow());
  EXPECT_TRUE(wizard->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(wizard->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(wizard->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(wizard->showGrid());
  EXPECT_FALSE(wizard->isSortingEnabled());
  EXPECT_TRUE(wizard->horizontalHeader()->isHidden());
  EXPECT_TRUE(wizard->verticalHeader()->isHidden());
  EXPECT_EQ(wizard->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(wizard->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(wizard->model(), wizard->itemModel());
}

// At least 150 wide and 164 high; below the edit its top row is the edit's
// bottom row, above it its bottom row is the row over the edit.
TEST_F(KeyGuy, PopupGeometry) {
  edit->setText("600");
  ASSERT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->geometry(), QRect(20, 200 + 24 - 1, 150, 164));
  EXPECT_EQ(wizard->columnWidth(0), 75);
  EXPECT_EQ(wizard->columnWidth(1), 75);

  // Wider than 150, inside a panel of the host, above the edit.
  auto* panel = new QWidget(host.get());
  panel->setGeometry(10, 50, 300, 200);
  auto* wide = new QLineEdit(panel);
  wide->setGeometry(5, 120, 201, 24);
  panel->show();
  wizard->bindEdit(wide, KEYGUY_TOP);
  wide->setText("600");
  const QRect r = wizard->geometry();
  EXPECT_EQ(r.size(), QSize(201, 164));
  EXPECT_EQ(r.left(), 15);
  EXPECT_EQ(r.bottom(), 50 + 120 - 1);
  EXPECT_EQ(wizard->columnWidth(0), 100);
  // One direction for every bound edit: the first edit now opens above too.
  edit->setText("6005");
  EXPECT_EQ(wizard->geometry().bottom(), 199);
}

// A stock edit lists every stock of its kinds holding the text, by
// relevance then market and code, with no row limit.
TEST_F(KeyGuy, StockEditsListTheStocksOfTheirKinds) {
  for (int i = 0; i < 60; ++i)
    quotes->add(1, QByteArray::number(601000 + i).constData(), "批量");
  quotes->add(1, "000001", "上证指数");
  quotes->add(0, "000600", "测试甲");
  stockEdit(GetStockType(1, "600000"));
  edit->setText("600");
  const QStringList shown = codes();
  ASSERT_GE(shown.size(), 3);
  EXPECT_EQ(shown.mid(0, 2), QStringList({"600000", "600519"}));
  EXPECT_FALSE(shown.contains("000001"));
  EXPECT_EQ(rows().columnCount(), 3);
  EXPECT_EQ(rows().index(0, 1).data().toString(), "浦发银行");
  EXPECT_EQ(
      content(0),
      QJsonObject(
          {{"content_type", 3}, {"setcode", 1}, {"code", "600000"}, {"nkey", qint64(pufa.nkey)}}));

  edit->setText("60");  // 600000, 600519, the 60 others and 000600: no limit of 50
  EXPECT_EQ(rows().rowCount(), 63);
  EXPECT_EQ(codes().last(), "000600");
  EXPECT_EQ(wizard->currentIndex().row(), 0);
}

TEST_F(KeyGuy, GeneralEditsShowTheCompletionModel) {
  edit->setText("qqqzz");
  ASSERT_EQ(rows().rowCount(), 1);
  EXPECT_EQ(rows().index(0, 0).data().toString(), "未找到匹配项");
  edit->setText("60");
  EXPECT_EQ(content(0).value("cmd").toString(), "60");
  EXPECT_EQ(host->focusWidget(), edit);
}

// Typing the sixth character of the one matching code takes it at once.
TEST_F(KeyGuy, AnExactSixCharacterMatchCompletesByItself) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  wizard->setAutoComplete(true, 6);
  stockEdit(GetStockType(1, "600000"));
  edit->setText("60000");  // one match, five characters: stays open
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_TRUE(wizard->isVisible());
  edit->setText("600000");
  ASSERT_EQ(finished.size(), 1);
  const QJsonObject got = finished.at(0).at(0).toJsonObject();
  EXPECT_EQ(got.value("content_type").toInt(), 3);
  EXPECT_EQ(got.value("setcode").toInt(), 1);
  EXPECT_EQ(got.value("code").toString(), "600000");
  EXPECT_FALSE(wizard->isVisible());

  // Two matches of six characters: the popup stays.
  quotes->add(1, "600009", "浦发600000");
  edit->clear();
  edit->setText("600000");
  EXPECT_EQ(finished.size(), 1);
  EXPECT_TRUE(wizard->isVisible());

  // Length 0: any single match.
  wizard->setAutoComplete(true, 0);
  edit->setText("519");
  ASSERT_EQ(finished.size(), 2);
  EXPECT_EQ(finished.at(1).at(0).toJsonObject().value("code").toString(), "600519");

  // Off: nothing by itself.
  wizard->setAutoComplete(false, 6);
  edit->clear();
  edit->setText("600519");
  EXPECT_EQ(finished.size(), 2);
}

// The "no match" row of a general edit stays on screen instead of being
// taken as the only row.
TEST_F(KeyGuy, TheNoMatchRowIsNeverTakenByItself) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  wizard->setAutoComplete(true, 6);
  edit->setText("qqqzzz");
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_TRUE(wizard->isVisible());
  edit->setText("600000");  // the general content: one stock
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("content_type").toInt(), 3);
}

TEST_F(KeyGuy, ClearingHidesAndEmitsNothing) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  edit->setText("600");
  ASSERT_TRUE(wizard->isVisible());
  edit->clear();
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_TRUE(finished.isEmpty());
}

TEST_F(KeyGuy, UpAndDownMoveWithinTheRowsAndAreAlwaysConsumed) {
  EXPECT_FALSE(press(Qt::Key_F5)) << "the recorder sees what the wizard lets through";
  EXPECT_FALSE(press(Qt::Key_PageDown));
  stockEdit(GetStockType(1, "600000"));
  edit->setText("600");
  ASSERT_EQ(rows().rowCount(), 2);
  EXPECT_TRUE(press(Qt::Key_Up));
  EXPECT_EQ(wizard->currentIndex().row(), 0);
  EXPECT_TRUE(press(Qt::Key_Down));
  EXPECT_EQ(wizard->currentIndex().row(), 1);
  EXPECT_TRUE(press(Qt::Key_Down));
  EXPECT_EQ(wizard->currentIndex().row(), 1);
  EXPECT_EQ(wizard->selectionModel()->selectedRows().size(), 1);
  // Other keys reach the edit.
  QTest::keyClick(edit, Qt::Key_0);
  EXPECT_EQ(edit->text(), "6000");
}

TEST_F(KeyGuy, ReturnTakesTheCurrentRowEvenWhileHidden) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  EXPECT_FALSE(press(Qt::Key_Return)) << "no rows yet: the edit gets Return";
  stockEdit(GetStockType(1, "600000"));
  edit->setText("600");
  press(Qt::Key_Down);
  EXPECT_TRUE(press(Qt::Key_Return));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("code").toString(), "600519");
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_TRUE(press(Qt::Key_Enter));
  ASSERT_EQ(finished.size(), 2);
  EXPECT_EQ(finished.at(1).at(0).toJsonObject().value("code").toString(), "600519");
}

TEST_F(KeyGuy, AClickTakesTheClickedRow) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  stockEdit(GetStockType(1, "600000"));
  edit->setText("600");
  const QRect second = wizard->visualRect(rows().index(1, 0));
  QTest::mouseClick(wizard->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("code").toString(), "600519");
}

TEST_F(KeyGuy, TheHostMovingOrResizingHidesThePopupUntilTheNextChange) {
  edit->setText("600");
  ASSERT_TRUE(wizard->isVisible());
  host->move(host->pos() + QPoint(10, 10));
  EXPECT_FALSE(wizard->isVisible());
  edit->setText("6005");
  EXPECT_TRUE(wizard->isVisible());
  host->resize(420, 320);
  EXPECT_FALSE(wizard->isVisible());
}

// Losing the focus to a bound edit changes nothing; to anything else it
// hides the popup and reports an empty object.
TEST_F(KeyGuy, TheHostLosingTheFocus) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  edit->setText("600");
  ASSERT_EQ(host->focusWidget(), edit);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(host.get(), &out);
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_TRUE(wizard->isVisible());

  auto* other = new QLineEdit(host.get());
  other->show();
  other->setFocus();
  ASSERT_EQ(host->focusWidget(), other);
  QApplication::sendEvent(host.get(), &out);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_TRUE(finished.at(0).at(0).toJsonObject().isEmpty());
  EXPECT_FALSE(wizard->isVisible());
}

TEST_F(KeyGuy, BindingTwiceConnectsOnceAndADeletedEditIsForgotten) {
  QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
  wizard->bindEdit(edit, KEYGUY_BOTTOM);
  edit->setText("600");
  press(Qt::Key_Return);
  EXPECT_EQ(finished.size(), 1);

  delete edit;
  edit = nullptr;
  host->resize(300, 200);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(host.get(), &out);  // the deleted edit is no focus widget
  EXPECT_EQ(finished.size(), 2);
}

TEST_F(KeyGuy, ScreenshotsInBothSkins) {
  QDir().mkpath(SCREENSHOT_DIR);
  host->resize(320, 260);
  edit->setGeometry(20, 20, 120, 24);
  QList<QColor> empty;  // the popup below its rows, per skin
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(name));
    context->skin()->unsetStyleSheet(host.get());
    context->skin()->setStyleSheet(host.get());
    edit->clear();
    edit->setText("600");
    ASSERT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->size(), QSize(150, 164));
    const QImage image = host->grab().toImage();
    ASSERT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/keyguy_popup_" + name + ".png"));
    const QRect r = wizard->geometry();
    empty << image.pixelColor(r.center().x(), r.bottom() - 10);
    EXPECT_NE(empty.last(), image.pixelColor(host->width() - 5, host->height() - 5)) << name;
  }
  EXPECT_NE(empty[0], empty[1]) << "each skin styles the popup";
}
