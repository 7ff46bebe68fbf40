// The program host as a process, in temporary home and application folders
// on the offscreen platform. Its dialogs are answered by the dialoganswer
// plug-in of testing/, which also writes down what each dialog showed.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>

#include "testing/damaged_store.h"
#include "testing/loopback_http.h"
#include "testing/quote_faults.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/sqlite_tool.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"

namespace {

using orvex::testing::damageCaseName;
using orvex::testing::damageFile;
using orvex::testing::keptAside;
using orvex::testing::readFile;
using orvex::testing::sqliteOutput;
using orvex::testing::writeFile;

QStringList lines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class HostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped installation: skins, configuration, and files to copy.
    ASSERT_TRUE(QFile::link(ORVEX_BIN_DIR "/skin", folders.appFile("skin")));
    const QDir config(ORVEX_BIN_DIR "/config");
    ASSERT_TRUE(QDir().mkpath(folders.appFile("config")));
    for (const QString& name : config.entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(config.filePath(name), folders.appFile("config/" + name)));
    writeFile(folders.appFile("rts/rules.dat"), "rules v1");
    writeFile(folders.appFile("wt/wt_config.ini"), "shipped wt");
    writeFile(folders.appFile("config/mv_local.ini"), "shipped mv");
  }

  struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray output;
  };
  // Runs host with the answers for its modal dialogs ("-" leaves one alone).
  Run run(const QByteArray& answers, const QByteArray& closeWindow = QByteArray(), int boundMs = 120000) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", ORVEX_TEST_DIR "/qtplugins");
    env.insert("QT_QPA_GENERIC_PLUGINS", "dialoganswer");
    env.insert("ORVEX_TEST_DIALOG_ANSWERS", QString::fromLatin1(answers));
    env.insert("ORVEX_TEST_DIALOG_LOG", scratch.filePath("dialogs.log"));
    env.insert("ORVEX_TEST_CLOSE_WINDOW", QString::fromLatin1(closeWindow));
    if (!screenshots.isEmpty())
      env.insert("ORVEX_TEST_SCREENSHOTS", screenshots);
    env.insert("ORVEX_TRADE_JOURNAL", scratch.filePath("trade.journal"));
    if (!quoteAddress.isEmpty())
      env.insert("ORVEX_QUOTE_ADDR", quoteAddress);
    // The update manifest: a loopback peer, or a port where nothing listens.
    env.insert("ORVEX_UPDATE_URL", updateUrl.isEmpty() ? "https://127.0.0.1:9/update.json"
                                                        : updateUrl);
    env.insert("ORVEX_SHELL_LOOPBACK_HTTP", "1");
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    if (withoutRootFileRights && ::geteuid() == 0)
      host.start("setpriv", {"--bounding-set=-dac_override,-dac_read_search,-fowner", "--", ORVEX_BIN_DIR "/host"});
    else
      host.start(ORVEX_BIN_DIR "/host", QStringList());
    Run result;
    if (!host.waitForStarted(10000) || !host.waitForFinished(boundMs)) {
      host.kill();
      host.waitForFinished(5000);
      ADD_FAILURE() << "host did not finish";
    }
    result.exitCode = host.exitCode();
    result.status = host.exitStatus();
    result.output = host.readAll();
    return result;
  }
  QList<QJsonObject> dialogs() const {
    QList<QJsonObject> seen;
    for (const QString& line : lines(scratch.filePath("dialogs.log")))
      seen << QJsonDocument::fromJson(line.toUtf8()).object();
    return seen;
  }
  // A run whose initialisation was left to connect, whose frame opened and
  // whose closing was answered Yes ("-,16384" with CMainFrame closed).
  void expectFrameOpened(const Run& r) const {
    EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
    EXPECT_EQ(r.exitCode, 0) << r.output.constData();
    const auto seen = dialogs();
    ASSERT_EQ(seen.size(), 2) << r.output.constData();
    EXPECT_EQ(seen[0].value("class").toString(), QString("CInitializeDlg"));
    EXPECT_EQ(seen[1].value("text").toString(), QString("你确定退出本系统吗？"));
  }
  QStringList tradeJournal() const { return lines(scratch.filePath("trade.journal")); }
  QString logText() const {
    return QString::fromUtf8(readFile(folders.homeFile(
        "Log/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log")));
  }
  void installTradeModule() {
    ASSERT_TRUE(QFile::copy(ORVEX_TEST_DIR "/trade_standin/full/libzocomm.so",
                            folders.appFile("libzocomm.so")));
  }

  orvex::testing::TempFolders folders;
  QTemporaryDir scratch;
  QString quoteAddress;
  QString updateUrl;
  QString screenshots;  // a path prefix for the plug-in's screenshots
  // Run as root, the program loses the rights to ignore files' modes.
  bool withoutRootFileRights = false;
};

