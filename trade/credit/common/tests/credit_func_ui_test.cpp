// CreditFunc's interface helpers, the choice between securities of one
// code, the MAC address and the outside encoder "pelvox1".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include "testing/dialog_responder.h"
#include "testing/fake_answer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::FakeListAnswer;
using orvex::testing::LogCapture;

// Builds one answer row under the field names that the selection helpers read. The code is what
// rows may share; market and secuid are the values that selectMarket and selectSecuid return.
FakeListAnswer::Row security(const char* code, const char* name, const char* market, const char* secuid,
                             const char* available) {
  return {{"stkcode", code}, {"stkname", name}, {"market", market}, {"secuid", secuid}, {"stkavl", available}};
}

// Picks table row `row` of the selection dialog and confirms; records the
// dialog's heads and cells.
void pickRow(DialogResponder& responder, int row, QStringList* heads, QList<QStringList>* cells) {
  // The action is registered before the call that opens the dialog and runs while that call is
  // still waiting. The lambda copies the two pointers, not the lists, so the caller's lists must
  // live until the dialog is done.
  responder.act([=](QDialog* d) {
    auto* dialog = qobject_cast<XSelectDialog*>(d);
    // A failed ASSERT leaves only this lambda, so the dialog is then not confirmed and the calling
    // test goes on.
    ASSERT_TRUE(dialog);
    QAbstractItemModel* model = dialog->form().tableView->model();
    for (int c = 0; c < model->columnCount(); ++c) *heads << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
      QStringList line;
      for (int c = 0; c < model->columnCount(); ++c) line << model->index(r, c).data().toString();
      *cells << line;
    }
    QItemSelectionModel* selection = dialog->form().tableView->selectionModel();
    // Moves to another row first, because setting the row that is already current would signal no
    // change. Row 0 is reached from row 1 and any other row from row 0, so the table needs at
    // least two rows.
    selection->setCurrentIndex(model->index(row == 0 ? 1 : 0, 1), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(model->index(row, 1), QItemSelectionModel::ClearAndSelect);
    dialog->form().confirmBtn->click();
  });
}

// With no row or a single one there is nothing to choose, so the result comes straight from the
// answer. A null answer counts as an empty one for selectMarket. The last check confirms that none
// of these calls opened a dialog.
TEST(CreditFuncChoice, OneSecurityIsTakenWithoutAskingAndNoneGivesNothing) {
  DialogResponder responder;  // any dialog would fail the test
  FakeListAnswer one({security("600000", "浦发银行", "1", "A123456789", "1000")});
  EXPECT_EQ(CreditFunc::selectMarket(&one), "1");
  EXPECT_EQ(CreditFunc::selectSecuid(&one), "A123456789");
  FakeListAnswer none;
  EXPECT_EQ(CreditFunc::selectMarket(&none), "");
  EXPECT_EQ(CreditFunc::selectSecuid(&none), "");
  EXPECT_EQ(CreditFunc::selectMarket(nullptr), "");
  FakeListAnswer partial({{{"stkcode", "600000"}}});  // missing fields read as ""
  EXPECT_EQ(CreditFunc::selectMarket(&partial), "");
  EXPECT_TRUE(responder.seen().isEmpty());
}

