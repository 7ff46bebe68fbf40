// Layout dialogs: registered classes, plain dialogs and the builder's life.
#include <gtest/gtest.h>

#include <QPointer>
#include <QVBoxLayout>

#include "app/views/layout_dialog_registry.h"
#include "app/views/tests/layout_fixture.h"
#include "common/controls/caption_bar.h"
#include "testing/log_capture.h"

using orvex::views::tests::FakeContainer;
using orvex::views::tests::parseXml;

class LayoutTestDialog : public QDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE LayoutTestDialog(QByteArray screen, QByteArray message, QWidget* parent)
      : QDialog(parent), screen(screen), message(message) {}
  QByteArray screen, message;
};

class LayoutTestWidget : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE LayoutTestWidget(QByteArray, QByteArray, QWidget* parent) : QWidget(parent) {}
};

class LayoutTestNoConstructor : public QDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit LayoutTestNoConstructor(QWidget* parent) : QDialog(parent) {}
};

namespace {

class LayoutDialog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RegisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject)); }
  void TearDown() override { UnregisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject); }

  // A builder as the container makes one; it is the dialog's once it gave one.
  QDialog* open(const char* xml, int id, QPointer<CLayoutImplement>* builderOut = nullptr) {
    doc = parseXml(xml);
    auto* builder = new CLayoutImplement(&container);
    if (builderOut) *builderOut = builder;
    QDialog* dialog = builder->loadDialog(id, doc->RootElement());
    if (!dialog) delete builder;
    return dialog;
  }

  FakeContainer container;
  std::unique_ptr<TiXmlDocument> doc;
};

}  // namespace

TEST_F(LayoutDialog, ARegisteredClassIsCreatedWithTheGroupsAndTheMainFrame) {
  QPointer<CLayoutImplement> builder;
  std::unique_ptr<QDialog> dialog(open(R"(<Dialog id="901" class="LayoutTestDialog" name="数据下载"
      type="0" w="300"><panel/></Dialog>)", 901, &builder));
  auto* made = qobject_cast<LayoutTestDialog*>(dialog.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->screen, container.screen);
  EXPECT_EQ(made->message, builder->message_group());
  EXPECT_EQ(made->parentWidget(), container.frame.get());
  EXPECT_EQ(made->windowTitle(), QStringLiteral("数据下载"));
  EXPECT_EQ(builder->viewWidget(), made);
  EXPECT_EQ(builder->type(), 901);
  EXPECT_EQ(builder->element(), nullptr) << "the layout is not read";
  EXPECT_TRUE(container.factory.panels.isEmpty());
  EXPECT_NE(made->minimumWidth(), 300);
  made->setParent(nullptr);  // the unique_ptr owns it, not the frame
}

TEST_F(LayoutDialog, TheBuilderLivesAsLongAsItsDialog) {
  QPointer<CLayoutImplement> builder;
  QDialog* dialog = open(R"(<Dialog id="5" type="0"><panel/></Dialog>)", 5, &builder);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(builder.isNull());
  delete dialog;
  EXPECT_TRUE(builder.isNull()) << "deleted with its dialog";
  EXPECT_EQ(container.closed, QList<QWidget*>{dialog}) << "after telling the container";
}

TEST_F(LayoutDialog, AnUnregisteredClassFallsBackToThePlainDialog) {
  QPointer<CLayoutImplement> builder;
  std::unique_ptr<QDialog> dialog(open(R"(<Dialog id="7" class="Orvex::CNoSuchDlg" name="阶段统计"
      type="1" w="640" minh="200"><panel object="p" type="27"/><panel type="7"/></Dialog>)", 7, &builder));
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->metaObject()->className(), "QDialog");
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  auto* rows = qobject_cast<QVBoxLayout*>(dialog->layout());
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->contentsMargins(), QMargins());
  auto* caption = qobject_cast<CCaptionBar*>(rows->itemAt(0)->widget());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->objectName(), "caption");
  EXPECT_EQ(caption->maximumHeight(), 30);
  EXPECT_EQ(caption->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  QWidget* content = rows->itemAt(1)->widget();
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(qobject_cast<QHBoxLayout*>(content->layout()));
  EXPECT_EQ(dialog->minimumWidth(), 640);
  EXPECT_EQ(dialog->maximumWidth(), 640);
  EXPECT_EQ(dialog->minimumHeight(), 200);
  ASSERT_EQ(container.factory.panels.size(), 2);
  EXPECT_EQ(container.factory.panels[0].hostView, nullptr) << "panels of dialogs have no host view";
  EXPECT_EQ(container.factory.panels[0].host->parentWidget(), content);
  EXPECT_EQ(builder->name(), QStringLiteral("阶段统计"));
  EXPECT_EQ(builder->viewWidget(), dialog.get());
}

