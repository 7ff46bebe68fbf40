/*
 * Compiles whole formulas and checks what the parser leaves behind: the result, the error text,
 * the rendered program, the symbols with their draw attributes and the declared parameters. Each
 * compilation goes through compile() with one shared registry, and the returned object must stay
 * in scope while its symbols or parameters are read. Later tests use deep nesting, random texts
 * and several threads, where each compilation has to end in a definite result. Two tests add a
 * record to global tables and take it out again, so that other tests find the tables unchanged.
 */
#include "formula/compiler/tests/compile_fixture.h"

#include "formula/compiler/formula_records.h"
#include "formula/compiler/formula_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Code = std::vector<std::string>;

Compilation compile(const std::string& source) { return compileFormula(source, &standInRegistry()); }

// The message part of a parser error text.
std::string messageOf(const std::string& error)
{
    // The message lies between this head and the last comma before the location; "parse error,) "
    // gives "parse error". The search runs backwards because a message can hold commas itself, as
    // in "was WRONG, need 2 parameters". An empty or foreign text comes back marked, so the
    // comparison fails with something readable.
    const std::string head = "ERROR MESSAGE: ";
    if (error.compare(0, head.size(), head) != 0)
        return "<not an error text: " + error + ">";
    size_t end = error.find(" \r\nLocation: \r\nfrom [line ");
    size_t comma = error.rfind(',', end);
    return error.substr(head.size(), comma - head.size());
}

}  // namespace

TEST(DorvGoParser, CompilesAnOutputLineWithAColour)
{
    auto c = compile("MA5:MA(CLOSE,5),COLORRED;");
    ASSERT_EQ(c.result, CDorvGoParser::kAccepted) << c.error();
    // The constant 5 is held in __T1__ and the call's result in __T2__. Arguments are pushed
    // before the call and popped after it, and the return label closes the program.
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{"PUSH(close)", "PUSH(__T1__)", "FUC(__T2__,__T2__)", "POP(close)", "POP(__T1__)",
                    ":(ma5,ma5,__T2__)", "LBL(return___L0__)"}));
    SymbolInfo* ma5 = c.symbol("ma5");
    ASSERT_NE(ma5, nullptr);
    EXPECT_EQ(int(ma5->cClass), kClassOutput);
    ExtSymbolInfo* ext = ma5->pExt;
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->flag[kAttrColor], 1);
    EXPECT_EQ(int(ext->value[kAttrColor]), 255);
    // The sound value has its default even though the line names no sound.
    EXPECT_EQ(int(ext->value[kAttrSound]), kDefaultSound);
    for (const char* name : {"ma5", "ma", "close", "__T1__", "__T2__"})
        EXPECT_EQ(int(c.symbol(name)->nStmtNo), 0) << name;
    EXPECT_EQ(symbolNumber(c.symbol("__T1__")), 5);
    EXPECT_EQ(int(c.symbol("__T2__")->cRefKind), kRefFunction);
}

TEST(DorvGoParser, ReportsErrorsWithTheirMessages)
{
    // MAXOF is refused with one and with six arguments, while three and five are accepted further
    // down. The conditional needs "::", so a single colon is a parse error. Attributes need a
    // comma before the first of them. The last case declares the same parameter name twice.
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"X:=Y+1;", "Unknown variable: y\r\n"},
        {"MA;", "parameter 'ma' was WRONG, need 2 parameters\r\n"},
        {"MA(CLOSE);", "function:ma the parameter number do not match!"},
        {"OPEN(1);", "function:open the parameter number do not match!"},
        {"MAXOF(1);", "function:maxof the parameter number do not match!"},
        {"MAXOF(1,2,3,4,5,6);", "function:maxof the parameter number do not match!"},
        {"MA('abc',5);", "function:ma parameter 1 type doesn't match!"},
        {"MA(C,'abc');", "function:ma parameter 2 type doesn't match!"},
        {"BADMULTI(CLOSE);", "multi return error:badmulti hasn't specify the type!"},
        {"C>O ? 1 : 0;", "parse error"},
        {"a:=1; b:=2; a & b;", "parse error"},
        {"a:=1; b:=2; a ^ b;", "parse error"},
        {"a:=1; b:=2; a | b;", "parse error"},
        {"MA(CLOSE,5) COLORRED;", "parse error"},
        {"x:=1...2;", "parse error"},
        {"if(C>O,1,0);", "Unknown variable: if\r\n"},
        {"params int n(5); int n(6);", "创建参数信息失败"},
    };
    for (const Case& k : cases) {
        auto c = compile(k.source);
        EXPECT_EQ(c.result, CDorvGoParser::kRejected) << k.source;
        EXPECT_EQ(messageOf(c.error()), k.message) << k.source;
    }
}

