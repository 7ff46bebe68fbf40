/*
 * Puts quote boards into hosts against the loopback market and turns one paint into a list of
 * texts that a test can search. SetUp fixes the market's clock and connects; addBoard then makes a
 * host with a probe board, which board() reaches and paint() records. The lookups work on such a
 * list, and after() depends on its being in drawing order. Skins with another stock-info style are
 * built during the test from the current skin's source.
 */
#include "quote/boards/tests/board_fixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

namespace boardstest {

// Copying bytes works at an offset of any alignment. The offset plus four bytes must stay inside
// the record.
void setBase(Orvex::BaseInfo& base, int offset, float value) {
  std::memcpy(reinterpret_cast<char*>(&base) + offset, &value, sizeof value);
}

void BoardFixture::SetUp() {
  PanelFixture::SetUp();
  // The bar ending at 10:30 is the 60th of the day: minute index 59.
  market->serverClock = QTime(10, 30, 1);
  connectMarket();
}

// The hosts were built on the context, so they go before the base fixture tears down.
void BoardFixture::TearDown() {
  hosts.clear();
  PanelFixture::TearDown();
}

// Each host is held by pointer, so the returned reference stays valid when later boards make the
// vector grow. A failed creation is only recorded, since a function that returns a value cannot
// use ASSERT.
Orvex::COrvexWidget& BoardFixture::addBoard(int style, QSize size) {
  hosts.push_back(std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr));
  Orvex::COrvexWidget& host = *hosts.back();
  host.resize(size);
  EXPECT_TRUE(host.createPanel(2, style, nullptr));
  return host;
}

BoardProbe& BoardFixture::board(Orvex::COrvexWidget& host) const {
  // The cast is unchecked: the host must hold a panel of kind 2 made while the fixture's kind
  // scope is in force.
  return *static_cast<BoardProbe*>(host.panel());
}

QVector<Drawn> BoardFixture::paint(Orvex::COrvexWidget& host) const {
  orvex::testing::RecordingDevice device(host.size());
  {
    // The painter ends with this block, before the device's records are read.
    QPainter painter(&device);
    board(host).paintEvent(painter);
  }
  QVector<Drawn> out;
  for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text))
    out.append({r.text, r.pen.color(), r.position});
  return out;
}

// Takes the first match. In the list A, 1, B the text after A is 1, while B, being last, gives an
// empty string.
QString BoardFixture::after(const QVector<Drawn>& drawn, const QString& label) {
  for (int i = 0; i + 1 < drawn.size(); ++i)
    if (drawn[i].text == label)
      return drawn[i + 1].text;
  return QString();
}

// The result points into the caller's list, so the list has to outlive it.
const Drawn* BoardFixture::find(const QVector<Drawn>& drawn, const QString& text) {
  for (const Drawn& d : drawn)
    if (d.text == text)
      return &d;
  return nullptr;
}

QColor BoardFixture::color(const char* key) const {
  return context->skin()->GetColor(QString::fromLatin1(key));
}

void BoardFixture::useStockInfoStyle(int style) {
  const QString twin = QStringLiteral("%1-style%2").arg(skinName).arg(style);
  // A twin already loaded is simply selected again and the build below is skipped.
  if (context->skin()->ChangeSkin(twin))
    return;
  QDir packages(QStringLiteral(SKIN_SOURCE_DIR "/packages/") + skinName);
  QFile xml(packages.filePath("skin.xml"));
  ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
  QByteArray text = xml.readAll();
  // The twin needs a name of its own, because it is selected by that name at the end.
  text.replace("name=\"" + skinName.toUtf8() + "\"", "name=\"" + twin.toUtf8() + "\"");
  const QByteArray stock = "<stock style=\"" + QByteArray::number(style) + "\"/>";
  if (text.contains("<stock style=\"0\"/>"))
    text.replace("<stock style=\"0\"/>", stock);
  else
    text.replace("</skin>", stock + "\n</skin>");
  const QString folder = folders.appFile(twin);
  QDir().mkpath(folder);
  QFile out(folder + "/skin.xml");
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text);
  // Closing writes out buffered data; rcc, a separate process, would otherwise find the file
  // incomplete. The same holds for the qrc file.
  out.close();
  // QFile::copy does not overwrite: it fails if the picture is already in the folder.
  ASSERT_TRUE(QFile::copy(packages.filePath("kcbTrade.png"), folder + "/kcbTrade.png"));
  QFile qrc(folder + ".qrc");
  ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
  qrc.write(QStringLiteral("<RCC><qresource prefix=\"/\"><file alias=\"skin.xml\">%1/skin.xml</file>"
                           "<file alias=\"kcbTrade.png\">%1/kcbTrade.png</file></qresource></RCC>")
                .arg(folder)
                .toUtf8());
  qrc.close();
  const QString package = folder + ".skin";
  QProcess rcc;
  rcc.start(QStringLiteral(ORVEX_RCC), {"-binary", qrc.fileName(), "-o", package});
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(rcc.waitForFinished(30000) && rcc.exitCode() == 0);
  ASSERT_TRUE(context->skin()->LoadSkin(QFileInfo(package)));
  ASSERT_TRUE(context->skin()->ChangeSkin(twin));
  ASSERT_EQ(context->skin()->GetStockInfoStyle(), style);
}

void BoardFixture::screenshot(Orvex::COrvexWidget& host, const QString& name) const {
  QDir().mkpath(SCREENSHOT_DIR);
  QImage image(host.size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so parts the host does not paint would show noise.
  image.fill(Qt::black);
  host.render(&image);
  image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name));
}

}  // namespace boardstest
