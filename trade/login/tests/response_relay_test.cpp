// Answer delivery through zocore::onResponse when the handler runs an
// event loop of its own: a modal box in which the request (and with it
// the relay) is destroyed, on the answer's own thread and queued from
// another. Under AddressSanitizer a relay that touches itself after its
// handler fails here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <thread>

#include "common/dialogs/message_box.h"
#include "testing/dialog_responder.h"
#include "trade/login/response_relay.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"

namespace {

enum class During { Nothing, ModalBoxDestroysRequest, HandlerDeletesRequest, ContextGoesFirst };

struct RelayCase {
  const char* name;
  bool fromOtherThread;
  During during;
  int expectedCalls;
};

const RelayCase kRelayCases[] = {
    {"plain answer", false, During::Nothing, 1},
    {"plain answer from another thread", true, During::Nothing, 1},
    {"modal box destroys the request", false, During::ModalBoxDestroysRequest, 1},
    {"modal box destroys the request, answer queued", true, During::ModalBoxDestroysRequest, 1},
    {"handler deletes the request", false, During::HandlerDeletesRequest, 1},
    {"context gone before the answer", true, During::ContextGoesFirst, 0},
};

}  // namespace

TEST(ResponseRelay, HandlerThatRunsAnEventLoopNeverOutlivesTheRelay) {
  for (const RelayCase& c : kRelayCases) {
    SCOPED_TRACE(c.name);
    orvex::testing::DialogResponder responder;
    auto context = std::make_unique<QObject>();
    QPointer<CRtsRequest> request = new CRtsRequest();
    CRtsResponse answer("{\"code\":0,\"success\":true,\"msg\":\"\"}", "rts");
    int calls = 0;
    ASSERT_TRUE(zocore::onResponse(request, context.get(), [&](const QelmTrade::IResponse* got) {
      ++calls;
      EXPECT_EQ(got, &answer);
      if (c.during == During::HandlerDeletesRequest) {
        delete request.data();
      } else if (c.during == During::ModalBoxDestroysRequest) {
        // Inside the box's loop the request goes, its relay's deferred
        // deletion runs, and only then does the box close.
        responder.act([&](QDialog* box) {
          QTimer::singleShot(0, box, [&, box] {
            delete request.data();
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
          });
        });
        CMessageBox::message(nullptr, QMessageBox::Warning, QStringLiteral("请求失败"), QMessageBox::Ok);
        EXPECT_TRUE(request.isNull());
      }
    }));
    if (c.during == During::ContextGoesFirst) context.reset();

    if (c.fromOtherThread) {
      CRtsRequest* target = request;
      std::thread other([target, &answer] { emit target->OnResponse(&answer); });
      other.join();
      // The queued call runs here.
      QCoreApplication::processEvents();
    } else {
      emit request->OnResponse(&answer);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_EQ(responder.pending(), 0);
    // A second emission reaches no handler: the relay delivers once.
    if (request) {
      emit request->OnResponse(&answer);
      QCoreApplication::processEvents();
      EXPECT_EQ(calls, c.expectedCalls);
      delete request.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
