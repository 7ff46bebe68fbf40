// The shipped system formula store in bin/data: readable with the sqlite3
// tool, found by a catalogue made for the application folder, every formula
// runnable by a kernel; and the program that builds it refusing bad sources.

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/iconv_reference.h"
#include "testing/sqlite_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QString appDir() { return QString::fromLocal8Bit(qgetenv("ORVEX_APPDIR")); }
QString storePath() { return appDir() + "/data/systemlab.dat"; }

QString sqlite(const QString& db, const QString& sql)
{
    return QString::fromUtf8(orvex::testing::sqliteOutput(db, sql)).trimmed();
}

// What the engine prints to standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const QByteArray path = (dir_.path() + "/out").toLocal8Bit();
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    ~StdoutCapture() { restore(); }
    QString text()
    {
        restore();
        QFile f(dir_.path() + "/out");
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryDir dir_;
    int saved_ = -1;
};

// Codes the charts, the report grid and the pattern conditions ask for by name.
const char* const kRequiredIndicators[] = {"MA",   "MA2", "VOL", "MACD", "KDJ", "DMI", "DMA", "FSL", "TRIX", "BRAR",
                                           "CR",   "VR",  "OBV", "ASI",  "ZXNH", "RSI", "BOLL", "WR", "BIAS", "CCI",
                                           "EXPMA", "PSY", "ROC", "MTM",  "SAR"};

std::vector<tag_HISDAT> someBars(int n)
{
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    for (int i = 0; i < n; ++i) {
        tag_HISDAT& b = bars[size_t(i)];
        const double p = 20 + 3 * std::sin(i / 7.0) + i * 0.02;
        b.llTime = (20210101LL + i) * 1000000000LL;
        b.dOpen = p - 0.1 * std::cos(i / 3.0);
        b.dClose = p;
        b.dHigh = std::max(b.dOpen, b.dClose) + 0.3;
        b.dLow = std::min(b.dOpen, b.dClose) - 0.3;
        b.dVolume = 10000 + 500 * (i % 9);
        b.dAmount = b.dVolume * p;
    }
    return bars;
}

}  // namespace

TEST(SystemStore, ListsItsFormulasToTheSqliteTool)
{
    ASSERT_TRUE(QFile::exists(storePath())) << storePath().toStdString();
    const QStringList codes = sqlite(storePath(), "select nset || ':' || code from Formular order by nset, code;")
                                  .split('\n');
    for (const char* code : kRequiredIndicators)
        EXPECT_TRUE(codes.contains(QString("0:") + code)) << code;
    for (const char* code : {"1:MACDJC", "1:KDJJC", "1:DTPL", "1:FLTP", "2:MAXT", "2:MACDXT", "3:DYX"})
        EXPECT_TRUE(codes.contains(code)) << code;
    const QString compiled = QString::fromLatin1(orvex::testing::iconvBytes("编译成功", "UTF-8", "GBK").toHex());
    EXPECT_EQ(sqlite(storePath(), "select count(*) from Formular where hex(status) <> upper('" + compiled +
                                      "') or source = '';"),
              "0");
    // Parameters with their declared default, minimum and maximum.
    EXPECT_EQ(sqlite(storePath(), "select upper(pcode), pdef, pmin, pmax from ParaInfo where nset = 0 and code = 'MACD';"),
              "SHORT|12.000000|2.000000|200.000000\nLONG|26.000000|2.000000|200.000000\n"
              "MID|9.000000|2.000000|200.000000");
    // The eight indicator groups, and every formula in a declared group.
    EXPECT_EQ(sqlite(storePath(), "select count(*) from GroupInfo where gtype = 0;"), "8");
    EXPECT_EQ(sqlite(storePath(), "select count(*) from Formular f where f.nset = 0 and not exists "
                                  "(select 1 from GroupInfo g where g.gtype = 0 and g.nkey = f.ngrp);"),
              "0");
    EXPECT_EQ(sqlite(storePath(), "select count(*) from GroupInfo1;"), "3");
}

class ShippedCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        qputenv("ORVEX_HOME", home->path().toLocal8Bit());
        StdoutCapture out;
        face = NewSelfFace(appDir().toLocal8Bit().constData());
        for (short set : {0, 1, 2, 3})
            face->ReLoad(set, nullptr);
        printed = new QString(out.text());
    }
    static void TearDownTestSuite()
    {
        DelSelfFace(face);
        delete printed;
        delete home;
        qunsetenv("ORVEX_HOME");
    }
    static QTemporaryDir* home;
    static ISelfFace* face;
    static QString* printed;
};
QTemporaryDir* ShippedCatalogue::home = nullptr;
ISelfFace* ShippedCatalogue::face = nullptr;
QString* ShippedCatalogue::printed = nullptr;