// Both rows carry the code 600000 and differ in every other field, so each returned value shows
// which row was taken. Picking row 1 and then row 0 rules out a result that ignores the selection.
TEST(CreditFuncChoice, TwoSecuritiesAskWithTheSelectionDialog) {
  FakeListAnswer answer({security("600000", "浦发银行", "1", "A123456789", "1000"),
                         security("600000", "浦发转债", "2", "0123456789", "300")});
  DialogResponder responder;
  QStringList heads;
  QList<QStringList> cells;
  pickRow(responder, 1, &heads, &cells);
  EXPECT_EQ(CreditFunc::selectMarket(&answer), "2");
  EXPECT_EQ(heads, (QStringList{"选择", "证券代码", "证券名称", "市场"}));
  ASSERT_EQ(cells.size(), 2);
  // The first column is the choice mark; its heading is checked above, but its cells are left out
  // of the comparison.
  EXPECT_EQ(cells.at(0).mid(1), (QStringList{"600000", "浦发银行", "沪A"}));
  EXPECT_EQ(cells.at(1).mid(1), (QStringList{"600000", "浦发转债", "深A"}));

  // pickRow appends to both lists, so without clearing them the next dialog's headings and rows
  // would follow the previous ones and the size checks would fail.
  heads.clear();
  cells.clear();
  pickRow(responder, 0, &heads, &cells);
  EXPECT_EQ(CreditFunc::selectMarket(&answer), "1");

  // The holder-account choice shows the available amount, not the account.
  heads.clear();
  cells.clear();
  pickRow(responder, 1, &heads, &cells);
  EXPECT_EQ(CreditFunc::selectSecuid(&answer), "0123456789");
  EXPECT_EQ(heads, (QStringList{"选择", "证券代码", "证券名称", "可用数量"}));
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(cells.at(0).mid(1), (QStringList{"600000", "浦发银行", "1000"}));
  for (const QStringList& line : cells) {
    EXPECT_FALSE(line.contains("A123456789"));
    EXPECT_FALSE(line.contains("0123456789"));
  }
  // Two market choices and one account choice make three dialogs; a helper that asked twice would
  // show up here.
  EXPECT_EQ(responder.seen().size(), 3);
}

// The message starts after the first opening brace and ends at the next brace of either kind, or
// at the end of the text: "x{a{b}c}" gives "a" and "x{open" gives "open". Text without braces is
// kept whole, and line breaks are dropped in both cases.
TEST(CreditFuncTexts, TooltipMessagesAreTheFirstBracedPart) {
  const struct {
    const char* given;
    const char* text;
  } cases[] = {{"ab{cd}ef", "cd"},       {"a\nb", "ab"},          {"no braces", "no braces"},
               {"x{open", "open"},        {"x{a{b}c}", "a"},       {"{}", ""},
               {"[-1]{余额\n不足}{x}", "余额不足"}, {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(CreditFunc::getToolTipMsg(QString::fromUtf8(c.given)), QString::fromUtf8(c.text)) << c.given;
}

TEST(CreditFuncInterface, ElidedTextsFitTheirWidth) {
  const QFont font("Noto Sans CJK SC", 12);
  const QFontMetrics metrics(font);
  const QString text = QStringLiteral("融资融券合约到期提醒");
  // All widths are measured from the text itself, so the test does not depend on the pixel size of
  // the font.
  const int width = metrics.horizontalAdvance(text);
  // With 11 pixels to spare the text skips eliding altogether; up to 10 pixels it still goes
  // through it, as the last check shows.
  EXPECT_EQ(CreditFunc::getElidedText(font, text, width + 11), text);
  const QString cut = CreditFunc::getElidedText(font, text, width / 2);
  EXPECT_NE(cut, text);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
  EXPECT_LE(metrics.horizontalAdvance(cut), width / 2);
  // Within ten pixels of the width it is elided to the width, which fits.
  EXPECT_EQ(CreditFunc::getElidedText(font, text, width + 10), metrics.elidedText(text, Qt::ElideRight, width + 10));
}

// One action is queued before each call and answers the dialog that the call opens. Accepting
// makes question() true and rejecting makes it false.
TEST(CreditFuncInterface, QuestionsAndNoticesGoThroughTheDialogHelper) {
  DialogResponder responder;
  QStringList buttons;
  responder.act([&buttons](QDialog* d) {
    const Ui_CZoDialog* form = qobject_cast<CZoDialog*>(d)->form();
    buttons << form->msg_lbl->text() << form->ok_btn->text() << form->cancel_btn->text();
    d->accept();
  });
  EXPECT_TRUE(CreditFunc::question(QStringLiteral("确认撤单?")));
  EXPECT_EQ(buttons, (QStringList{"确认撤单?", "确定", "取消"}));
  responder.act([](QDialog* d) { d->reject(); });
  EXPECT_FALSE(CreditFunc::question(QStringLiteral("确认撤单?")));
  QString shown;
  responder.act([&shown](QDialog* d) {
    shown = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->accept();
  });
  CreditFunc::information(QStringLiteral("提示"), QStringLiteral("<b>委托已提交</b>"));
  // The first and third dialogs carry the same title, but question() supplies it by itself while
  // information() is given it by the caller. The markup reaches the label unchanged.
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen().at(0).title, QStringLiteral("提示"));
  EXPECT_EQ(responder.seen().at(2).title, QStringLiteral("提示"));
  EXPECT_EQ(shown, QStringLiteral("<b>委托已提交</b>"));
}

TEST(CreditFuncInterface, CalendarLanguageAndTableColumns) {
  // A default-constructed QLocale is the current default. It is kept because setDefault() below
  // changes the whole process, and it is put back as soon as the loop is over.
  const QLocale before;
  QCalendarWidget calendar;
  const struct {
    QLocale given;
    QLocale expected;
  } cases[] = {{QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::Chinese, QLocale::Taiwan)},
               {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::Chinese, QLocale::China)},
               {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}};
  // The calendar follows the default locale at the moment of the call. Chinese keeps its region,
  // so Taiwan and China stay apart, while German falls back to American English.
  for (const auto& c : cases) {
    QLocale::setDefault(c.given);
    CreditFunc::setCalendarLanguage(&calendar);
    EXPECT_EQ(calendar.locale(), c.expected) << c.given.name().toStdString();
  }
  QLocale::setDefault(before);
  // A null calendar is accepted and ignored.
  CreditFunc::setCalendarLanguage(nullptr);

  QTableView table;
  QStandardItemModel model(1, 3);
  // Only the middle column has content, 40 characters wide, so it must end up wider than its empty
  // neighbour if the columns follow their contents.
  model.setItem(0, 1, new QStandardItem(QString(40, QLatin1Char('x'))));
  table.setModel(&model);
  CreditFunc::setTableResizeToContents(&table);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(table.horizontalHeader()->sectionResizeMode(i), QHeaderView::ResizeToContents) << i;
  EXPECT_GT(table.columnWidth(1), table.columnWidth(0));
}

