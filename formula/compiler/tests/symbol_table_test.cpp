#include "formula/compiler/tests/compile_fixture.h"

#include "formula/compiler/formula_records.h"
#include "formula/compiler/formula_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class SymbolTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parser.Initial();
        m_baseCount = g_nGSIndex[0];
    }
    void TearDown() override
    {
        // Records are removed from the end until the noted size is reached, so entries that were
        // there before keep their positions. The code is copied first because it is still needed
        // to erase the map entry once the record is gone.
        while (g_nGSIndex[0] > m_baseCount) {
            std::string code = g_aGSIndex[0][g_nGSIndex[0] - 1].code;
            removeRecord(0, g_nGSIndex[0] - 1);
            g_aSIdxMap[0].erase(code);
        }
    }
    // A live formula of catalogue set 0.
    void addFormula(const char* code)
    {
        // The record starts zeroed and the copy stops one byte short, so a long code is cut but
        // stays terminated.
        SelfIndex rec{};
        rec.nset = 0;
        std::strncpy(rec.code, code, sizeof rec.code - 1);
        ASSERT_NE(appendRecord(0, rec), nullptr);
    }
    // Uses a parser separate from m_parser, but sees the same global catalogue, so formulas from
    // addFormula resolve here too.
    Compilation compile(const std::string& source) { return compileFormula(source, &standInRegistry()); }

    CDorvGoParser m_parser{&standInRegistry()};
    int m_baseCount = 0;
};

}  // namespace

// The return label takes number 0 and is handed out again on the second call without using up
// another. The next three names then run 1, 2, 3 whether they are temporaries (kind 0) or labels
// (kind 1). A name passed in comes back unchanged.
TEST_F(SymbolTable, TemporariesAndLabelsShareOneCounter)
{
    EXPECT_STREQ(m_parser.ReturnLabel()->szName, "return___L0__");
    EXPECT_EQ(int(m_parser.ReturnLabel()->cClass), kClassLabel);
    EXPECT_STREQ(m_parser.CreateDump(nullptr, 0), "__T1__");
    EXPECT_STREQ(m_parser.CreateDump(nullptr, 1), "__L2__");
    EXPECT_STREQ(m_parser.CreateDump(nullptr, 0), "__T3__");
    EXPECT_STREQ(m_parser.CreateDump("kept", 0), "kept");
}

TEST_F(SymbolTable, LookupsCountUses)
{
    SymbolInfo* x = m_parser.GetSymbol("x");
    // The first lookup creates the symbol and counts as one use. OnlyFindSym and the second
    // GetSymbol add one each, giving 3 below.
    EXPECT_EQ(int(x->nUseCount), 1);
    EXPECT_EQ(int(x->nPeriod), -1);
    EXPECT_EQ(int(x->nMarket), -1);
    EXPECT_EQ(int(x->nRunIndex), -1);
    EXPECT_EQ(int(x->cClass), kClassUnresolved);
    // Lookup ignores case, so "X" finds the symbol created as "x".
    EXPECT_EQ(m_parser.OnlyFindSym("X"), x);
    EXPECT_EQ(m_parser.GetSymbol("x"), x);
    EXPECT_EQ(int(x->nUseCount), 3);
    // Unlike GetSymbol, this call does not create a missing symbol.
    EXPECT_EQ(m_parser.OnlyFindSym("nothing"), nullptr);
}

TEST_F(SymbolTable, ResolvesRegistryFunctions)
{
    SymbolInfo* ma = m_parser.GetSymbol("ma");
    EXPECT_EQ(int(ma->cClass), kClassVariable);
    EXPECT_EQ(int(ma->cRefKind), kRefFunction);
    // The lower-case name finds the registry entry MA, while szRefName keeps the spelling of the
    // source.
    EXPECT_EQ(int(ma->nFuncIndex), standInRegistry().indexOf("MA"));
    EXPECT_EQ(int(ma->nNeedArgs), 2);
    EXPECT_EQ(ma->cType, kTypeSeries);
    EXPECT_STREQ(ma->szRefName, "ma");

    // A registry code is compared by its part before "(".
    SymbolInfo* bands = m_parser.GetSymbol("bands");
    EXPECT_EQ(int(bands->cRefKind), kRefFunction);
    EXPECT_EQ(bands->cType, kTypeMulti);
    EXPECT_STREQ(bands->szOutTypes, "222");

    // Resolution goes by the second argument, "drawnull"; the first, with its stock prefix, only
    // names the symbol.
    SymbolInfo* draw = m_parser.GetSymbolByRefStr("sh600000drawnull", "drawnull", 0, 0);
    EXPECT_EQ(int(draw->cClass), kClassOutput);
    EXPECT_EQ(int(draw->bDraw), 1);
}

