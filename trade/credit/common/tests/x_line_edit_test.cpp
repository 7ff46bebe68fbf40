// The stock-code edit: its floating list, keys, focus rules and labels;
// on a real X server, the list typed open in both shipped skins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

#include "marketdata/client/code_chain.h"
#include "skin/skin.h"
#include "testing/temp_folders.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

// Types into an XLineEdit backed by small code files written to a temporary home, then checks the
// list it pops up, the text left in the field and the stockCodeComplete signals. The CodeEdit
// fixture builds a fresh window for each test, and the tests reach the list and labels through the
// ForTests accessors. The desktop pair works across processes: the outer test starts a virtual X
// desktop and runs the child test there by name, and the child takes the pictures.
quorin::CodeChainRecord record(const QByteArray& market, const QByteArray& code, const QString& name) {
  quorin::CodeChainRecord r{};
  quorin::copyField(r.market, sizeof r.market, market.toStdString());
  quorin::copyField(r.code, sizeof r.code, code.toStdString());
  quorin::copyField(r.name, sizeof r.name, name.toStdString());
  return r;
}

// 600000 浦发银行 and 600001..600007, then the Shenzhen 000001 平安银行.
void writeMarket(const QString& home) {
  QDir().mkpath(home + QStringLiteral("/data"));
  std::vector<quorin::CodeChainRecord> sh{record("SH", "600000", QStringLiteral("浦发银行"))};
  const QStringList names{"邯郸钢铁", "齐鲁高速", "东北高速", "华夏银行", "民生银行", "日照港", "上港集团"};
  // Index 0 gives 600001 and index 6 gives 600007, so with 600000 there are eight Shanghai codes
  // starting with 60. Tests below count on that number and on this order.
  for (int i = 0; i < names.size(); ++i)
    sh.push_back(record("SH", QByteArray::number(600001 + i), names[i]));
  ASSERT_TRUE(quorin::writeCodeChainFile((home + "/data/codechain_sh.dat").toStdString(), 1, sh));
  ASSERT_TRUE(quorin::writeCodeChainFile((home + "/data/codechain_sz.dat").toStdString(), 1,
                                         {record("SZ", "000001", QStringLiteral("平安银行"))}));
}

// CreditFunc is reached through static calls, so its state outlives a test and is reset on both
// sides of each one. The window owns both edits; the raw pointers are valid only until TearDown
// destroys it, which happens while the temporary folders still exist.
class CodeEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    CreditFunc::resetForTests();
    writeMarket(folders.home());
    window = std::make_unique<QWidget>();
    edit = new XLineEdit(window.get());
    other = new QLineEdit(window.get());
    other->move(0, 60);
    window->resize(300, 120);
    window->show();
    // A widget receives keyboard focus only in the active window, so activation comes before
    // setFocus.
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    popup = edit->popupForTests();
  }
  void TearDown() override {
    window.reset();
    CreditFunc::resetForTests();
  }
  int row() const { return popup->currentRow(); }

  orvex::testing::TempFolders folders;
  std::unique_ptr<QWidget> window;
  XLineEdit* edit = nullptr;
  QLineEdit* other = nullptr;
  QListWidget* popup = nullptr;
};

