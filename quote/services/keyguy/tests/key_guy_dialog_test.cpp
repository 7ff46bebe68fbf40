// The keyboard wizard's dialog: its form, where it opens, lookups,
// completion by Return and double click, keys, hiding when it stops being
// the active window, and screenshots in both skins.
#include "quote/services/keyguy/key_guy_dialog.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

#include "quote/facade/widgets/complete_model.h"
#include "quote/facade/widgets/tests/helpers_fixture.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;

namespace {

// A shown top-level window with a view inside it and the dialog created over that view, so the
// tests can check both the dialog's place and which window has the keyboard.
class KeyGuyDialog : public helperstest::HelpersFixture {
 protected:
  void SetUp() override {
    // The base comes first: the dialog below is built on its context.
    HelpersFixture::SetUp();
    frame = std::make_unique<QWidget>();
    frame->setGeometry(100, 80, 800, 600);
    view = new QWidget(frame.get());
    view->setGeometry(10, 10, 400, 300);
    frame->show();
    dialog = new CKeyGuyDialog(*context, view);
  }
  void TearDown() override {
    // Deletes the view and the dialog with it, before the base is torn down, because the dialog
    // holds a reference to the context.
    frame.reset();
    HelpersFixture::TearDown();
  }
  // Delivers the key to the edit synchronously, whichever window is active; the dialog's event
  // filter sees it first, and the result is true when that filter takes it.
  bool press(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return QApplication::sendEvent(dialog->edit(), &event);
  }
  QStandardItemModel& rows() const { return *dialog->itemModel(); }

  std::unique_ptr<QWidget> frame;
  QWidget* view = nullptr;
  CKeyGuyDialog* dialog = nullptr;  // owned by the view
};

}  // namespace

TEST_F(KeyGuyDialog, FormAsDesigned) {
  // Although it has a parent, a dialog is a window of its own, so its geometry is in screen
  // coordinates like the frame's.
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->size(), QSize(250, 300));
  EXPECT_EQ(dialog->windowTitle(), "CKeyGuyDialog");
  EXPECT_EQ(dialog->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(dialog->edit()->objectName(), "edit");
  EXPECT_EQ(dialog->list()->objectName(), "list");
  auto* layout = qobject_cast<QVBoxLayout*>(dialog->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->spacing(), 1);
  EXPECT_EQ(layout->contentsMargins(), QMargins(3, 3, 3, 3));
  EXPECT_EQ(layout->itemAt(0)->widget(), dialog->edit());
  EXPECT_EQ(layout->itemAt(1)->widget(), dialog->list());
  QTableView* list = dialog->list();
  EXPECT_EQ(list->model(), dialog->itemModel());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(list->showGrid());
  EXPECT_TRUE(list->horizontalHeader()->isHidden());
  EXPECT_TRUE(list->verticalHeader()->isHidden());
  EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), 30);
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Shown with the text looked up, its corner 3 pixels inside the window's.
TEST_F(KeyGuyDialog, SetTextOpensInTheWindowsCorner) {
  dialog->setText("600");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->edit()->text(), "600");
  // QRect's right edge is left + width - 1: a frame at 100, 80 of 800 x 600 ends at 899, 679, so
  // the dialog has to end at 896, 676.
  EXPECT_EQ(dialog->geometry().bottomRight(), frame->geometry().bottomRight() - QPoint(3, 3));
  ASSERT_EQ(rows().rowCount(), 2);
  EXPECT_EQ(rows().index(0, 0).data().toString(), "600000");
  EXPECT_EQ(dialog->list()->currentIndex().row(), 0);
  // Integer division as in onTextEdited: a list 244 wide gives three columns of 81 and leaves one
  // pixel over.
  const int third = dialog->list()->width() / 3;
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(dialog->list()->columnWidth(c), third) << c;
  // Asks for the dialog's own focus widget, which is set even before the window becomes active.
  EXPECT_EQ(dialog->focusWidget(), dialog->edit());
  EXPECT_FALSE(dialog->styleSheet().isEmpty());
}