TEST_F(SymbolTable, ResolutionOrder)
{
    // CLOSE is also a registry function, which sets up the conflict tested below; MYF exists in
    // the catalogue alone.
    addFormula("CLOSE");
    addFormula("MYF");

    // A parameter wins over a registry function of the same name.
    auto param = compile("params int ma(7); x:ma;");
    ASSERT_EQ(param.result, 0) << param.error();
    EXPECT_EQ(int(param.symbol("ma")->cClass), kClassParam);

    // A registry function wins over a catalogue formula.
    auto fn = compile("x:close;");
    ASSERT_EQ(fn.result, 0) << fn.error();
    EXPECT_EQ(int(fn.symbol("close")->cRefKind), kRefFunction);

    // Three ways to refer to a formula: the whole, an output by name and an output by number. The
    // form with @ is stored with a dot, so myf@2 is found as "myf.2".
    auto formula = compile("x:myf; y:myf.dif; z:myf@2;");
    ASSERT_EQ(formula.result, 0) << formula.error();
    SymbolInfo* myf = formula.symbol("myf");
    EXPECT_EQ(int(myf->cRefKind), kRefFormula);
    EXPECT_EQ(int(myf->cClass), kClassVariable);
    EXPECT_EQ(int(myf->nSet), 0);
    EXPECT_STREQ(myf->szRefName, "myf");
    SymbolInfo* dif = formula.symbol("myf.dif");
    ASSERT_NE(dif, nullptr);
    EXPECT_EQ(int(dif->cRefKind), kRefFormula);
    EXPECT_STREQ(dif->szOutName, "dif");
    SymbolInfo* second = formula.symbol("myf.2");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->szOutName, "2");

    auto code = renderList(formula.parser->ProgramCode());
    EXPECT_NE(std::find(code.begin(), code.end(), "FRF(myf.dif,myf,myf)"), code.end());

    // Only live formulas resolve.
    auto gone = compile("x:otherf;");
    EXPECT_NE(gone.error().find("Unknown variable: otherf"), std::string::npos);
}

TEST_F(SymbolTable, ReferenceProperties)
{
    // A period or market of -1 means that the text did not set it. A market prefix is split off
    // the stock code in either case of letters: "sh600000" gives market 1 and "600000", and
    // "m13abc" gives 13 - 1 = 12 and "abc". Text without a known prefix, such as "xyz", becomes
    // the stock code whole, with market 0.
    struct Case {
        const char* text;
        int period;
        int set;
        int market;
        const char* stock;
    } cases[] = {
        {"week", 5, 0, -1, ""},    {"min60", 3, 0, -1, ""},   {"season", 10, 0, -1, ""},
        {"t", -1, 2, -1, ""},      {"m", -1, 10, -1, ""},     {"sh600000", -1, 0, 1, "600000"},
        {"xyz", -1, 0, 0, "xyz"},  {"m13abc", -1, 0, 12, "abc"}, {"btb1", -1, 0, 20, "1"},
        {"SZ000001", -1, 0, 0, "000001"},
    };
    for (const Case& c : cases) {
        // A fresh symbol for each case keeps properties of an earlier text from leaking into the
        // next.
        SymbolInfo* s = m_parser.GetSymbol(m_parser.CreateDump(nullptr, 0));
        m_parser.SetPropertyEx(s, c.text);
        EXPECT_EQ(int(s->nPeriod), c.period) << c.text;
        EXPECT_EQ(int(s->nSet), c.set) << c.text;
        EXPECT_EQ(int(s->nMarket), c.market) << c.text;
        EXPECT_STREQ(s->szStock, c.stock) << c.text;
    }

    auto stock = compile("x:sh600000$close; y:000001$close;");
    ASSERT_EQ(stock.result, 0) << stock.error();
    // The $ between stock and field is dropped from the symbol's name.
    SymbolInfo* sh = stock.symbol("sh600000close");
    ASSERT_NE(sh, nullptr);
    EXPECT_EQ(int(sh->nMarket), 1);
    EXPECT_STREQ(sh->szStock, "600000");
    EXPECT_EQ(int(sh->cRefKind), kRefFunction);
    SymbolInfo* sz = stock.symbol("000001close");
    ASSERT_NE(sz, nullptr);
    EXPECT_STREQ(sz->szStock, "000001");
}

TEST_F(SymbolTable, DuplicatesAreRefused)
{
    SymbolInfo* x = m_parser.CreateSym("x", false, kTypeSeries);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(m_parser.CreateSym("X", false, kTypeSeries), nullptr);
    // The message quotes the spelling of the refused attempt, not that of the existing symbol.
    EXPECT_NE(m_parser.GetErrorText().find("ERROR MESSAGE: 'X' already in use\r\n,"), std::string::npos);
    // The refused attempt counts as a use of the existing symbol.
    EXPECT_EQ(int(x->nUseCount), 2);

    ParamInfoEx* n = m_parser.CreateParam("n", kTypeNumber);
    ASSERT_NE(n, nullptr);
    // A new number parameter starts with these defaults before any range is given.
    EXPECT_EQ(double(n->dMax), 100);
    EXPECT_EQ(double(n->dStep), 1);
    EXPECT_EQ(n->cClass, 1);
    EXPECT_EQ(m_parser.CreateParam("N", kTypeNumber), nullptr);
    EXPECT_NE(m_parser.GetErrorText().find("param 'N' already in use"), std::string::npos);
}

