// The add-to-block dialog and the block edit dialog over the real block
// database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <optional>
#include <string>

#include "quote/picking/edit_block_dlg.h"
#include "quote/picking/get_block_dlg.h"
#include "quote/picking/tests/block_dlg_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/full_disk.h"

using namespace Orvex;
using blocktest::press;

namespace {

// Scripts the modal dialogs around adding stocks to a block and creating, renaming or deleting
// blocks, then compares widgets and database with what should be left. A test queues its reactions
// on responder, clicks a button of CGetBlockDlg or opens the dialog through CDialogOpener, and
// reads the outcome from responder->seen(), editsSeen, comm() or sql(). Reactions have to be
// queued before the dialog they answer opens, because the click returns once the nested dialogs
// are closed. create() wraps that sequence for new blocks and leaves the refused texts in
// keptOpen.
class GetBlockTest : public blocktest::BlockDialogFixture {
 protected:
  static QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text();
    return out;
  }
  static QList<int> ids(const QListWidget* list) {
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->data(Qt::UserRole).toInt();
    return out;
  }
  // sendEvent delivers the press before it returns, so the new current row can be read on the next
  // line, and it takes no ownership, so the event may live on the stack.
  static void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
  // The dialog's "新建" answered with the typed texts; the warning the
  // dialog then shows (empty when none) is answered with Ok.
  // A refused name keeps the edit dialog open with the texts typed
  // (keptOpen), which "取消" then closes.
  QString create(CGetBlockDlg& dialog, const QString& name, const QString& abbreviation, bool warned) {
    // Cleared first, so an accepted name leaves it empty and the texts of an earlier refusal
    // cannot pass for this one's.
    keptOpen.clear();
    responder->act([=](QDialog* d) {
      typeBlock(name, abbreviation)(d);
      // An accepted dialog is already hidden here. A refused one has to be cancelled below, or it
      // would stay open and the click would not return.
      if (!d->isVisible())
        return;
      keptOpen = d->findChild<QLineEdit*>("lineEdit_blockname")->text() + "|" +
                 d->findChild<QLineEdit*>("lineEdit_blockshort")->text();
      press(d, "pushButton_cancel");
    });
    if (warned)
      responder->answer(QMessageBox::Ok);
    // The edit dialog adds one entry to seen() and a warning a second. With before at 4, a plain
    // creation ends at 5 and returns an empty string, while 6 is above 5 and returns the warning's
    // text.
    const int before = responder->seen().size();
    dialog.form().pushButton_new->click();
    return responder->seen().size() > before + 1 ? responder->seen().last().text : QString();
  }
  QString keptOpen;
};

TEST_F(GetBlockTest, TheListStartsWithTheWatchListAndThePickThenTheUserBlocks) {
  const int a = comm().CreateBlock("成长", "cz");
  const int b = comm().CreateBlock("Value", "val");
  ASSERT_GT(b, a);
  ASSERT_GT(a, kPickResultBlock);
  // A named row below the user range is no user block.
  const int low = comm().CreateBlock("低号", "dh");
  // Created after the other two, the row had an id in the user range; 9500 puts it between the
  // fixed ids 9002 and 9999. It has to be missing from the list, so blockCount() stays at 4.
  sql(QStringLiteral("update block set id=9500 where id=%1;").arg(low));

  CGetBlockDlg dialog(host.get());
  const Ui_CGetBlockDlg& ui = dialog.form();
  EXPECT_EQ(dialog.windowTitle(), "加入到板块");
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(texts(ui.listWidget), QStringList({"自选", "条件", "成长", "Value"}));
  EXPECT_EQ(ids(ui.listWidget), QList<int>({9002, 9999, a, b}));
  EXPECT_EQ(dialog.blockCount(), 4);
  EXPECT_FALSE(ui.pushButton_del->isEnabled());
  EXPECT_FALSE(ui.pushButton_rename->isEnabled());

  struct Step {
    int row;
    bool enabled;
  };
  // Rows 2 and 3 are user blocks, 0 and 1 the fixed lists. The order alternates between the two
  // kinds, so both buttons have to switch at each step and a handler that just enables them would
  // fail at row 0.
  for (const Step s : {Step{2, true}, Step{0, false}, Step{3, true}, Step{1, false}}) {
    ui.listWidget->setCurrentRow(s.row);
    EXPECT_EQ(ui.pushButton_del->isEnabled(), s.enabled) << s.row;
    EXPECT_EQ(ui.pushButton_rename->isEnabled(), s.enabled) << s.row;
  }
  // By keyboard: down to the first user block, up again to "条件".
  ui.listWidget->setFocus();
  key(ui.listWidget, Qt::Key_Down);
  ASSERT_EQ(ui.listWidget->currentRow(), 2);
  EXPECT_TRUE(ui.pushButton_del->isEnabled());
  key(ui.listWidget, Qt::Key_Up);
  ASSERT_EQ(ui.listWidget->currentRow(), 1);
  EXPECT_FALSE(ui.pushButton_del->isEnabled());
  EXPECT_FALSE(ui.pushButton_rename->isEnabled());
  key(ui.listWidget, Qt::Key_Up);
  EXPECT_EQ(ui.listWidget->currentRow(), 0);
  EXPECT_FALSE(ui.pushButton_rename->isEnabled());
}

