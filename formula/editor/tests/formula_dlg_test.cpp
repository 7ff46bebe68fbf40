// The formula picker: the sets with their formulas in catalogue order, the
// padded rows, the first of two codes differing in case, the password
// asked before any source is handed out, and formulas without a source.
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <list>
#include <string>

#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formula_dlg.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "testing/dialog_responder.h"
#include "testing/formula_catalogue.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::DialogResponder;

class Picker : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
  }

  // A formula of set 1 whose protected source is held by the test.
  SelfIndex* add(const char* code, const QString& name, const QString& source) {
    SelfIndex* rec = orvex::testing::addFormula(1, code, "");
    EXPECT_NE(rec, nullptr);
    if (!rec) return nullptr;
    const QByteArray gbkName = toGBK(name);
    std::strncpy(rec->name, gbkName.constData(), sizeof rec->name - 1);
    if (!source.isNull()) {
      sources.push_back(toMemoryForm(toGBK(source).toStdString()));
      rec->source = sources.back().data();
    }
    return rec;
  }

  static QTreeWidgetItem* rowOf(QTreeWidget* tree, short set, const QString& prefix, int nth = 0) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* setRow = tree->topLevelItem(i);
      if (setRow->data(0, Qt::UserRole).toInt() != set) continue;
      for (int j = 0; j < setRow->childCount(); ++j)
        if (setRow->child(j)->text(0).startsWith(prefix) && nth-- == 0) return setRow->child(j);
    }
    return nullptr;
  }

  // Runs the picker with `row` made current and OK pressed once per entry
  // of `times`; then the dialog is rejected if it is still open.
  static int pick(CFormulaDlg& dlg, DialogResponder& responder,
                  std::function<QTreeWidgetItem*(QTreeWidget*)> row, int times = 1) {
    responder.act([row, times](QDialog* d) {
      auto* tree = d->findChild<QTreeWidget*>("ZBTree");
      tree->setCurrentItem(row(tree));
      for (int i = 0; i < times && d->isVisible(); ++i)
        d->findChild<QPushButton*>("pushButton_OK")->click();
      if (d->isVisible()) d->reject();
    });
    return dlg.exec();
  }

  std::list<std::string> sources;
};

TEST_F(Picker, SetsAndFormulasInCatalogueOrder) {
  add("EDLONGCOD", "长代码", "X:1;");
  add("EDPICK", "选股甲", "X:2;");
  CFormularGlobal::Instance().ChangeSelfFace();
  CFormulaDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QString("引入公式"));
  EXPECT_EQ(dlg.size(), QSize(424, 504));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  auto* tree = dlg.findChild<QTreeWidget*>("ZBTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->isHeaderHidden());

  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const short sets[] = {0, 1, 2, 3, 10};
  const char* names[] = {"指标公式", "条件选股公式", "交易系统公式", "五彩K线公式", "组合条件"};
  ASSERT_EQ(tree->topLevelItemCount(), 5);
  for (int i = 0; i < 5; ++i) {
    QTreeWidgetItem* setRow = tree->topLevelItem(i);
    EXPECT_EQ(setRow->text(0), QString(names[i]));
    EXPECT_EQ(setRow->data(0, Qt::UserRole).toInt(), sets[i]);
    EXPECT_EQ(dlg.m_mapSetItem.at(sets[i]), setRow);
    EXPECT_FALSE(setRow->isExpanded());
    ASSERT_EQ(setRow->childCount(), face->GetSelfNum(sets[i])) << "every formula of the set";
    for (int j = 0; j < setRow->childCount(); ++j) {
      const SelfIndex* rec = face->GetIndexInfo(sets[i], j);
      EXPECT_TRUE(setRow->child(j)->text(0).startsWith(fromGBK(rec->code) + ':'));
      EXPECT_FALSE(setRow->child(j)->data(0, Qt::UserRole).isValid());
    }
  }
  EXPECT_EQ(tree->topLevelItem(4)->childCount(), 0) << "a set without formulas";

  const QTreeWidgetItem* ma = rowOf(tree, 0, "MA:");
  ASSERT_NE(ma, nullptr);
  EXPECT_EQ(ma->text(0), "MA:" + QString(7, ' ') + fromGBK(face->GetIt(0, "MA")->name));
  ASSERT_NE(rowOf(tree, 1, "EDLONGCOD"), nullptr);
  EXPECT_EQ(rowOf(tree, 1, "EDLONGCOD")->text(0), QString("EDLONGCOD:长代码")) << "9 characters";
  EXPECT_EQ(rowOf(tree, 1, "EDPICK")->text(0), QString("EDPICK:   选股甲"));

  tree->setCurrentItem(const_cast<QTreeWidgetItem*>(ma));
  EXPECT_EQ(dlg.GetSet(), 0);
  tree->setCurrentItem(rowOf(tree, 1, "EDPICK"));
  EXPECT_EQ(dlg.GetSet(), 1);
  tree->setCurrentItem(tree->topLevelItem(4));
  EXPECT_EQ(dlg.GetSet(), 10);
  tree->setCurrentItem(nullptr);
  EXPECT_EQ(dlg.GetSet(), 0);
}

