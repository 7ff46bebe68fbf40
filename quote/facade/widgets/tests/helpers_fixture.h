#pragma once
// A context over the fake quote link with the shipped skins, a small code
// list (markets "SZ" 0 and "M" 1), a formula catalogue whose records tests
// choose, and the formula engine's hooks pointed at it.

#include <QLocale>

#include <cstdint>

#include "quote/services/context/tests/context_fixture.h"
#include "testing/fake_self_face.h"

namespace helperstest {

// Runs in the Chinese locale, as the terminal does: names shown are the
// simplified ones.
class HelpersFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override;
  void TearDown() override { QLocale::setDefault(savedLocale_); }

  // Appends a formula to `set`; name and description are stored as GBK.
  void addFormula(short set, const QString& name, const QString& description,
                  int32_t status = 0);

  orvex::testing::FakeSelfFace catalogue;
  Orvex::tagCodeWithMultiNames pufa, moutai, pingan;

 private:
  QLocale savedLocale_;
};

}  // namespace helperstest