TEST_F(GetBlockTest, OkWithoutABlockAcceptsAndAddsNothing) {
  const int mine = comm().CreateBlock("我的", "wd");
  const QVector<tagCodeWithMultiNames> stocks = someStocks(2);
  // The watch list may hold stocks from the start, so it is compared with a snapshot, whereas the
  // two blocks below are expected to be empty.
  const QStringList watched = memberCodes(kWatchListBlock);
  CDialogOpener opener("Orvex::CGetBlockDlg");
  responder->act([](QDialog* d) { press(d, "pushButton_ok"); });
  EXPECT_EQ(opener.exec({{"stocks", QVariant::fromValue(stocks)}}, host.get()), QDialog::Accepted);
  EXPECT_EQ(memberCodes(kWatchListBlock), watched);
  for (int id : {kPickResultBlock, mine})
    EXPECT_EQ(comm().GetZXGCount(id), 0) << id;
  // "取消" rejects.
  responder->act([](QDialog* d) { press(d, "pushButton_cancle"); });
  EXPECT_EQ(opener.exec({{"stocks", QVariant::fromValue(stocks)}}, host.get()), QDialog::Rejected);
}

// Adding a stock the block already holds moves it instead of doubling it: s[0], s[1], s[2] plus
// s[0] gives s[1], s[2], s[0].
TEST_F(GetBlockTest, AStockAlreadyInTheBlockEndsLastWithTodaysDate) {
  const int id = comm().CreateBlock("重复", "cf");
  const QVector<tagCodeWithMultiNames> s = someStocks(3);
  ASSERT_TRUE(comm().AddZXG(s.constData(), 3, id));
  // Backdating the three rows makes today's date on s[0] proof of the new add; s[1] has to keep
  // 20200102.
  sql(QStringLiteral("update stock set date=20200102 where id=%1;").arg(id));

  CDialogOpener opener("Orvex::CGetBlockDlg");
  responder->act([id](QDialog* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->data(Qt::UserRole).toInt() == id)
        list->setCurrentRow(i);
    }
    press(d, "pushButton_ok");
  });
  // The single stock, as the boards give it through "stock" alone.
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(s[0])}}, host.get()), QDialog::Accepted);
  EXPECT_EQ(memberCodes(id), QStringList({s[1].code, s[2].code, s[0].code}));
  EXPECT_EQ(comm().GetZXGDate(s[0].nkey, id), comm().GetServerDate());
  EXPECT_EQ(comm().GetZXGDate(s[1].nkey, id), 20200102);

  // A list goes in whole, in its order; the watch list takes it as well.
  const QStringList watched = memberCodes(kWatchListBlock);
  CGetBlockDlg watch(host.get());
  // Given as s[2], s[1], against the order of someStocks(), so a dialog that sorted its stocks by
  // that order would show in the member list. The OK button is clicked without exec(), as its
  // handler works on a dialog that is not running.
  watch.SetStocks({s[2], s[1]});
  watch.form().listWidget->setCurrentRow(0);
  watch.form().pushButton_ok->click();
  EXPECT_EQ(memberCodes(kWatchListBlock), watched + QStringList({s[2].code, s[1].code}));
}