// Codes of up to nine characters are padded to ten with their colon: the
// names after them start at one place in the list's font.
TEST_F(Picker, TheNamesStartInOneColumn) {
  add("EDPICK", "选股甲", "X:2;");
  CFormularGlobal::Instance().ChangeSelfFace();
  CFormulaDlg dlg;
  auto* tree = dlg.findChild<QTreeWidget*>("ZBTree");
  tree->ensurePolished();
  const QFontMetricsF metrics(tree->font());
  QMap<double, QStringList> columns;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
      const QString text = tree->topLevelItem(i)->child(j)->text(0);
      if (text.indexOf(':') < 10)
        columns[metrics.horizontalAdvance(text.left(10))] << text;
    }
  ASSERT_GT(columns.size(), 0);
  EXPECT_EQ(columns.size(), 1) << columns.size() << " places, the first of them "
                               << qPrintable(columns.first().join(' '));
}

TEST_F(Picker, OkTakesThePlainSourceOfTheFirstMatchingCode) {
  add("EdCase", "甲", "{第一个}\nA:MA(CLOSE,5);");
  add("EDCASE", "乙", "B:2;");
  CFormularGlobal::Instance().ChangeSelfFace();
  DialogResponder responder;

  CFormulaDlg onSet;
  EXPECT_EQ(pick(onSet, responder, [](QTreeWidget* t) { return t->topLevelItem(1); }), QDialog::Rejected)
      << "a set row keeps the dialog open";
  EXPECT_TRUE(onSet.m_strSource.isEmpty());

  CFormulaDlg second;
  EXPECT_EQ(pick(second, responder, [](QTreeWidget* t) { return rowOf(t, 1, "EDCASE:"); }),
            QDialog::Accepted);
  EXPECT_EQ(second.m_strSource, QString("{第一个}\nA:MA(CLOSE,5);")) << "the first of the set";
}

TEST_F(Picker, APasswordIsAskedBeforeTheSourceIsHandedOut) {
  SelfIndex* rec = add("EDLOCK", "加密", "SECRET:CLOSE;");
  const QByteArray form = protectedForm("pw7", CFormularGlobal::Instance().guid());
  std::strncpy(rec->passwd, form.constData(), sizeof rec->passwd - 1);
  CFormularGlobal::Instance().ChangeSelfFace();
  const auto locked = [](QTreeWidget* t) { return rowOf(t, 1, "EDLOCK:"); };
  const auto enter = [](const char* password) {
    return [password](QDialog* d) {
      d->findChild<QLineEdit*>("lineEdit_Pass")->setText(password);
      d->findChild<QPushButton*>("pushButton_OK")->click();
    };
  };

  DialogResponder responder;
  CFormulaDlg dlg;
  // The picker is pressed twice: a wrong password, then a closed password
  // dialog; both keep it open without a source.
  QStringList titles;
  responder.act([&](QDialog* d) {
    auto* tree = d->findChild<QTreeWidget*>("ZBTree");
    tree->setCurrentItem(locked(tree));
    d->findChild<QPushButton*>("pushButton_OK")->click();
    titles << (d->isVisible() ? "open" : "closed");
    d->findChild<QPushButton*>("pushButton_OK")->click();
    titles << (d->isVisible() ? "open" : "closed");
    d->reject();
  });
  responder.act(enter("wrong"));
  responder.answer(QMessageBox::Ok);
  responder.act([](QDialog* d) { d->reject(); });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_EQ(titles, QStringList({"open", "open"}));
  EXPECT_TRUE(dlg.m_strSource.isEmpty());
  ASSERT_EQ(responder.seen().size(), 4);
  EXPECT_EQ(responder.seen()[1].title, QString("校验密码"));
  EXPECT_EQ(responder.seen()[2].text, QString("校验密码错误!"));

  CFormulaDlg right;
  responder.act([&](QDialog* d) {
    auto* tree = d->findChild<QTreeWidget*>("ZBTree");
    tree->setCurrentItem(locked(tree));
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.act(enter("pw7"));
  EXPECT_EQ(right.exec(), QDialog::Accepted);
  EXPECT_EQ(right.m_strSource, "SECRET:CLOSE;");
}

TEST_F(Picker, AFormulaWithoutSourceIsAcceptedEmpty) {
  add("EDEMPTY", "无源码", QString());
  CFormularGlobal::Instance().ChangeSelfFace();
  DialogResponder responder;
  CFormulaDlg dlg;
  EXPECT_EQ(pick(dlg, responder, [](QTreeWidget* t) { return rowOf(t, 1, "EDEMPTY:"); }), QDialog::Accepted);
  EXPECT_TRUE(dlg.m_strSource.isEmpty());

  CFormulaDlg cancelled;
  responder.act([](QDialog* d) { d->findChild<QPushButton*>("pushButton_Cancel")->click(); });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

}  // namespace