TEST(DorvGoParser, ErrorTextNamesTheLocation)
{
    auto c = compile("x:=1;\ny:=);");
    ASSERT_EQ(c.result, CDorvGoParser::kRejected);
    // Positions are reported from one, where the scanner counts from zero: the closing parenthesis
    // is the fourth byte of the second line, giving col 4 to col 5.
    EXPECT_EQ(c.error(), "ERROR MESSAGE: parse error,) \r\nLocation: \r\nfrom [line 2,col 4] to [line 2,col 5]");
    // The same source with CR LF and with bare CR reports the same lines.
    for (const char* source : {"x:=1;\r\ny:=);", "x:=1;\ry:=);"}) {
        auto other = compile(source);
        // Just the line is compared, because the LF of a CR LF pair counts as a column and shifts
        // the rest.
        EXPECT_NE(other.error().find("from [line 2,"), std::string::npos) << other.error();
    }
    auto deeper = compile("x:=1;\n\n\nz:=1+;");
    EXPECT_NE(deeper.error().find("to [line 4,"), std::string::npos) << deeper.error();
}

TEST(DorvGoParser, CompilesTheWholeLanguage)
{
    // These need only be accepted. In "a:=b+1; b:=close;" b is read before it is assigned, while a
    // name that is never defined is an error, so unknown names can be judged only once the whole
    // text has been seen.
    const char* sources[] = {
        "",
        "C>O ? 1 :: 0;",
        "MAXOF(1,2,3); MAXOF(1,2,3,4,5);",
        "DIF:=CLOSE-REF(CLOSE,1); UP:DIF>0 && VOL>REF(VOL,1) || !(DIF<0), COLORRED LINETHICK2, STICK;",
        "x:=-close; y:=+x; z:=not x; w:=x*2/3%4; v:=x<<1>>2; u:=x<=1 and x>=0 or x<>1 and x=1;",
        "x:=close; x++; ++x; --x; x--; y:=x[3];",
        "lbl :: x:=1; return; return x; ;",
        "a:=b+1; b:=close;",
        "params int n(5,1,100,2), m(3); numeric k; vars string s(\"text\"); inputs bool f(true);"
        " x:ma(close,n);",
        "x:drawtext(c>o,low,'up');",
        "x:sh600000$close; y:000001$close; z:close#week; w:ma(close,5)#min60;",
        "x:=bands(close,20); y:x@2;",
        "{comment} x:close; // tail\ny:open;",
        "\xbe\xf9\xcf\xdf:ma(close,5); x:\xbe\xf9\xcf\xdf*2;",
        "x:=(1,2); y:=close,3;",
        "x:close, COLOR0000FF UNITYUAN PRECISION2 ALIGN1 PLAYSOUND4 FUNITX NODRAW;",
    };
    for (const char* source : sources) {
        auto c = compile(source);
        EXPECT_EQ(c.result, CDorvGoParser::kAccepted) << source << "\n" << c.error();
        EXPECT_TRUE(c.error().empty()) << source;
    }
}

TEST(DorvGoParser, EmptyTextIsOnlyTheReturnLabel)
{
    auto c = compile("");
    ASSERT_EQ(c.result, CDorvGoParser::kAccepted);
    EXPECT_EQ(renderList(c.parser->ProgramCode()), (Code{"LBL(return___L0__)"}));
}