TEST_F(GetBlockTest, ExactlyTheTwentyNineSpecialCharactersAreRefused) {
  const QString special = QStringLiteral("~!#$%^&*()_-+={}|:;<>?/.,@`\"'");
  ASSERT_EQ(special.size(), 29);
  int refused = 0;
  // Covers the 95 printable ASCII characters, 0x20 to 0x7e, so a character wrongly refused is
  // caught as well as one wrongly let through.
  for (char16_t c = 0x20; c < 0x7f; ++c) {
    const QString text = QStringLiteral("a%1b").arg(QChar(c));
    const bool bad = hasBlockSpecialChar(text);
    EXPECT_EQ(bad, special.contains(QChar(c))) << char(c);
    // Adds 1 for a refusal. The total of 29 also shows the characters of the literal to be
    // distinct: with one listed twice it would stop at 28.
    refused += bad;
  }
  EXPECT_EQ(refused, 29);
  for (const char* fine : {"Abc123", "成长 股", "[x]", "a\\b", "全角！"})
    EXPECT_FALSE(hasBlockSpecialChar(QString::fromUtf8(fine))) << fine;
}

TEST_F(GetBlockTest, NewBlocksAreCheckedThenCreated) {
  ASSERT_GT(comm().CreateBlock("已有", "taken"), kPickResultBlock);
  struct Case {
    const char* name;
    const char* abbreviation;
    const char* warning;  // null: created
  };
  // The cases share one dialog and one store, so their order counts. Refusals leave expected as it
  // was, and the two null warnings at the end add a name each. The duplicate "TAKEN" is answered
  // with "taken", the spelling in the store, and ten Chinese characters take 30 UTF-8 bytes,
  // within the limit of 31.
  const Case cases[] = {
      {"ab_c", "abc", "板块名称不能含有特殊字符!"},
      {"a-b", "ab", "板块名称不能含有特殊字符!"},
      {"a+b", "ab", "板块名称不能含有特殊字符!"},
      {"好名字", "a-b", "分组名不能含有特殊字符!"},
      {"x'y", "a-b", "板块名称不能含有特殊字符!"},  // the name is checked first
      {"另一个", "taken", "板块同名,无法新建!已有板块使用\"taken\"。"},
      {"已有", "other", "板块同名,无法新建!已有板块使用\"已有\"。"},
      {"另一个", "TAKEN", "板块同名,无法新建!已有板块使用\"taken\"。"},
      {"MixedCase09", "mc09", nullptr},
      {"十个汉字的板块名称呀", "sgh", nullptr},  // 30 bytes
  };
  CGetBlockDlg dialog(host.get());
  QStringList expected = userBlockNames();
  for (const Case& c : cases) {
    const QString warning = create(dialog, QString::fromUtf8(c.name), QString::fromUtf8(c.abbreviation), c.warning);
    EXPECT_EQ(warning, c.warning ? QString::fromUtf8(c.warning) : QString()) << c.name;
    EXPECT_EQ(keptOpen, c.warning ? QString::fromUtf8(c.name) + "|" + QString::fromUtf8(c.abbreviation) : QString())
        << c.name;
    if (!c.warning)
      expected << QString::fromUtf8(c.name);
    EXPECT_EQ(userBlockNames(), expected) << c.name;
  }
  // The new blocks are appended to the list with their ids.
  const QListWidget* list = dialog.form().listWidget;
  // Two fixed rows, the block made at the start and the two created here give five.
  ASSERT_EQ(list->count(), 2 + expected.size());
  EXPECT_EQ(list->item(list->count() - 1)->text(), "十个汉字的板块名称呀");
  UserBlock stored{};
  ASSERT_TRUE(comm().GetBlock(list->item(list->count() - 1)->data(Qt::UserRole).toInt(), stored));
  EXPECT_EQ(userBlockText(stored.key), "sgh");
  // The create dialog opened empty every time.
  ASSERT_EQ(editsSeen.size(), int(std::size(cases)));
  for (const EditSeen& e : editsSeen) {
    EXPECT_EQ(e.title, "创建板块");
    EXPECT_TRUE(e.name.isEmpty() && e.abbreviation.isEmpty());
  }
  // Cancelled: nothing happens.
  responder->act([](QDialog* d) { press(d, "pushButton_cancel"); });
  dialog.form().pushButton_new->click();
  EXPECT_EQ(userBlockNames(), expected);
}

