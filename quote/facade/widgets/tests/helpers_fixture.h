#pragma once
// A context over the fake quote link with the shipped skins, a small code
// list (markets "SZ" 0 and "M" 1), a formula catalogue whose records tests
// choose, and the formula engine's hooks pointed at it.

#include <QLocale>
#include <QVector>

#include <map>
#include <vector>

#include "formula/compiler/selfface.h"
#include "quote/services/context/tests/context_fixture.h"

namespace helperstest {

// A formula catalogue holding the records tests add; everything else
// answers as an empty catalogue does.
class FakeCatalogue : public ISelfFace {
 public:
  // Appends a formula to `set`; name and description are stored as GBK.
  void add(short set, const QString& name, const QString& description, int32_t status = 0);

  void RegisterDataIO(DataIoFunc) override {}
  SelfIndex* GetIt(short, const char*) override { return nullptr; }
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
  bool DelOne(short, const char*) override { return false; }
  bool SaveIt(short, const char*, const char*) override { return false; }
  bool ReLoad(short, const char*) override { return true; }
  bool ImportNew(SelfIndex*, bool) override { return false; }
  void SetUserLevel(unsigned short, unsigned*) override {}
  double* AllocDouble(int) override { return nullptr; }
  void FreeDouble(double*) override {}
  bool SaveComboxFormular(const char*, const char*, const char*, const char*,
                          const char*) override {
    return false;
  }

 private:
  std::map<short, std::vector<SelfIndex>> sets_;
};

// Runs in the Chinese locale, as the terminal does: names shown are the
// simplified ones.
class HelpersFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override;
  void TearDown() override { QLocale::setDefault(savedLocale_); }

  FakeCatalogue catalogue;
  Orvex::tagCodeWithMultiNames pufa, moutai, pingan;

 private:
  QLocale savedLocale_;
};

}  // namespace helperstest
