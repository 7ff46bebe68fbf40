// The check before TinyXML: which bytes go on, which are refused and why,
// and that TinyXML reads only a terminated copy.
#include "common/xml/xml_gate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <vector>

namespace {

using orvex::xml::parse;
using orvex::xml::wellFormedError;

QByteArray gbk(const QString& text) { return QTextCodec::codecForName("GBK")->fromUnicode(text); }

TEST(XmlGate, WellFormedDocumentsGoOnToTinyXml) {
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* rootName;
  } cases[] = {
      {"declared UTF-8", R"(<?xml version="1.0" encoding="UTF-8"?><layout><View id="1"/></layout>)", "layout"},
      {"no declaration", "<config><Soft name=\"x\"/></config>", "config"},
      {"text in several scripts", u8"<skin name=\"深色\">Ａ股 ü €</skin>", "skin"},
      {"byte order mark", "\xEF\xBB\xBF<a/>", "a"},
      {"comments and instructions around the root", "<!-- c --><?pi x?><a>t</a><!-- end -->\n", "a"},
      {"CR LF lines", "<a>\r\n<b/>\r\n</a>\r\n", "a"},
      {"GBK as declared", gbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><a b=\"沪深\"/>")), "a"},
      {"a prolog without root", "<?xml version=\"1.0\"?><!-- none -->\n", nullptr},
      {"a comment alone", "<!-- nothing -->", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wellFormedError(c.bytes), QString());
    TiXmlDocument doc;
    QString why;
    ASSERT_TRUE(parse(doc, c.bytes, TIXML_ENCODING_UNKNOWN, &why)) << qPrintable(why);
    if (!c.rootName) {
      EXPECT_EQ(doc.RootElement(), nullptr);
      continue;
    }
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), c.rootName);
  }
}

// Each kind of damage a file of the program meets: cut off (inside a tag,
// an attribute value, after a multi-byte lead byte), bytes of no encoding,
// a zero byte, tags that do not match, no root or a second one.
TEST(XmlGate, DamagedDocumentsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* reason;  // a part of the reason given
  } cases[] = {
      {"cut inside a tag", "<layout><View id=\"1\"", "line 1"},
      {"cut after a lead byte in an attribute value", "<layout>\n<View id=\"1\" name=\"=\xE8\"", "incorrectly encoded"},
      {"cut after a four-byte lead byte", "<a>\xF0", "line 1"},
      {"a lead byte without its continuation", "<a b=\"x\xE8y\"/>", "incorrectly encoded"},
      {"a continuation byte alone", "<a>\x80</a>", "incorrectly encoded"},
      {"an overlong form", "<a>\xC0\xAF</a>", "incorrectly encoded"},
      {"a zero byte inside", QByteArray("<a>x\0y</a>", 10), "line 1"},
      {"an element left open", "<a><b></a>", "line 1"},
      {"an end tag of another name", "<a></b>", "line 1"},
      {"two roots", "<a/><b/>", "line 1"},
      {"text after the root", "<a/>x", "line 1"},
      {"a comment left open", "<!-- nothing", "line 1"},
      {"a start tag cut off before any element", "<a", "line 1"},
      {"an instruction left open", "<?xml version=\"1.0\"?><?pi", "line 1"},
      {"not XML", "not xml <", "line 1"},
      {"a declaration the bytes contradict",
       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b=\"") + gbk(QStringLiteral("沪深")) + "\"/>",
       "incorrectly encoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString error = wellFormedError(c.bytes);
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << qPrintable(error);
    TiXmlDocument doc;
    QString why;
    EXPECT_FALSE(parse(doc, c.bytes, TIXML_ENCODING_UTF8, &why));
    EXPECT_EQ(why, error);
    EXPECT_EQ(doc.FirstChild(), nullptr) << "nothing of a refused document is kept";
  }
}

// The bytes are handed over without a terminating zero byte of their own
// (a block exactly their size): TinyXML must not read past them.
TEST(XmlGate, TinyXmlReadsATerminatedCopy) {
  const QByteArray text = u8"<a b=\"值\">文本</a>";
  const std::vector<char> block(text.begin(), text.end());
  const QByteArray bytes = QByteArray::fromRawData(block.data(), int(block.size()));
  TiXmlDocument doc;
  ASSERT_TRUE(parse(doc, bytes, TIXML_ENCODING_UTF8));
  EXPECT_STREQ(doc.RootElement()->Attribute("b"), u8"值");
  EXPECT_STREQ(doc.RootElement()->GetText(), u8"文本");

  // Nothing at all passes the check (no element, nothing open), and
  // TinyXML says why it has no document.
  QString why;
  EXPECT_FALSE(parse(doc, "", TIXML_ENCODING_UTF8, &why));
  EXPECT_TRUE(why.contains("empty", Qt::CaseInsensitive)) << qPrintable(why);

  // A document of its own is replaced, not added to.
  ASSERT_TRUE(parse(doc, "<c/>", TIXML_ENCODING_UTF8));
  EXPECT_STREQ(doc.RootElement()->Value(), "c");
  EXPECT_EQ(doc.RootElement()->NextSiblingElement(), nullptr);
}

TEST(XmlGate, ADamagedFileIsKeptAsideUnderAFreeName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("custom.xml");
  auto write = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("<a");
  const QString first = orvex::xml::keepAside(path);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.startsWith(path + ".damaged-")) << qPrintable(first);
  EXPECT_FALSE(QFile::exists(path));
  write("<b");
  const QString second = orvex::xml::keepAside(path);
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(second, first) << "an earlier kept file is never overwritten";
  for (const auto& [kept, bytes] : {std::pair<QString, QByteArray>{first, "<a"}, {second, "<b"}}) {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
  }

  QString error;
  EXPECT_TRUE(orvex::xml::keepAside(dir.filePath("missing.xml"), &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
