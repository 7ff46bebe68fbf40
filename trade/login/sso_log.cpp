/*
 * Gives the log text of an answer, with a fixed text for null.
 */
#include "trade/login/sso_log.h"

#include "trade/session/log_copy.h"

namespace zocore {

std::string answerLogText(const QelmTrade::IResponse* answer) {
  return answer ? zocomm::answerLogCopy(answer->ToString()) : std::string("<no answer>");
}

}  // namespace zocore
