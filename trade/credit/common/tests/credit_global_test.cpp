// The shared constants: the page types the factory compares with, and the
// field names whose identity, not text, marks a model's column.
#include <gtest/gtest.h>

#include <QSet>
#include <cstring>
#include <string>

#include "trade/credit/common/credit_global.h"

namespace {

namespace Field = CreditGlobal::RTSKeyField;

TEST(CreditGlobal, PageTypesHoldTheFactorysNames) {
  EXPECT_EQ(CreditGlobal::ModuleName::QUERY_MARGIN, "query_margin_val");
  EXPECT_EQ(CreditGlobal::ModuleName::SELLING_TO_REPAYMENT, "sell_sec_repayment");
  EXPECT_EQ(CreditGlobal::ModuleName::QUERY_DELIEVERY, "query_delievery");
  EXPECT_EQ(CreditGlobal::ModuleName::QUERY_ACCOUNT_STATMENT, "query_account_statment");
  EXPECT_STREQ(CreditGlobal::RTSFuncID::MarginSecuritiesEntrust, "420411");
  EXPECT_STREQ(CreditGlobal::RTSFuncID::QueryCanBuy, "420410");
  EXPECT_STREQ(CreditGlobal::CurrencyType::UKDOLLAR, "2");
  EXPECT_EQ(CreditGlobal::CHECK_STATE::HIDE, "-1");
  EXPECT_EQ(CreditGlobal::InvisibleTxt, "******");
  EXPECT_EQ(CreditGlobal::DefaultTxt, "-");
  EXPECT_TRUE(CreditGlobal::Style::BACKGROUND_RED.contains("\nQPushButton:focus"));
}

// Each value is its constant's name in lower case; DONOTEXISTED is empty.
TEST(CreditGlobal, EveryFieldIsItsNameInLowerCaseAndAnObjectOfItsOwn) {
  struct Named {
    const char* name;
    const char* field;
  };
  const Named named[] = {
#define CREDIT_KEY_FIELD(name, text) {#name, Field::name},
#include "trade/credit/common/rts_key_fields.inc"
#undef CREDIT_KEY_FIELD
  };
  ASSERT_EQ(Field::kCount, 135);
  ASSERT_EQ(int(sizeof(named) / sizeof(named[0])), Field::kCount);
  QSet<const void*> objects;
  QSet<QString> texts;
  for (int i = 0; i < Field::kCount; ++i) {
    const std::string name = named[i].name;
    const QString expected = name == "DONOTEXISTED" ? QString() : QString::fromStdString(name).toLower();
    EXPECT_EQ(QString::fromLatin1(named[i].field), expected) << name;
    EXPECT_EQ(Field::kAll[i], named[i].field) << name;
    objects.insert(named[i].field);
    texts.insert(QString::fromLatin1(named[i].field));
  }
  EXPECT_EQ(objects.size(), Field::kCount) << "no two constants share one object";
  EXPECT_EQ(texts.size(), Field::kCount);
  EXPECT_STREQ(Field::DONOTEXISTED, "");
  EXPECT_STREQ(Field::SHORT_NAME, "short_name");
  EXPECT_STREQ(Field::STKCODE, "stkcode");
}

// A model tells a column's field by address: an equal text elsewhere,
// even a literal of the same characters, is not the field.
TEST(CreditGlobal, ACopyOfAFieldsTextIsNotThatField) {
  char copy[sizeof("stkcode")];
  std::memcpy(copy, Field::STKCODE, sizeof(copy));
  const char* literal = "stkcode";
  EXPECT_STREQ(copy, Field::STKCODE);
  EXPECT_NE(static_cast<const char*>(copy), Field::STKCODE);
  EXPECT_NE(literal, Field::STKCODE);
  const char* column = Field::STKCODE;
  EXPECT_EQ(column, Field::STKCODE);
  EXPECT_NE(column, Field::STKNAME);
}

}  // namespace