TEST_F(ShippedCatalogue, FindsTheChartIndicatorsWithoutOpenFailures)
{
    // (A fresh home's user store has no tables yet when its groups are read.)
    EXPECT_FALSE(printed->contains("LoadGruopInfo faild")) << printed->toStdString();
    EXPECT_FALSE(printed->contains("LoadDBSelfIndex faild")) << printed->toStdString();
    EXPECT_FALSE(printed->contains("CANTOPEN")) << printed->toStdString();
    for (const char* code : kRequiredIndicators) {
        SelfIndex* rec = face->GetIt(0, code);
        ASSERT_NE(rec, nullptr) << code;
        EXPECT_TRUE(rec->ndelstatus & 1) << code << " is a system formula";
        EXPECT_TRUE(rec->source != nullptr) << code;
    }
    EXPECT_EQ(face->GetIt(0, "MA")->ndrawmode & 1, 1) << "drawn over the prices";
    EXPECT_EQ(face->GetIt(0, "MACD")->ndrawmode & 1, 0);
    EXPECT_GT(face->GetSelfNum(1), 3);
    EXPECT_GT(face->GetSelfNum(2), 1);
    EXPECT_GT(face->GetSelfNum(3), 1);

    // Names and groups are GBK texts, as every caller decodes them.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    EXPECT_EQ(gbk->toUnicode(face->GetIt(0, "MACD")->name), QString("平滑异同平均线"));
    int n = 0;
    FGroupInfo* groups = GetGroupInfo(0, &n);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(gbk->toUnicode(groups[0].szgrp), QString("大势型"));
    bool found = false;
    for (int i = 0; i < n; ++i)
        found = found || (groups[i].nkey == face->GetIt(0, "KDJ")->ngrp &&
                          gbk->toUnicode(groups[i].szgrp) == QString("超买超卖型"));
    EXPECT_TRUE(found);
}

// Every shipped formula loads into a kernel and computes over plain bars.
TEST_F(ShippedCatalogue, EveryFormulaRuns)
{
    std::vector<tag_HISDAT> bars = someBars(200);
    ASSERT_GE(face->GetSelfNum(0), 25);
    for (short set : {0, 1, 2, 3}) {
        for (int i = 0; i < face->GetSelfNum(set); ++i) {
            const SelfIndex* rec = face->GetIndexInfo(set, i);
            ICalcKernel* k = NewCalcKernel();
            EXPECT_TRUE(k->ChangeFormular(set, rec->code)) << rec->code << ": " << k->GetLastErr();
            k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
            EXPECT_TRUE(k->ReCalc()) << rec->code;
            int outputs = 0;
            k->GetOutPut(outputs);
            EXPECT_GT(outputs, 0) << rec->code;
            DelCalcKernel(k);
        }
    }
}

// Without the store the catalogue says so, so the check above can fail. (Runs
// after the shipped catalogue is gone: DelSelfFace lets go of the plug-ins.)
TEST(CatalogueWithoutStore, ReportsTheMissingStore)
{
    QTemporaryDir bare, home;
    qputenv("ORVEX_HOME", home.path().toLocal8Bit());
    StdoutCapture out;
    ISelfFace* other = NewSelfFace(bare.path().toLocal8Bit().constData());
    const QString text = out.text();
    DelSelfFace(other);
    qunsetenv("ORVEX_HOME");
    EXPECT_TRUE(text.contains("LoadGruopInfo faild")) << text.toStdString();
    EXPECT_TRUE(text.contains("CANTOPEN")) << text.toStdString();
}

