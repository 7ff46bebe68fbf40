// A user's home whose XML settings were damaged (a crash while writing, a
// bad copy): each file is cut after the first byte of a multi-byte
// character, which TinyXML alone reads past. The program still reaches the
// connected main frame with its defaults, names every file in the log and
// keeps it beside a new one, and on quitting writes sound settings again.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "testing/host_flow.h"
#include "testing/test_files.h"

using orvex::testing::HostFlow;

namespace {

class DamagedSettingsFlow : public HostFlow {};

// The files beside `path` that keep a damaged form of it.
QStringList keptAside(const QString& path) {
  const QFileInfo file(path);
  QStringList kept;
  for (const QString& name : file.dir().entryList({file.fileName() + ".damaged-*"}, QDir::Files))
    kept << file.dir().filePath(name);
  return kept;
}

bool wellFormed(const QByteArray& bytes) {
  QXmlStreamReader reader(bytes);
  while (!reader.atEnd()) reader.readNext();
  return !reader.hasError();
}

}  // namespace

TEST_F(DamagedSettingsFlow, StartReachesTheFrameKeepsTheFilesAndQuitWritesThemAgain) {
  const QDir userdata(QDir(host.home()).filePath("userdata"));
  ASSERT_TRUE(QDir().mkpath(userdata.path()));
  struct File {
    const char* name;
    QByteArray damaged;
    bool writtenAtQuit;  // the program's own settings; a layout is only ever the user's
  } files[] = {
      {"custom.xml", "<config>\n<Soft skin=\"=\xE8\"", true},
      {"setting.xml", "<configure>\n<zh name=\"\xF0", true},
      {"UserSetting.xml", "<configure><Market ZbMain=\"\xE8\"", true},
      {"DrawLineData.xml", "<config><DrawLineData><DrawLine Code=\"\xE8\"", true},
      {"layout.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n<View id=\"1\" name=\"=\xE8\"", false},
  };
  for (const File& f : files) orvex::testing::writeFile(userdata.filePath(f.name), f.damaged);

  const auto frame = startToMainFrame();
  ASSERT_NE(frame.id, 0ul) << qPrintable(host.log().right(4000));
  EXPECT_FALSE(host.output().contains("AddressSanitizer")) << qPrintable(host.output().right(4000));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_damaged_settings_frame"));
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = userdata.filePath(f.name);
    EXPECT_TRUE(host.waitForLog(path + " refused:", kReactMs)) << qPrintable(host.log().right(4000));
    const QStringList kept = keptAside(path);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(host.log().contains(kept[0])) << "the log says where it is";
    EXPECT_EQ(orvex::testing::readFile(kept[0]), f.damaged);
  }

  ASSERT_TRUE(quitThroughQuestion(frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(4000));
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = userdata.filePath(f.name);
    EXPECT_EQ(QFile::exists(path), f.writtenAtQuit);
    if (f.writtenAtQuit) {
      EXPECT_TRUE(wellFormed(orvex::testing::readFile(path)));
    }
    EXPECT_EQ(keptAside(path).size(), 1) << "the kept file stays";
  }
}
