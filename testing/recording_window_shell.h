#pragma once
// A trade window shell stand-in that records every call as one line
// ("closeMainWnd", "getMainWnd <id> <create> <mode>", ...) and answers with
// what the test set. It installs itself while it lives.

#include <QString>
#include <QWidget>

#include "testing/call_journal.h"
#include "trade/module/window_shell.h"

namespace orvex::testing {

class RecordingWindowShell : public zocomm::WindowShell {
 public:
  RecordingWindowShell() { zocomm::setWindowShell(this); }
  ~RecordingWindowShell() override { zocomm::setWindowShell(nullptr); }

  void setTrader(QelmTrade::ITrade* trader) override {
    this->trader = trader;
    journal.add(QStringLiteral("setTrader"));
  }
  QWidget* getMainWnd(const QString& id, bool create, int mode) override {
    journal.add(QStringLiteral("getMainWnd %1 %2 %3").arg(id).arg(create).arg(mode));
    return window;
  }
  QString getWndCurCustid(const QString& id) override {
    journal.add(QStringLiteral("getWndCurCustid ") + id);
    return currentCustId;
  }
  void showAccount(const QString& id, const QString& custId) override {
    journal.add(QStringLiteral("showAccount %1 %2").arg(id, custId));
  }
  bool closeMainWnd() override {
    journal.add(QStringLiteral("closeMainWnd"));
    return true;
  }
  QWidget* LoadModuleWidget(const QString& module, const QString& type,
                            const QString& custId) override {
    journal.add(QStringLiteral("LoadModuleWidget %1|%2|%3").arg(module, type, custId));
    return nullptr;
  }

  CallJournal journal;
  QelmTrade::ITrade* trader = nullptr;
  QWidget* window = nullptr;     // what getMainWnd answers
  QString currentCustId;         // what getWndCurCustid answers
};

}  // namespace orvex::testing