// The shipped indicator groups are the built-in defaults (same GBK names,
// same keys): default groups a user store kept from a catalogue without the
// system store are not listed a second time beside the shipped ones.
TEST(ShippedGroups, AgreeWithTheBuiltInDefaults)
{
    QTemporaryDir bare, home;
    ASSERT_TRUE(QDir(bare.path()).mkpath("data"));
    qputenv("ORVEX_HOME", home.path().toLocal8Bit());
    StdoutCapture out;
    CreateFormular(bare.path().toLocal8Bit().constData(), 1);
    ISelfFace* face = NewSelfFace(bare.path().toLocal8Bit().constData());
    int n = 0;
    const FGroupInfo* list = GetGroupInfo(0, &n);
    std::vector<std::pair<unsigned, QByteArray>> defaults;
    for (int i = 0; i < n; ++i)
        defaults.emplace_back(list[i].nkey, QByteArray(list[i].szgrp));
    SaveGroup2DB(0, 0);
    DelSelfFace(face);

    face = NewSelfFace(appDir().toLocal8Bit().constData());
    list = GetGroupInfo(0, &n);
    std::vector<std::pair<unsigned, QByteArray>> shipped;
    for (int i = 0; i < n; ++i)
        shipped.emplace_back(list[i].nkey, QByteArray(list[i].szgrp));
    DelSelfFace(face);
    qunsetenv("ORVEX_HOME");
    out.text();

    ASSERT_EQ(defaults.size(), 8u);
    EXPECT_EQ(defaults[0].second, orvex::testing::iconvBytes("大势型", "UTF-8", "GBK"));
    EXPECT_EQ(shipped, defaults);
}

namespace {

struct BuilderRun {
    int code;
    QString err;
};

BuilderRun generate(const QString& out, const QString& source)
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/bad.txt");
    f.open(QIODevice::WriteOnly);
    f.write(source.toUtf8());
    f.close();
    QProcess p;
    p.start(MAKE_SYSTEM_FORMULAS, {appDir(), out, f.fileName()});
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(SystemStoreBuilder, RefusesSourcesAndKeepsTheOldStore)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/systemlab.dat";
    {
        QFile old(out);
        old.open(QIODevice::WriteOnly);
        old.write("old");
    }
    const QString good = "group 0 其他\nformula OK\nset 0\nname 好\ngroup 其他\nsource\nX:CLOSE;\nend\n";
    struct Case {
        const char* what;
        QString source;
        QStringList says;
    } cases[] = {
        {"a formula that does not compile",
         good + "formula BAD\nset 0\nname 坏\ngroup 其他\nsource\nX:MA(CLOSE,5;\nend\n",
         {"bad.txt:9", "formula BAD (set 0) does not compile:"}},
        {"an unknown function",
         good + "formula NOFN\nset 0\nname 坏\ngroup 其他\nsource\nX:NOSUCHFN(CLOSE);\nend\n",
         {"formula NOFN (set 0) does not compile:", "NOSUCHFN"}},
        {"an undeclared group", "formula G\nset 0\nname 坏\ngroup 无\nsource\nX:CLOSE;\nend\n",
         {"bad.txt:1", "group \"无\""}},
        {"a bad parameter line", good + "formula P\nset 0\nname 坏\ngroup 其他\nparam N five 1 2\n",
         {"bad.txt:13", "param NAME DEFAULT MIN MAX"}},
        {"a source without end", good + "formula E\nset 0\nname 坏\ngroup 其他\nsource\nX:CLOSE;\n",
         {"source of E has no \"end\""}},
        // Compile messages are UTF-8; the names they quote from a source are GBK.
        {"a parameter declared twice",
         good + "formula D\nset 0\nname 坏\ngroup 其他\nparam N 5 1 10\nparam N 6 1 10\nsource\nX:CLOSE;\nend\n",
         {"formula D (set 0) does not compile:", "创建参数信息失败"}},
        {"an unknown Chinese name", good + "formula U\nset 0\nname 坏\ngroup 其他\nsource\nX:甲乙;\nend\n",
         {"formula U (set 0) does not compile:", "甲乙"}},
        {"a code defined twice", good + "formula ok\nset 0\nname 又\ngroup 其他\nsource\nX:OPEN;\nend\n",
         {"formula ok of set 0 is already defined at bad.txt:2"}},
    };
    for (const Case& c : cases) {
        const BuilderRun r = generate(out, c.source);
        EXPECT_EQ(r.code, 1) << c.what << ": " << r.err.toStdString();
        for (const QString& part : c.says)
            EXPECT_TRUE(r.err.contains(part, Qt::CaseInsensitive)) << c.what << ": " << r.err.toStdString();
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old")) << c.what;
    }
    // The compiler's own text follows the formula's code.
    const BuilderRun bad = generate(out, cases[0].source);
    const QString message = bad.err.section("does not compile:", 1).trimmed();
    EXPECT_FALSE(message.isEmpty()) << bad.err.toStdString();

    // A good source replaces the store.
    const BuilderRun ok = generate(out, good);
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(sqlite(out, "select code from Formular;"), "OK");
}
