#pragma once
// The credit pages' waits, with their designed values; tests shrink them.
// GUI thread only.

namespace credit {

struct CreditSettings {
  // The account caption bar's timer: the lock is looked at again after it.
  int relockMs = 10000;
  // How often the code-chain files are checked for a newer copy.
  int codeFileCheckMs = 60000;
  // How long a count-down notice waits before taking the focus back.
  int focusDelayMs = 1000;
  // The pause after each request of a batch (orders, cancels).
  int batchPauseMs = 10;
  // The bank balance: the wait between asking the bank and reading its answer.
  int bankBalanceDelayMs = 5000;
  // The least time between two publications of a long walk's rows.
  int walkPublishMs = 250;
  // How often a page looks whether the trading gateway's link is up; one
  // that comes back asks the page's queries again.
  int linkPollMs = 1000;
};

CreditSettings& creditSettings();

}  // namespace credit
