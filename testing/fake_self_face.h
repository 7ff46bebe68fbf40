#pragma once
// An in-memory formula catalogue standing in for the formula engine's
// ISelfFace in tests of its users: formulas by set with a group key and a
// source, found by name ignoring ASCII case, listed in the order added. Reloads and deletions are
// written to an optional journal as "reload:<set>:<name or *>" and
// "delone:<set>:<name>"; other operations do nothing and report failure.

#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/selfface.h"
#include "testing/call_journal.h"

namespace orvex::testing {

class FakeSelfFace final : public ISelfFace {
 public:
  explicit FakeSelfFace(CallJournal* journal = nullptr) : journal_(journal) {}
  ~FakeSelfFace();

  // The new record, for tests to fill in further fields (description,
  // status); it stays in place until deleted.
  SelfIndex& add(short set, const char* name, unsigned group = 0, const char* source = "");
  // Names of a set's formulas in catalogue order.
  QStringList names(short set) const;

  void RegisterDataIO(DataIoFunc) override {}
  SelfIndex* GetIt(short set, const char* code) override;
  SelfIndex* GetIt(short, unsigned) override { return nullptr; }
  SelfIndex* GetIndexInfo(short set, int i) override;
  int GetIndexNo(short, char*) override { return -1; }
  int GetSelfNum(short set) override;
  const char* GetLastErr() override { return ""; }
  SelfIndex* CreateNew() override { return nullptr; }
  void SetSrc(SelfIndex*, const char*, const char*) override {}
  void SetInfo(SelfIndex*, const char*) override {}
  bool TestNew(short, const char*) override { return false; }
  bool SubNew(short, const char*) override { return false; }
  bool DelOne(short set, const char* code) override;
  bool SaveIt(short, const char*, const char*) override { return false; }
  bool ReLoad(short set, const char* code) override;
  bool ImportNew(SelfIndex*, bool) override { return false; }
  void SetUserLevel(unsigned short, unsigned*) override {}
  double* AllocDouble(int) override { return nullptr; }
  void FreeDouble(double*) override {}
  bool SaveComboxFormular(const char*, const char*, const char*, const char*,
                          const char*) override {
    return false;
  }

 private:
  struct Entry {
    SelfIndex record;
    std::string source;
  };
  void note(const QString& call) {
    if (journal_)
      journal_->add(call);
  }
  std::vector<std::unique_ptr<Entry>>::iterator find(short set, const char* code);

  CallJournal* journal_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace orvex::testing
