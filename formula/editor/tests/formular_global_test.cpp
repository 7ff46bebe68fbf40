// The editor context's life: what IDE_Initial sets up and announces, what
// IDE_UnInitial releases and keeps, the user level, the notice payloads.
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/bus_observer.h"
#include "testing/formula_catalogue.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::BusObserver;

// Adds nothing to EditorRoot but a name for the group; the tests work through the initialise() and
// release() helpers it inherits.
class FormularGlobal : public EditorRoot {};

TEST_F(FormularGlobal, InitialAnnouncesHelloOnceAndUnInitialReleases) {
  BusObserver observer(orvex::platform::applicationDirPath());
  // Subscribed before initialise(), because the hello goes out during the set-up and a later
  // subscriber could miss it.
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "FormularNotify"));
  CFormularGlobal& g = CFormularGlobal::Instance();
  // Instance() can be used before any set-up, but it then has neither a formula face nor a bus
  // endpoint. These two pointers tell a set-up context from a released one.
  ASSERT_EQ(g.selfFace(), nullptr);
  ASSERT_EQ(g.endpoint(), nullptr);

  initialise();
  ASSERT_TRUE(observer.waitForCount(1));
  const auto first = observer.messages().first();
  EXPECT_EQ(first.group, "Global");
  EXPECT_EQ(first.topic, "FormularNotify");
  EXPECT_EQ(first.msg, QByteArray("{\"type\":\"hello\"}"));
  // The size is that of the text alone, 1 + 6 + 1 + 7 + 1 = 16, so no closing null byte is sent
  // along.
  EXPECT_EQ(first.msg.size(), 16);
  EXPECT_NE(g.selfFace(), nullptr);
  EXPECT_NE(g.endpoint(), nullptr);
  EXPECT_FALSE(g.formulars().empty());
  EXPECT_EQ(std::string(g.guid()), std::string(static_cast<const char*>(NewArray(0))));
  EXPECT_EQ(std::strlen(g.guid()), 38u);
  EXPECT_EQ(g.limitInfo(), QString("您的级别不够，要申请开通该指标，请与我们的销售人员联系。"));

  release();
  EXPECT_EQ(g.selfFace(), nullptr);
  EXPECT_EQ(g.endpoint(), nullptr);
  EXPECT_TRUE(g.formulars().empty());
  EXPECT_TRUE(g.functions().empty());
  EXPECT_TRUE(g.groupInfo().empty());
  // The colour and keyword tables outlast the release, unlike the formula, function and group
  // lists checked above.
  EXPECT_EQ(g.colors().size(), 144u);
  EXPECT_EQ(g.keywords().size(), 26u);
  EXPECT_EQ(std::strlen(g.guid()), 38u) << "the key text stays";
  // Only the one hello went out.
  QThread::msleep(50);
  // The 50 ms pause lets a second notice arrive if the release sent one; a count taken at once
  // could miss it.
  EXPECT_EQ(observer.count(), 1);
}

TEST_F(FormularGlobal, UserLevelIsZeroUntilSet) {
  CFormularGlobal& g = CFormularGlobal::Instance();
  EXPECT_EQ(g.userLevel(), 0);
  IDE_SetUserLevel(5);
  EXPECT_EQ(g.userLevel(), 5);
  initialise();
  release();
  EXPECT_EQ(g.userLevel(), 5) << "the level survives a release";
  // The level survives release(), so it would carry over into later tests of this process. It is
  // put back to the 0 they start from.
  IDE_SetUserLevel(0);
}

TEST_F(FormularGlobal, ChangeSelfFaceRebuildsTheSnapshot) {
  initialise();
  CFormularGlobal& g = CFormularGlobal::Instance();
  const size_t before = g.formulars().size();
  // This changes the engine's own table. formulars() is a snapshot of it and stays as it was until
  // ChangeSelfFace() takes a new one.
  orvex::testing::addFormula(0, "EDTEST", "X:CLOSE;");
  EXPECT_EQ(g.formulars().size(), before) << "no rebuild before the change is told";
  EXPECT_TRUE(g.ChangeSelfFace());
  EXPECT_EQ(g.formulars().size(), before + 1);
}

TEST(FormularNotifyPayloads, TemplatesKeepTheirBytesAndEscapeTexts) {
  EXPECT_EQ(FormularNotify::del(2), QByteArray("{\"type\":\"del\",\"set\":2}"));
  EXPECT_EQ(FormularNotify::select(0, "MACD"),
            QByteArray("{\"type\":\"select\",\"set\":0,\"key\":\"MACD\"}"));
  EXPECT_EQ(FormularNotify::select(10, QString("均线")),
            QString("{\"type\":\"select\",\"set\":10,\"key\":\"均线\"}").toUtf8());
  // A key with a quote or a backslash stays one string field.
  for (const QString& key : {QString("a\"b"), QString("a\\\",\"set\":9,\"x\":\""),
                            QString("tab\there")}) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(FormularNotify::select(3, key), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(key);
    const QJsonObject o = doc.object();
    // Three fields show that nothing got out of the key. In the second key a backslash stands
    // before the quote: escaping the quote but not the backslash would end the string early.
    EXPECT_EQ(o.size(), 3);
    EXPECT_EQ(o["key"].toString(), key);
    EXPECT_EQ(o["set"].toInt(), 3);
  }
}

TEST(FormularNotifyPayloads, NewAndModifyAreJsonDocuments) {
  const QByteArray created = FormularNotify::created(1, "K\"X");
  EXPECT_TRUE(created.contains('\n')) << "the indented form";
  // Parsed rather than compared byte by byte, so the blanks and the field order of the indented
  // form do not matter here.
  const QJsonObject n = QJsonDocument::fromJson(created).object();
  EXPECT_EQ(n["type"].toString(), "new");
  EXPECT_EQ(n["set"].toInt(), 1);
  EXPECT_EQ(n["key"].toString(), "K\"X");
  const QJsonObject m = QJsonDocument::fromJson(FormularNotify::modified(0, "NEW", "OLD")).object();
  EXPECT_EQ(m["type"].toString(), "modify");
  EXPECT_EQ(m["key"].toString(), "NEW");
  EXPECT_EQ(m["old_key"].toString(), "OLD");
  EXPECT_EQ(m["old_set_idx"].toInt(), -1);
  // The four fields read above and one more: an added or a lost field shows here.
  EXPECT_EQ(m.size(), 5);
}

}  // namespace