TEST_F(KeyGuyDialog, ReturnTakesTheCurrentRowClearsAndHides) {
  QSignalSpy finished(dialog, &CKeyGuyDialog::keyguyFinished);
  dialog->setText("600");
  // On row 0 there is nothing above: the key is taken, but the row stays.
  EXPECT_TRUE(press(Qt::Key_Up));
  EXPECT_EQ(dialog->list()->currentIndex().row(), 0);
  EXPECT_TRUE(press(Qt::Key_Down));
  // The first Down goes from row 0 to 1; this one would need row 2 of 2 and changes nothing.
  EXPECT_TRUE(press(Qt::Key_Down));
  EXPECT_EQ(dialog->list()->currentIndex().row(), 1);
  EXPECT_TRUE(press(Qt::Key_Return));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject(), QJsonObject({{"content_type", 3},
                                                              {"setcode", 1},
                                                              {"code", "600519"},
                                                              {"nkey", qint64(moutai.nkey)}}));
  // Clearing the edit also runs onTextEdited with an empty text, which leaves the rows in the
  // model.
  EXPECT_TRUE(dialog->edit()->text().isEmpty());
  EXPECT_FALSE(dialog->isVisible());
}

// Nothing found shows the "no match" row, and Return completes with it.
TEST_F(KeyGuyDialog, TheNoMatchRowCompletesToo) {
  QSignalSpy finished(dialog, &CKeyGuyDialog::keyguyFinished);
  dialog->setText("qqqzz");
  ASSERT_EQ(rows().rowCount(), 1);
  EXPECT_EQ(rows().index(0, 0).data().toString(), "未找到匹配项");
  // Enter on the keypad shares Return's case in handleKey. Unlike the popup's automatic
  // completion, a key press does not exclude content type -1.
  EXPECT_TRUE(press(Qt::Key_Enter));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject(), QJsonObject({{"content_type", -1}}));
}

TEST_F(KeyGuyDialog, ADoubleClickTakesThatRow) {
  QSignalSpy finished(dialog, &CKeyGuyDialog::keyguyFinished);
  dialog->setText("600");
  QTableView* list = dialog->list();
  // visualRect is in viewport coordinates, hence the clicks go to the viewport.
  const QPoint second = list->visualRect(rows().index(1, 0)).center();
  // A single click only makes the row current; the count of one below shows that it does not
  // complete.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("code").toString(), "600519");
}

TEST_F(KeyGuyDialog, AnEmptyTextHidesIt) {
  dialog->setText("600");
  // Takes the empty-text branch of onTextEdited, which hides the dialog without completing.
  dialog->edit()->clear();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KeyGuyDialog, HidesWhenAnotherWindowBecomesActive) {
  dialog->setText("600");
  QApplication::setActiveWindow(dialog);
  // The dialog hides on a change from active to inactive, so it must really be active before the
  // other window takes over.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return dialog->isActiveWindow(); }));
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return !dialog->isVisible(); }));
}

// The dialog takes the keyboard itself and keeps the character that
// opened it: the next keys are added after it.
TEST_F(KeyGuyDialog, OpensActiveAndKeepsTheTypedCharacter) {
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return frame->isActiveWindow(); }));
  dialog->setText("6");
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return dialog->isActiveWindow(); }));
  EXPECT_EQ(QApplication::focusWidget(), dialog->edit());
  // Typed into whatever has the application's focus, so the keys would go astray if the edit
  // lacked it. setText leaves the cursor at the end with nothing selected, so they follow the "6".
  QTest::keyClicks(QApplication::focusWidget(), "00");
  EXPECT_EQ(dialog->edit()->text(), "600");
  ASSERT_EQ(rows().rowCount(), 2);  // looked up again: 600000 and 600519
  EXPECT_EQ(rows().index(0, 0).data().toString(), "600000");
}

