// The lock of a form whose requests change the account: which events lock
// and free it, that its buttons follow, and that only the user's own edits
// free a form whose outcome is unknown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "trade/credit/send_guard.h"

namespace {

using State = CSendGuard::State;

// A guard with one button to lock and three kinds of field to watch. `page` is declared first and
// the guard last, so the guard is destroyed before the page and the child widgets it was told
// about.
struct Form {
  QWidget page;
  QPushButton* button = new QPushButton(QStringLiteral("确定"), &page);
  QLineEdit* amount = new QLineEdit(&page);
  QComboBox* account = new QComboBox(&page);
  QSpinBox* quantity = new QSpinBox(&page);
  CSendGuard guard{&page};

  Form() {
    account->addItems({QStringLiteral("A1"), QStringLiteral("A2")});
    // A QSpinBox ends at 99 by default, which would clamp the 500 set in the edits test; the wide
    // range also leaves room for one more digit.
    quantity->setRange(0, 100000);
    guard.addButton(button);
    guard.watch(amount);
    guard.watch(account);
    guard.watch(quantity);
  }
};

// One event and the state the guard must be in right after it; `what` only names the step in a
// failure message.
struct Step {
  const char* what;
  std::function<void(CSendGuard&)> act;
  State after;
};

// Each case is a path through the states. The one freed by a change runs Sending, Unknown,
// Unknown, Ready, Sending: the refused begin() in the middle must leave the state as it was.
TEST(SendGuard, LocksWhileOutAndAfterATimeOutUntilRefreshedOrChanged) {
  const Step begin{"begin", [](CSendGuard& g) { EXPECT_TRUE(g.begin()); }, State::Sending};
  const Step refused{"begin refused", [](CSendGuard& g) { EXPECT_FALSE(g.begin()); }, State::Sending};
  // done() also serves for a request that was never sent, so the last case reuses this step.
  const Step answered{"answer", [](CSendGuard& g) { g.done(); }, State::Ready};
  const Step timedOut{"time-out", [](CSendGuard& g) { g.timedOut(); }, State::Unknown};
  const Step stillUnknown{"begin after time-out", [](CSendGuard& g) { EXPECT_FALSE(g.begin()); }, State::Unknown};
  const Step refreshed{"refreshed", [](CSendGuard& g) { g.refreshed(); }, State::Ready};
  const Step changed{"changed", [](CSendGuard& g) { g.changed(); }, State::Ready};
  // The same call as in `changed`, with another outcome: while a request is out, an edit must not
  // free the form, or it could be sent twice.
  const Step changeWhileOut{"changed while out", [](CSendGuard& g) { g.changed(); }, State::Sending};
  const Step refreshWhileOut{"refreshed while out", [](CSendGuard& g) { g.refreshed(); }, State::Sending};
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"an answer frees", {begin, refused, answered, begin}},
      {"a time-out keeps it until refreshed", {begin, timedOut, stillUnknown, refreshed, begin}},
      {"a time-out keeps it until changed", {begin, timedOut, stillUnknown, changed, begin}},
      {"nothing but the answer frees a request out", {begin, changeWhileOut, refreshWhileOut, answered}},
      {"a request not sent frees at once", {begin, answered, begin, answered}},
  };
  for (const auto& c : cases) {
    Form form;
    for (const Step& step : c.steps) {
      step.act(form.guard);
      EXPECT_EQ(form.guard.state(), step.after) << c.name << ": " << step.what;
      // The button follows Ready alone, so Sending and Unknown must both disable it.
      EXPECT_EQ(form.button->isEnabled(), step.after == State::Ready) << c.name << ": " << step.what;
    }
  }
}

TEST(SendGuard, OnlyTheUsersEditsFreeAFormWhoseOutcomeIsUnknown) {
  Form form;
  form.page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.page));
  QSignalSpy states(&form.guard, &CSendGuard::stateChanged);
  // begin() refuses in Unknown, so done() first brings the guard back to Ready. The ASSERT leaves
  // only this lambda, which is why the loop below wraps the call in ASSERT_NO_FATAL_FAILURE.
  const auto lockedAgain = [&] {
    form.guard.done();
    ASSERT_TRUE(form.guard.begin());
    form.guard.timedOut();
  };
  lockedAgain();
  // The page's own changes (an answer filling the form) free nothing.
  form.amount->setText(QStringLiteral("1000"));
  // Leaves A2 chosen, so that Key_Up below has A1 to move to; from the first item it would change
  // nothing.
  form.account->setCurrentIndex(1);
  form.quantity->setValue(500);
  EXPECT_EQ(form.guard.state(), State::Unknown);
  EXPECT_FALSE(form.button->isEnabled());

  const struct {
    const char* field;
    std::function<void()> edit;
  } edits[] = {
      {"amount typed", [&] { QTest::keyClicks(form.amount, QStringLiteral("5")); }},
      {"account chosen", [&] {
         form.account->setFocus();
         QTest::keyClick(form.account, Qt::Key_Up);
       }},
      {"quantity typed", [&] { QTest::keyClicks(form.quantity, QStringLiteral("7")); }},
  };
  for (const auto& e : edits) {
    ASSERT_NO_FATAL_FAILURE(lockedAgain());
    e.edit();
    EXPECT_EQ(form.guard.state(), State::Ready) << e.field;
    EXPECT_TRUE(form.button->isEnabled()) << e.field;
  }
  // The three rounds of the loop alone make nine changes: Sending, Unknown and Ready in each.
  EXPECT_GE(states.count(), 9) << "each lock and release is told";
}

TEST(SendGuard, AButtonGoneBeforeTheGuardIsSkipped) {
  Form form;
  auto* extra = new QPushButton(&form.page);
  form.guard.addButton(extra);
  // The guard still has this button on its list when begin() and done() go over it, and the other
  // button must be switched all the same.
  delete extra;
  ASSERT_TRUE(form.guard.begin());
  EXPECT_FALSE(form.button->isEnabled());
  form.guard.done();
  EXPECT_TRUE(form.button->isEnabled());
}

}  // namespace