class DamagedStores : public HostProgram, public ::testing::WithParamInterface<orvex::testing::Damage> {};

}  // namespace

TEST_F(HostProgram, EmptySkinFolderEndsWith253) {
  ASSERT_TRUE(QFile::remove(folders.appFile("skin")));
  ASSERT_TRUE(QDir().mkpath(folders.appFile("skin")));
  installTradeModule();
  const Run r = run("1024");
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 253) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CMessageBox"));
  EXPECT_EQ(seen[0].value("title").toString(), QString("启动"));
  EXPECT_EQ(seen[0].value("text").toString(), QString("初始化皮肤库失败!"));
  EXPECT_TRUE(tradeJournal().isEmpty());  // nothing after the skin ran
  EXPECT_TRUE(logText().trimmed().endsWith("----------------程序关闭------------------")) << qPrintable(logText());
}

// A home the program cannot write ends the start in a box naming the
// folder and the reason; nothing is copied into it and no other folder
// serves instead.
TEST_F(HostProgram, AHomeThatCannotBeWrittenEndsTheStartWith253NamingFolderAndReason) {
  installTradeModule();
  withoutRootFileRights = true;
  Run r;
  {
    orvex::testing::ReadOnlyFolder readOnly(folders.home());
    r = run("1024");
  }
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 253) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CMessageBox"));
  EXPECT_EQ(seen[0].value("title").toString(), QString("启动"));
  EXPECT_EQ(seen[0].value("text").toString(),
            QString("用户目录不可用:%1\n原因:%2").arg(folders.home(), qt_error_string(EACCES)));
  EXPECT_TRUE(QDir(folders.home()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      << "nothing was copied or logged into it";
  EXPECT_TRUE(tradeJournal().isEmpty());
  // The log goes to the standard error and says it too.
  EXPECT_TRUE(r.output.contains(("home folder " + folders.home() + " cannot be used: Permission denied").toUtf8()))
      << r.output.constData();
}

TEST_F(HostProgram, QuoteLibraryThatCannotStartEndsWith253) {
  ASSERT_TRUE(QFile::remove(folders.appFile("config/system.xml")));
  const Run r = run("1024");
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 253) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("title").toString(), QString("启动"));
  EXPECT_EQ(seen[0].value("text").toString(), QString("行情分析系统启动失败:加载配置文件失败!"));
  EXPECT_TRUE(logText().trimmed().endsWith("----------------程序关闭------------------")) << qPrintable(logText());
}

