/*
 * Builds the surroundings for block dialog tests, reads blocks back and drives the edit dialog.
 * SetUp connects the market before it makes the host, which takes the fixture's context, and
 * TearDown undoes this in reverse. Blocks can be checked two ways: through the communicator, or
 * through sql, which reads the database file itself. An answer made by typeBlock runs later, when
 * a dialog is handed to it, and records what that dialog showed before typing.
 */
#include "quote/picking/tests/block_dlg_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "skin/skin_implement.h"
#include "testing/sqlite_tool.h"

namespace blocktest {

using namespace Orvex;

void BlockDialogFixture::SetUp() {
  PanelFixture::SetUp();
  connectMarket();
  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  responder = std::make_unique<orvex::testing::DialogResponder>();
}

void BlockDialogFixture::TearDown() {
  responder.reset();
  host.reset();
  PanelFixture::TearDown();
}

QString BlockDialogFixture::blockFile() const {
  return QDir(context->config().userConfigPath()).absoluteFilePath(QStringLiteral("block"));
}

QString BlockDialogFixture::sql(const QString& query) const {
  return QString::fromUtf8(orvex::testing::sqliteOutput(blockFile(), query)).trimmed();
}

QStringList BlockDialogFixture::memberCodes(int id) {
  QVector<ZxgItem> items;
  comm().GetZXG(id, items);
  QStringList codes;
  for (const ZxgItem& item : items)
    codes << QString::fromLatin1(item.code);
  return codes;
}

// Codes this market does not know are passed over. The list has eight, so an n above 8 fails the
// expectation, and the caller still gets the shorter list.
QVector<tagCodeWithMultiNames> BlockDialogFixture::someStocks(int n) const {
  QVector<tagCodeWithMultiNames> out;
  for (const char* code : {"600036", "600519", "601318", "600900", "688001", "600028", "600104", "601857"}) {
    if (out.size() == n)
      break;
    const tagCodeWithMultiNames s = stock(1, code);
    if (s.nkey != context->invalidStock().nkey)
      out << s;
  }
  EXPECT_EQ(out.size(), n) << "the market lacks stocks";
  return out;
}

QStringList BlockDialogFixture::userBlockNames() {
  QVector<UserBlock> blocks;
  comm().GetBlock(blocks);
  QStringList names;
  for (const UserBlock& b : blocks) {
    // Ids up to the result block are left out, the result block among them.
    if (b.id > kPickResultBlock)
      names << userBlockText(b.name);
  }
  return names;
}

std::function<void(QDialog*)> BlockDialogFixture::typeBlock(const QString& name, const QString& abbreviation) {
  // Name and abbreviation are captured by value, since the answer outlives this call; the fixture
  // must outlive the answer.
  return [this, name, abbreviation](QDialog* dialog) {
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_blockname"));
    auto* shortEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_blockshort"));
    ASSERT_NE(nameEdit, nullptr);
    ASSERT_NE(shortEdit, nullptr);
    editsSeen.append({dialog->windowTitle(), nameEdit->text(), shortEdit->text()});
    nameEdit->setText(name);
    shortEdit->setText(abbreviation);
    press(dialog, "pushButton_ok");
  };
}

void press(QWidget* dialog, const char* button) {
  auto* b = dialog->findChild<QAbstractButton*>(QLatin1String(button));
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

bool BlockDialogFixture::screenshots(QWidget* widget, const QString& name) {
  return screenshotsInBothSkins(widget, QStringLiteral(SCREENSHOT_DIR), name, true);
}

}  // namespace blocktest
