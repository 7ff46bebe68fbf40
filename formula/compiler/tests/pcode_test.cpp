/*
 * Compiles small formulas and compares the generated instructions, as renderList prints them, with
 * expected text; further tests call the list, colour, line style, board and hash helpers directly.
 * In a rendered operator the first operand is the place of the result. Names such as __T1__ are
 * temporaries numbered in the order the parser makes them, so a change in that order breaks the
 * expected lists. The programs compiled here end with LBL(return___L0__), the target of a return.
 */
#include "formula/compiler/tests/compile_fixture.h"

#include "formula/compiler/code_helpers.h"
#include "formula/compiler/draw_values.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/formula_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using Code = std::vector<std::string>;

Compilation compile(const std::string& source) { return compileFormula(source, &standInRegistry()); }

}  // namespace

TEST(PCode, OpcodesPackTheirText)
{
    // The first character goes into the lowest byte: J is 0x4A and E is 0x45, giving 0x454A. On a
    // little-endian machine the opcode's bytes in memory therefore read as its text, which the
    // byte copy below relies on.
    EXPECT_EQ(packOpcode("JE"), 0x454Au);
    EXPECT_EQ(packOpcode("LBL"), 0x4C424Cu);
    EXPECT_EQ(packOpcode("FUC"), 0x435546u);
    EXPECT_EQ(packOpcode("||"), 0x7C7Cu);

    CDorvGoParser parser;
    P_Code* code = parser.GenPCode(op::kFuc, nullptr);
    unsigned char bytes[sizeof(P_Code)];
    std::memcpy(bytes, code, sizeof bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + offsetof(P_Code, nOp)), 3), "FUC");
    EXPECT_EQ(bytes[offsetof(P_Code, nOp) + 3], 0);
    EXPECT_EQ(parser.GenPCode(op::kNop, nullptr)->nIndex, 1);
}

TEST(PCode, CallsPushAndPopTheirArgumentsInOrder)
{
    // The comparison is computed into __T1__ before the first PUSH, so the pushes stay together.
    // The POPs name the arguments in the same left-to-right order as the PUSHes, not in reverse.
    auto c = compile("x:iff(c>o,h,l);");
    ASSERT_EQ(c.result, 0) << c.error();
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{">(__T1__,c,o)", "PUSH(__T1__)", "PUSH(h)", "PUSH(l)", "FUC(__T2__,__T2__)", "POP(__T1__)",
                    "POP(h)", "POP(l)", ":(x,x,__T2__)", "LBL(return___L0__)"}));
}

TEST(PCode, OperatorsAndStatements)
{
    // Constants take a temporary without an instruction: in close[2] the 2 sits in __T1__ and the
    // result in __T2__. Postfix ++ writes to a new temporary, while prefix ++ names x as both
    // result and operand. A period on a plain series, close#week, adds just the symbol closeweek.
    struct Case {
        const char* source;
        Code code;
    } cases[] = {
        {"x:=-close;", {"UNA(__T1__,__T2__,close)", ":=(x,x,__T1__)"}},
        {"x:=close[2];", {"REF(__T2__,close,__T1__)", ":=(x,x,__T2__)"}},
        {"x:=close; x++;", {":=(x,x,close)", "++(__T1__,x)", ":=(__T2__,__T2__,__T1__)"}},
        {"x:=close; ++x;", {":=(x,x,close)", "++(x,x)", ":=(__T1__,__T1__,x)"}},
        {"x:=close<<1;", {"<<(__T2__,close,__T1__)", ":=(x,x,__T2__)"}},
        {"return close;", {"JMP(return___L0__)"}},
        {"l1 :: x:=open;", {"LBL(goto_label_l1)", ":=(x,x,open)"}},
        {"x:open(); y:close#week;", {"FUC(__T1__,__T1__)", ":(x,x,__T1__)", ":(y,y,closeweek)"}},
        {"x:=(close,open);", {":=(x,x,close)"}},
    };
    for (const Case& k : cases) {
        auto c = compile(k.source);
        ASSERT_EQ(c.result, 0) << k.source << c.error();
        Code expected = k.code;
        expected.push_back("LBL(return___L0__)");
        EXPECT_EQ(renderList(c.parser->ProgramCode()), expected) << k.source;
    }
    auto una = compile("x:=-close;");
    // UNA carries its operator as a constant operand: __T2__ holds the character code of the minus
    // sign, not a number from the formula.
    EXPECT_EQ(symbolInt(una.symbol("__T2__")), int('-'));
    EXPECT_EQ(int(una.symbol("__T2__")->cClass), kClassConst);
}

