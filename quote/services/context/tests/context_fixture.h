#pragma once
// A quote-analysis context over temporary application and home folders with
// a small installation, the fake quote link, an in-memory credential store
// and the recording stand-ins, all writing to one journal.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "quote/services/context/orvex_context.h"
#include "testing/call_journal.h"
#include "testing/context_standins.h"
#include "testing/fake_quote_link.h"
#include "testing/temp_folders.h"

namespace contexttest {

// Two markets, two quote servers (levels 1 and 2).
extern const QByteArray kSystemXml;

// The formula data provider the fixture's contexts register (answers no data).
int testDataProvider(const char* code, short market, short kind, void* buffer, int count,
                     int64_t from, int64_t to, char adjust, void* extra);

class ContextFixture : public ::testing::Test {
 protected:
  ContextFixture();
  ~ContextFixture() override;

  // A new context over the fake quote link; the previous one is given up
  // first.
  Orvex::COrvexGlobal& makeContext();
  // The same over the library's own link and quote communicator (quotes
  // stays null).
  Orvex::COrvexGlobal& makeContextWithCommunicator();
  void writeApp(const QString& relative, const QByteArray& text);
  // config/system.xml with `markets` (its <Market> elements) and one quote
  // server, 127.0.0.1 at `port`; with `level2` it is listed as a Level-2
  // server too.
  void writeLoopbackSystem(quint16 port, const QByteArray& markets, bool level2 = false);
  void writeHome(const QString& relative, const QByteArray& text);
  QByteArray readHome(const QString& relative) const;

  orvex::testing::TempFolders folders;
  orvex::testing::CallJournal journal;
  orvex::testing::RecordingFormulaEditor editor{&journal};
  orvex::testing::RecordingFormulaEngine engine{&journal};
  orvex::testing::FakeQuoteLink* quotes = nullptr;  // owned by the context
  // Runs on the hooks of every context made, after the fixture's stand-ins.
  std::function<void(Orvex::ContextHooks&)> adjustHooks;
  std::unique_ptr<Orvex::COrvexGlobal> context;

 private:
  Orvex::COrvexGlobal& build(bool fakeLink);
  QString appName_, organization_;
};

}  // namespace contexttest
