#pragma once
// Shared by the transfer page's tests: the page's dialogs answered and
// recorded (notices, confirmations), and rows of the gateway's answers.

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>

#include "testing/dialog_responder.h"

namespace transfertest {

struct Shown {
  QString title, text;
};

// The next dialog: its title and text kept, accepted or declined.
inline void answerNext(orvex::testing::DialogResponder& responder, QList<Shown>* seen, bool accept = true) {
  responder.act([seen, accept](QDialog* dialog) {
    const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
    seen->append({dialog->windowTitle(), text ? text->text() : QString()});
    dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
  });
}

inline QJsonObject fundRow(const QString& fundid, const QString& money, const QString& seq,
                           const QString& bank = QStringLiteral("工商银行"), const QString& code = "3004") {
  return QJsonObject{{"fundid", fundid}, {"moneytype", money},  {"fundseq", seq},
                     {"fundbal", ".5"},  {"fundavl", "100.00"}, {"maxdraw", "90.00"},
                     {"bankname", bank}, {"bankcode", code}};
}

inline QJsonObject bankRow(const QString& fundid, const QString& bank, const QString& code, const QString& money,
                           const QString& source = "0", const QString& pwdflag = "1") {
  return QJsonObject{{"fundid", fundid}, {"bankname", bank},      {"bankcode", code},
                     {"moneytype", money}, {"sourcetype", source}, {"bankpwdflag", pwdflag}};
}

}  // namespace transfertest
