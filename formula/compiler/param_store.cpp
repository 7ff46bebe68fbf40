#include "formula/compiler/formula_store.h"

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/gbk_text.h"
#include "formula/compiler/row_replace.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/user_store.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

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

const KeyedTable kParamRows = {
    "ParaInfo",
    {"nset", "code"},
    {"nset", "code", "pcode", "pname", "ptype", "pval", "pdef", "pmin", "pmax", "pstep", "pmval", "pintro"}};

Row paramRow(short set, const std::string& code, const ParamInfoEx& p, size_t pos)
{
    return {int64_t(set),
            code,
            std::string(p.szCode, strnlen(p.szCode, sizeof(p.szCode))),
            gbkText("参数") + std::to_string(pos),
            int64_t(p.cType == '1' ? 1 : 0),
            decimals(p.dValue, 6),
            decimals(p.dDefault, 6),
            decimals(p.dMin, 6),
            decimals(p.dMax, 6),
            decimals(p.dStep, 6),
            joinValues(p),
            std::string(p.szIntro, strnlen(p.szIntro, sizeof(p.szIntro)))};
}

}  // namespace

bool WriteParamToDB(short set, const char* code, const std::vector<ParamInfoEx*>& params)
{
    std::string key = code ? code : "";
    std::vector<Row> rows;
    size_t pos = 0;
    for (const ParamInfoEx* p : params) {
        ++pos;
        if (p)
            rows.push_back(paramRow(set, key, *p, pos));
    }
    return WriteUserStore("WriteParamToDB", [&](SQLite3DB& db) {
        db.execDML("begin transaction;");
        ReplaceRows(db, kParamRows, {int64_t(set), key}, rows);
        db.execDML("commit transaction;");
    });
}

bool WriteCompiledParams(short set, const char* code, const std::vector<ParamInfoEx*>& params)
{
    const int count = LoadParamToDB(set, code, 0, nullptr);
    std::vector<ParamInfoEx> stored(size_t(std::max(count, 0)));
    if (count > 0)
        stored.resize(size_t(LoadParamToDB(set, code, count, stored.data())));
    for (ParamInfoEx* p : params) {
        if (!p)
            continue;
        for (const ParamInfoEx& s : stored) {
            if (strncasecmp(p->szCode, s.szCode, sizeof(p->szCode)) == 0) {
                p->dValue = s.dValue;
                memcpy(p->dValues, s.dValues, sizeof(p->dValues));
                break;
            }
        }
    }
    return WriteParamToDB(set, code, params);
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
        printStoreFailure("LoadParamToDB", path, e);
    }
    return taken;
}

}  // namespace calvex