TEST_F(GetBlockTest, TheEditDialogRefusesEmptyAndOverlongTexts) {
  struct Case {
    QString name, abbreviation;
    const char* warning;
    const char* focus;
  };
  const QString bytes32(32, QLatin1Char('n'));
  // With both texts empty the message is about the name, so the name is tested before the
  // abbreviation. The limit counts UTF-8 bytes, not characters: eleven Chinese characters make 33
  // bytes and are too long.
  const Case cases[] = {
      {"", "ab", "请输入板块名称", "lineEdit_blockname"},
      {"", "", "请输入板块名称", "lineEdit_blockname"},
      {"名称", "", "请输入板块简称!建议用英文字母", "lineEdit_blockshort"},
      {bytes32, "ab", "板块名称过长,最多31个字节(10个汉字)!", "lineEdit_blockname"},
      {"十一个汉字的板块名称呀", "ab", "板块名称过长,最多31个字节(10个汉字)!", "lineEdit_blockname"},
      {"名称", bytes32, "板块简称过长,最多31个字节(10个汉字)!", "lineEdit_blockshort"},
  };
  for (const Case& c : cases) {
    CEditBlockDlg edit(host.get());
    edit.show();
    edit.activateWindow();
    QApplication::setActiveWindow(&edit);
    responder->answer(QMessageBox::Ok);
    edit.form().lineEdit_blockname->setText(c.name);
    edit.form().lineEdit_blockshort->setText(c.abbreviation);
    edit.form().pushButton_ok->click();
    ASSERT_FALSE(responder->seen().isEmpty());
    EXPECT_EQ(responder->seen().last().text, c.warning) << c.name.toStdString();
    EXPECT_EQ(responder->seen().last().buttons, QStringList({"确定"}));
    EXPECT_TRUE(edit.isVisible()) << "stays open";
    // 0 is also QDialog::Rejected, so this line rules out acceptance alone; isVisible() is what
    // tells a refusal from a cancel.
    EXPECT_EQ(edit.result(), 0);
    EXPECT_EQ(edit.focusWidget() ? edit.focusWidget()->objectName() : QString(), c.focus);
  }
  // Blanks count as typed; 31 bytes fit.
  CEditBlockDlg edit(host.get());
  edit.form().lineEdit_blockname->setText(" ");
  // Exactly 31 one-byte letters, the longest text accepted. The single blank above is not trimmed,
  // so it passes the test for an empty name.
  edit.form().lineEdit_blockshort->setText(QString(31, QLatin1Char('k')));
  edit.form().pushButton_ok->click();
  EXPECT_EQ(edit.result(), QDialog::Accepted);
  EXPECT_EQ(edit.GetBlockName(), " ");
  EXPECT_EQ(edit.GetBlockShort(), QString(31, QLatin1Char('k')));
}

TEST_F(GetBlockTest, AnOverlongNameCreatesNothing) {
  CGetBlockDlg dialog(host.get());
  const QStringList before = userBlockNames();
  // The length warning, then "取消".
  responder->act([this](QDialog* d) {
    // Queued from within the running action, to be used by the warning that opens while
    // typeBlock() runs.
    responder->answer(QMessageBox::Ok);
    typeBlock(QString(32, QLatin1Char('x')), "long")(d);
    EXPECT_TRUE(d->isVisible());
    press(d, "pushButton_cancel");
  });
  dialog.form().pushButton_new->click();
  // Entry 0 is the edit dialog and entry 1 its warning. value() yields a default entry if the
  // warning is missing, so the test then fails on the text instead of reading out of range.
  EXPECT_EQ(responder->seen().value(1).text, "板块名称过长,最多31个字节(10个汉字)!");
  EXPECT_EQ(userBlockNames(), before);
  EXPECT_EQ(dialog.form().listWidget->count(), 2 + before.size());
}

