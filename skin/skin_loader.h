#pragma once
// Readers of the skin.xml elements. Each does nothing for a null element and
// changes only what the element's present attributes name.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include "skin/skin_config.h"

class TiXmlElement;

namespace OrvexSkin {

void loadColors(const TiXmlElement* element, QHash<QString, QColor>& colors);
// Registers the "file" entries (paths inside the package at `root`) as
// application fonts; a rejected font is recorded with id -1.
void loadFontFiles(const TiXmlElement* element, const QString& root,
                   QHash<QString, int>& registrations);
void loadFonts(const TiXmlElement* element, QHash<QString, QFont>& fonts);
void loadAnalyConfig(const TiXmlElement* element, tagSkinConfigItem& item);
void loadDynamicConfig(const TiXmlElement* element, tagSkinConfigItem& item);
void loadReportConfig(const TiXmlElement* element, tagSkinConfigItem& item);

// Fills `item` from the children of a "skin" or "style" element.
void loadConfigItem(const TiXmlElement* element, const QString& root,
                    tagSkinConfigItem& item);

}  // namespace OrvexSkin