// Each level adds one space after the prefix, and siblings keep the order in which they were
// created. The label "a1" is therefore printed between its parent "a" and the sibling "b".
TEST(CreditFuncInterface, WidgetTreesArePrintedDepthFirst) {
  QWidget top;
  top.setObjectName("top");
  auto* a = new QWidget(&top);
  a->setObjectName("a");
  (new QLabel(a))->setObjectName("a1");
  (new QWidget(&top))->setObjectName("b");
  LogCapture log;
  CreditFunc::printWidget(&top, ">");
  QStringList names;
  for (const auto& line : log.lines()) names << line.text;
  ASSERT_EQ(names.size(), 4);
  const QStringList expected{"> QWidget(top)", ">  QWidget(a)", ">   QLabel(a1)", ">  QWidget(b)"};
  for (int i = 0; i < 4; ++i) {
    QString line = names.at(i);
    // Qt prints a widget with its address, which changes from run to run, and the spacing and
    // quotes around the name may vary. The replacement keeps only the name, turning such a line
    // into "> QWidget(top)".
    line.replace(QRegularExpression("\\(0x[0-9a-f]+, name ?= ?\"?(\\w+)\"?\\)"), "(\\1)");
    EXPECT_EQ(line, expected.at(i)) << names.at(i).toStdString();
  }
  log.clear();
  CreditFunc::printWidget(nullptr, "-");
  // A null widget still produces one line and then stops, as there are no children to visit.
  EXPECT_EQ(log.lines().size(), 1);
}