TEST(DorvGoParser, UnnamedLinesOnlyForPlainExpressions)
{
    auto plain = compile("MA(CLOSE,5);");
    ASSERT_EQ(plain.result, 0);
    // The return label is last, so the line's own store is the entry before it. That index needs
    // the size check that follows.
    Code code = renderList(plain.parser->ProgramCode());
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[code.size() - 2], ":=(__T3__,__T3__,__T2__)");
    EXPECT_EQ(int(plain.symbol("__T3__")->cClass), kClassUnnamedOutput);

    // Neither an assignment nor a line that just names an existing output may create an unnamed
    // output.
    for (const char* source : {"X:=MA(CLOSE,5);", "OUT:CLOSE; OUT;"}) {
        auto c = compile(source);
        ASSERT_EQ(c.result, 0) << source;
        for (SymbolInfo* s : c.parser->Symbols())
            EXPECT_NE(int(s->cClass), kClassUnnamedOutput) << source << " " << s->szName;
    }
}

TEST(DorvGoParser, AssignmentThenOutputLine)
{
    auto c = compile("A:=1; B:A+2;");
    ASSERT_EQ(c.result, 0) << c.error();
    // The first operand is the target: constants 1 and 2 sit in __T1__ and __T2__, and their use
    // in A+2 goes to __T3__.
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{":=(a,a,__T1__)", "+(__T3__,a,__T2__)", ":(b,b,__T3__)", "LBL(return___L0__)"}));
    EXPECT_EQ(int(c.symbol("a")->cClass), kClassVariable);
    EXPECT_EQ(int(c.symbol("b")->cClass), kClassOutput);
    EXPECT_EQ(int(c.symbol("a")->nStmtNo), 0);
    EXPECT_EQ(int(c.symbol("b")->nStmtNo), 1);
}

TEST(DorvGoParser, ConditionalCallsIff)
{
    auto c = compile("X:C>O ? 1 :: 0;");
    ASSERT_EQ(c.result, 0) << c.error();
    // The conditional becomes a call of iff with three arguments: the comparison in __T1__, then
    // the constants 1 and 0 in __T2__ and __T3__. The result lands in __T4__.
    EXPECT_EQ(renderList(c.parser->ProgramCode()),
              (Code{">(__T1__,c,o)", "PUSH(__T1__)", "PUSH(__T2__)", "PUSH(__T3__)", "FUC(__T4__,iff)",
                    "POP(__T1__)", "POP(__T2__)", "POP(__T3__)", ":(x,x,__T4__)", "LBL(return___L0__)"}));
    EXPECT_EQ(int(c.symbol("iff")->nGivenArgs), 3);

    // Without a registered iff the final check names it.
    auto bare = compileFormula("X:C>O ? 1 :: 0;", nullptr);
    // Without a registry c is unknown too, and it is the name that gets reported.
    EXPECT_EQ(messageOf(bare.error()), "Unknown variable: c\r\n");
}

