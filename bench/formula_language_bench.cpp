// Compiling formulas of 10 to 30 lines, beside scanning the same texts.
#include "bench/bench_support.h"
#include "formula/compiler/dorvgo_lex.h"
#include "formula/compiler/dorvgo_parser.h"
#include "testing/function_registry_standin.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Builds 500 formula texts from a fixed seed and times two ways of going through them: a full
// compile with lexer and parser, and a bare scan that only pulls tokens. Both benchmarks read the
// same lazily built list, and both count one item per formula, so their rates compare directly.
// The parser also needs the function registry, which is built once and shared by the compile runs.
constexpr int kFormulaCount = 500;

std::string makeLine(std::mt19937& rng, int i)
{
    static const char* const kLines[] = {
        "VAR%d:=MA(CLOSE,%d);",
        "DIF%d:=CLOSE-REF(CLOSE,%d);",
        "OUT%d:MA(CLOSE,%d)*1.5+OPEN/2,COLORRED,LINETHICK2;",
        "UP%d:C>O ? HIGH :: LOW+%d, COLOR00FF00 POINTDOT;",
        "COND%d:=VOL>REF(VOL,%d) AND CLOSE>=OPEN OR NOT (HIGH<LOW);",
        "{step %d} X%d:=MAXOF(CLOSE,OPEN,HIGH)-%d; // tail",
        "W%d:CLOSE#WEEK+%d, STICK;",
        "MA(CLOSE,%d);",
    };
    const char* pattern = kLines[rng() % (sizeof kLines / sizeof kLines[0])];
    char buf[160];
    // All three numbers are passed for each pattern, and printf ignores those a pattern has no
    // place for: "MA(CLOSE,%d);" takes just i, while the "{step %d}" line takes i, then 1 to 60,
    // then 1 to 9.
    std::snprintf(buf, sizeof buf, pattern, i, int(rng() % 60) + 1, int(rng() % 9) + 1);
    return buf;
}

const std::vector<std::string>& formulas()
{
    static const std::vector<std::string> all = [] {
        std::mt19937 rng(20261216);
        std::vector<std::string> out;
        for (int f = 0; f < kFormulaCount; ++f) {
            std::string text = "PARAMS INT N(5,1,100);\r\n";
            // The PARAMS line counts as the first, so the loop starts at 1: a draw of 0 gives
            // lines = 10, that is PARAMS plus nine generated lines, and a draw of 20 gives 30.
            int lines = 10 + int(rng() % 21);
            for (int i = 1; i < lines; ++i)
                text += makeLine(rng, i) + "\r\n";
            out.push_back(text);
        }
        return out;
    }();
    return all;
}

const orvex::testing::FunctionRegistryStandIn& registry()
{
    static const orvex::testing::FunctionRegistryStandIn r;
    return r;
}

void BM_CompileFormulas(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& text : formulas()) {
            // The parser is given a pointer to lex, so lex is declared first and destroyed last.
            // Both are new for each text, which keeps state from passing between formulas.
            CDorvGoLex lex;
            CDorvGoParser parser(&registry());
            parser.SetLex(&lex);
            parser.Initial();
            lex.SetPaserStr(text.c_str());
            int rc = parser.yyparse();
            if (rc != 0)
                state.SkipWithError(parser.GetErrorText().c_str());
            benchmark::DoNotOptimize(parser.ProgramCode());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormulaCount);
}

void BM_ScanFormulas(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& text : formulas()) {
            CDorvGoLex lex;
            lex.SetPaserStr(text.c_str());
            yy_CDorvGoParser_stype value{};
            DorvGoType location;
            int tokens = 0;
            // A result of 0 or below ends the scan and is not counted as a token.
            while (lex.yylex(&value, &location) > 0)
                ++tokens;
            benchmark::DoNotOptimize(tokens);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormulaCount);
}

BENCHMARK(BM_CompileFormulas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFormulas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return orvex::bench::runWithRatios(argc, argv, {{"BM_CompileFormulas", "BM_ScanFormulas"}});
}