// The system's own view of the interfaces (getifaddrs): the last up,
// non-loopback interface with a hardware address.
// Digits typed after a click into a date field go into the section
// clicked on, as they do after Tab; letters change nothing.
TEST(CreditFuncUi, DigitsTypedAfterAClickReplaceTheSectionClickedOn) {
  // The position counts characters of the displayed date: in yyyy-MM-dd, 1 lies in the year, 6 in
  // the month and 9 in the day. Typing "20250101" from the year fills it with 2025 and carries on
  // into month and day.
  struct Case {
    const char* format;
    int position;  // a character of the section clicked on
    const char* typed;
    QDate expected;
  } const cases[] = {
      {"yyyy-MM-dd", 1, "2025", QDate(2025, 11, 29)}, {"yyyy-MM-dd", 6, "03", QDate(2026, 3, 29)},
      {"yyyy-MM-dd", 9, "05", QDate(2026, 11, 5)},    {"yyyy/MM/dd", 8, "07", QDate(2026, 11, 7)},
      {"yyyy-MM-dd", 9, "ab", QDate(2026, 11, 29)},   {"yyyy-MM-dd", 3, "20250101", QDate(2025, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " at " + std::to_string(c.position) + " " + c.typed);
    QWidget window;
    auto* edit = new QDateEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    edit->setDisplayFormat(QString::fromLatin1(c.format));
    edit->setCalendarPopup(true);
    edit->setDate(QDate(2026, 11, 29));
    edit->resize(140, 24);
    CreditFunc::typeIntoSections(edit);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, orvex::testing::kEventMs));
    // The focus starts on the other field, so the click has to bring it to the date field as well
    // as choose the section. The window must be active before this, or the focus would not really
    // move.
    other->setFocus();
    // The click lands on the field's text, as a pointer's does.
    auto* text = edit->findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    // Walks right pixel by pixel until the text cursor would land at the wanted position, which
    // works for any font and margin. The width bounds the search, and the click goes one pixel
    // further in.
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) < c.position) ++x;
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(x + 1, text->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    // Lets any work that the click has queued run before the first key arrives, as it would
    // between a real click and typing.
    QCoreApplication::processEvents();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->date(), c.expected) << qPrintable(edit->text());
  }
}

// Each interface that qualifies overwrites the one before, so the last in the system's list wins.
// If none qualifies, the expected text stays empty and getMAC() must be empty too.
TEST(CreditFuncMachine, TheMacAddressIsTheLastUpInterfacesWithoutSeparators) {
  ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  QString expected;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    // An interface is listed once per address family; only the AF_PACKET entry holds the hardware
    // address that the cast below reads.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    if ((it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP)) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    if (link->sll_halen == 0) continue;
    // Two upper-case hex digits per byte with nothing between them, so six bytes make twelve
    // characters. The bytes are copied, which allows the list to be freed afterwards.
    expected = QByteArray(reinterpret_cast<const char*>(link->sll_addr), link->sll_halen).toHex().toUpper();
  }
  freeifaddrs(list);
  const QString mac = CreditFunc::getMAC();
  EXPECT_EQ(mac, expected);
  EXPECT_FALSE(mac.contains(':'));
}

// The tests point ORVEX_APPDIR at folders of their own to decide which library is found. The
// variable belongs to the whole process, so its value is saved before each test and written back
// after it.
class PelvoxEncoder : public ::testing::Test {
 protected:
  void SetUp() override { app_ = qgetenv("ORVEX_APPDIR"); }
  void TearDown() override { qputenv("ORVEX_APPDIR", app_); }
  QByteArray app_;
};

TEST_F(PelvoxEncoder, TheEncoderGetsTheUtf8BytesAndTheirCount) {
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  // The count is in bytes, not characters: "密码1" takes 3 + 3 + 1 and gives "P7:E5AF86E7A08131".
  // The empty password is encoded as well, to "P0:", and so differs from the empty result of a
  // failure.
  for (const QString& password : {QStringLiteral("123456"), QStringLiteral("密码1"), QString()}) {
    const QByteArray bytes = password.toUtf8();
    EXPECT_EQ(CreditFunc::encodePassword(password), "P" + QByteArray::number(bytes.size()) + ":" + bytes.toHex().toUpper());
  }
}

TEST_F(PelvoxEncoder, WithoutTheLibraryOrItsEntryTheEncodingIsEmpty) {
  QTemporaryDir folder;
  // An empty folder makes loading fail first. The same folder then receives a library of the right
  // name, and the second call logs a different message, so a failed load is not remembered and the
  // next call tries again.
  qputenv("ORVEX_APPDIR", folder.path().toUtf8());
  LogCapture log;
  EXPECT_TRUE(CreditFunc::encodePassword("123456").isEmpty());
  EXPECT_EQ(log.count("down load dll file failed"), 1);
  // A library of that name without "mv_encode".
  ASSERT_TRUE(QFile::copy(TRADE_OUTSIDE_DIR "/libDllEncode.so", folder.filePath("libpelvox1.so")));
  EXPECT_TRUE(CreditFunc::encodePassword("123456").isEmpty());
  EXPECT_EQ(log.count("loadPelvox failed"), 1);
  // Neither failure may write the password into the log.
  for (const auto& line : log.lines()) EXPECT_FALSE(line.text.contains("123456"));
}

}  // namespace