TEST(DorvGoParser, DrawAttributes)
{
    // Returns the attributes by value because the symbols belong to c, which ends with the lambda.
    // A missing symbol or record gives an all-zero result, so the flag checks fail instead of
    // reading through null.
    auto attr = [](const std::string& source) {
        auto c = compile(source);
        EXPECT_EQ(c.result, 0) << source << c.error();
        SymbolInfo* x = c.symbol("x");
        ExtSymbolInfo* ext = x ? x->pExt : nullptr;
        ExtSymbolInfo e{};
        if (ext)
            e = *ext;
        return e;
    };
    ExtSymbolInfo e = attr("x:close,COLORRED,LINETHICK2;");
    EXPECT_EQ(e.flag[kAttrColor], 1);
    EXPECT_EQ(int(e.value[kAttrColor]), 255);
    EXPECT_EQ(e.flag[kAttrThick], 1);
    EXPECT_EQ(int(e.value[kAttrThick]), 2);

    // Thickness 0 still sets the thickness flag, and it also changes the line style value to 255.
    e = attr("x:close,LINETHICK0;");
    EXPECT_EQ(e.flag[kAttrThick], 1);
    EXPECT_EQ(int(e.value[kAttrLineStyle]), 255);
    EXPECT_EQ(int(e.value[kAttrThick]), 0);

    // The later colour wins. Blue is 0xFF0000 = 16711680 and red is 255, so red is in the low
    // byte. The hex form is read as a plain number without swapping bytes, which makes COLOR0000FF
    // the same as COLORRED.
    e = attr("x:close,COLORRED COLORBLUE;");
    EXPECT_EQ(int(e.value[kAttrColor]), 16711680);
    EXPECT_EQ(int(attr("x:close,COLOR0000FF;").value[kAttrColor]), 255);
    EXPECT_EQ(int(attr("x:close,COLORFF0000;").value[kAttrColor]), 16711680);
    EXPECT_EQ(int(attr("x:close,PLAYSOUND7;").value[kAttrSound]), 7);
    EXPECT_EQ(int(attr("x:close,POINTDOT;").value[kAttrLineStyle]), 8);
    EXPECT_EQ(attr("x:close,NULLLINE;").flag[kAttrLineStyle], 1);

    e = attr("x:close,PRECISION3,UNITYUAN;");
    EXPECT_EQ(e.flag[kAttrPrecision], 1);
    EXPECT_EQ(extUnitKind(&e), kUnitPlain);
    EXPECT_EQ(std::string(extUnitText(&e)), "yuan");
    e = attr("x:close,FUNITABCDEFGHIJKL;");
    EXPECT_EQ(extUnitKind(&e), kUnitF);
    // The text is cut to ten letters that fill the field, leaving no room for a closing zero, so
    // the length has to be given here.
    EXPECT_EQ(std::string(extUnitText(&e), kUnitTextSize), "abcdefghij");

    // ALIGN2 is accepted but sets none of these flags.
    e = attr("x:close,ALIGN2;");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(e.flag[i], 0) << i;
}

TEST(DorvGoParser, DeclaredParameters)
{
    // The numbers in n(5,1,100,2) are default, minimum, maximum and step. m gives just a default
    // and gets maximum 100 and step 1. The section word carries on to later declarations: k names
    // none and still has the class of params.
    auto c = compile("params int n(5,1,100,2), m(3); numeric k; vars string s(\"Text\"); inputs bool f(true);"
                     " x:ma(close,n);");
    ASSERT_EQ(c.result, 0) << c.error();
    const auto& params = c.parser->Params();
    ASSERT_EQ(params.size(), 5u);
    const ParamInfoEx* n = params[0];
    EXPECT_STREQ(n->szCode, "n");
    EXPECT_EQ(double(n->dValue), 5);
    EXPECT_EQ(double(n->dDefault), 5);
    EXPECT_EQ(double(n->dMin), 1);
    EXPECT_EQ(double(n->dMax), 100);
    EXPECT_EQ(double(n->dStep), 2);
    EXPECT_EQ(n->cClass, 3);
    EXPECT_EQ(n->cType, kTypeNumber);
    EXPECT_EQ(double(params[1]->dMax), 100);
    EXPECT_EQ(double(params[1]->dStep), 1);
    EXPECT_EQ(params[2]->cType, kTypeNumber);
    EXPECT_EQ(params[2]->cClass, 3);
    EXPECT_EQ(params[3]->cType, kTypeText);
    EXPECT_STREQ(params[3]->szText, "Text");
    EXPECT_EQ(params[3]->cClass, 1);
    EXPECT_EQ(params[4]->cClass, 4);
    EXPECT_EQ(double(params[4]->dValue), 1);
    // The declaration of n and m counts once, so four declarations and the output line make five.
    EXPECT_EQ(c.parser->StatementCount(), 5);

    SymbolInfo* sym = c.symbol("n");
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(int(sym->cClass), kClassParam);
    const ParamInfoEx* bound = sym->pParam;
    // The symbol points at the very record in the parameter list, not at a copy.
    EXPECT_EQ(bound, n);
    EXPECT_EQ(symbolNumber(sym), 5);
}