TEST_F(CodeEdit, TypingShowsTheMatchesUnderTheFieldAndTheArrowsWrap) {
  EXPECT_EQ(edit->width(), 60);
  QTest::keyClicks(edit, QStringLiteral("60"));
  ASSERT_TRUE(popup->isVisible());
  EXPECT_TRUE(edit->isEditing());
  EXPECT_EQ(popup->count(), 8);
  EXPECT_EQ(popup->item(0)->text(), QStringLiteral("600000  浦发银行"));
  EXPECT_EQ(popup->item(0)->font().pixelSize(), 14);
  EXPECT_EQ(row(), 0);
  // QRect's bottomLeft lies on the last pixel row inside the field, so one more pixel down is the
  // first row below it.
  EXPECT_EQ(popup->pos(), edit->mapToGlobal(edit->rect().bottomLeft()) + QPoint(0, 1));
  // Code and name whole: as wide as the widest entry, never scrolled sideways.
  EXPECT_GE(popup->width(), popup->sizeHintForColumn(0));
  EXPECT_GT(popup->width(), edit->width());
  EXPECT_EQ(popup->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(popup->horizontalScrollBar()->isVisible());
  for (int r = 0; r < popup->count(); ++r)
    EXPECT_LE(popup->visualItemRect(popup->item(r)).right(), popup->viewport()->width()) << r;
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(row(), 1);
  // From row 1 the two Ups go to 0 and then wrap to 7, the last of the eight rows. The Down after
  // them wraps back to 0.
  QTest::keyClick(edit, Qt::Key_Up);
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(row(), 7) << "up from the first goes to the last";
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(row(), 0) << "down from the last goes to the first";
  // Moving through the list leaves the typed text alone; it changes only when an entry is chosen.
  EXPECT_EQ(edit->text(), QStringLiteral("60"));
}

TEST_F(CodeEdit, TheSixthCharacterEndsEditingOnce) {
  QSignalSpy complete(edit, &XLineEdit::stockCodeComplete);
  // Five characters keep the list open without a signal. The sixth closes it and emits the whole
  // code once.
  QTest::keyClicks(edit, QStringLiteral("60000"));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(complete.count(), 0);
  QTest::keyClicks(edit, QStringLiteral("1"));
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(edit->isEditing());
  ASSERT_EQ(complete.count(), 1);
  EXPECT_EQ(complete[0][0].toString(), QStringLiteral("600001"));
  // The field is already full, so neither the digit nor the dash gets in, and the refused keys do
  // not emit a second completion.
  QTest::keyClicks(edit, QStringLiteral("7-"));
  EXPECT_EQ(edit->text(), QStringLiteral("600001")) << "a seventh character is refused";
  EXPECT_EQ(complete.count(), 1);
}

TEST_F(CodeEdit, RefusedCharacters) {
  // The dash, the blank and the dot are dropped one by one while the characters around them stay,
  // letters included.
  QTest::keyClicks(edit, QStringLiteral("6-0 .a"));
  EXPECT_EQ(edit->text(), QStringLiteral("60a"));
}

TEST_F(CodeEdit, ChoosingAnEntryByClickOrReturn) {
  QSignalSpy complete(edit, &XLineEdit::stockCodeComplete);
  // These are the pinyin initials of 浦发, so the entry is found by its name and not by its code.
  QTest::keyClicks(edit, QStringLiteral("pf"));
  ASSERT_TRUE(popup->isVisible());
  ASSERT_EQ(popup->item(0)->text(), QStringLiteral("600000  浦发银行"));
  const QPoint at = popup->visualItemRect(popup->item(0)).center();
  // Item rectangles are in viewport coordinates and an item view takes its mouse events there, so
  // the click goes to the viewport and not to the list widget.
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(edit->text(), QStringLiteral("600000"));
  ASSERT_EQ(complete.count(), 1);
  EXPECT_EQ(complete[0][0].toString(), QStringLiteral("600000"));
  EXPECT_FALSE(popup->isVisible());

  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("6000"));
  // The list opens on row 0, 600000, so a single Down makes Return choose 600001. The spy still
  // holds the completion from the click, hence a total of 2; clearing the field added none.
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("600001"));
  EXPECT_EQ(complete.count(), 2);
}