TEST_F(HostProgram, CancelledInitialisationEndsWith0AndShipsTheFiles) {
  installTradeModule();
  Run r = run("0");
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CInitializeDlg"));
  // The trade module: started once, stopped once, then unloaded.
  EXPECT_EQ(tradeJournal(),
            QStringList({"loaded", "WT_FUNC_INIT trader=null", "WT_FUNC_UNINIT", "unloaded"}));
  // Every shipped file reached the empty home.
  EXPECT_EQ(readFile(folders.homeFile("rts/rules.dat")), "rules v1");
  EXPECT_EQ(readFile(folders.homeFile("wt/wt_config.ini")), "shipped wt");
  EXPECT_EQ(readFile(folders.homeFile("config/mv_local.ini")), "shipped mv");
  EXPECT_EQ(readFile(folders.homeFile("config/system.xml")),
            readFile(folders.appFile("config/system.xml")));
  // The opening line reaches the log file, and the closing one ends it.
  const QString log = logText();
  EXPECT_TRUE(log.contains("----------------程序启动------------------")) << qPrintable(log);
  EXPECT_TRUE(log.trimmed().endsWith("----------------程序关闭------------------")) << qPrintable(log);

  // The second start, now without the trade module: shipped files come
  // back, the user's own settings stay.
  ASSERT_TRUE(QFile::remove(folders.appFile("libzocomm.so")));
  writeFile(folders.homeFile("rts/rules.dat"), "damaged");
  writeFile(folders.homeFile("wt/wt_config.ini"), "my wt");
  writeFile(folders.homeFile("config/mv_local.ini"), "[Main]\nUnitID=MINE\n");
  writeFile(folders.appFile("rts/rules.dat"), "rules v2");
  r = run("0");
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  EXPECT_EQ(readFile(folders.homeFile("rts/rules.dat")), "rules v2");
  EXPECT_EQ(readFile(folders.homeFile("wt/wt_config.ini")), "my wt");
  EXPECT_EQ(readFile(folders.homeFile("config/mv_local.ini")), "[Main]\nUnitID=MINE\n");
  EXPECT_TRUE(logText().contains("load wtdll failed:"));
  EXPECT_EQ(tradeJournal().size(), 4);  // nothing more
}

TEST_F(HostProgram, RunsWithTheLoopbackMarketUntilTheFrameIsClosed) {
  orvex::testing::LoopbackQuoteServer server;
  orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                          orvex::testing::QuoteMarket::standard()));
  quoteAddress = QStringLiteral("127.0.0.1:%1").arg(server.port());
  installTradeModule();
  // The initialisation is left to connect; closing the frame asks, Yes.
  const Run r = run("-,16384", "CMainFrame");
  expectFrameOpened(r);
  EXPECT_EQ(tradeJournal(),
            QStringList({"loaded", "WT_FUNC_INIT trader=null", "WT_FUNC_UNINIT", "unloaded"}));
}

TEST_F(HostProgram, MissingUpdateManifestLetsTheStartUpGoOn) {
  orvex::testing::LoopbackHttpServer manifest;  // every request gets 404
  updateUrl = QString::fromLatin1(manifest.url("/public/zo-pro/update/mac/update.json"));
  installTradeModule();
  const Run r = run("0");
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  EXPECT_EQ(manifest.requests().size(), 1);
  // The start-up went on to the initialisation, which was cancelled.
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CInitializeDlg"));
  EXPECT_TRUE(logText().contains("fail to download update file! " + updateUrl))
      << qPrintable(logText());
}

TEST_F(HostProgram, NewerVersionShowsTheNoticeAndSkippingStartsNormally) {
  orvex::testing::LoopbackHttpServer manifest([](const orvex::testing::HttpRequest&) {
    orvex::testing::HttpResponse answer;
    answer.body = R"({"Version": 3000003, "MinVersion": 0, "VersionString": "3.0.3",
                      "downpageUrl": "https://www.kervona.com/content/download.html"})";
    return answer;
  });
  updateUrl = QString::fromLatin1(manifest.url("/public/zo-pro/update/mac/update.json"));
  installTradeModule();
  const Run r = run("0,0");  // skip the update, cancel the initialisation
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 2) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CUpdateNotice"));
  EXPECT_EQ(seen[1].value("class").toString(), QString("CInitializeDlg"));
  EXPECT_EQ(tradeJournal().size(), 4);  // the program started after the notice
}

// The program against a quote server that connects and answers but damages
// its market answers (31), with the designed retries and pauses.
class HostProgramAgainstDamage : public HostProgram {
 protected:
  void SetUp() override {
    HostProgram::SetUp();
    orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                            orvex::testing::QuoteMarket::standard()));
    quoteAddress = QStringLiteral("127.0.0.1:%1").arg(server.port());
  }
  void damage(int first) {
    orvex::testing::QuoteFaultPlan plan;
    plan.add(31, orvex::testing::QuoteFault::Corrupt, first);
    server.setFaults(plan);
  }
  QList<orvex::testing::QuoteRequestFrame> marketAsks() const {
    QList<orvex::testing::QuoteRequestFrame> out;
    for (const auto& r : server.requests())
      if (r.type == 31)
        out << r;
    return out;
  }
  orvex::testing::LoopbackQuoteServer server;
};

