// The formula manager's import of 200 FNC files (read, test compile, add
// and store each) beside compiling the same 200 sources on one kernel: the
// ratio is the store's overhead.
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cstdio>
#include <string>
#include <vector>

#include "formula/compiler/selfface.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/calc_kernel.h"

namespace {

// Shared by both benchmarks so that they handle the same sources. The 200 in the registered names
// is plain text and has to be changed along with it.
constexpr int kFiles = 200;

// The period runs from 2 to 51, so 200 files hold 50 different sources, four times each: i = 0 and
// i = 50 both give A2:MA(CLOSE,2)+EMA(OPEN,12).
QString sourceOf(int i) { return QString("A%1:MA(CLOSE,%1)+EMA(OPEN,12);\nB%1:A%1*2;").arg(i % 50 + 2); }

// Ends every modal dialog of the import: the file dialog with the next
// file, the result message with OK.
class Answerer : public QObject {
 public:
  QStringList files;
  // Index of the file for the next chooser. Past the end, value() yields an empty string instead
  // of failing.
  int next = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
      if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) chooser->selectFile(files.value(next++));
      // Accepting is queued so that the dialog finishes showing first. With the dialog as context,
      // the call is dropped if the dialog is destroyed before then.
      QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    }
    return false;
  }
};

// Needs a live QApplication for the event filter. The folders and the plug-in copy are put in
// place before IDE_Initial() runs.
struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", root.path().toUtf8());
    // The formula functions come from the plug-in of the formula root.
    QDir(root.path()).mkpath("extern");
    QFile::copy(TARVO_PATH, root.filePath("extern/libtarvo.so"));
    IDE_Initial(root.path().toUtf8().constData());
    for (int i = 0; i < kFiles; ++i) {
      const QString path = files.filePath(QString("F%1.FNC").arg(i));
      QFile file(path);
      // Leaves ready false, which makes BM_Import200 skip with an error.
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(QString("//{{AFX\n//公式名称:IMP%1\n//中文名称:导入%1\n//指标介绍:\n//}}AFX\n%2")
                     .arg(i)
                     .arg(sourceOf(i))
                     .toUtf8());
      answerer.files << path;
      sources.push_back(protectedForm(sourceOf(i).toUtf8(), CFormularGlobal::Instance().guid()));
    }
    qApp->installEventFilter(&answerer);
    ready = true;
  }
  ~Setup() {
    qApp->removeEventFilter(&answerer);
    IDE_UnInitial();
  }
  QTemporaryDir home, root, files;
  Answerer answerer;
  std::vector<QByteArray> sources;  // as the store hands them to a kernel
  bool ready = false;
};

// Both benchmarks read through this pointer, so it must be set before they run.
Setup* g_setup = nullptr;

void BM_Import200(benchmark::State& state) {
  if (!g_setup->ready) return state.SkipWithError("no files");
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  int imported = 0;
  for (auto _ : state) {
    // Created and destroyed within the iteration while the clock runs, so the window's own cost is
    // part of the import time.
    CIDEMainWnd wnd;
    for (int i = 0; i < kFiles; ++i) {
      QTreeWidgetItem* set1 = wnd.m_mapSetItem.at(1);  // each import rebuilds the tree
      wnd.ui.ZBtree->setCurrentItem(set1->child(set1->childCount() - 1));  // "其他"
      // Set outright for each import, so an extra or absent chooser cannot shift the files that
      // follow.
      g_setup->answerer.next = i;
      wnd.OnImport();
    }
    // Removes the imported formulas off the clock, so the next iteration adds them anew. The count
    // is read first, since the deletion would lower it.
    state.PauseTiming();
    imported = face->GetSelfNum(1);
    for (int i = 0; i < kFiles; ++i) face->DelOne(1, QString("IMP%1").arg(i).toLatin1().constData());
    CFormularGlobal::Instance().ChangeSelfFace();
    state.ResumeTiming();
  }
  state.counters["imported"] = double(imported);
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Compile200(benchmark::State& state) {
  ICalcKernel* kernel = NewCalcKernel();
  int ok = 0;
  for (auto _ : state) {
    // Restarted for each pass, so the counter reports the last pass alone: 200 when every source
    // compiles.
    ok = 0;
    for (int i = 0; i < kFiles; ++i)
      ok += kernel->ComplileFormular(1, QString("IMP%1").arg(i).toLatin1().constData(),
                                     g_setup->sources[size_t(i)].constData())
                ? 1
                : 0;
    benchmark::DoNotOptimize(ok);
  }
  DelCalcKernel(kernel);
  state.counters["compiled"] = double(ok);
  state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

int main(int argc, char** argv) {
  // This name and the next must match the ratio pair below exactly.
  benchmark::RegisterBenchmark("Import/200_fnc_files", BM_Import200)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Import/compile_200_sources", BM_Compile200)->Unit(benchmark::kMillisecond);
  return orvex::bench::runOffscreen(argc, argv, g_setup, orvex::bench::DebugLines::Off,
                                    {{"Import/200_fnc_files", "Import/compile_200_sources"}});
}
