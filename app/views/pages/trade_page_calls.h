#pragma once
// The page editor's calls into a trade page (CZoTradePage of the trade
// module's libraries). The program does not link those libraries: pages
// arrive from the loaded trade module, are recognised by class name and
// driven through their virtual operations only. Each call does nothing (or
// gives nothing) for a widget that is not a trade page.

#include <QByteArray>
#include <QString>

class QWidget;

namespace orvex::pages {

bool isTradePage(const QWidget* widget);
QWidget* tradePageCaption(QWidget* page);
QString tradePageElementInfo(QWidget* page);
void tradePageSetScreenGroup(QWidget* page, const QByteArray& group);
void tradePageSetMessageGroup(QWidget* page, const QByteArray& group);
void tradePageSetGroupTopic(QWidget* page, const QByteArray& topic);

}  // namespace orvex::pages
