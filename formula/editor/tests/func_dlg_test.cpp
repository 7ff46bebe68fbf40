// The function browser over a small function table of its own: groups,
// padded rows, help, the search and its find-next cycle in key order.
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <vector>

#include "formula/editor/formular_global.h"
#include "formula/editor/func_dlg.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/kernel/func_registry.h"
#include "testing/dialog_responder.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::DialogResponder;

// Builds one table row. The empty braces clear each field that is not set below, so szParam holds
// the character '2' and zeros after it.
FuncInfo row(uint32_t group, uint32_t name, const char* groupName, const char* fn, const char* desc,
             const char* help) {
  FuncInfo info{};
  info.pszGroup = groupName;
  info.pszName = fn;
  info.pszDesc = desc;
  info.pszHelp = help;
  info.szParam[0] = '2';
  info.dwGroupHash = group;
  info.dwNameHash = name;
  return info;
}

// The group hash fills the upper 32 bits and the name hash the lower ones, the form in which
// m_nFuncId and the rows hold a function. Sorting by it therefore sorts by group first. key(100,
// 5) is 100 * 4294967296 + 5 = 429496729605.
uint64_t key(uint32_t group, uint32_t name) { return uint64_t(group) << 32 | name; }

// The registry replaced by five functions in two groups while a test runs.
class FuncBrowser : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
    saved = calvex::g_aRawFunc;
    // The rows stand out of key order on purpose, so a list that kept the table's order would
    // fail. Sorted they are ZETA (100, 5), ALPHA (100, 9), MID (200, 1), AVERYLONGFUNCTIONNAME24
    // (200, 3) and ZQSUM (200, 7).
    calvex::g_aRawFunc = {
        row(200, 1, "组乙", "MID", "zq middle", "MID(X)"),
        row(100, 9, "组甲", "ALPHA", "alpha line", "ALPHA(X)"),
        row(100, 5, "组甲", "ZETA", "取 ZQ 值", "ZETA(X)\r\n第二行"),
        row(200, 7, "组乙", "ZQSUM", "sum", ""),
        row(200, 3, "组乙", "AVERYLONGFUNCTIONNAME24", "long", "long help"),
    };
    // The dialog takes its functions from the context's snapshot, so the context must be told of
    // the new table before a dialog is made.
    CFormularGlobal::Instance().ChangeSelfFace();
  }
  void TearDown() override {
    // The table is global to the process; without this, later tests would find the five functions
    // in it.
    calvex::g_aRawFunc = saved;
    EditorRoot::TearDown();
  }

  static QStringList texts(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
  }
  // A row reads as the padded name, a colon and the description. The part before the first colon
  // without its blanks is the name; with no current row the answer is an empty string.
  static QString currentName(CFuncDlg& dlg) {
    QTreeWidgetItem* item = dlg.findChild<QTreeWidget*>("treeName")->currentItem();
    return item ? item->text(0).section(':', 0, 0).trimmed() : QString();
  }

  std::vector<FuncInfo> saved;
};

TEST_F(FuncBrowser, GroupsRowsAndHelp) {
  CFuncDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QString("函数表"));
  EXPECT_EQ(dlg.size(), QSize(490, 628));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "a fixed size";
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  // All bits set stands for no function chosen.
  EXPECT_EQ(dlg.m_nFuncId, ~uint64_t(0));

  auto* types = dlg.findChild<QTreeWidget*>("treeType");
  auto* names = dlg.findChild<QTreeWidget*>("treeName");
  ASSERT_TRUE(types && names);
  EXPECT_TRUE(types->isHeaderHidden());
  EXPECT_EQ(texts(types), QStringList({"全部函数", "组甲", "组乙"}));
  EXPECT_TRUE(types->topLevelItem(0)->isSelected());
  // The row for all functions carries no group hash. An invalid value tells it from the group
  // rows, whose user data is the hash.
  EXPECT_FALSE(types->topLevelItem(0)->data(0, Qt::UserRole).isValid());
  EXPECT_EQ(types->topLevelItem(2)->data(0, Qt::UserRole).toUInt(), 200u);
  EXPECT_EQ(types->currentItem(), types->topLevelItem(0)) << "全部函数 current, not only marked";
  EXPECT_EQ(names->currentItem(), nullptr);
  // Names are filled up to 20 characters before the colon: "MID" gets 17 blanks. The 23 characters
  // of the long name get none and push their description to the right.
  EXPECT_EQ(texts(names), QStringList({"ZETA                :取 ZQ 值", "ALPHA               :alpha line",
                                       "MID                 :zq middle", "AVERYLONGFUNCTIONNAME24:long",
                                       "ZQSUM               :sum"}))
      << "key order; a long name is not cut";
  EXPECT_EQ(names->topLevelItem(3)->data(0, Qt::UserRole).toULongLong(), key(200, 3));

  names->setCurrentItem(names->topLevelItem(0));
  EXPECT_EQ(dlg.m_nFuncId, key(100, 5));
  // The help text is the name, two blanks and the description, then the function's own help on the
  // next line.
  EXPECT_EQ(dlg.m_strHelp, QString("ZETA  取 ZQ 值\r\nZETA(X)\r\n第二行"));
  EXPECT_TRUE(dlg.findChild<QTextEdit*>("textEdit")->toPlainText().contains("第二行"));

  // Another group: its functions, none current, the help empty, the key kept.
  types->setCurrentItem(types->topLevelItem(2));
  EXPECT_EQ(names->topLevelItemCount(), 3);
  EXPECT_EQ(names->currentItem(), nullptr);
  EXPECT_TRUE(dlg.findChild<QTextEdit*>("textEdit")->toPlainText().isEmpty());
  EXPECT_EQ(dlg.m_nFuncId, key(100, 5));
}

