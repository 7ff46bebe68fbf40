/*
 * Checks an account row by sending it mouse input, recording its two signals with spies, and by
 * grabbing its painted image. Each test builds its own Row with known values, so the expected
 * argument lists show which of them travel with which signal.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "trade/login/account_item.h"

namespace {

struct Row {
  Row() : item(QStringLiteral("1234****90\n北京营业部"), nullptr) {
    item.m_account = QStringLiteral("1234567890");
    item.m_yyb = QStringLiteral("1100");
    item.m_systemId = QStringLiteral("3");
    item.setAccountIndex(4);
    item.resize(200, 36);
  }
  // Declared ahead of the spies, which attach to it when they are constructed and are destroyed
  // before it.
  AccountItem item;
  QSignalSpy shown{&item, &AccountItem::signal_showItemText};
  QSignalSpy deleted{&item, &AccountItem::signal_deleteItem};
};

TEST(AccountItem, OnlyALeftPressFollowedByAReleaseFillsTheForm) {
  Row row;
  QTest::mousePress(&row.item, Qt::RightButton);
  QTest::mouseRelease(&row.item, Qt::RightButton);
  EXPECT_EQ(row.shown.count(), 0);
  QTest::mouseRelease(&row.item, Qt::LeftButton);
  EXPECT_EQ(row.shown.count(), 0) << "a release without its press";

  QTest::mousePress(&row.item, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&row.item, Qt::LeftButton, {}, QPoint(500, 300));  // outside the row
  ASSERT_EQ(row.shown.count(), 1);
  // The label text is masked, but the full account goes with it, followed by m_yyb and m_systemId.
  EXPECT_EQ(row.shown.at(0), (QList<QVariant>{4, "1234****90\n北京营业部", "1234567890", "1100", "3"}));
  QTest::mouseRelease(&row.item, Qt::LeftButton);
  EXPECT_EQ(row.shown.count(), 1) << "the press was used up";
  EXPECT_EQ(row.deleted.count(), 0);
}

TEST(AccountItem, DeleteButtonReportsTheLabelTextOnly) {
  Row row;
  row.item.setAccountName(QStringLiteral("12****90"));
  EXPECT_EQ(row.item.getAccountName(), "12****90");
  auto* button = row.item.findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "删除账号");
  button->click();
  ASSERT_EQ(row.deleted.count(), 1);
  EXPECT_EQ(row.deleted.at(0), (QList<QVariant>{4, "12****90"}));
  EXPECT_EQ(row.shown.count(), 0);
  // The text set by setAccountName replaces the constructor's in this signal too.
  QTest::mousePress(&row.item, Qt::LeftButton);
  QTest::mouseRelease(&row.item, Qt::LeftButton);
  EXPECT_EQ(row.shown.at(0).at(1), "12****90");
}

TEST(AccountItem, PaintsItsRowWhite) {
  Row row;
  const QImage image = row.item.grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() / 2, 1), QColor(Qt::white));
}

}  // namespace
