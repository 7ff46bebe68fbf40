/*
 * Brings up a context over fake data for the tests. The skins, system.xml and the hooks must be in
 * place before the context is made; the skin, the formula interface and the stocks follow. The
 * hooks hand out the catalogue that addFormula appends to.
 */
#include "quote/facade/widgets/tests/helpers_fixture.h"

#include <QFile>

#include <cstring>

#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace helperstest {

void HelpersFixture::addFormula(short set, const QString& name, const QString& description,
                                int32_t status) {
  SelfIndex& record = catalogue.add(set, Orvex::toGBK(name).constData());
  const QByteArray text = Orvex::toGBK(description);
  // A longer description is cut, and the field's last byte stays as add() left it.
  std::strncpy(record.name, text.constData(), sizeof record.name - 1);
  record.ndelstatus = status;
}

void HelpersFixture::SetUp() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  writeApp("config/system.xml",
           "<config><Soft name=\"行情测试\">"
           "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/><Market setcode=\"1\" id=\"M\" "
           "name=\"上海\"/>"
           "</Soft></config>");
  adjustHooks = [this](Orvex::ContextHooks& hooks) {
    hooks.newSelfFace = [this](const char*) -> ISelfFace* { return &catalogue; };
    // The catalogue is a member of the fixture, so the context must not delete it.
    hooks.delSelfFace = [](ISelfFace*) {};
  };
  makeContext();
  ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
  ASSERT_TRUE(context->skin()->ChangeSkin("dark"));
  context->InitializeCalcInterface();
  ASSERT_EQ(context->SelfFace(), &catalogue);
  quotes->setInitialized(true);
  pufa = quotes->add(1, "600000", "浦发银行");
  moutai = quotes->add(1, "600519", "贵州茅台");
  pingan = quotes->add(0, "000001", "平安银行");
}

}  // namespace helperstest