TEST_F(CodeEdit, EscapeHidesAndKeepsTheText) {
  QTest::keyClicks(edit, QStringLiteral("60"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(edit->isEditing());
  EXPECT_EQ(edit->text(), QStringLiteral("60"));
  // Once the list is hidden, an arrow key must not bring it back.
  QTest::keyClick(edit, Qt::Key_Down);  // the field's own handling now
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(CodeEdit, NoMatchShowsOneEntryThatChoosesNothing) {
  QSignalSpy complete(edit, &XLineEdit::stockCodeComplete);
  QTest::keyClicks(edit, QStringLiteral("qq"));
  ASSERT_TRUE(popup->isVisible());
  ASSERT_EQ(popup->count(), 1);
  EXPECT_EQ(popup->item(0)->text(), QStringLiteral("未找到匹配项"));
  // Neither Return nor a click may take this entry: the text stays, no completion is emitted and
  // the list remains open.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
  EXPECT_EQ(edit->text(), QStringLiteral("qq"));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(complete.count(), 0);
  // Translated, the entry has blanks; still no part of it becomes the code.
  popup->item(0)->setText(QStringLiteral("No match found"));
  // A real entry is the code, blanks and the name. Cutting this text at its first blank would put
  // "No" into the field, so the entry has to be recognised as no match whatever its wording.
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->item(0)).center());
  EXPECT_EQ(edit->text(), QStringLiteral("qq"));
}

TEST_F(CodeEdit, AFocusLossOverTheListKeepsIt) {
  QTest::keyClicks(edit, QStringLiteral("60"));
  ASSERT_TRUE(popup->isVisible());
  QCursor::setPos(popup->geometry().center());
  // The outcome depends on where the pointer is, so the test means something only if the platform
  // really moved it.
  if (QCursor::pos() != popup->geometry().center()) GTEST_SKIP() << "the platform cannot place the pointer";
  // The event is sent straight to the edit, so its focus-out handling runs without another widget
  // taking the focus. The same event goes out twice and only the pointer position differs: over
  // the list the first time, away from it the second.
  QFocusEvent lost(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(edit, &lost);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(edit->isEditing());
  QCursor::setPos(window->mapToGlobal(QPoint(250, 100)));
  QApplication::sendEvent(edit, &lost);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(edit->isEditing());
}

TEST_F(CodeEdit, NameAndFlagLabels) {
  auto* labelled = new XLineEdit(window.get(), true);
  labelled->setFixedWidth(120);
  labelled->show();
  QLabel* name = labelled->nameLabelForTests();
  QLabel* flag = labelled->flagLabelForTests();
  ASSERT_TRUE(name && flag);
  // The labels are laid out from the right edge: in a width of 120 the flag takes the last 30
  // pixels from x = 90, and the name takes the 40 before it, from x = 50.
  EXPECT_EQ(name->x(), 50);
  EXPECT_EQ(name->width(), 40);
  EXPECT_EQ(flag->x(), 90);
  EXPECT_EQ(flag->width(), 30);
  EXPECT_TRUE(flag->styleSheet().isEmpty());
  labelled->setNameAndFlag(QStringLiteral("浦发银行"), QStringLiteral("融"));
  EXPECT_EQ(name->text(), QStringLiteral("浦发银行"));
  EXPECT_EQ(flag->text(), QStringLiteral("融"));
  labelled->setFocus();
  QTest::keyClicks(labelled, QStringLiteral("6"));
  EXPECT_TRUE(name->text().isEmpty()) << "typing a partial code clears them";
  labelled->setNameAndFlag(QStringLiteral("浦发银行"), QStringLiteral("融"));
  // Backspace empties the field again. That clears both labels too, and an empty text shows no
  // list.
  QTest::keyClick(labelled, Qt::Key_Backspace);
  EXPECT_TRUE(name->text().isEmpty() && flag->text().isEmpty());
  EXPECT_FALSE(labelled->popupForTests()->isVisible());

  EXPECT_FALSE(edit->nameLabelForTests());
  edit->setNameAndFlag(QStringLiteral("x"), QStringLiteral("y"));  // display off: nothing
  EXPECT_FALSE(edit->nameLabelForTests());
  edit->setEnableNameAndFlag();
  ASSERT_TRUE(edit->flagLabelForTests());
  EXPECT_EQ(edit->flagLabelForTests()->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
  // This gives 25 in the default width of 60. Labels switched on later leave 35 pixels to the
  // right of the name's left edge, not the 70 of those made by the constructor, and their flag has
  // its own red style.
  EXPECT_EQ(edit->nameLabelForTests()->x(), 60 - 20 - 15);
  QLabel* before = edit->nameLabelForTests();
  edit->setEnableNameAndFlag();
  // A second call must keep the existing labels; new ones would leave the earlier pointers stale
  // or stack on top of the old.
  EXPECT_EQ(edit->nameLabelForTests(), before);
}

// On a real X server: the list floats over the desktop while the field keeps
// the keyboard focus; screenshots in both skins.
TEST(CodeEditDesktop, ListInBothSkinsChild) {
  // In an ordinary run this test skips itself. It does its work only when the test below starts it
  // by name inside the virtual desktop.
  if (!orvex::testing::VirtualDesktop::inChild()) GTEST_SKIP() << "runs inside CodeEditDesktop.ListInBothSkins";
  orvex::testing::TempFolders folders;
  CreditFunc::resetForTests();
  writeMarket(folders.home());
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    // Dialog, edit and list are built anew in each round, after the skin change, so nothing styled
    // for the previous skin is carried over.
    QDialog host;
    host.setWindowTitle(QStringLiteral("证券代码"));
    auto* layout = new QHBoxLayout(&host);
    layout->addWidget(new QLabel(QStringLiteral("证券代码"), &host));
    auto* edit = new XLineEdit(&host, true);
    layout->addWidget(edit);
    layout->addStretch();
    OrvexSkin::CSkin::Instance()->setStyleSheet(&host);
    host.resize(260, 60);
    host.move(100, 100);
    host.show();
    // On a real X server, activation and focus arrive asynchronously. Each is awaited before the
    // next step, or the keys could be sent before the field has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, orvex::testing::kEventMs));
    edit->setFocus();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, QStringLiteral("60"));
    QListWidget* popup = edit->popupForTests();
    // The visibility test comes first because a widget may have no window handle before it is
    // shown. Exposure then tells that the X server has the window on screen, which visibility
    // alone does not.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return popup->isVisible() && popup->windowHandle()->isExposed(); }));
    EXPECT_TRUE(edit->hasFocus()) << "the list takes no focus";
    EXPECT_TRUE(host.isActiveWindow());
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(popup->currentRow(), 1);
    QTest::qWait(200);  // let the X server draw the floating window
    // The list is a window of its own, so grabbing the dialog would leave it out. The picture is
    // cut from the whole screen instead: the union of both frames with a margin of ten pixels.
    const QRect area = host.frameGeometry().united(popup->frameGeometry()).adjusted(-10, -10, 10, 10);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/credit_lookup_list_%1.png").arg(skin)));
    // The text becomes 600, which still matches all eight codes, so the list has a reason to stay
    // open.
    QTest::keyClicks(edit, QStringLiteral("0"));
    EXPECT_TRUE(popup->isVisible()) << "typing goes on while the list is shown";
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
  }
  CreditFunc::resetForTests();
}

TEST(CodeEditDesktop, ListInBothSkins) {
  const orvex::testing::VirtualDesktop desktop;
  if (!desktop.isReady()) GTEST_SKIP() << desktop.error().toStdString();
  orvex::testing::VirtualDesktop::ChildRun run;
  run.test = QStringLiteral("CodeEditDesktop.ListInBothSkinsChild");
  // These must equal the base names under which the child saves its pictures, one for each skin in
  // its loop.
  run.screenshots = QStringList{"credit_lookup_list_dark", "credit_lookup_list_light"};
  run.workingDirectory = QDir::tempPath();
  desktop.runChild(run);
}

}  // namespace