TEST_F(HostProgramAgainstDamage, ACorruptFirstMarketAnswerIsAskedAgainAndTheFrameOpens) {
  damage(1);
  const Run r = run("-,16384", "CMainFrame");
  expectFrameOpened(r);
  const auto asks = marketAsks();
  ASSERT_GE(asks.size(), 2);
  EXPECT_EQ(server.damagedAnswers(31), 1);
  EXPECT_GE(asks[1].arrived - asks[0].arrived, std::chrono::milliseconds(1900));  // after the pause
  EXPECT_FALSE(logText().contains("quote start-up failed")) << qPrintable(logText());
}

TEST_F(HostProgramAgainstDamage, EveryMarketAnswerCorruptAsksAfterThreeFailedStartUpsYesRetriesNoEndsWith0) {
  damage(orvex::testing::QuoteFaultPlan::kEvery);
  // Six start-ups of four market requests, two seconds apart: about 40 s.
  const Run r = run("-,16384,65536", QByteArray(), 180000);
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 3) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CInitializeDlg"));
  for (int i : {1, 2})
    EXPECT_EQ(seen[i].value("text").toString(), QString("无法连接行情服务器，是否重试？")) << i;
  EXPECT_EQ(seen[1].value("answer").toInt(), 16384);
  EXPECT_EQ(seen[2].value("answer").toInt(), 65536);
  // Three failed start-ups before each question, each of four requests.
  const auto asks = marketAsks();
  EXPECT_EQ(asks.size(), 24);
  EXPECT_EQ(server.damagedAnswers(31), 24);
  EXPECT_EQ(logText().count("quote start-up failed: req=31 unanswered after 4 attempts"), 6)
      << qPrintable(logText());
}

