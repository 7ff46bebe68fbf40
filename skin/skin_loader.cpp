/*
 * Turns the XML elements of a skin into the colours, fonts and settings of a tagSkinConfigItem.
 * loadConfigItem drives the work: it finds the child elements and hands them to the readers for
 * colours, fonts and the settings groups, which copy what they find into the item. What the XML
 * leaves out keeps the value the item already had, so the item's earlier contents act as defaults.
 * Colours and fonts are stored by name, and a repeated name replaces the earlier entry.
 */
#include "skin/skin_loader.h"

#include <QFile>
#include <QFontDatabase>

#include <tinyxml.h>

#include "skin/skin_values.h"
#include "common/platform/file_kind.h"

namespace OrvexSkin {

namespace {

bool hasText(const char* text) { return text && *text; }

QString utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// An absent attribute leaves the field untouched instead of resetting it to false. The field is
// atomic, so the new value goes in through store().
void readBool(const TiXmlElement* e, const char* name, std::atomic<bool>& field) {
  if (const char* v = e->Attribute(name))
    field.store(parseBool(v));
}

void readInt(const TiXmlElement* e, const char* name, int& field) {
  if (const char* v = e->Attribute(name))
    field = parseInt(v);
}

// Takes the first style the database lists for the family. A family without styles is requested
// with an empty style name, so the result is then Qt's choice of substitute.
QFont databaseFont(const QString& family, int size) {
  QFontDatabase db;
  const QStringList styles = db.styles(family);
  return db.font(family, styles.isEmpty() ? QString() : styles.first(), size);
}

}  // namespace

void loadColors(const TiXmlElement* element, QHash<QString, QColor>& colors) {
  if (!element)
    return;
  for (const TiXmlElement* c = element->FirstChildElement("color"); c;
       c = c->NextSiblingElement("color")) {
    const char* name = c->Attribute("name");
    const char* value = c->Attribute("color");
    if (hasText(name) && hasText(value))
      colors.insert(utf8(name), parseColor(value));
  }
}

void loadFontFiles(const TiXmlElement* element, const QString& root,
                   QHash<QString, int>& registrations) {
  if (!element)
    return;
  for (const TiXmlElement* f = element->FirstChildElement("file"); f;
       f = f->NextSiblingElement("file")) {
    if (!hasText(f->GetText()))
      continue;
    const QString name = utf8(f->GetText());
    QFile file(root + name);
    // A file that cannot be opened gets no entry at all, unlike a font that Qt rejects.
    if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "skin"))
      continue;
    registrations.insert(name, QFontDatabase::addApplicationFontFromData(file.readAll()));
  }
}

void loadFonts(const TiXmlElement* element, QHash<QString, QFont>& fonts) {
  if (!element)
    return;
  for (const TiXmlElement* f = element->FirstChildElement("font"); f;
       f = f->NextSiblingElement("font")) {
    const char* name = f->Attribute("name");
    const char* family = f->Attribute("family");
    if (!hasText(name) || !hasText(family))
      continue;
    const char* px = f->Attribute("px");
    // The px value is passed as a point size, which is what lets GetFont rescale the font for a
    // device. Without the attribute the size is 14.
    QFont font = databaseFont(utf8(family), px ? parseInt(px) : 14);
    // Set explicitly, so the weight does not depend on which style databaseFont happened to pick.
    font.setWeight(parseBool(f->Attribute("bold")) ? QFont::Bold : QFont::Normal);
    fonts.insert(utf8(name), font);
  }
}

void loadAnalyConfig(const TiXmlElement* e, tagSkinConfigItem& item) {
  if (!e)
    return;
  readInt(e, "axis_flag", item.chartAxisFlags);
  readBool(e, "axis_use_self_color", item.chartUseAxisColor);
  readBool(e, "axis_text_use_kp", item.chartAxisTextUseKP);
  readBool(e, "frame_first_line_draw_dot", item.chartFrameFirstLineDot);
  // The mere presence of axis_date_use_chinese, whatever its value, decides whether the format is
  // read.
  if (e->Attribute("axis_date_use_chinese"))
    readInt(e, "axis_date_format", item.chartAxisDateFormat);
  if (e->Attribute("axis_date_step_use_chinese"))
    readInt(e, "axis_date_step_format", item.chartAxisDateStepFormat);
  const char* lineColor = e->Attribute("axis_inner_line_color");
  const char* lineType = e->Attribute("axis_inner_line_type");
  // Colour and line type change only as a pair, so a lone attribute cannot mix with the other half
  // of an earlier setting.
  if (lineColor && lineType) {
    item.chartInnerLineColor = utf8(lineColor);
    item.chartInnerLineStyle = parseInt(lineType);
  }
}

void loadDynamicConfig(const TiXmlElement* e, tagSkinConfigItem& item) {
  if (!e)
    return;
  readInt(e, "axis_flag", item.dynamicAxisFlags);
  readInt(e, "frame_grid_line_type", item.dynamicGridLineStyle);
  readInt(e, "frame_hour_line_type", item.dynamicHourLineStyle);
  readBool(e, "frame_draw_bold_baseline", item.dynamicBoldBaseLine);
  readBool(e, "frame_vol_use_single_color", item.dynamicVolSingleColor);
  readBool(e, "show_price_info", item.dynamicShowPriceInfo);
  readBool(e, "axis_show_date", item.dynamicAxisShowDate);
  readBool(e, "axis_show_max_value", item.dynamicAxisShowMaxValue);
}

void loadReportConfig(const TiXmlElement* e, tagSkinConfigItem& item) {
  if (!e)
    return;
  readBool(e, "draw_select_col", item.gridDrawSelectCol);
  readBool(e, "draw_grid_line", item.gridDrawGridLine);
  readBool(e, "draw_full_select_row", item.gridDrawFullSelectRow);
}

// The element must not be null, because its children are looked up without a check.
void loadConfigItem(const TiXmlElement* e, const QString& root, tagSkinConfigItem& item) {
  const TiXmlElement* sheet = e->FirstChildElement("StyleSheet");
  if (sheet && hasText(sheet->GetText()))
    item.styleSheet = utf8(sheet->GetText());
  loadColors(e->FirstChildElement("colors"), item.colors);
  const TiXmlElement* fonts = e->FirstChildElement("fonts");
  // Must run before loadFonts: databaseFont can find a packaged family only once its file is
  // registered.
  loadFontFiles(fonts, root, item.fontFiles);
  loadFonts(fonts, item.fonts);
  if (const TiXmlElement* stock = e->FirstChildElement("stock"))
    readInt(stock, "style", item.stockInfoStyle);
  loadAnalyConfig(e->FirstChildElement("analy"), item);
  loadDynamicConfig(e->FirstChildElement("dynamic"), item);
  loadReportConfig(e->FirstChildElement("report"), item);
}

}  // namespace OrvexSkin