// Keys that still reach the window below before the activation has come
// through (no window manager, a slow one) are taken as typed into the edit,
// once each; when the dialog is active, that window gets its keys again.
TEST_F(KeyGuyDialog, KeysReachingTheWindowBelowBeforeTheActivationAreTyped) {
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return frame->isActiveWindow(); }));
  // Keys as the window system delivers them: to the window first. Sent
  // directly, so no event processing lets the activation through early.
  QWindow* below = frame->windowHandle();
  // The window handle is the one target meantForParentWindow accepts; a key sent to the frame
  // widget would not be caught. The text matters too, since takeEarlyKey inserts the event's text,
  // not its key code.
  const auto pressBelow = [below](int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(below, &press);
  };
  const auto typeBelow = [&](const char* text) {
    // Qt's key codes for digits equal their character codes, so the character serves as both.
    for (const char* c = text; *c; ++c) pressBelow(*c, QString(QChar(*c)));
  };
  QSignalSpy finished(dialog, &CKeyGuyDialog::keyguyFinished);
  dialog->setText("6");
  // setText starts the catching only while the dialog is inactive; without this the keys below
  // would not be taken.
  ASSERT_FALSE(dialog->isActiveWindow()) << "the activation is still on its way";
  // The edit goes from "6" to "607", then "60" after Backspace and "600" after the last "0".
  typeBelow("07");
  pressBelow(Qt::Key_Backspace);
  typeBelow("0");
  EXPECT_EQ(dialog->edit()->text(), "600");
  ASSERT_EQ(rows().rowCount(), 2);
  // Goes through the same handleKey as a key in the edit, so the row moves and the text stays.
  pressBelow(Qt::Key_Down);
  EXPECT_EQ(dialog->list()->currentIndex().row(), 1);

  // Processing events lets the activation arrive; changeEvent then ends the catching.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return dialog->isActiveWindow(); }));
  typeBelow("5");
  EXPECT_EQ(dialog->edit()->text(), "600") << "the window below has its keys again";
  // The text has not changed since Down, so row 1 is still current and Return takes 600519.
  QTest::keyClick(dialog->edit(), Qt::Key_Return);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("code").toString(), "600519");
}

// Escape and completion hide the dialog and hand the keyboard back to the
// window it was opened over; Escape emits nothing.
TEST_F(KeyGuyDialog, EscapeAndCompletionGiveTheKeyboardBack) {
  QSignalSpy finished(dialog, &CKeyGuyDialog::keyguyFinished);
  // Escape comes first, so the second round also shows that the dialog can be reopened after it.
  for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    dialog->setText("600");
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return dialog->isActiveWindow(); })) << key;
    // handleKey does not take Escape: it passes from the edit up to the dialog, where QDialog
    // calls reject.
    QTest::keyClick(dialog->edit(), Qt::Key(key));
    EXPECT_FALSE(dialog->isVisible()) << key;
    // Hiding is immediate, but activation comes through the event loop and has to be waited for.
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return frame->isActiveWindow(); })) << key;
  }
  // One emission over both rounds: Return's, with row 0, the first match.
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toJsonObject().value("code").toString(), "600000");
}

TEST_F(KeyGuyDialog, ScreenshotsInBothSkins) {
  QDir().mkpath(SCREENSHOT_DIR);
  QList<QColor> corners;
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(name));
    context->skin()->unsetStyleSheet(dialog);
    dialog->setText("60");
    ASSERT_TRUE(dialog->isVisible());
    const QImage image = dialog->grab().toImage();
    ASSERT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/keyguy_dialog_" + name + ".png"));
    // This pixel lies within the layout's 3-pixel margin, outside edit and list, so it shows the
    // dialog's own surface.
    corners << image.pixelColor(1, 1);
    // Hides the dialog, so the next skin is tested on a fresh opening.
    dialog->edit()->clear();
  }
  EXPECT_NE(corners[0], corners[1]) << "setText applies the current skin's style sheet";
}