// Damaged stores never lock the user out. A first start makes the four
// stores (intact: none is moved, nothing is told); each is then damaged.
// The next start keeps each damaged file beside a new one, tells once of the
// stores that hold the user's own data (naming the kept file), logs the
// caches, and reaches the connected main frame, which the plug-in closes
// (the exit confirmed).
TEST_P(DamagedStores, AreKeptAsideTheUserToldOfOwnDataAndTheFrameReached) {
  orvex::testing::LoopbackQuoteServer server;
  orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                          orvex::testing::QuoteMarket::standard()));
  quoteAddress = QStringLiteral("127.0.0.1:%1").arg(server.port());
  installTradeModule();
  Run r = run("-,16384", "CMainFrame");
  ASSERT_EQ(r.exitCode, 0) << r.output.constData();
  ASSERT_EQ(dialogs().size(), 2) << r.output.constData();

  struct Store {
    QString folder, name;
    QByteArray damaged;
    QString path() const { return QDir(folder).filePath(name); }
  };
  const QString userdata = folders.homeFile("userdata");
  Store stores[] = {{userdata, "block", {}},
                    {userdata, "history", {}},
                    {userdata, "info", {}},
                    {folders.home(), "userlab.dat", {}}};
  for (Store& store : stores) {
    ASSERT_TRUE(QFile::exists(store.path())) << qPrintable(store.path());
    EXPECT_TRUE(keptAside(store.folder, store.name).isEmpty()) << "an intact store stays";
    store.damaged = damageFile(store.path(), GetParam());
  }

  QFile::remove(scratch.filePath("dialogs.log"));
  ASSERT_TRUE(QDir().mkpath(SCREENSHOT_DIR));
  screenshots = QString(SCREENSHOT_DIR "/host_damaged_stores_%1-")
                    .arg(QString::fromStdString(damageCaseName({GetParam(), 0})));
  // Every dialog after the initialisation's own gets Yes: the notices end
  // with it as with Ok, in whatever order they come beside the exit question.
  r = run("-,16384,16384,16384", "CMainFrame");
  EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.constData();
  EXPECT_EQ(r.exitCode, 0) << r.output.constData();
  QMap<QString, QString> kept;
  for (const Store& store : stores) {
    const QStringList files = keptAside(store.folder, store.name);
    ASSERT_EQ(files.size(), 1) << qPrintable(store.name);
    kept[store.name] = QDir(store.folder).filePath(files[0]);
    EXPECT_EQ(readFile(kept[store.name]), store.damaged) << qPrintable(store.name);
    EXPECT_EQ(sqliteOutput(store.path(), "pragma quick_check;"), QByteArray("ok\n")) << qPrintable(store.name);
  }
  // The new block store is the shipped one, the others start empty.
  EXPECT_EQ(sqliteOutput(stores[0].path(), "select id from block order by id;"), QByteArray("9002\n9999\n"));
  EXPECT_EQ(sqliteOutput(stores[3].path(), "select count(*) from Formular;"), QByteArray("0\n"));
  const QString log = logText();
  EXPECT_TRUE(log.contains("history store " + stores[1].path() + " was damaged")) << qPrintable(log);
  EXPECT_TRUE(log.contains("pop-up notice cache " + stores[2].path() + " was damaged")) << qPrintable(log);

  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 4) << r.output.constData();
  EXPECT_EQ(seen[0].value("class").toString(), QString("CInitializeDlg"));
  QStringList notices;
  bool exitAsked = false;
  for (int i = 1; i < 4; ++i) {
    const QString text = seen[i].value("text").toString();
    if (text == QString("你确定退出本系统吗？"))
      exitAsked = true;
    else
      notices << text;
  }
  EXPECT_TRUE(exitAsked) << "the connected main frame was reached and closed";
  ASSERT_EQ(notices.size(), 2);
  const bool blockFirst = notices[0].contains("自选股");
  const QString& blockNotice = notices[blockFirst ? 0 : 1];
  const QString& formulaNotice = notices[blockFirst ? 1 : 0];
  EXPECT_TRUE(blockNotice.contains("自选股和自定义板块") && blockNotice.contains(kept["block"]))
      << qPrintable(blockNotice);
  EXPECT_TRUE(formulaNotice.contains("用户公式") && formulaNotice.contains(kept["userlab.dat"]))
      << qPrintable(formulaNotice);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStores, ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

// A damaged store in a read-only user folder can be neither moved nor made
// afresh: the start-up ends as before, the log names the file and the
// reason, and every file stays as it was.
TEST_F(HostProgram, ADamagedStoreInAReadOnlyUserFolderEndsTheStartNamingFileAndReason) {
  installTradeModule();
  Run r = run("0");  // the stores are made before the initialisation
  ASSERT_EQ(r.exitCode, 0) << r.output.constData();
  const QString userdata = folders.homeFile("userdata");
  const QString history = folders.homeFile("userdata/history");
  ASSERT_TRUE(QFile::exists(folders.homeFile("userdata/block")));
  writeFile(history, QByteArray(3000, 'h'));
  const QStringList before = QDir(userdata).entryList(QDir::Files, QDir::Name);

  QFile::remove(scratch.filePath("dialogs.log"));
  withoutRootFileRights = true;
  {
    orvex::testing::ReadOnlyFolder readOnly(userdata);
    r = run("1024");
  }
  EXPECT_EQ(r.exitCode, 253) << r.output.constData();
  const auto seen = dialogs();
  ASSERT_EQ(seen.size(), 1) << r.output.constData();
  EXPECT_EQ(seen[0].value("text").toString(), QString("行情分析系统启动失败:加载缓存数据失败!"));
  const QString log = logText();
  EXPECT_TRUE(log.contains("cannot open history store " + history + ": cannot move " + history))
      << qPrintable(log);
  EXPECT_TRUE(log.contains("Permission denied")) << qPrintable(log);
  EXPECT_EQ(readFile(history), QByteArray(3000, 'h'));
  EXPECT_EQ(QDir(userdata).entryList(QDir::Files, QDir::Name), before) << "nothing is moved";
}
