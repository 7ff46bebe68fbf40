#pragma once
// ParsePanelAttibute: one "attr" element of a layout file into a panel
// attribute id and its JSON value. "key" (integer) is required; then by the
// key's range: 1000-1001 "color" integer; 2000-2001 "family" (required),
// "pt" and "weight" (default -1), "italic" (default false) into {"family",
// "size", "weight", "italic"}; 3000-3018 "value" boolean; 4000-4035 "value"
// integer; 5000-5008 "value" text; 6001 non-empty "code" and "setcode" into
// a stock object (the code cut to 32 bytes, the market to 8 bits); 6003 and
// 6004 one stock object per complete child "stock"; 6005 non-empty "code",
// "nset" and "region" into {"set", "code", "region"}. Any other key leaves
// `value` as it was and succeeds. False when "key" or a required attribute
// is missing (the key is stored once read).

#include <QJsonValue>

class TiXmlElement;

bool ParsePanelAttibute(const TiXmlElement* element, int& key, QJsonValue& value);