TEST_F(GetBlockTest, RenameFillsTheDialogAndStoresTheTextVerbatim) {
  const int id = comm().CreateBlock("旧名", "old");
  ASSERT_GT(comm().CreateBlock("别的", "other"), id);
  CGetBlockDlg dialog(host.get());
  QListWidget* list = dialog.form().listWidget;
  list->setCurrentRow(2);
  ASSERT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), id);

  // The quote would end an SQL text literal if the name were pasted into the statement. The select
  // and the table count below show that it was stored as plain text. Rename takes these
  // characters, though creation refuses the quote, the parenthesis and the semicolon.
  const QString hostile = QStringLiteral("x'); DROP TABLE stock;--");
  responder->act(typeBlock(hostile, "new"));
  dialog.form().pushButton_rename->click();
  ASSERT_EQ(editsSeen.size(), 1);
  EXPECT_EQ(editsSeen[0].title, "板块改名");
  EXPECT_EQ(editsSeen[0].name, "旧名");
  EXPECT_EQ(editsSeen[0].abbreviation, "old");
  EXPECT_EQ(list->item(2)->text(), hostile);
  EXPECT_EQ(sql(QStringLiteral("select name||'|'||[key] from block where id=%1;").arg(id)), hostile + "|new");
  EXPECT_EQ(sql("select count(*) from sqlite_master where type='table' and name in ('block','stock');"), "2");

  // A name another block has: the store refuses, the dialog stays with the
  // name typed, the item keeps its text.
  QString kept;
  responder->act([&](QDialog* d) {
    typeBlock("别的", "new")(d);
    // Read before "取消" is pressed: an open dialog yields the typed name, a closed one an empty
    // string and thus a failure below.
    kept = d->isVisible() ? d->findChild<QLineEdit*>("lineEdit_blockname")->text() : QString();
    if (d->isVisible())
      press(d, "pushButton_cancel");
  });
  responder->answer(QMessageBox::Ok);
  dialog.form().pushButton_rename->click();
  EXPECT_EQ(responder->seen().last().text, "板块更名错误!已有板块使用\"别的\"。");
  EXPECT_EQ(kept, "别的");
  EXPECT_EQ(list->item(2)->text(), hostile);
  // Cancelled: unchanged.
  responder->act([](QDialog* d) { press(d, "pushButton_cancel"); });
  dialog.form().pushButton_rename->click();
  EXPECT_EQ(sql(QStringLiteral("select name from block where id=%1;").arg(id)), hostile);
}

