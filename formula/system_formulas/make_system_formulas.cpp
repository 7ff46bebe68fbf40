// Builds the shipped system formula store (data/systemlab.dat) from the text
// sources in data/formula/, the way the formula editor adds formulas: through
// the engine's exported catalogue, compiling every formula on the way.
//
//   make_system_formulas <application folder> <output store> <source.txt>...
//
// The application folder gives the function plug-ins (extern/). The catalogue
// writes new formulas, their parameters and groups to the user store; they are
// built in a scratch folder and copied into a fresh system store, which then
// replaces the output in one rename. Any fault leaves the output as it was
// and names the source line, the formula and the compiler's message.

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/engine_c_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The numbers stay as the source spelled them; readSource only tests that they parse, and
// sourceText writes the same text into the declaration.
struct Param {
    QString name;
    QString defaultValue, minimum, maximum;
};

struct Formula {
    QString where;  // file:line of the "formula" line
    QString code, name, group, info, body;
    // -1 means no "set" line was read; checkFormula refuses it.
    int set = -1;
    bool main = false;
    std::vector<Param> params;
};

struct Group {
    QString where;
    int set;
    QString name;
};

struct Sources {
    std::vector<Group> groups;
    std::vector<Formula> formulas;
};

// Thrown by fail and caught only in main, so unwinding out of build releases the catalogue and the
// scratch folder before the message is printed.
struct Failure {
    QString text;
};

[[noreturn]] void fail(const QString& text) { throw Failure{text}; }

// Byte limits on names must be tested on this result, since a Chinese character takes two bytes
// here and three in UTF-8.
QByteArray gbk(const QString& text)
{
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec->fromUnicode(text);
}

// Catalogue and compiler messages are UTF-8, but names they quote from a
// source are GBK: a message that is not valid UTF-8 is read as GBK.
QString messageText(const char* text)
{
    static QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec* gbkCodec = QTextCodec::codecForName("GBK");
    // A fresh state for each call, so invalidChars counts this message alone.
    QTextCodec::ConverterState state;
    const QString asUtf8 = utf8->toUnicode(text, int(std::strlen(text)), &state);
    return state.invalidChars == 0 ? asUtf8 : gbkCodec->toUnicode(text);
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Appends one file to out, so groups and formulas of several files add up. Two variables steer the
// reading: current is the open formula, or null between formulas, and inSource says that lines
// belong to its body.
void readSource(const QString& path, Sources& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("%1: cannot be read").arg(path));
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString name = QFileInfo(path).fileName();
    // Points into out.formulas, which may move its elements when it grows; the "formula" branch
    // therefore sets it again straight after each push_back.
    Formula* current = nullptr;
    bool inSource = false;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        ++lineNo;
        const QString where = QStringLiteral("%1:%2").arg(name).arg(lineNo);
        // Tested before trimming and comment skipping, so blank lines, indentation and lines
        // starting with # reach the body unchanged. A line holding just "end" closes the formula,
        // so a body cannot contain such a line.
        if (inSource) {
            if (raw.trimmed() == QLatin1String("end"))
                inSource = false, current = nullptr;
            else
                current->body += raw + QLatin1Char('\n');
            continue;
        }
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        // All after the first space, so a value may hold spaces itself: "group 1 Trend lines"
        // gives the value "1 Trend lines", split below into set 1 and "Trend lines".
        const QString value = line.section(QLatin1Char(' '), 1).trimmed();
        // The same keyword has two meanings: between formulas it declares a group, inside a
        // formula it names the group the formula belongs to.
        if (key == QLatin1String("group") && !current) {
            bool ok = false;
            const int set = value.section(QLatin1Char(' '), 0, 0).toInt(&ok);
            const QString groupName = value.section(QLatin1Char(' '), 1).trimmed();
            if (!ok || groupName.isEmpty())
                fail(where + QStringLiteral(": expected \"group SET NAME\""));
            out.groups.push_back({where, set, groupName});
        } else if (key == QLatin1String("formula")) {
            // The limit counts UTF-8 bytes because addFormula stores the code in UTF-8, unlike the
            // names, which go in as GBK. A "formula" line is also accepted while another formula
            // is open; the earlier one then has no body and checkFormula refuses it.
            if (value.isEmpty() || value.contains(QLatin1Char(' ')) || value.toUtf8().size() > 99)
                fail(where + QStringLiteral(": expected \"formula CODE\" with a code of at most 99 bytes"));
            out.formulas.push_back(Formula());
            current = &out.formulas.back();
            current->where = where;
            current->code = value;
        } else if (!current) {
            fail(where + QStringLiteral(": \"%1\" outside a formula").arg(key));
        } else if (key == QLatin1String("set")) {
            bool ok = false;
            current->set = value.toInt(&ok);
            if (!ok || current->set < 0 || current->set > 3)
                fail(where + QStringLiteral(": the set must be 0, 1, 2 or 3"));
        } else if (key == QLatin1String("name")) {
            current->name = value;
        } else if (key == QLatin1String("group")) {
            current->group = value;
        } else if (key == QLatin1String("main")) {
            current->main = value == QLatin1String("yes");
        } else if (key == QLatin1String("info")) {
            // Repeated "info" lines are joined with nothing between them.
            current->info += value;
        } else if (key == QLatin1String("param")) {
            const QStringList f = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() != 4 || !isNumber(f[1]) || !isNumber(f[2]) || !isNumber(f[3]))
                fail(where + QStringLiteral(": expected \"param NAME DEFAULT MIN MAX\""));
            current->params.push_back({f[0], f[1], f[2], f[3]});
        } else if (key == QLatin1String("source") && value.isEmpty()) {
            // Matches only when the keyword stands alone; "source" followed by text falls through
            // to the unknown line failure.
            inSource = true;
        } else {
            fail(where + QStringLiteral(": unknown line \"%1\"").arg(line));
        }
    }
    // current is still set here, because inSource is turned on only within a formula and both are
    // cleared together at "end".
    if (inSource)
        fail(QStringLiteral("%1: the source of %2 has no \"end\" line").arg(name, current->code));
}

