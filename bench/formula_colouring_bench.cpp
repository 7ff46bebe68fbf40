// The formula editor's hot paths over a full catalogue (5,000 formulas, 600
// functions): the completion popup's CalcMatched for "MA" with 2,000 text
// words beside a plain case-insensitive startsWith loop over the same
// strings, and the lexer's set 4 built from 5,000 codes plus the styling of
// a 5,000-line source beside QsciLexerCPP with its own keywords on it.
#include "bench/editor_catalogue.h"
#include "bench/offscreen_bench.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/key_input.h"
#include "formula/editor/scilexer_edlane.h"

namespace {

// Setup adds this many words to the completion popup. They are counted again in candidates(), so
// both completion benchmarks work on the same total.
constexpr int kTextWords = 2000;
constexpr int kSourceLines = 5000;

// The constructor body runs after the members below exist, so both temporary directories are there
// when their paths go into the environment. The destructor body runs before the members go, so
// IDE_UnInitial still finds them.
struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", root.path().toUtf8());
    IDE_Initial(root.path().toUtf8().constData());
    ready = orvex::bench::fillEditorCatalogue();
    // Multiples of 3 get the prefix "MA" and the rest "X", as in MA0VAR0, X1VAR1, X2VAR2, MA3VAR3.
    // So 667 of the 2,000 words match "MA".
    for (int i = 0; i < kTextWords; ++i) words << QString("%1VAR%2").arg(i % 3 ? "X" : "MA").arg(i);
    QStringList lines;
    for (int i = 0; i < kSourceLines; ++i)
      lines << QString("MA%1:=MA(CLOSE,%1)+F0_%2*EMA(OPEN,12)-0x1F; {note %1} IF COLORRED THEN 1.5e3;")
                   .arg(i)
                   .arg(i % 1000);
    source = lines.join('\n');
    std::printf("catalogue: %zu formulas, %zu functions, %zu vocabulary rows, %d text words\n",
                CFormularGlobal::Instance().formulars().size(), CFormularGlobal::Instance().functions().size(),
                vocabularyRows(), kTextWords);
  }
  ~Setup() {
    IDE_UnInitial();
    orvex::bench::clearEditorCatalogue();
  }
  static size_t vocabularyRows() {
    const CFormularGlobal& g = CFormularGlobal::Instance();
    return g.colors().size() + size_t(g.cppKeywords().size()) + size_t(g.defaultFunctions().size());
  }
  // Every string CalcMatched tests, in its order.
  QStringList candidates() const {
    // The tables are joined without removing duplicates, so a string held by two of them is tested
    // and counted twice.
    const CFormularGlobal& g = CFormularGlobal::Instance();
    QStringList all;
    for (const ColorTableInf& row : g.colors()) all << row.strKey;
    all << g.cppKeywords() << g.defaultFunctions();
    for (const auto& entry : g.functions()) all << entry.second.strName;
    for (const FormularTableInfo& row : g.formulars()) all << row.strCode;
    return all << words;
  }

  QTemporaryDir home, root;
  bool ready = false;
  QStringList words;
  QString source;
};

// Null until main hands it to runOffscreen. The completion and styling benchmarks dereference it
// directly, so it must point to a live Setup before they run.
Setup* g_setup = nullptr;

void BM_CalcMatched(benchmark::State& state) {
  if (!g_setup->ready) return state.SkipWithError("the catalogue could not be filled");
  CKeyInput popup;
  popup.setWords(g_setup->words);
  popup.Input('M');
  popup.Input('A');
  // Counted outside the timing, because candidates() builds the whole list to get its size.
  const int64_t strings = g_setup->candidates().size();
  for (auto _ : state) {
    popup.CalcMatched();
    benchmark::DoNotOptimize(popup.candidates().data());
  }
  state.counters["rows"] = double(popup.candidates().size());
  state.SetItemsProcessed(state.iterations() * strings);
}

// The list is built before timing and matches are only counted, so the loop costs the comparisons
// without storing any result.
void BM_StartsWithLoop(benchmark::State& state) {
  const QStringList all = g_setup->candidates();
  const QString word("MA");
  for (auto _ : state) {
    int n = 0;
    for (const QString& s : all) n += s.startsWith(word, Qt::CaseInsensitive);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * all.size());
}

// Styles the whole text once per iteration, lists read afresh.
void styleSource(benchmark::State& state, QsciLexer& lexer) {
  // The text is in place before a lexer is attached, so loading it stays out of the timing.
  QsciScintilla edit;
  edit.setUtf8(true);
  edit.setText(g_setup->source);
  for (auto _ : state) {
    edit.setLexer(&lexer);  // asks the lexer for its word lists
    // The range 0 to -1 means the whole document, so styling does not stop at what a window would
    // show.
    edit.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    benchmark::DoNotOptimize(edit.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 10));
    // Taking the lexer off is not timed. It makes the next pass attach it anew, and the editor
    // holds no lexer when it is destroyed.
    state.PauseTiming();
    edit.setLexer(nullptr);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSourceLines);
}

// As the editor makes it: case-insensitive keywords.
void BM_StyleFormulaLexer(benchmark::State& state) {
  CScilexerEdlane lexer(nullptr, true);
  styleSource(state, lexer);
}

void BM_StyleCppLexer(benchmark::State& state) {
  QsciLexerCPP lexer;
  styleSource(state, lexer);
}

// Builds the list without an editor, so its cost can be read apart from the styling that also asks
// for it.
void BM_FormulaCodeList(benchmark::State& state) {
  CScilexerEdlane lexer(nullptr, true);
  for (auto _ : state) benchmark::DoNotOptimize(lexer.keywords(4));
  state.SetItemsProcessed(state.iterations() * int64_t(CFormularGlobal::Instance().formulars().size()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Complete/calc_matched_MA", BM_CalcMatched);
  benchmark::RegisterBenchmark("Complete/starts_with_loop", BM_StartsWithLoop);
  // The 5000 in the names is plain text, so it must be changed together with kSourceLines. The
  // names must also match the ratio pairs below letter for letter.
  benchmark::RegisterBenchmark("Colour/formula_lexer_5000_lines", BM_StyleFormulaLexer)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Colour/cpp_lexer_5000_lines", BM_StyleCppLexer)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Colour/code_list_5000", BM_FormulaCodeList);
  return orvex::bench::runOffscreen(argc, argv, g_setup, orvex::bench::DebugLines::Off,
                                    {{"Complete/calc_matched_MA", "Complete/starts_with_loop"},
                                     {"Colour/formula_lexer_5000_lines", "Colour/cpp_lexer_5000_lines"}});
}