// The padded names put every description that follows a name of up to
// twenty characters at one place in the list's font.
TEST_F(FuncBrowser, TheDescriptionsStartInOneColumn) {
  CFuncDlg dlg;
  auto* names = dlg.findChild<QTreeWidget*>("treeName");
  // A style sheet can still change the font until the widget is polished, and the widths must be
  // measured in the font the rows are drawn with.
  names->ensurePolished();
  const QFontMetricsF metrics(names->font());
  // The key is the width in pixels of the text up to and including the colon. In a proportional
  // font, names filled up to the same number of characters differ in width and would give several
  // keys.
  QMap<double, QStringList> columns;  // where the description starts: its rows
  for (const QString& text : texts(names)) {
    const int colon = text.indexOf(':');
    if (colon <= 20)
      columns[metrics.horizontalAdvance(text.left(colon + 1))] << text;
  }
  EXPECT_EQ(columns.size(), 1) << columns.size() << " places, the first of them "
                               << qPrintable(columns.first().join(' '));
}

TEST_F(FuncBrowser, SearchAndFindNextCycleInKeyOrder) {
  CFuncDlg dlg;
  auto* field = dlg.findChild<QLineEdit*>("lineEdit_value");
  auto* find = dlg.findChild<QPushButton*>("pushButton_find");
  auto* types = dlg.findChild<QTreeWidget*>("treeType");
  // Names first, then descriptions, letter case ignored: ZETA (description),
  // MID (description), ZQSUM (name), in key order.
  field->setText("zq");
  // Setting the text already runs the search and makes the first match current; the button is
  // needed just for the matches after it.
  EXPECT_EQ(currentName(dlg), "ZETA");
  EXPECT_EQ(texts(dlg.findChild<QTreeWidget*>("treeName")).size(), 2) << "ZETA's group listed";
  EXPECT_EQ(dlg.m_nFuncId, key(100, 5));
  find->click();
  EXPECT_EQ(currentName(dlg), "MID");
  find->click();
  EXPECT_EQ(currentName(dlg), "ZQSUM");
  find->click();
  EXPECT_EQ(currentName(dlg), "ZETA") << "round again";
  find->click();
  EXPECT_EQ(currentName(dlg), "MID");
  EXPECT_EQ(types->currentItem(), types->topLevelItem(0)) << "the group list is left alone";

  // Nothing matches: lists and help stay.
  const QStringList before = texts(dlg.findChild<QTreeWidget*>("treeName"));
  const QString help = dlg.findChild<QTextEdit*>("textEdit")->toPlainText();
  field->setText("no such function");
  find->click();
  EXPECT_EQ(texts(dlg.findChild<QTreeWidget*>("treeName")), before);
  EXPECT_EQ(dlg.findChild<QTextEdit*>("textEdit")->toPlainText(), help);
  EXPECT_EQ(currentName(dlg), "MID");
}

TEST_F(FuncBrowser, AcceptedOnlyWithACurrentFunction) {
  DialogResponder responder;
  CFuncDlg dlg;
  bool openWithoutRow = false;
  // The action runs while exec() shows the dialog. Choosing a group leaves no function current, so
  // the first OK must not close it; the second comes after a row was made current.
  responder.act([&](QDialog* d) {
    auto* types = d->findChild<QTreeWidget*>("treeType");
    types->setCurrentItem(types->topLevelItem(1));
    d->findChild<QPushButton*>("pushButton_OK")->click();
    openWithoutRow = d->isVisible();
    auto* names = d->findChild<QTreeWidget*>("treeName");
    names->setCurrentItem(names->topLevelItem(1));
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_TRUE(openWithoutRow);
  // Row 1 of the first group is ALPHA, since ZETA has the lower name hash, 5 against 9.
  EXPECT_EQ(dlg.m_nFuncId, key(100, 9));

  CFuncDlg cancelled;
  responder.act([](QDialog* d) { d->findChild<QPushButton*>("pushButton_Cancel")->click(); });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

TEST_F(FuncBrowser, AnEmptyTableCannotBeAccepted) {
  calvex::g_aRawFunc.clear();
  // Clearing the table is not enough: the snapshot has to be rebuilt, or the dialog would still
  // list the five functions. TearDown() puts the table back.
  CFormularGlobal::Instance().ChangeSelfFace();
  ASSERT_TRUE(CFormularGlobal::Instance().functions().empty());
  DialogResponder responder;
  CFuncDlg dlg;
  // Without functions even the row for all of them is missing.
  EXPECT_EQ(dlg.findChild<QTreeWidget*>("treeType")->topLevelItemCount(), 0);
  bool stillOpen = false;
  responder.act([&](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit_value")->setText("a");
    d->findChild<QPushButton*>("pushButton_find")->click();
    d->findChild<QPushButton*>("pushButton_OK")->click();
    stillOpen = d->isVisible();
    // Neither find nor OK may close the dialog here, so it is ended by hand; otherwise exec()
    // would not return.
    d->reject();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(dlg.findChild<QTreeWidget*>("treeName")->topLevelItemCount(), 0);
  EXPECT_EQ(dlg.m_nFuncId, ~uint64_t(0));
}

}  // namespace