TEST(PCode, PeriodReferenceReEmitsTheComputation)
{
    // Operands of the call are renamed for the week, and even the constant 5 gets its own copy,
    // __T1___week. The result __T2___week is then copied to __T2__week, the symbol that x is
    // assigned from.
    auto c = compile("x:ma(close,5)#week;");
    ASSERT_EQ(c.result, 0) << c.error();
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{"PUSH(close_week)", "PUSH(__T1___week)", "FUC(__T2___week,__T2___week)", "POP(close_week)",
                    "POP(__T1___week)", ":=(__T2__week,__T2__week,__T2___week)", ":(x,x,__T2__week)",
                    "LBL(return___L0__)"}));
    for (const char* name : {"close_week", "__T2___week", "__T2__week"})
        EXPECT_EQ(int(c.symbol(name)->nPeriod), 5) << name;
    EXPECT_EQ(symbolNumber(c.symbol("__T1___week")), 5);
}

TEST(PCode, FormulaOutputFetchMovesBehindTheCall)
{
    SelfIndex rec{};
    std::strcpy(rec.code, "MYF");
    int before = g_nGSIndex[0];
    ASSERT_NE(appendRecord(0, rec), nullptr);

    auto c = compile("x:myf.dif(5); y:=myf.dif(6);");
    // The clean-up precedes the checks on the result, because a failing ASSERT leaves the test at
    // once and would leave MYF in tables that other tests share. The program can still be
    // examined, as c holds it.
    removeRecord(0, before);
    g_aSIdxMap[0].erase("MYF");
    ASSERT_EQ(c.result, 0) << c.error();
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{"PUSH(__T1__)", "FUC(__T2__,__T2__)", "POP(__T1__)", "FRF(myf.dif,myf,__T2__)", ":(x,x,__T2__)",
                    "PUSH(__T3__)", "FUC(__T4__,__T4__)", "POP(__T3__)", "FRF(myf.dif,myf,__T4__)", ":=(y,y,__T4__)",
                    "LBL(return___L0__)"}));
}

TEST(PCode, CombiningLists)
{
    CDorvGoParser parser;
    P_Code* a = parser.GenPCode(op::kNop, nullptr);
    P_Code* b = parser.GenPCode(op::kLbl, nullptr);
    P_Code* c = parser.GenPCode(op::kJmp, nullptr);
    PtrList* target = parser.PushHandle(nullptr, b);
    PtrList* self = target;
    size_t handles = parser.Handles().size();
    // Both pointers name one list here. Appending a list to itself must change nothing: no doubled
    // code, and no release of a list that target still uses.
    parser.CombineEnd(target, self);
    EXPECT_EQ(target->size(), 1u);
    EXPECT_EQ(self, target);
    EXPECT_EQ(parser.Handles().size(), handles);

    PtrList* front = parser.PushHandle(nullptr, a);
    // Merging consumes the source: its codes move into target, the caller's pointer becomes null
    // and its handle is dropped, so the handle count returns to its earlier value.
    parser.CombineBegin(target, front);
    EXPECT_EQ(front, nullptr);
    PtrList* back = parser.PushHandle(nullptr, c);
    parser.CombineEnd(target, back);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(*target, (PtrList{a, b, c}));
    EXPECT_EQ(parser.Handles().size(), handles);

    PtrList* middle = parser.PushHandle(nullptr, a);
    // The source goes in front of the given value: inserting {a} at c turns a b c into a b a c.
    parser.CombineCurByVal(target, middle, c);
    EXPECT_EQ(*target, (PtrList{a, b, a, c}));

    // A null target is created.
    PtrList* none = nullptr;
    PtrList* source = parser.PushHandle(nullptr, c);
    parser.CombineEnd(none, source);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(*none, (PtrList{c}));
}

TEST(PCode, CreatePCodeCountsOperands)
{
    CDorvGoParser parser;
    P_Code* first = parser.CreatePCode("+", nullptr, nullptr, nullptr, true);
    EXPECT_EQ(first->nArgs, 3);
    EXPECT_EQ(parser.Instructions().front()->nOp, op::kMain);
    parser.CreatePCode("FUC", nullptr, nullptr, nullptr, true);
    EXPECT_EQ(parser.Instructions().size(), 3u);
    // The count follows from the operator text, as the operands passed are null: "+" gives 3, "=+"
    // gives 2 and "JE" gives 0.
    EXPECT_EQ(parser.CreatePCode("=+", nullptr, nullptr, nullptr, false)->nArgs, 2);
    EXPECT_EQ(parser.CreatePCode("JE", nullptr, nullptr, nullptr, false)->nArgs, 0);
}

