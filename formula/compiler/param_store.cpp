#include "formula/compiler/formula_store.h"

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/gbk_text.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/user_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace calvex {

namespace {

constexpr int kValueCount = 50;
constexpr size_t kValueListChars = 499;

std::string decimals(double v, int places)
{
    char text[64];
    snprintf(text, sizeof(text), "%.*f", places, v);
    return text;
}

// ParamInfoEx is packed: its doubles are reached by value, never by pointer.
std::string joinValues(const ParamInfoEx& p)
{
    std::string out;
    for (int i = 0; i < kValueCount; ++i) {
        if (i)
            out += ',';
        out += decimals(p.dValues[i], 3);
    }
    return out;
}

void splitValues(const char* text, ParamInfoEx& p)
{
    std::string list(text, strnlen(text, kValueListChars));
    size_t start = 0;
    for (int i = 0; i < kValueCount && start <= list.size(); ++i) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty() && comma == std::string::npos)
            break;
        p.dValues[i] = strtod(item.c_str(), nullptr);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void insertParam(SQLite3Statement& ins, short set, const std::string& code, const ParamInfoEx& p, size_t pos)
{
    const std::string pname = gbkText("参数") + std::to_string(pos);
    ins.bind(1, int(set));
    ins.bind(2, code.c_str());
    ins.bind(3, std::string(p.szCode, strnlen(p.szCode, sizeof(p.szCode))).c_str());
    ins.bind(4, pname.c_str());
    ins.bind(5, p.cType == '1' ? 1 : 0);
    ins.bind(6, decimals(p.dValue, 6).c_str());
    ins.bind(7, decimals(p.dDefault, 6).c_str());
    ins.bind(8, decimals(p.dMin, 6).c_str());
    ins.bind(9, decimals(p.dMax, 6).c_str());
    ins.bind(10, decimals(p.dStep, 6).c_str());
    ins.bind(11, joinValues(p).c_str());
    ins.bind(12, std::string(p.szIntro, strnlen(p.szIntro, sizeof(p.szIntro))).c_str());
    ins.execDML();
}

}  // namespace

bool WriteParamToDB(short set, const char* code, const std::vector<ParamInfoEx*>& params)
{
    std::string key = code ? code : "";
    return WriteUserStore("WriteParamToDB", [&](SQLite3DB& db) {
        db.execDML("begin transaction;");
        SQLite3Statement del = db.compileStatement("delete from ParaInfo where nset=? and code=?;");
        del.bind(1, int(set));
        del.bind(2, key.c_str());
        del.execDML();
        SQLite3Statement ins = db.compileStatement(
            "insert into ParaInfo (nset, code, pcode, pname, ptype, pval, pdef, pmin, pmax, pstep, "
            "pmval, pintro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
        size_t pos = 0;
        for (const ParamInfoEx* p : params) {
            ++pos;
            if (p)
                insertParam(ins, set, key, *p, pos);
        }
        db.execDML("commit transaction;");
    });
}

int LoadParamToDB(short set, const char* code, int max, ParamInfoEx* out)
{
    std::string path = userStorePath();
    int taken = 0;
    try {
        SQLite3DB db;
        db.open(path.c_str());
        SQLite3Statement stmt = db.compileStatement(
            "select pcode, pval, pdef, pmin, pmax, pstep, pmval from ParaInfo where nset=? and code=?;");
        stmt.bind(1, int(set));
        stmt.bind(2, code ? code : "");
        for (SQLite3Query q = stmt.execQuery(); !q.eof(); q.nextRow()) {
            if (out && taken >= max)
                break;
            if (out) {
                ParamInfoEx& p = out[taken];
                copyField(p.szCode, sizeof(p.szCode), q.getStringField(0));
                p.dValue = q.getFloatField(1);
                p.dDefault = q.getFloatField(2);
                p.dMin = q.getFloatField(3);
                p.dMax = q.getFloatField(4);
                p.dStep = q.getFloatField(5);
                splitValues(q.getStringField(6), p);
            }
            ++taken;
        }
    } catch (const SQLite3Exception& e) {
        printStoreFailure("LoadParamToDB", path, e.message());
    }
    return taken;
}

}  // namespace calvex