TEST_F(SymbolTable, ConstantTypes)
{
    // Each case gives the requested type and the type actually stored. Constants fold a text
    // series to text and a series to a number, but keep the multi type. A variable starts as a
    // series even when text is asked for.
    struct Case {
        char type;
        bool isConst;
        char cls;
        char stored;
    } cases[] = {
        {kTypeText, true, kClassConst, kTypeText},    {kTypeTextSeries, true, kClassConst, kTypeText},
        {kTypeSeries, true, kClassConst, kTypeNumber}, {kTypeMulti, true, kClassConst, kTypeMulti},
        {kTypeText, false, kClassVariable, kTypeSeries},
    };
    for (const Case& c : cases) {
        SymbolInfo* s = m_parser.CreateSym(m_parser.CreateDump(nullptr, 0), c.isConst, c.type);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(int(s->cClass), int(c.cls)) << c.type;
        EXPECT_EQ(s->cType, c.stored) << c.type;
        if (c.stored == kTypeText) {
            // A text constant has readable, empty text from the start.
            EXPECT_STREQ(symbolText(s), "");
        }
    }
}

TEST_F(SymbolTable, CopySymbolTakesTheReferencePart)
{
    SymbolInfo* draw = m_parser.GetSymbol("drawtext");
    SymbolInfo* copy = m_parser.GetSymbol("copy");
    m_parser.CopySymbol(draw, copy);
    // The copy takes over the function reference but gets a class of its own, and keeps its name
    // and its argument count of 0.
    EXPECT_EQ(int(copy->cClass), kClassDrawCopy);
    EXPECT_EQ(int(copy->nFuncIndex), int(draw->nFuncIndex));
    EXPECT_STREQ(copy->szName, "copy");
    EXPECT_EQ(int(copy->nNeedArgs), 0);

    SymbolInfo* k = m_parser.GetSymbol("k");
    k->cType = kTypeNumber;
    setSymbolNumber(k, 42);
    // Number and literal are stored separately, so the leading zero of "042" survives beside the
    // value 42.
    setSymbolLiteral(k, "042");
    SymbolInfo* k2 = m_parser.GetSymbol("k2");
    m_parser.CopySymbol(k, k2);
    EXPECT_EQ(symbolNumber(k2), 42);
    EXPECT_STREQ(symbolLiteral(k2), "042");
}

TEST_F(SymbolTable, TypeRules)
{
    SymbolInfo* num = m_parser.CreateSym("num", true, kTypeNumber);
    SymbolInfo* series = m_parser.GetSymbol("series");
    SymbolInfo* bands = m_parser.GetSymbol("bands");
    // The result is a number only while the operands are numbers; one series turns it into a
    // series. Null operands are ignored.
    EXPECT_EQ(m_parser.TransferType(num, num, num), kTypeNumber);
    EXPECT_EQ(m_parser.TransferType(num, series, nullptr), kTypeSeries);
    EXPECT_EQ(m_parser.TransferType(bands, nullptr, nullptr), '2');

    SymbolInfo* target = m_parser.GetSymbol("target");
    // Assigning a number makes the target a series, not a number, whereas text below is taken over
    // as it is.
    EXPECT_TRUE(m_parser.JudgeLetType(target, num));
    EXPECT_EQ(target->cType, kTypeSeries);
    SymbolInfo* text = m_parser.CreateSym("text", true, kTypeText);
    EXPECT_TRUE(m_parser.JudgeLetType(target, text));
    EXPECT_EQ(target->cType, kTypeText);
    // 'Z' is no known type: the assignment is refused and the target keeps its earlier type.
    SymbolInfo* odd = m_parser.CreateSym("odd", true, 'Z');
    EXPECT_FALSE(m_parser.JudgeLetType(target, odd));
    EXPECT_EQ(target->cType, kTypeText);
}

TEST_F(SymbolTable, DeleteSymRemovesTheSymbol)
{
    SymbolInfo* gone = m_parser.GetSymbol("gone");
    size_t before = m_parser.Symbols().size();
    // The pointer must not be used after this call, so the checks go through the table size and a
    // lookup by name.
    m_parser.DeleteSym(gone);
    EXPECT_EQ(m_parser.Symbols().size(), before - 1);
    EXPECT_EQ(m_parser.OnlyFindSym("gone"), nullptr);
}
