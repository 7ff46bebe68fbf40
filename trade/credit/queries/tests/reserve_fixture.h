#pragma once
// The scripted trader with one logged-in credit account whose user record
// carries the customer code, the credit business account and the user
// code, for the reservation and delivery models' tests.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"

namespace credittest {

class ReserveFixture : public ::testing::Test {
 protected:
  ReserveFixture() {
    session = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->client_id = "000120000888";
    info->credit_fundid_full = "1300120000889";
    info->user_code = "U7001";
  }
  // The label text of a dialog's message (plain dialogs and CZoDialog).
  static QString message(QDialog* dialog) {
    const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
    return text ? text->text() : QString();
  }

  // The next dialog is accepted (or rejected) after its title and
  // message are kept in `shown`.
  struct Shown {
    QString title, text;
  };
  void reply(orvex::testing::DialogResponder& responder, bool accept = true) {
    responder.act([this, accept](QDialog* d) {
      shown.append({d->windowTitle(), message(d)});
      if (accept)
        d->accept();
      else
        d->reject();
    });
  }

  QList<Shown> shown;
  orvex::testing::ScriptedTrade trade;
  orvex::testing::ScriptedSession* session;
};

}  // namespace credittest
