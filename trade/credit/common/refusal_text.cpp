#include "trade/credit/common/refusal_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "common/controls/trade_interface.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace credit {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CreditRefusal", text); }

}  // namespace

QString refusalCode(int errorCode, const QString& gatewayText) {
  const bool generic = errorCode == 0 || errorCode == -1;
  if (!generic) return QString::number(errorCode);
  // A bracketed number is the gateway's own code.
  static const QRegularExpression bracketed(QStringLiteral("\\[\\s*(-?[0-9]+)\\s*\\]"));
  const QRegularExpressionMatch match = bracketed.match(gatewayText);
  if (match.hasMatch()) return match.captured(1);
  return errorCode == 0 ? QString() : QString::number(errorCode);
}

QString refusalText(const QString& failed, const QString& gatewayText, int errorCode) {
  const QString reason = CTranslator::format(CZoDialog::getErrorMsg(gatewayText, false)).trimmed();
  const QString code = refusalCode(errorCode, gatewayText);
  QString text = failed;
  if (!reason.isEmpty()) text += tr("：") + reason;
  if (!code.isEmpty()) text += tr("（错误代码：%1）").arg(code);
  return text;
}

QString refusalText(const QString& failed, const QelmTrade::IResponse* answer) {
  if (!answer) return failed;
  const char* text = answer->errmsg();
  return refusalText(failed, QString::fromUtf8(text ? text : ""), answer->errorcode());
}

}  // namespace credit
