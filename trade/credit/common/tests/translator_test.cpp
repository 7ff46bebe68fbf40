// The trade-text translator: the interface language from the user's
// settings, and the traditional form against the opencc tool itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>

#include <cstdlib>

#include "common/platform/apphome.h"
#include "trade/shell/translator.h"

namespace {

// Checks CTranslator from two sides: its traditional text against the output of an external opencc
// process, and its language number against a settings file rewritten before each read. The
// language checks run in a death-test child, because initialize fixes the language for the rest of
// a process. That child reports through its exit code, where 0 means that every step held.
const char* const kCreditTexts[] = {
    "信用交易", "融资买入", "卖券还款", "融券卖出", "买券还券", "当日委托(信用)", "持仓(信用)",
    "交割单(信用)", "保证金", "担保品划转", "直接还款", "息费还款", "历史成交", "预约展期申请查询",
    "银证转账", "资金股份", "撤单", "批量卖券还款", "标的证券", "对账单", "委托已成交或已撤销，不能撤单"};

// Returns a null string if the tool does not start, runs over ten seconds or exits with an error,
// so the caller can tell a tool failure from a wrong translation. Closing the write channel gives
// opencc its end of input; without it the tool would go on waiting for text.
QString opencc(const QString& text) {
  QProcess tool;
  tool.start("opencc", {"-c", "s2t"});
  if (!tool.waitForStarted(10000)) return QString();
  tool.write(text.toUtf8());
  tool.closeWriteChannel();
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return QString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

void writeLanguage(const QString& language) {
  const QString file = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
  QDir().mkpath(QFileInfo(file).path());
  QSettings settings(file, QSettings::IniFormat);
  // Null removes the key while an empty string stores an empty value, so the two cases stay
  // distinct.
  if (language.isNull())
    settings.remove("UI/language");
  else
    settings.setValue("UI/language", language);
}

TEST(CTranslator, TraditionalFormsEqualThoseOfTheOpenccTool) {
  for (const char* text : kCreditTexts) {
    const QString simplified = QString::fromUtf8(text);
    const QString reference = opencc(simplified);
    ASSERT_FALSE(reference.isEmpty()) << "the opencc tool ran";
    EXPECT_EQ(CTranslator::getTraditional(simplified), reference) << text;
  }
  EXPECT_EQ(CTranslator::getTraditional(QString()), QString());
  EXPECT_EQ(CTranslator::getTraditional("buy 600000"), "buy 600000");
}

// The child's run: 0, or what went wrong.
int languageChecks() {
  struct Case {
    const char* setting;
    int language;
  };
  const Case cases[] = {{"zh_TW", 1}, {"en_US", 2}, {"zh_CN", 0}, {"", 0}, {"zh_tw", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    writeLanguage(c.setting ? QString::fromLatin1(c.setting) : QString());
    // The exit code names the failing case: "zh_CN" at index 2 gives 12, clear of the 2 and 3 used
    // below.
    if (CTranslator::getCurrentLanguage() != c.language) return 10 + int(&c - cases);
  }
  writeLanguage("zh_TW");
  if (CTranslator::format(QString::fromUtf8("当日委托")) != QString::fromUtf8("當日委託")) return 2;
  CTranslator::initialize();
  writeLanguage("en_US");
  // Still 1, the zh_TW read by initialize, although the file now says en_US.
  if (CTranslator::getCurrentLanguage() != 1) return 3;
  writeLanguage(QString());
  return 0;
}

// Read anew until initialize; a fresh process, as another test may have
// initialised it.
TEST(CTranslator, TheLanguageComesFromTheUsersSettingsAndIsKeptByInitialize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(languageChecks()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