// A text default fills at most all but the last byte of the parameter's
// field: the kernel hands the field out as a text.
TEST(DorvGoParser, LongTextDefaultsEndInsideTheirField)
{
    // 255 characters just fit, 256 is the first length to be cut, and 300 is well past it.
    for (size_t length : {255u, 256u, 300u}) {
        SCOPED_TRACE(length);
        auto c = compile("params string s(\"" + std::string(length, 'x') + "\"); x:=1;");
        ASSERT_EQ(c.result, CDorvGoParser::kAccepted) << c.error();
        const ParamInfoEx* s = c.parser->Params().at(0);
        // Stops the test before an unterminated field is read as a string.
        ASSERT_NE(std::memchr(s->szText, '\0', sizeof s->szText), nullptr);
        EXPECT_EQ(std::string(s->szText), std::string(std::min<size_t>(length, 255), 'x'));
    }
}

TEST(DorvGoParser, DeepNestingOverflowsTheStackWithoutACrash)
{
    // nested(2) is "x:((1));". Open parentheses wait on the parser stack until they are closed, so
    // a depth equal to kMaxStack cannot fit, while 3000 must.
    auto nested = [](int depth) { return "x:" + std::string(depth, '(') + "1" + std::string(depth, ')') + ";"; };
    auto ok = compile(nested(3000));
    EXPECT_EQ(ok.result, CDorvGoParser::kAccepted) << ok.error();

    auto deep = compile(nested(CDorvGoParser::kMaxStack));
    EXPECT_EQ(deep.result, CDorvGoParser::kStackOverflow);
    EXPECT_EQ(messageOf(deep.error()), "parser stack overflow");
}

TEST(DorvGoParser, ScannerFailureEndsTheCompilationOnly)
{
    auto c = compile("x:='" + std::string(20000, 'a') + "';");
    // A scanner failure counts as a rejection and its text reaches the caller through the parser's
    // error.
    EXPECT_EQ(c.result, CDorvGoParser::kRejected);
    EXPECT_EQ(messageOf(c.error()), "fatal error - scanner input buffer overflow");

    // The next compilation in the same process works.
    EXPECT_EQ(compile("x:close;").result, CDorvGoParser::kAccepted);
}

namespace {

// Random expressions over the whole expression grammar.
std::string randomExpression(std::mt19937& rng, int depth)
{
    static const char* const kLeaves[] = {"close", "c", "o", "x", "y", "1", "2.5", "000001", "'t'", "n"};
    static const char* const kBinary[] = {"+", "-", "*", "/", "%", ">", "<", ">=", "<=", "=", "<>", "and", "||",
                                          "<<"};
    if (depth <= 0)
        return kLeaves[rng() % 10];
    // Separate statements fix the order of the draws, and both operands are drawn even for the
    // cases that use one.
    std::string a = randomExpression(rng, depth - 1);
    std::string b = randomExpression(rng, depth - 1);
    switch (rng() % 12) {
    case 0: return "ma(" + a + "," + b + ")";
    case 1: return "iff(" + a + "," + b + ",1)";
    case 2: return a + "?" + b + "::" + a;
    case 3: return "-" + a;
    case 4: return "(" + a + ")[" + b + "]";
    case 5: return "(" + a + ")#week";
    case 6: return "myf.dif(" + a + ")";
    case 7: return "sh600000$close+" + a;
    case 8: return "bands(" + a + ",2)@2";
    case 9: return "drawtext(" + a + ",low,'s')";
    // Draws 10 and 11 both land here. The 14 must match the size of kBinary, as the 10 above
    // matches kLeaves.
    default: return a + kBinary[rng() % 14] + b;
    }
}

std::string randomFormula(std::mt19937& rng)
{
    static const char* const kTargets[] = {"x:=", "y:=", "out:", "", "return "};
    static const char* const kAttrs[] = {"", ",colorred", ",linethick3 stick", ",unitx precision2"};
    // One text in three declares n alone, so x and y then depend on the lines that follow; the
    // others assign all three names first.
    std::string text = rng() % 3 == 0 ? "params int n(5,1,9);" : "x:=1;y:=2;n:=3;";
    for (int i = 0, lines = 1 + int(rng() % 6); i < lines; ++i) {
        // Attributes are added for target 2 alone, the named output.
        int target = int(rng() % 5);
        text += kTargets[target] + randomExpression(rng, int(rng() % 4)) + (target == 2 ? kAttrs[rng() % 4] : "") +
                ";\n";
    }
    // Damage some texts: drop or repeat a byte.
    if (rng() % 4 == 0 && !text.empty()) {
        size_t at = rng() % text.size();
        if (rng() % 2)
            text.erase(at, 1);
        else
            text.insert(at, 1, text[at]);
    }
    return text;
}

}  // namespace

