// The panel caption bar (caption widgets, group button) and the link-group
// chooser.
#include "app/views/pages/panel_caption_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalSpy>

#include "app/shell/color_button.h"
#include "common/dialogs/image_button.h"

// An account caption bar as the trade pages make them.
class CZoCaptionBar : public QWidget {
  Q_OBJECT
};

namespace {

TEST(PanelCaptionBar, CaptionWidgetsStandLeftOfTheGroupButtonInOrder) {
  CPanelCaptionBar bar;
  // These stack widgets are declared after the bar, so they are destroyed before it. The other way
  // round, the bar's destructor would delete children that were never on the heap.
  QWidget first, second, never;
  bar.addCaptionWidget(&first);
  bar.addCaptionWidget(&second);
  // Adding a widget a second time neither lists it twice nor moves it behind the second one.
  bar.addCaptionWidget(&first);
  EXPECT_EQ(bar.captionWidgets(), (QList<QWidget*>{&first, &second}));
  QHBoxLayout* row = bar.rowLayout();
  const int group = row->indexOf(bar.groupButton());
  EXPECT_LT(row->indexOf(&first), row->indexOf(&second));
  EXPECT_LT(row->indexOf(&second), group);
  EXPECT_EQ(first.parentWidget(), &bar);
  bar.removeCaptionWidget(&never);
  EXPECT_EQ(bar.captionWidgets().size(), 2);
  bar.removeCaptionWidget(&first);
  EXPECT_EQ(first.parentWidget(), nullptr);
  EXPECT_EQ(row->indexOf(&first), -1);
  bar.removeCaptionWidget(&second);
}

TEST(PanelCaptionBar, RemovingAllDeletesOnlyAnAccountCaptionBar) {
  CPanelCaptionBar bar;
  // The QPointer turns null when the widget dies, which is how the test sees the deletion.
  QPointer<QWidget> account = new CZoCaptionBar;
  QWidget quote;
  bar.addCaptionWidget(account);
  bar.addCaptionWidget(&quote);
  bar.removeAllCaptionWidget();
  EXPECT_TRUE(bar.captionWidgets().isEmpty());
  EXPECT_EQ(quote.parentWidget(), nullptr);
  ASSERT_FALSE(account.isNull());  // deleted on the next pass of the loop
  // No event loop runs here, so the pending deletion is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(account.isNull());
}

TEST(PanelCaptionBar, GroupButtonShowsTheGroupOrItsImage) {
  CPanelCaptionBar bar;
  // The bar is never shown, so isVisible() would be false for every child; isHidden() tells
  // whether the button itself was hidden.
  EXPECT_TRUE(bar.settingButton()->isHidden());
  EXPECT_EQ(bar.groupButton()->currentLook().image, "PanelGroup");
  bar.setGroupButtonText("7");
  EXPECT_EQ(bar.groupButton()->text(), "7");
  EXPECT_TRUE(bar.groupButton()->currentLook().image.isEmpty());
  bar.setGroupButtonText(QString());
  EXPECT_EQ(bar.groupButton()->currentLook().image, "PanelGroup");
  QSignalSpy group(&bar, &CPanelCaptionBar::clickGroup);
  QSignalSpy close(&bar, &CPanelCaptionBar::clickClose);
  bar.groupButton()->click();
  bar.closeButton()->click();
  ASSERT_EQ(group.size(), 1);
  // The signal carries the button's lower left corner in its parent's coordinates, not on the
  // screen.
  EXPECT_EQ(group.at(0).at(0).toPoint(), bar.groupButton()->frameGeometry().bottomLeft());
  EXPECT_EQ(close.size(), 1);
}

TEST(SelectGroupDlg, ButtonsPickAGroupOrClearIt) {
  CSelectGroupDlg dialog;
  ASSERT_EQ(dialog.buttons().size(), 13);
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  // Buttons 0 to 11 stand for groups "1" to "12", so index 11 gives "12"; index 12 clears the
  // group. Both clicks accept the dialog.
  dialog.buttons().at(11)->click();
  EXPECT_EQ(dialog.group(), "12");
  dialog.buttons().at(12)->click();
  EXPECT_EQ(dialog.group(), QByteArray());
  EXPECT_EQ(accepted.size(), 2);
}

TEST(SelectGroupDlg, SetGroupFocusesItsButtonOrTheClearButton) {
  CSelectGroupDlg dialog;
  dialog.show();
  dialog.activateWindow();
  // Group n focuses button n - 1. "13" is out of range and is kept as empty, with the focus on the
  // clear button. The last value has an embedded zero byte: all three bytes are kept, yet the
  // focus goes to index 2 as for "3". Its length is passed because the plain constructor would
  // stop at the zero.
  const struct {
    QByteArray group;
    QByteArray kept;
    int focused;
  } cases[] = {{"5", "5", 4}, {"13", "", 12}, {"", "", 12}, {"12", "12", 11},
               {QByteArray("3\0x", 3), QByteArray("3\0x", 3), 2}};
  for (const auto& c : cases) {
    dialog.setGroup(c.group);
    EXPECT_EQ(dialog.group(), c.kept) << c.group.constData();
    EXPECT_EQ(dialog.focusWidget(), dialog.buttons().at(c.focused)) << c.group.constData();
  }
}

}  // namespace

#include "panel_caption_bar_test.moc"
