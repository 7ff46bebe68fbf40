/*
 * Puts recording hooks in place of the context's formula editor and engine. The editor's hooks
 * only record, while the engine's also do the real work: newSelfFace wraps the real catalogue in a
 * RecordingSelfFace, which notes reloads and forwards its calls, and delSelfFace unwraps it again.
 * The hooks capture the recorder by pointer, so it has to outlive their last call. With a journal
 * shared between both recorders, the order of calls across them can be checked.
 */
#include "testing/context_standins.h"

namespace orvex::testing {

namespace {

// The journal is optional: when null, the recorders' own lists and counters still fill.
void note(CallJournal* journal, const QString& call) {
  if (journal)
    journal->add(call);
}

// A catalogue that forwards to the real one and records its reloads.
class RecordingSelfFace final : public ISelfFace {
 public:
  // Neither inner nor engine is owned; destroying the wrapper leaves the real catalogue to the
  // delSelfFace hook.
  RecordingSelfFace(ISelfFace* inner, RecordingFormulaEngine& engine)
      : inner_(inner), engine_(engine) {}
  ISelfFace* inner() const { return inner_; }

  bool ReLoad(short set, const char* code) override {
    // Noted before forwarding, so a reload that fails is recorded too. Only whether code was null
    // is kept, not its text.
    engine_.reloads.append({set, code == nullptr});
    note(engine_.journal, QStringLiteral("engine:reload:%1").arg(set));
    return inner_->ReLoad(set, code);
  }
  // Forwarded without a record; the engine's registered list is filled by the registerDataIO hook
  // alone.
  void RegisterDataIO(DataIoFunc fn) override { inner_->RegisterDataIO(fn); }
  SelfIndex* GetIt(short set, const char* code) override { return inner_->GetIt(set, code); }
  SelfIndex* GetIt(short set, unsigned hash) override { return inner_->GetIt(set, hash); }
  SelfIndex* GetIndexInfo(short set, int i) override { return inner_->GetIndexInfo(set, i); }
  int GetIndexNo(short set, char* code) override { return inner_->GetIndexNo(set, code); }
  int GetSelfNum(short set) override { return inner_->GetSelfNum(set); }
  const char* GetLastErr() override { return inner_->GetLastErr(); }
  SelfIndex* CreateNew() override { return inner_->CreateNew(); }
  void SetSrc(SelfIndex* rec, const char* src, const char* oldCode) override {
    inner_->SetSrc(rec, src, oldCode);
  }
  void SetInfo(SelfIndex* rec, const char* info) override { inner_->SetInfo(rec, info); }
  bool TestNew(short set, const char* code) override { return inner_->TestNew(set, code); }
  bool SubNew(short set, const char* code) override { return inner_->SubNew(set, code); }
  bool DelOne(short set, const char* code) override { return inner_->DelOne(set, code); }
  bool SaveIt(short set, const char* code, const char* oldCode) override {
    return inner_->SaveIt(set, code, oldCode);
  }
  bool ImportNew(SelfIndex* rec, bool noSave) override { return inner_->ImportNew(rec, noSave); }
  void SetUserLevel(unsigned short level, unsigned* ignored) override {
    inner_->SetUserLevel(level, ignored);
  }
  double* AllocDouble(int n) override { return inner_->AllocDouble(n); }
  void FreeDouble(double* p) override { inner_->FreeDouble(p); }
  bool SaveComboxFormular(const char* code, const char* name, const char* src,
                          const char* password, const char* group) override {
    return inner_->SaveComboxFormular(code, name, src, password, group);
  }

 private:
  ISelfFace* inner_;
  RecordingFormulaEngine& engine_;
};

}  // namespace

void RecordingFormulaEditor::install(Orvex::ContextHooks& hooks) {
  hooks.ideInitial = [this](const char* root) {
    note(journal, "editor:initial");
    // QByteArray copies the text, so the record does not depend on the caller's buffer; a null
    // root is kept as an empty array.
    initialRoots.append(QByteArray(root));
    initialThread = QThread::currentThread();
  };
  hooks.ideUnInitial = [this] {
    note(journal, "editor:uninitial");
    ++unInitials;
  };
  hooks.ideShowFormularTree = [this] {
    note(journal, "editor:tree");
    ++trees;
    // The answer is whatever the test put in treeResult beforehand.
    return treeResult;
  };
  hooks.idePopFormularInfo = [this](short set, const char* name) {
    note(journal, QStringLiteral("editor:pop:%1:%2").arg(set).arg(QString::fromUtf8(name)));
    pops.append({set, QByteArray(name)});
  };
}

void RecordingFormulaEngine::install(Orvex::ContextHooks& hooks) {
  hooks.newSelfFace = [this](const char* root) -> ISelfFace* {
    note(journal, "engine:new");
    ++created;
    // lastReal is the unwrapped catalogue, so work done directly on it goes unrecorded. If none
    // could be made, the caller gets null, although created has already been raised.
    lastReal = NewSelfFace(root);
    return lastReal ? new RecordingSelfFace(lastReal, *this) : nullptr;
  };
  hooks.delSelfFace = [this](ISelfFace* face) {
    note(journal, "engine:delete");
    ++deleted;
    // The cast holds only for a face made by the newSelfFace hook above, and face must not be
    // null. The inner catalogue is fetched and deleted first, because the wrapper holds the
    // pointer to it.
    auto* recorded = static_cast<RecordingSelfFace*>(face);
    DelSelfFace(recorded->inner());
    delete recorded;
  };
  hooks.registerDataIO = [this](DataIoFunc fn) {
    note(journal, "engine:register");
    registered.append(fn);
    // Passed on after being recorded, so the real engine still gets the function.
    RegisterDataIO(fn);
  };
}

}  // namespace orvex::testing
