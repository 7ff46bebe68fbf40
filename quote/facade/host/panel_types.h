#pragma once
// Panel kinds, variants and attribute ids: plain numbers, as layout files,
// view schemes and bus messages store them. An attribute's id fixes the
// JSON form of its value:
//
//   1000-1001 colour (integer 0xRRGGBB)     2000-2001 font object
//   3000-3018 bool   4000-4035 integer      5000-5008 text
//   6001 the panel's stock {"setcode", "code"}, 6002 another stock
//   6003, 6004, 6006, 6013 stock arrays     6005 formula {"set", "code"}
//   6007 similar-K match   6008 similar-K forecast (3 arrays of 15)
//   6009 CXQN, 6010-6011 JHJJ, 6012 ZTZY, 6014 strategy-pool lists
//   6015 interval statistics {"name", "start", "end", "tjmap"}

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QHash>
#include <QJsonValue>

namespace Orvex {

using PanelType = int;
using PanelStyle = int;
using PanelAttibute = int;
using PanelAttibutes = QHash<PanelAttibute, QJsonValue>;

// Attribute ids the host treats specially.
constexpr PanelAttibute kAttributeStock = 6001;          // delivered after create
constexpr PanelAttibute kAttributeStockList = 6003;
constexpr PanelAttibute kAttributeLinkedStockList = 6006;  // reaches panels as 6003

// Dynamic property names of a host's link groups: "__screen_group__",
// "__message_group__", "__inner_group__", "__outer_group__".
ORVEX_EXPORT extern const QByteArray PROPERTY_SCREEN_GROUP;
ORVEX_EXPORT extern const QByteArray PROPERTY_MESSAGE_GROUP;
ORVEX_EXPORT extern const QByteArray PROPERTY_INNER_GROUP;
ORVEX_EXPORT extern const QByteArray PROPERTY_OUTER_GROUP;

}  // namespace Orvex