// Create and rename follow one rule: another block's name or abbreviation
// in any letter case is refused, naming it; a store that cannot take the
// change (a full disk here, a lock held by another program in the
// end-to-end flow) says the store's own error, and nothing changes.
TEST_F(GetBlockTest, RefusalsNameTheTakenTextOrTheStoresError) {
  const int mine = comm().CreateBlock("mine", "mn");
  ASSERT_GT(comm().CreateBlock("blkB", "bb"), mine);
  enum Store { Sound, Full };
  struct Case {
    bool rename;
    const char* name;
    const char* abbreviation;
    Store store;
    const char* warning;  // "%1": the store's error
  };
  // Every case is a refusal, which is what lets one snapshot of the table serve them all. "BLKB"
  // is answered with "blkB", the stored spelling. "自选股" is the stored name of the watch list,
  // which the dialog shows as "自选", so the texts on screen are not enough to find a clash.
  const Case cases[] = {
      {false, "BLKB", "x1", Sound, "板块同名,无法新建!已有板块使用\"blkB\"。"},
      {true, "BLKB", "x1", Sound, "板块更名错误!已有板块使用\"blkB\"。"},
      {false, "other", "BB", Sound, "板块同名,无法新建!已有板块使用\"bb\"。"},
      {true, "other", "BB", Sound, "板块更名错误!已有板块使用\"bb\"。"},
      {true, "自选股", "zz", Sound, "板块更名错误!已有板块使用\"自选股\"。"},
      {false, "fresh", "fr", Full, "板块保存失败：%1"},
      {true, "fresh", "fr", Full, "板块更名保存失败：%1"},
  };
  CGetBlockDlg dialog(host.get());
  QListWidget* list = dialog.form().listWidget;
  const QString before = sql("select group_concat(id||name||[key]) from block;");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rename ? "rename " : "create ") + c.name + " " + c.abbreviation);
    QString said;
    {
      // Alive up to the closing brace of this block, so the disk is full just while the dialog
      // works and has room again when the store is read below.
      std::optional<orvex::testing::FullDisk> full;
      if (c.store == Full)
        full.emplace();
      if (c.rename) {
        list->setCurrentRow(2);
        ASSERT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), mine);
        responder->act([&](QDialog* d) {
          typeBlock(c.name, c.abbreviation)(d);
          EXPECT_TRUE(d->isVisible()) << "the rename dialog stays with the text";
          if (d->isVisible())
            press(d, "pushButton_cancel");
        });
        responder->answer(QMessageBox::Ok);
        dialog.form().pushButton_rename->click();
        said = responder->seen().last().text;
      } else {
        said = create(dialog, c.name, c.abbreviation, true);
        EXPECT_EQ(keptOpen, QString(c.name) + "|" + c.abbreviation);
      }
    }
    const QString error = comm().LastStoreError();
    if (c.store != Sound) {
      EXPECT_FALSE(error.isEmpty());
      EXPECT_EQ(said, QString::fromUtf8(c.warning).arg(error));
    } else {
      EXPECT_EQ(said, QString::fromUtf8(c.warning));
    }
    EXPECT_EQ(sql("select group_concat(id||name||[key]) from block;"), before);
  }
}

TEST_F(GetBlockTest, DeleteAsksThenRemovesTheBlockWithItsStocks) {
  const int id = comm().CreateBlock("要删", "del");
  const QVector<tagCodeWithMultiNames> s = someStocks(2);
  ASSERT_TRUE(comm().AddZXG(s.constData(), 2, id));
  CGetBlockDlg dialog(host.get());
  QListWidget* list = dialog.form().listWidget;
  list->setCurrentRow(2);

  // After No the block must still be there; the same row is then deleted with Yes, so one
  // selection serves both rounds.
  responder->answer(QMessageBox::No);
  dialog.form().pushButton_del->click();
  EXPECT_EQ(responder->seen().last().text, "你确定删除板块\"要删\"吗?");
  EXPECT_EQ(responder->seen().last().buttons, QStringList({"是", "否"}));
  EXPECT_EQ(userBlockNames(), QStringList({"要删"}));

  responder->answer(QMessageBox::Yes);
  dialog.form().pushButton_del->click();
  EXPECT_TRUE(userBlockNames().isEmpty());
  // Member rows carry the block id, so they have to go along with the block; otherwise they would
  // stay behind under an id without a block.
  EXPECT_EQ(sql(QStringLiteral("select count(*) from stock where id=%1;").arg(id)), "0");
  EXPECT_EQ(texts(list), QStringList({"自选", "条件"}));
  EXPECT_FALSE(dialog.form().pushButton_del->isEnabled());
}

TEST_F(GetBlockTest, Screenshots) {
  comm().CreateBlock("成长股", "czg");
  comm().CreateBlock("高股息", "ggx");
  CGetBlockDlg dialog(host.get());
  dialog.form().listWidget->setCurrentRow(2);
  EXPECT_TRUE(screenshots(&dialog, "picking_get_block"));
  CEditBlockDlg edit(host.get());
  edit.SetMode(CEditBlockDlg::Rename);
  edit.SetBlockName("成长股");
  edit.SetBlockShort("czg");
  EXPECT_TRUE(screenshots(&edit, "picking_edit_block"));
}

}  // namespace
