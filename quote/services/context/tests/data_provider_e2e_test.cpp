// End to end: bars the loopback quote server sends are stored in the local
// history; a formula kernel fed by the data provider computes MA(CLOSE,5)
// over them with the function plug-in of the application folder.
#include <QDir>
#include <QFile>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/quote_market.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteMarket;
using orvex::testing::waitUntil;

namespace {

class ProviderEndToEnd : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    orvex::testing::serveMarket(server, market);
    writeLoopbackSystem(server.port(), "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/>"
                                       "<Market setcode=\"1\" id=\"SH\" name=\"上海\"/>");
    ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
    ASSERT_TRUE(QFile::copy(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
  }
  std::shared_ptr<QuoteMarket> market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
  orvex::testing::LoopbackQuoteServer server;
};

}  // namespace

TEST_F(ProviderEndToEnd, AMovingAverageOverTheServersBarsMatchesTheirMean) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  ASSERT_TRUE(ctx.Connect("", 1));
  ASSERT_TRUE(waitUntil([&] { return ctx.IsInitialized() && ctx.SelfFace(); }));

  // The stock's day bars by date range, into the local history.
  const QVector<orvex::testing::CodedBar> days = market->dayBars(*market->find(1, "600000"));
  CQuoteComm& comm = ctx.communication();
  CQuoteRequest* request = comm.GetAnalyData(tagCode{1, "600000"}, long_short(days.first().time),
                                             long_short(days.last().time), PERIOD_DAY, 1);
  ASSERT_NE(request, nullptr);
  std::atomic<bool> answered{false};  // answered on the receive thread
  QObject::connect(request, &CQuoteRequest::response, [&] { answered = true; });
  ASSERT_TRUE(comm.SendRequest(request));
  ASSERT_TRUE(waitUntil([&] { return answered.load(); }));

  // The engine asks the provider, as the context registers it by default.
  RegisterDataIO(&CalcCallBackFunc);
  ICalcKernel* k = NewCalcKernel();
  ASSERT_TRUE(k->SetFormularScript("M:MA(CLOSE,5);")) << k->GetLastErr();
  ASSERT_EQ(k->InputData(0, kPeriodDay, 1, "600000", nullptr, 0, 0, nullptr, nullptr), days.size());
  EXPECT_EQ(k->pHisDat[days.size() - 1].llTime, days.last().time * 1000000000LL);
  ASSERT_TRUE(k->ReCalc());
  int n = 0;
  OutVarInfo* out = k->GetOutPut(n);
  ASSERT_EQ(n, 1);
  double* values = nullptr;
  std::memcpy(&values, out[0].pData, sizeof values);
  ASSERT_NE(values, nullptr);
  for (int i = 4; i < days.size(); ++i) {
    double sum = 0;
    for (int j = i - 4; j <= i; ++j)
      sum += double(days[j].close) / 1000.0;
    EXPECT_NEAR(values[i], sum / 5, 1e-9) << i;
  }
  DelCalcKernel(k);
}