TEST_F(LayoutDialog, NoElementOrNoLayoutGivesNoDialog) {
  CLayoutImplement builder(&container);
  EXPECT_EQ(builder.loadDialog(3, nullptr), nullptr);
  EXPECT_EQ(open(R"(<Dialog id="3" name="x"/>)", 3), nullptr);
  EXPECT_EQ(open(R"(<Dialog id="3" class="Orvex::CNoSuchDlg"/>)", 3), nullptr);
  EXPECT_TRUE(container.factory.panels.isEmpty());
}

TEST_F(LayoutDialog, TheHistoryDialogIdBuildsItsLayoutWithItsWidth) {
  std::unique_ptr<QDialog> dialog(open(R"(<Dialog id="32" type="1" w="900"><panel type="27"/></Dialog>)", 32));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->minimumWidth(), 900);
  EXPECT_EQ(dialog->maximumWidth(), 900);
}

TEST(LayoutDialogRegistry, OnlyDialogsWithTheLayoutConstructorAreAccepted) {
  EXPECT_FALSE(RegisterLayoutDialogClass(&LayoutTestWidget::staticMetaObject));
  EXPECT_FALSE(RegisterLayoutDialogClass(&LayoutTestNoConstructor::staticMetaObject));
  EXPECT_FALSE(RegisterLayoutDialogClass(nullptr));
  EXPECT_TRUE(RegisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject));
  EXPECT_TRUE(RegisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject));
  EXPECT_EQ(LayoutDialogClassList().count(&LayoutTestDialog::staticMetaObject), 1);
  EXPECT_TRUE(UnregisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject));
  EXPECT_FALSE(UnregisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject));

  FakeContainer container;
  CLayoutImplement builder(&container);
  EXPECT_EQ(builder.create_dynamic_dialog("LayoutTestDialog"), nullptr) << "no longer registered";
  EXPECT_EQ(builder.create_dynamic_dialog("LayoutTestWidget"), nullptr) << "never registered";
}

// The quote library's list also holds dialogs built through a (QWidget*)
// constructor by their openers: they are left out without a word.
TEST(LayoutDialogRegistry, AListGivesItsLayoutDialogsAndLeavesOutTheOthersQuietly) {
  orvex::testing::LogCapture log;
  const QVector<const QMetaObject*> list{&LayoutTestNoConstructor::staticMetaObject,
                                         &LayoutTestDialog::staticMetaObject, nullptr,
                                         &LayoutTestWidget::staticMetaObject};
  EXPECT_EQ(RegisterLayoutDialogClasses(list), 1);
  EXPECT_TRUE(LayoutDialogClassList().contains(&LayoutTestDialog::staticMetaObject));
  EXPECT_FALSE(LayoutDialogClassList().contains(&LayoutTestNoConstructor::staticMetaObject));
  EXPECT_FALSE(log.contains(QtWarningMsg, "layout dialogs:"));
  FakeContainer container;
  CLayoutImplement builder(&container);
  std::unique_ptr<QDialog> made(builder.create_dynamic_dialog("LayoutTestDialog"));
  EXPECT_NE(made, nullptr);
  EXPECT_TRUE(UnregisterLayoutDialogClass(&LayoutTestDialog::staticMetaObject));
}

#include "layout_dialog_test.moc"
