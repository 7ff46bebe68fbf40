// Text arguments through the plug-in: the compiler refuses a number where a
// function takes a text and a text where it takes a number, and the kernel
// refuses stored code that hands one over anyway.

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/elf_container.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "testing/formula_catalogue.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <cstring>
#include <string>
#include <vector>

namespace {

class TextArguments : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitialGlobalVar();
        RegisterDataIO(nullptr);
    }
    void SetUp() override { kernel = NewCalcKernel(); }
    void TearDown() override
    {
        DelCalcKernel(kernel);
        orvex::testing::clearCatalogue();
    }
    ICalcKernel* kernel = nullptr;
};

bool isText(char kind) { return kind == kTypeText || kind == kTypeTextSeries; }

// A call of row's function with an argument of its kind at each position
// ("A" for a text, CLOSE for a series, 5 for a number), position `at`
// given `other` instead.
std::string call(const FuncInfo& row, int at = -1, const char* other = nullptr)
{
    const std::string name = QByteArray(row.pszName).split('(').first().toStdString();
    std::string text = row.szParam[0] == kTypeMulti ? "" : "X:";
    text += name + "(";
    const int n = int(std::strlen(row.szParam)) - 1;
    for (int a = 0; a < n; ++a) {
        const char kind = row.szParam[a + 1];
        text += a ? "," : "";
        text += a == at ? other : isText(kind) ? "'A'" : kind == kTypeSeries ? "CLOSE" : "5";
    }
    return text + ");";
}

std::string mismatch(const FuncInfo& row, int at)
{
    const QByteArray name = QByteArray(row.pszName).split('(').first().toLower();
    return "function:" + name.toStdString() + " parameter " + std::to_string(at + 1) + " type doesn't match!";
}

}  // namespace

// Every registered function that takes a text, each text position given a
// number, a series and a function's series, each number position a text.
TEST_F(TextArguments, EveryTextFunctionRefusesANumberForATextAndTheReverse)
{
    int n = 0;
    const FuncInfo* rows = GetFuncInfo(&n);
    int textFunctions = 0;
    for (int i = 0; i < n; ++i) {
        const FuncInfo& row = rows[i];
        const int params = int(std::strlen(row.szParam)) - 1;
        bool takesText = false;
        for (int a = 0; a < params; ++a)
            takesText = takesText || isText(row.szParam[a + 1]);
        if (!takesText)
            continue;
        ++textFunctions;
        SCOPED_TRACE(row.pszName);
        EXPECT_TRUE(kernel->SetFormularScript(call(row).c_str())) << call(row) << ": " << kernel->GetLastErr();
        for (int a = 0; a < params; ++a) {
            const bool text = isText(row.szParam[a + 1]);
            for (const char* other : text ? std::vector<const char*>{"CLOSE", "5", "MA(CLOSE,5)"}
                                          : std::vector<const char*>{"'A'"}) {
                const std::string source = call(row, a, other);
                EXPECT_FALSE(kernel->SetFormularScript(source.c_str())) << source;
                const std::string error = kernel->GetLastErr();
                EXPECT_NE(error.find(mismatch(row, a)), std::string::npos) << source << ": " << error;
                EXPECT_NE(error.find("Location"), std::string::npos) << error;
            }
        }
    }
    EXPECT_GE(textFunctions, 13) << "STRCAT, INBLOCK, the text drawing functions";
}

// Two numeric series handed to STRCAT, as typed: refused where the first
// one stands, the formula never runs.
TEST_F(TextArguments, TheConcatenationOfTwoAveragesIsRefusedWithItsPosition)
{
    const char* source = "params\n  int SHORT(2,1,120);\n  int LONG(1,01,250);STRCAT(MA(CLOSE,SHORT),MA(CLOSE,LONG));\n";
    EXPECT_FALSE(kernel->SetFormularScript(source));
    const std::string error = kernel->GetLastErr();
    EXPECT_NE(error.find("function:strcat parameter 1 type doesn't match!"), std::string::npos) << error;
    EXPECT_NE(error.find("[line 3,"), std::string::npos) << error;
    EXPECT_TRUE(kernel->SetFormularScript("X:STRCAT('MA','5');")) << kernel->GetLastErr();
}

// Stored code the compiler never made: STRCAT of two series. The call is
// not made, and the run fails with the function named.
TEST_F(TextArguments, StoredCodeHandingASeriesToATextIsNotRun)
{
    auto symbol = [](const char* name, const char* function, char type, char cls, int given) {
        SymbolInfo s;
        std::memset(&s, 0, sizeof s);
        copyField(s.szName, sizeof s.szName, name);
        copyField(s.szRefName, sizeof s.szRefName, function);
        s.cType = type;
        s.cClass = cls;
        s.cRefKind = kRefFunction;
        s.nGivenArgs = char(given);
        s.nNeedArgs = char(function[0] == 'S' ? 2 : 0);
        s.nUseCount = 1;
        s.nPeriod = -1;
        s.nMarket = -1;
        s.nRunIndex = -1;
        return s;
    };
    const std::vector<SymbolInfo> symbols = {symbol("__T1__", "STRCAT", kTypeText, kClassOutput, 2),
                                             symbol("strcat", "STRCAT", kTypeText, kClassVariable, 0),
                                             symbol("close", "CLOSE", kTypeSeries, kClassVariable, 0)};
    auto instruction = [](const char* op, int a, int b) {
        P_Code p;
        std::memset(&p, 0, sizeof p);
        p.nOp = packOpcode(op);
        setCodeOperand(&p, 0, a);
        setCodeOperand(&p, 1, b);
        return p;
    };
    std::vector<P_Code> program = {instruction("PUSH", 2, 0), instruction("PUSH", 2, 0), instruction("FUC", 0, 1)};
    for (size_t k = 0; k < program.size(); ++k)
        program[k].nIndex = int32_t(k);
    WEXAELFHeader h;
    std::memcpy(h.szProduct, kContainerProduct, sizeof kContainerProduct - 1);
    copyField(h.szCode, sizeof h.szCode, "TXTCAT");
    h.llKey = formulaContainerKey(0, "TXTCAT");
    h.nSymbol = uint16_t(symbols.size());
    h.nCode = uint16_t(program.size());
    h.nBodyLen = h.nStoredLen = int32_t(containerBodyLength(h));
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(symbols.data()), symbols.size() * sizeof(SymbolInfo));
    bytes.append(reinterpret_cast<const char*>(program.data()), program.size() * sizeof(P_Code));
    orvex::testing::addFormula(0, "TXTCAT", "");
    bufferEntry(0, "TXTCAT").SetCompiled(bytes.data(), int(bytes.size()));

    ASSERT_TRUE(kernel->ChangeFormular(0, "TXTCAT")) << kernel->GetLastErr();
    std::vector<tag_HISDAT> bars(3);
    for (int i = 0; i < 3; ++i) {
        bars[size_t(i)].llTime = (20240102LL + i) * 1000000000LL;
        bars[size_t(i)].dClose = 10 + i;
    }
    kernel->InputData(0, kPeriodDay, 1, "600000", bars.data(), 3, 0, nullptr, nullptr);
    EXPECT_FALSE(kernel->ReCalc());
    EXPECT_STREQ(kernel->GetLastErr(), "函数STRCAT的参数不符");
}
