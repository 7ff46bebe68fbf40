#include "trade/credit/common/answer_scope.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/request_link.h"

namespace credit {

namespace {

struct Deferred {
  QPointer<QObject> context;
  std::function<void()> call;
};

struct Scope {
  QList<Deferred> notices;
  QList<Deferred> followUps;
};

// The handlers running now, innermost last: a notice's loop may deliver
// another answer, whose handling is a scope of its own.
std::vector<Scope*>& scopes() {
  static std::vector<Scope*> running;
  return running;
}

void runAll(const QList<Deferred>& calls) {
  for (const Deferred& deferred : calls)
    if (deferred.context) deferred.call();
}

}  // namespace

void handleAnswer(const QelmTrade::IResponse* answer, const std::function<void(const QelmTrade::IResponse*)>& handler) {
  const std::unique_ptr<QelmTrade::IResponse> copy(answer ? answer->clone() : nullptr);
  Scope scope;
  scopes().push_back(&scope);
  handler(copy.get());
  scopes().pop_back();
  // An answer handled inside another handler (one the trade module had
  // kept, given during a hand-over) waits for that one too.
  if (!scopes().empty()) {
    scopes().back()->notices += scope.notices;
    scopes().back()->followUps += scope.followUps;
    return;
  }
  runAll(scope.notices);
  runAll(scope.followUps);
}

void later(QObject* context, std::function<void()> call, After kind) {
  if (!call) return;
  if (scopes().empty()) {
    if (context) call();
    return;
  }
  Scope* scope = scopes().back();
  (kind == After::Notice ? scope->notices : scope->followUps).append({context, std::move(call)});
}

bool handlingAnswer() { return !scopes().empty(); }

void askAgain(QelmTrade::ITrade* trade, QObject* context, std::function<void()> query) {
  if (!query) return;
  later(context, [trade, context = QPointer<QObject>(context), query = std::move(query)] {
    // Asked once the link is ready.
    if (trade && !requestsCanGo(trade)) {
      CCreditPage::askWhenLinked(context);
      return;
    }
    query();
  });
}

}  // namespace credit
