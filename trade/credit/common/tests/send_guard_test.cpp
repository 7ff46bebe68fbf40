// The lock of a form whose requests change the account: which events lock
// and free it, that its buttons follow, that an unknown outcome is freed
// only by a refresh asked since whose answer listed, never by an edit of
// the form or by an answer that came before the refresh was asked.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "common/controls/trade_interface.h"
#include "trade/credit/common/send_guard.h"
#include "trade/session/rts_response.h"

namespace {

using State = CSendGuard::State;

// A model's progress signal, as the pages' models report.
class Reporter : public QObject {
  Q_OBJECT
 signals:
  // The count carries the outcome: 0 or more is a list that arrived, -1 a time-out, -2 a query
  // still running, -3 one refused or not sent. Because the class declares Q_OBJECT in a .cpp file,
  // the moc file has to be included at the end.
  void dataUpdated(int cnt, QString msg);
};

// One form with its guard, built new for each case. The page is declared first because the button,
// the field and the guard are given its address, and it is destroyed last. The page owns the
// button and the field as their parent.
struct Form {
  QWidget page;
  QPushButton* button = new QPushButton(QStringLiteral("确定"), &page);
  QLineEdit* amount = new QLineEdit(&page);
  Reporter query;
  CSendGuard guard{&page};

  Form() {
    guard.addButton(button);
    // Ties the guard to the model's signal, so the steps below can report an outcome by emitting
    // it, without calling the guard.
    guard.follow(&query);
  }
};

// One action and the state the guard must be in right after it; a case is a list of these run in
// order on the same form.
struct Step {
  const char* what;
  std::function<void(Form&)> act;
  State after;
};

TEST(SendGuard, AnUnknownOutcomeIsFreedOnlyByARefreshThatListed) {
  const Step begin{"begin", [](Form& f) { EXPECT_TRUE(f.guard.begin(QStringLiteral("420411"))); }, State::Sending};
  // A second begin() while a request is out returns false and changes nothing, which is what stops
  // an order from being sent twice.
  const Step refused{"begin refused", [](Form& f) { EXPECT_FALSE(f.guard.begin()); }, State::Sending};
  const Step answered{"answer", [](Form& f) { f.guard.done(); }, State::Ready};
  const Step timedOut{"time-out", [](Form& f) { f.guard.timedOut(); }, State::Unknown};
  const Step stillUnknown{"begin after the time-out", [](Form& f) { EXPECT_FALSE(f.guard.begin()); },
                          State::Unknown};
  // Only this call moves Unknown to Checking, and only in Checking does a reported list free the
  // form.
  const Step asked{"refresh asked", [](Form& f) { f.guard.refreshAsked(); }, State::Checking};
  const Step stillChecking{"begin while checking", [](Form& f) { EXPECT_FALSE(f.guard.begin()); },
                           State::Checking};
  // Builds a step that emits the given count. The count is captured by value, because the step
  // runs long after this call has returned.
  const auto reported = [](const char* what, int count, State after) {
    return Step{what, [count](Form& f) { emit f.query.dataUpdated(count, QString()); }, after};
  };
  // Types into a real field of the page, so any reaction of the guard to edits would show as a
  // changed state.
  const Step edited{"the user edits the form", [](Form& f) { QTest::keyClicks(f.amount, QStringLiteral("5")); },
                    State::Unknown};
  // Asking for a refresh during Sending is ignored. If it led to Checking, the list reported next
  // would free the form with its request still unanswered.
  const Step askedWhileOut{"refresh asked while out", [](Form& f) { f.guard.refreshAsked(); }, State::Sending};
  // The main path: begin gives Sending, the time-out Unknown, the refresh Checking; -2 keeps
  // Checking, and 3 rows give Ready. With -1 or -3 the guard falls back to Unknown, from where a
  // new refresh can be asked.
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"an answer frees", {begin, refused, answered, begin}},
      {"a request not sent frees at once", {begin, answered, begin, answered}},
      {"a refresh that listed frees", {begin, timedOut, stillUnknown, asked, stillChecking,
                                       reported("querying", -2, State::Checking),
                                       reported("rows", 3, State::Ready), begin}},
      {"an empty list is an answer too", {begin, timedOut, asked, reported("no rows", 0, State::Ready)}},
      {"a refresh timing out keeps it", {begin, timedOut, asked, reported("time-out", -1, State::Unknown),
                                         stillUnknown, asked, reported("rows", 1, State::Ready)}},
      {"a refresh refused or not sent keeps it", {begin, timedOut, asked, reported("refused", -3, State::Unknown)}},
      {"the page's own query after the time-out frees nothing",
       {begin, timedOut, reported("rows", 2, State::Unknown), stillUnknown}},
      {"an edit frees nothing", {begin, timedOut, edited, stillUnknown}},
      {"nothing but the answer frees a request out",
       {begin, askedWhileOut, reported("rows", 2, State::Sending), answered}},
  };
  for (const auto& c : cases) {
    Form form;
    form.page.show();
    for (const Step& step : c.steps) {
      step.act(form);
      EXPECT_EQ(form.guard.state(), step.after) << c.name << ": " << step.what;
      // The button is enabled in Ready alone; Sending, Unknown and Checking all keep it disabled.
      EXPECT_EQ(form.button->isEnabled(), step.after == State::Ready) << c.name << ": " << step.what;
    }
  }
}

// A refusal such as -150 is a definite answer and frees the form just as a success does. The two
// -9999 answers leave open whether the request took effect, so the form stays locked.
TEST(SendGuard, TheSessionsTimeOutAndLostLinkAnswersAreUnknownOthersAnswered) {
  const struct {
    const char* text;
    bool unknown;
  } answers[] = {
      {R"({"code":-9999,"success":false,"msg":"RTS Time out!"})", true},
      {R"({"code":-9999,"success":false,"msg":"network error!"})", true},
      {R"({"code":-150,"success":false,"msg":"[-150]证券代码不存在"})", false},
      {R"({"code":0,"success":true,"msg":"ok","data":[]})", false},
  };
  for (const auto& a : answers) {
    Form form;
    ASSERT_TRUE(form.guard.begin());
    const CRtsResponse answer(a.text, R"({"type":1})");
    // The return value tells the caller that the outcome is unknown, so true means "still locked",
    // not "answered well".
    EXPECT_EQ(form.guard.answered(&answer), a.unknown) << a.text;
    EXPECT_EQ(form.guard.unknown(), a.unknown) << a.text;
    EXPECT_EQ(form.button->isEnabled(), !a.unknown) << a.text;
  }
}

TEST(SendGuard, EachLockAndReleaseIsToldAndAButtonGoneIsSkipped) {
  Form form;
  auto* extra = new QPushButton(&form.page);
  form.guard.addButton(extra);
  // Deleted while still registered: each state change below goes through the buttons and must pass
  // over this one instead of using a dangling pointer.
  delete extra;
  QSignalSpy states(&form.guard, &CSendGuard::stateChanged);
  ASSERT_TRUE(form.guard.begin());
  form.guard.timedOut();
  form.guard.refreshAsked();
  // Reports the refresh directly, without the followed signal; true stands for a list that
  // arrived.
  form.guard.refreshAnswered(true);
  // One signal for each move: Sending, Unknown, Checking, Ready. The spy is made after the buttons
  // were added, so set-up is not counted.
  EXPECT_EQ(states.count(), 4);
  EXPECT_TRUE(form.button->isEnabled());
}

}  // namespace

#include "send_guard_test.moc"