// The stored source: the parameters as a "params" declaration, then the text.
std::string sourceText(const Formula& f)
{
    QString text;
    if (!f.params.empty()) {
        text = QStringLiteral("params\n");
        // "param N 5 1 60" becomes "  int N(5,1,60);". The four texts are passed to one arg call,
        // which fills all places in a single pass, so a % sequence in a name is not substituted
        // again.
        for (const Param& p : f.params)
            text += QStringLiteral("  int %1(%2,%3,%4);\n").arg(p.name, p.defaultValue, p.minimum, p.maximum);
    }
    text += f.body;
    return gbk(text).toStdString();
}

// Base64 of the RC5 ciphertext under the GUID key, as the editor hands it over.
std::string memoryForm(std::string plain)
{
    // plain is a copy of the caller's text, so it can be encrypted in place.
    RC5_encrypt("", plain);
    std::string out;
    // Ciphertext may contain zero bytes; Base64 makes it text that addFormula can pass as a C
    // string.
    Base64Encode(plain, out);
    return out;
}

// Fills a fixed record field: strncpy pads a short text with zeros, and the last byte is set
// because a text that fills the field would get no terminator. size must be the size of the whole
// field, at least 1.
void copyText(char* field, size_t size, const QByteArray& text)
{
    std::strncpy(field, text.constData(), size - 1);
    field[size - 1] = 0;
}

// Checks what readSource cannot decide line by line. build calls it for every formula before the
// engine is started.
void checkFormula(const Formula& f, const std::map<std::pair<int, QString>, int>& groups)
{
    if (f.set < 0)
        fail(f.where + QStringLiteral(": %1 has no set").arg(f.code));
    // 24 two-byte characters make 48 bytes and pass; 25 make 50 and fail.
    if (f.name.isEmpty() || gbk(f.name).size() > 49)
        fail(f.where + QStringLiteral(": %1 needs a name of at most 49 bytes").arg(f.code));
    // The key is set and name together, so a group of the same name in another set does not count.
    // A formula without a "group" line fails here too, since no declared group has an empty name.
    if (!groups.count({f.set, f.group}))
        fail(f.where + QStringLiteral(": %1 names the group \"%2\", which set %3 does not declare")
                           .arg(f.code, f.group).arg(f.set));
    if (f.body.trimmed().isEmpty())
        fail(f.where + QStringLiteral(": %1 has no source").arg(f.code));
}

