#pragma once
// A request the gateway refused, as every sending page says it: what failed
// in the page's own words, the gateway's reason and the gateway's code, e.g.
// "委托失败：证券600036不允许办理该业务（错误代码：-150）". The reason is the
// gateway's text without its bracketed codes and braces, in the interface
// language; it is plain text wherever it is shown. GUI thread only.

#include <QString>

namespace QelmTrade {
class IResponse;
}

namespace credit {

// The gateway's code of a refusal: the answer's error code; where that is
// none or the generic -1, the first bracketed code of the text if it
// carries one ("[-150]…" gives -150, "-990[-150906090]…" -150906090); ""
// when neither gives one.
QString refusalCode(int errorCode, const QString& gatewayText);

// "<failed>：<reason>（错误代码：<code>）"; without a reason or a code its part
// goes. `failed` is the page's words, e.g. tr("还款失败").
QString refusalText(const QString& failed, const QString& gatewayText, int errorCode);
QString refusalText(const QString& failed, const QelmTrade::IResponse* answer);

}  // namespace credit
