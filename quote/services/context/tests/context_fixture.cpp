#include "quote/services/context/tests/context_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>

#include "common/platform/credential_store.h"
#include "testing/test_files.h"

namespace contexttest {

const QByteArray kSystemXml =
    "<config><Soft name=\"行情测试\">"
    "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/><Market setcode=\"1\" id=\"SH\" name=\"上海\"/>"
    "</Soft><QServer openpush=\"false\">"
    "<Server name=\"A\" address=\"127.0.0.1\" port=\"7709\" type=\"1\"/>"
    "<Server name=\"B\" address=\"127.0.0.2\" port=\"7711\" type=\"2\"/>"
    "</QServer></config>";

using orvex::testing::writeFile;

int testDataProvider(const char*, short, short, void*, int, int64_t, int64_t, char, void*) {
  return 0;
}

// Remembers the application and organisation names, which are global to the process, so that the
// destructor can put them back for the next test.
ContextFixture::ContextFixture()
    : appName_(QCoreApplication::applicationName()),
      organization_(QCoreApplication::organizationName()) {
  writeApp("config/system.xml", kSystemXml);
  writeApp("config/productid.xml", "<product id=\"cid\" ua=\"agent\"/>");
  writeApp("config/addr.xml", "<config><menu title=\"root\"/><web/><rights/><special/></config>");
  writeApp("config/zscfg.xml", "<zs/>");
}

ContextFixture::~ContextFixture() {
  // Tests may already have ended and released the context, hence the check.
  if (context)
    context->UnInitialize();
  context.reset();
  QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
  QNetworkProxyFactory::setUseSystemConfiguration(false);
  QCoreApplication::setApplicationName(appName_);
  QCoreApplication::setOrganizationName(organization_);
}

Orvex::COrvexGlobal& ContextFixture::makeContext() { return build(true); }

Orvex::COrvexGlobal& ContextFixture::makeContextWithCommunicator() { return build(false); }

Orvex::COrvexGlobal& ContextFixture::build(bool fakeLink) {
  // The previous context is destroyed before the new one is made, so the two never exist together.
  context.reset();
  quotes = nullptr;
  Orvex::COrvexGlobal::Parts parts;
  if (fakeLink) {
    auto link = std::make_unique<orvex::testing::FakeQuoteLink>(&journal);
    // Taken before ownership moves on. The pointer is valid as long as the context keeps its link,
    // and stays null with the real communicator.
    quotes = link.get();
    parts.quotes = std::move(link);
  }
  parts.credentials = orvex::platform::createMemoryCredentialStore();
  parts.hooks.dataProvider = &testDataProvider;
  editor.install(parts.hooks);
  engine.install(parts.hooks);
  orvex::testing::installChartCacheStandIn(parts.hooks, &journal);
  // Runs last so that a test can replace the hooks installed above.
  if (adjustHooks)
    adjustHooks(parts.hooks);
  context = std::make_unique<Orvex::COrvexGlobal>(std::move(parts));
  return *context;
}

void ContextFixture::writeApp(const QString& relative, const QByteArray& text) {
  writeFile(folders.appFile(relative), text);
}

void ContextFixture::writeLoopbackSystem(quint16 port, const QByteArray& markets, bool level2) {
  // Left open after the type attribute: the same text serves type 1 and, if level2 is set, a
  // second entry of type 2 on the same port.
  const QByteArray server = "<Server name=\"local\" address=\"127.0.0.1\" port=\"" + QByteArray::number(port) + "\" type=\"";
  writeApp("config/system.xml", "<config><Soft name=\"行情测试\">" + markets + "</Soft><QServer>" + server + "1\"/>" +
                                    (level2 ? server + "2\"/>" : QByteArray()) + "</QServer></config>");
}

void ContextFixture::writeHome(const QString& relative, const QByteArray& text) {
  writeFile(folders.homeFile(relative), text);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike to
// the caller.
QByteArray ContextFixture::readHome(const QString& relative) const {
  QFile f(folders.homeFile(relative));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace contexttest