TEST(DrawValues, Colours)
{
    // Red is the low byte and blue the third, so colorred is 255 and COLORBLUE is 255 * 65536. The
    // name colorlimagenta matches in lower case but not in capitals; unknown or too short texts
    // give 0.
    struct Case {
        const char* text;
        int32_t value;
    } names[] = {
        {"colorred", 255}, {"COLORBLUE", 16711680}, {"colorgreen", 65280}, {"colorliblue", 0xC0C000},
        {"colorlimagenta", 255 + 128 * 65536}, {"COLORLIMAGENTA", 0}, {"colorlicyan", 0x808000},
        {"colorfirebrick", 178 + 34 * 256 + 34 * 65536}, {"colornosuch", 0}, {"col", 0},
    };
    for (const Case& c : names)
        EXPECT_EQ(GetStrColorVal(c.text), c.value) << c.text;

    EXPECT_EQ(GetFFColorVal("color0000ff"), 255);
    EXPECT_EQ(GetFFColorVal("colorff0000"), 16711680);
    EXPECT_EQ(GetFFColorVal("color00CC00"), 0xCC00);
    // The same digits by name (red first) and by number (blue first) differ.
    EXPECT_NE(GetStrColorVal("colorred"), GetFFColorVal("colorff0000"));
}

TEST(DrawValues, LineStyles)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"VOLSTICK", 1}, {"colorstick", 2}, {"circledot", 3}, {"stick", 4}, {"linestick", 5},
        {"zbcircledot", 6}, {"zbcrossdot", 7}, {"pointdot", 8}, {"nodraw", 255}, {"nullline", 0}, {"other", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLineType(c.text), c.value) << c.text;
}

TEST(CodeHelpers, InvalidMarkerAndFill)
{
    double values[3] = {1, 2, 3};
    QSetInValid(values, 0);
    EXPECT_EQ(values[0], 1);
    // The count is in elements: 2 fills the first two doubles with 0xFF bytes, which read as NaN,
    // and leaves the third.
    QSetInValid(values, 2);
    unsigned char bytes[sizeof(double)];
    std::memcpy(bytes, &values[1], sizeof bytes);
    for (unsigned char b : bytes)
        EXPECT_EQ(b, 0xFF);
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_EQ(values[2], 3);
    SetDoubleArray(values, 7.5, 3);
    EXPECT_EQ(values[2], 7.5);
}

TEST(CodeHelpers, StockBoards)
{
    // Several cases sit on range borders: in set 1, 000030 gives 18 but 000031 gives 12, and
    // 998999 gives 17 but 999000 gives 18. Set 2 gives -1.
    struct Case {
        int16_t set;
        const char* code;
        int16_t board;
    } cases[] = {
        {0, "000001", 0}, {0, "030001", 1}, {0, "080001", 1}, {0, "050001", 9}, {0, "100001", 2},
        {0, "170001", 6}, {0, "200001", 7}, {0, "300001", 8}, {0, "399001", 9}, {0, "600000", 9},
        {1, "000030", 18}, {1, "000031", 12}, {1, "600000", 10}, {1, "700001", 11}, {1, "750001", 12},
        {1, "790001", 18}, {1, "998999", 17}, {1, "999000", 18}, {1, "A", 18}, {2, "600000", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetOfStock(c.set, c.code), c.board) << c.set << " " << c.code;
}

TEST(CodeHelpers, SetPrefixesAndNameHash)
{
    EXPECT_EQ(GetGSSet("$I"), 0);
    EXPECT_EQ(GetGSSet("$c"), 1);
    EXPECT_EQ(GetGSSet("$T"), 2);
    EXPECT_EQ(GetGSSet("$r"), 3);
    EXPECT_EQ(GetGSSet("$m"), 10);
    EXPECT_EQ(GetGSSet("$x"), 0);

    EXPECT_EQ(NameHash(""), 0);
    EXPECT_EQ(NameHash("a"), 97);
    // 97 shifted left is 194, and 194 xor 98 is 160, which is below 211 and so stays 160.
    EXPECT_EQ(NameHash("ab"), ((97 << 1) ^ 98) % 211);
    // Bytes count as signed: 0xFF is -1, and a negative remainder is negated.
    EXPECT_EQ(NameHash("\xff"), 1);
    std::string longName(200, 'z');
    for (size_t n = 0; n < longName.size(); ++n) {
        long h = NameHash(longName.substr(0, n).c_str());
        EXPECT_GE(h, 0);
        EXPECT_LE(h, 210);
    }
    EXPECT_TRUE(IsZS("anything", 5));
}