TEST(DorvGoParser, RandomFormulasCompileOrFailCleanly)
{
    // Expressions such as myf.dif(...) need this record. The old count is kept so that the record
    // can be removed from the table and its name from the map afterwards.
    SelfIndex rec{};
    std::strcpy(rec.code, "MYF");
    int before = g_nGSIndex[0];
    ASSERT_NE(appendRecord(0, rec), nullptr);
    // The fixed seed gives the same engine sequence on each run.
    std::mt19937 rng(7);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string source = randomFormula(rng);
        auto c = compile(source);
        // A stack overflow or any other result fails the test here.
        ASSERT_TRUE(c.result == CDorvGoParser::kAccepted || c.result == CDorvGoParser::kRejected) << source;
        // An error text must be present exactly when the result is not zero.
        EXPECT_EQ(c.result != 0, !c.error().empty()) << source;
        accepted += c.result == CDorvGoParser::kAccepted;
    }
    removeRecord(0, before);
    g_aSIdxMap[0].erase("MYF");
    // Most texts are whole formulas; the damaged ones mostly fail.
    EXPECT_GT(accepted, 1500);
    // The upper bound shows that at least one text was rejected, so the error path ran as well.
    EXPECT_LT(accepted, 3000);
}

TEST(DorvGoParser, CompilationsOnSeveralThreadsAgree)
{
    std::vector<std::string> sources;
    // Every fifth source, starting with the first, reads an undefined Y, so failing and succeeding
    // compilations run side by side.
    for (int i = 0; i < 40; ++i)
        sources.push_back("A" + std::to_string(i) + ":=MA(CLOSE," + std::to_string(i + 1) +
                          ");\nB:A" + std::to_string(i) + ">OPEN ? HIGH :: LOW, COLORRED;\n" +
                          (i % 5 == 0 ? "Z:=Y;" : ""));
    auto render = [](const std::string& source) {
        auto c = compile(source);
        std::string out = std::to_string(c.result) + c.error();
        for (const std::string& line : renderList(c.parser->ProgramCode()))
            out += line;
        return out;
    };
    // Rendered on one thread first, as the reference for the others.
    std::vector<std::string> expected;
    for (const std::string& s : sources)
        expected.push_back(render(s));

    // Sized before the threads start, so the references they hold stay valid, and each thread
    // appends to its own vector.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r, &sources, &render] {
            for (int round = 0; round < 5; ++round)
                for (const std::string& s : sources)
                    r.push_back(render(s));
        });
    for (std::thread& t : threads)
        t.join();
    // Each result holds the 40 sources five times over; the remainder of i leads back to the
    // source.
    for (const auto& r : results)
        for (size_t i = 0; i < r.size(); ++i)
            ASSERT_EQ(r[i], expected[i % sources.size()]);
    // Confirms that the first source really does fail.
    EXPECT_NE(expected[0].find("Unknown variable: y"), std::string::npos);
}
TEST(DorvGoParser, NestedOutputReferencesKeepNoFreedCode)
{
    // The inner call shares the code list of myf.dif; moving that list away
    // must not leave the outer reference pointing at it.
    SelfIndex rec{};
    std::strcpy(rec.code, "MYF");
    int before = g_nGSIndex[0];
    ASSERT_NE(appendRecord(0, rec), nullptr);
    // The inner myf.dif is an argument of bands, which is itself inside the outer myf.dif, so the
    // inner reference is completed while the outer one is still being built.
    auto c = compile("y:=myf.dif(bands(myf.dif(close),2)@2);");
    removeRecord(0, before);
    g_aSIdxMap[0].erase("MYF");
    EXPECT_EQ(c.result, CDorvGoParser::kAccepted) << c.error();
}
