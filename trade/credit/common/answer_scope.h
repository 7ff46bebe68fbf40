#pragma once
// How this library's pages take an answer: the handler works on its own
// copy of the answer, which lives until the handler has returned, and what
// it puts off with later() (the notice of the outcome, follow-up queries)
// runs once it has returned: notices first, then follow-ups, each in the
// order given and only while its context object lives. A notice runs a
// nested event loop; the session may delete the request and the answer it
// delivered meanwhile, and other answers may arrive: none of that reaches
// a handler that is half way through.
//
//   credit::onAnswer(request, this, &CPage::handleRsp);
//   void CPage::handleRsp(const QelmTrade::IResponse* rsp) {
//     ...state from rsp...
//     credit::later(this, [text] { notice(text); }, credit::After::Notice);
//     credit::later(this, [this] { sendQuery(); });
//   }
//
// Outside a handler later() runs the call at once. GUI thread only.

#include <QObject>

#include <functional>

#include "common/controls/trade_interface.h"

namespace credit {

enum class After { Notice, FollowUp };

// Runs `handler` on a copy of `answer` (null stays null) as one answer's
// handling, then what it put off.
void handleAnswer(const QelmTrade::IResponse* answer, const std::function<void(const QelmTrade::IResponse*)>& handler);

// `call` once the answer being handled is done with (at once when none is).
void later(QObject* context, std::function<void()> call, After kind = After::FollowUp);

// True while an answer's handler runs.
bool handlingAnswer();

// A query asked again after an answer (a follow-up, later), unless the
// trader cannot take it then (requestsCanGo): it could not go, and every
// refusal would bring its own "请求失败!" after the outcome's notice. The
// page of `context` asks its queries again once the link is ready.
void askAgain(QelmTrade::ITrade* trade, QObject* context, std::function<void()> query);

// The request's OnResponse reaches `handler` of `receiver` through
// handleAnswer, on the receiver's thread.
template <class Receiver>
void onAnswer(QelmTrade::IRequest* request, Receiver* receiver,
              void (Receiver::*handler)(const QelmTrade::IResponse*)) {
  QObject::connect(request, &QelmTrade::IRequest::OnResponse, receiver,
                   [receiver, handler](const QelmTrade::IResponse* answer) {
                     handleAnswer(answer, [receiver, handler](const QelmTrade::IResponse* copy) {
                       (receiver->*handler)(copy);
                     });
                   });
}

}  // namespace credit