// Fills a new record, attaches source and description, then has the catalogue compile and store it
// under set and code. The group must have been added before.
void addFormula(ISelfFace* face, const Formula& f)
{
    SelfIndex* rec = face->CreateNew();
    rec->nset = short(f.set);
    copyText(rec->code, sizeof rec->code, f.code.toUtf8());
    copyText(rec->name, sizeof rec->name, gbk(f.name));
    // The formula refers to its group by a hash of the GBK name, the same bytes that build passes
    // to AddGroup.
    rec->ngrp = hhlhash(gbk(f.group).constData());
    rec->ndrawmode = f.main ? 1 : 0;
    face->SetSrc(rec, memoryForm(sourceText(f)).c_str(), nullptr);
    face->SetInfo(rec, gbk(f.info).constData());
    const QByteArray code = f.code.toUtf8();
    if (!face->SubNew(short(f.set), code.constData()))
        fail(f.where + QStringLiteral(": formula %1 (set %2) does not compile: %3")
                           .arg(f.code)
                           .arg(f.set)
                           .arg(messageText(face->GetLastErr()).simplified()));
    // Compares the engine's parameter count with the "param" lines, so a formula that compiled but
    // lost or gained a parameter still stops the build.
    const int stored = LoadParamToDB(short(f.set), code.constData(), 0, nullptr);
    if (stored != int(f.params.size()))
        fail(f.where + QStringLiteral(": formula %1 declares %2 parameters, the store holds %3")
                           .arg(f.code)
                           .arg(f.params.size())
                           .arg(stored));
}

// Table names cannot be bound as SQL parameters, so copyRows joins these fixed names into its
// statements.
const char* const kTables[] = {"Formular",   "ParaInfo",   "OutInfo",    "FuncInfo",   "VBInfo",    "GroupInfo",
                               "GroupInfo1", "GroupInfo2", "GroupInfo3", "GroupInfo4", "GroupInfo5"};

// Every row the catalogue wrote to the scratch user store goes into the
// system store, which has the same tables.
void copyRows(const QString& built, const QString& store)
{
    sqlite3* db = nullptr;
    // Opened without the create flag: the store must already exist, made by CreateFormular.
    if (sqlite3_open_v2(store.toLocal8Bit().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before closing. SQLite needs the
        // close even after a failed open.
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        fail(QStringLiteral("cannot open the new system store: %1").arg(text));
    }
    // On an error this closes db before throwing, which also rolls back an open transaction;
    // nothing may use db afterwards.
    auto run = [db](const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : "?");
            sqlite3_free(error);
            sqlite3_close(db);
            fail(QStringLiteral("copying into the system store: %1").arg(text));
        }
    };
    sqlite3_stmt* attach = nullptr;
    // Binding the path means quotes in a folder name need no escaping.
    sqlite3_prepare_v2(db, "attach database ?1 as built;", -1, &attach, nullptr);
    const QByteArray path = built.toLocal8Bit();
    sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    // A failed prepare ends up here as well: it leaves a null statement, for which sqlite3_step
    // returns an error code.
    if (rc != SQLITE_DONE) {
        sqlite3_close(db);
        fail(QStringLiteral("cannot read the built formulas"));
    }
    // One transaction covers all tables, so the store receives either every table's rows or none.
    // It must be committed before the detach and the vacuum, which SQLite refuses inside a
    // transaction.
    run("begin;");
    for (const char* table : kTables)
        run(std::string("insert into main.") + table + " select * from built." + table + ";");
    run("commit;");
    run("detach database built;");
    run("vacuum;");
    sqlite3_close(db);
}

