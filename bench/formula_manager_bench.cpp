// The formula manager's tree rebuild in view 0 over 5 sets of 1,000
// formulas (UpdateTree: groups, the "其他" rows, row texts, expandAll)
// beside adding as many plain items to a QTreeWidget.
#include "bench/editor_catalogue.h"
#include "bench/offscreen_bench.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/ide_main_wnd.h"

namespace {

// Times rebuilding the formula tree of the manager window against filling a plain QTreeWidget with
// as many rows. Setup prepares temporary directories, starts the IDE and fills the catalogue that
// the window then shows; main hands its pointer to the offscreen runner, and the tree benchmark
// reads it. The environment variables have to be set before IDE_Initial runs, and the directories,
// being members, outlive the destructor's body.
struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", root.path().toUtf8());
    IDE_Initial(root.path().toUtf8().constData());
    ready = orvex::bench::fillEditorCatalogue();
    std::printf("catalogue: %zu formulas\n", CFormularGlobal::Instance().formulars().size());
  }
  ~Setup() {
    IDE_UnInitial();
    orvex::bench::clearEditorCatalogue();
  }
  QTemporaryDir home, root;
  bool ready = false;
};

Setup* g_setup = nullptr;

void BM_UpdateTreeByGroup(benchmark::State& state) {
  if (!g_setup->ready) return state.SkipWithError("the catalogue could not be filled");
  // The window is made once outside the loop, so its construction is not timed.
  CIDEMainWnd wnd;
  for (auto _ : state) {
    wnd.UpdateTree();
    benchmark::DoNotOptimize(wnd.ui.ZBtree->topLevelItemCount());
  }
  state.SetItemsProcessed(state.iterations() * 5 * orvex::bench::kEditorFormulasPerSet);
}

void BM_PlainTreeItems(benchmark::State& state) {
  QTreeWidget tree;
  const int rows = 5 * orvex::bench::kEditorFormulasPerSet;
  for (auto _ : state) {
    // Clearing deletes the previous pass's items, so the tree holds one set at a time and the
    // deletion is timed too.
    tree.clear();
    auto* top = new QTreeWidgetItem(QStringList("set"));
    tree.addTopLevelItem(top);
    // Each item belongs to its parent, top, which the tree owns; clear() therefore frees them all.
    for (int i = 0; i < rows; ++i) new QTreeWidgetItem(top, QStringList(QString("F%1:     name").arg(i)));
    tree.expandAll();
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

int main(int argc, char** argv) {
  // The ratio below finds both benchmarks by these exact strings, so a renamed one must be changed
  // there as well.
  benchmark::RegisterBenchmark("Manager/update_tree_view0_5000", BM_UpdateTreeByGroup)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Manager/plain_tree_5000_items", BM_PlainTreeItems)->Unit(benchmark::kMillisecond);
  return orvex::bench::runOffscreen(argc, argv, g_setup, orvex::bench::DebugLines::Off,
                                    {{"Manager/update_tree_view0_5000", "Manager/plain_tree_5000_items"}});
}
