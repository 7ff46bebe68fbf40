#pragma once
// What a failed login step tells the user: the gateway's own message when
// it gives one, otherwise what happened in words (time-out, link down,
// gateway client not started, refused with its code). Never empty. GUI
// thread (it asks the trader's gate for the link state).

#include <QString>

#include "common/controls/trade_interface.h"

namespace zocore {

// The state "CONNECTION_STATUS" of the trader's gate reports.
enum class GatewayState { Ready = 0, NoLink = 1, NotStarted = 2, Unknown = -1 };
GatewayState gatewayState();

// Text of a failed answer; a null answer (none came) is told by the state.
QString failureText(const QelmTrade::IResponse* answer);
// Text when no answer came at all.
QString noAnswerText();

// The one main-log line of a failed login attempt.
void logLoginFailure(const QString& account, const QString& text);

}  // namespace zocore