// All sources are read and checked first, then groups and formulas go through the catalogue into
// the scratch user store, whose rows are copied to the system store and moved to output.
void build(const QString& appDir, const QString& output, char** paths, int count)
{
    Sources sources;
    for (int i = 0; i < count; ++i)
        readSource(QString::fromLocal8Bit(paths[i]), sources);
    // Only the keys matter: the lookups ask whether a set declares a group, and the stored number
    // is not read.
    std::map<std::pair<int, QString>, int> groups;
    for (const Group& g : sources.groups)
        if (!groups.emplace(std::make_pair(g.set, g.name), int(groups.size())).second)
            fail(g.where + QStringLiteral(": group \"%1\" of set %2 is declared twice").arg(g.name).arg(g.set));
    // Keyed by the upper-case code, so "ma" and "MA" clash within a set, while the same code may
    // appear in two sets. The value is the first definition's place, for the message.
    std::map<std::pair<int, QString>, QString> codes;
    for (const Formula& f : sources.formulas) {
        checkFormula(f, groups);
        if (!codes.emplace(std::make_pair(f.set, f.code.toUpper()), f.where).second)
            fail(f.where + QStringLiteral(": formula %1 of set %2 is already defined at %3")
                               .arg(f.code)
                               .arg(f.set)
                               .arg(codes[{f.set, f.code.toUpper()}]));
    }

    // Scratch root: the system store to fill, the plug-ins of the application
    // folder, and a home folder for the user store the catalogue writes.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no scratch folder"));
    const QString root = scratch.path();
    QDir(root).mkpath(QStringLiteral("data"));
    QDir(root).mkpath(QStringLiteral("home"));
    if (!QFile::link(appDir + QStringLiteral("/extern"), root + QStringLiteral("/extern")))
        fail(QStringLiteral("cannot reach the function plug-ins of %1").arg(appDir));
    // Set ahead of the first engine call, so that the engine sees the scratch home from the start.
    qputenv("ORVEX_HOME", (root + QStringLiteral("/home")).toLocal8Bit());

    const QByteArray rootText = root.toLocal8Bit();
    CreateFormular(rootText.constData(), 1);
    const QString store = root + QStringLiteral("/data/systemlab.dat");
    if (!QFileInfo::exists(store))
        fail(QStringLiteral("CreateFormular made no system store"));

    CreateFormularUS((root + QStringLiteral("/home")).toLocal8Bit().constData(), 1);
    std::unique_ptr<ISelfFace, void (*)(ISelfFace*)> face(NewSelfFace(rootText.constData()), DelSelfFace);
    // The scratch catalogue starts a set without stored groups from the
    // built-in defaults (the same GBK names and keys): the declared groups
    // of a set replace whatever it lists.
    std::set<int> declaring;
    for (const Group& g : sources.groups)
        declaring.insert(g.set);
    for (int set : declaring) {
        int n = 0;
        const FGroupInfo* list = GetGroupInfo(short(set), &n);
        // Keys are copied out first, because DelGroup changes the catalogue that list was obtained
        // from.
        std::vector<std::pair<unsigned, short>> listed;
        for (int i = 0; i < n; ++i)
            listed.emplace_back(list[i].nkey, list[i].subtype);
        for (const auto& group : listed)
            DelGroup(short(set), group.first, group.second);
    }
    // Next position within each set: three groups of set 0 get 0, 1 and 2 in source order, and the
    // first group of set 1 starts at 0 again.
    int subtype[11] = {};
    for (const Group& g : sources.groups)
        if (!AddGroup(short(g.set), gbk(g.name).constData(), short(subtype[g.set]++)))
            fail(g.where + QStringLiteral(": group \"%1\" could not be added").arg(g.name));
    for (const Formula& f : sources.formulas)
        addFormula(face.get(), f);
    // The catalogue is released before copyRows opens the store it wrote.
    face.reset();

    copyRows(root + QStringLiteral("/home/userlab.dat"), store);

    // Next to the output, so the final rename stays within one file system and can replace the old
    // store in a single step.
    const QString temp = output + QStringLiteral(".tmp");
    // QFile::copy does not overwrite, so a leftover from an interrupted run would make it fail.
    QFile::remove(temp);
    QDir().mkpath(QFileInfo(output).absolutePath());
    // Installed data, read by every user (a store the catalogue makes is
    // private to its owner).
    const QFileDevice::Permissions everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Permissions are set before the rename, so the store never appears under its final name
    // unreadable to others. std::rename replaces an existing file, which QFile::rename refuses to
    // do.
    if (!QFile::copy(store, temp) || !QFile::setPermissions(temp, everyone) ||
        std::rename(temp.toLocal8Bit().constData(), output.toLocal8Bit().constData()) != 0) {
        QFile::remove(temp);
        fail(QStringLiteral("cannot write %1").arg(output));
    }
    std::printf("make_system_formulas: %zu formulas, %zu groups -> %s\n", sources.formulas.size(),
                sources.groups.size(), output.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least one source file is required. Exit codes: 2 for wrong usage, 1 for a failed build, 0
    // for success.
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_system_formulas <application folder> <output store> <source.txt>...\n");
        return 2;
    }
    try {
        // The folder must be absolute: build uses it as a link target, and a relative target would
        // be resolved from the scratch folder.
        build(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(),
              QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(), argv + 3, argc - 3);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "make_system_formulas: %s\n", failure.text.toUtf8().constData());
        return 1;
    }
    return 0;
}
