#include "testing/recording_chart_axis.h"

#include <algorithm>
#include <cstring>

namespace orvex::testing {

namespace {

QString text(const char* s) { return s ? QString::fromUtf8(s) : QStringLiteral("(null)"); }

// Items up to a null entry (and, unless `stopAtEmpty` is false, an empty
// one), joined by "|".
QString list(const char** items, bool stopAtEmpty) {
  if (!items)
    return QStringLiteral("(null)");
  QStringList out;
  for (int i = 0; items[i] && (!stopAtEmpty || items[i][0]); ++i)
    out << QString::fromUtf8(items[i]);
  return out.join('|');
}

QString number(double v) { return QString::number(v, 'g', 17); }

}  // namespace

RecordingChartAxis::~RecordingChartAxis() {
  if (destroyed)
    *destroyed = true;
}

int RecordingChartAxis::datatype() const {
  calls << "datatype";
  return dataType;
}

bool RecordingChartAxis::getMaxMinPrice(double& lowOut, double& highOut) {
  calls << "getMaxMinPrice";
  if (!hasPriceRange)
    return false;
  lowOut = low;
  highOut = high;
  return true;
}

const char* RecordingChartAxis::getScreenId() const {
  calls << "getScreenId";
  return screenId.constData();
}

const char* RecordingChartAxis::getMessageGroup() const {
  calls << "getMessageGroup";
  return messageGroup.constData();
}

double RecordingChartAxis::x() const {
  calls << "x";
  return area.x();
}

double RecordingChartAxis::y() const {
  calls << "y";
  return area.y();
}

double RecordingChartAxis::width() const {
  calls << "width";
  return area.width();
}

double RecordingChartAxis::height() const {
  calls << "height";
  return area.height();
}

double RecordingChartAxis::captionHeight() const {
  calls << "captionHeight";
  return caption;
}

double RecordingChartAxis::itemDistance() const {
  calls << "itemDistance";
  return distance;
}

double RecordingChartAxis::itemWidth() const {
  calls << "itemWidth";
  return barWidth;
}

void RecordingChartAxis::objectChanged(Orvex::IChartObject* object) {
  calls << QStringLiteral("objectChanged:%1").arg(object ? object->type() : -1);
  if (onChanged)
    onChanged(object);
}

void RecordingChartAxis::objectDeleted(Orvex::IChartObject* object) {
  calls << QStringLiteral("objectDeleted:%1").arg(object ? object->type() : -1);
  if (onDeleted)
    onDeleted(object);
}

int RecordingChartAxis::changeCursorType(int shape) {
  calls << QStringLiteral("changeCursorType:%1").arg(shape);
  cursors.append(shape);
  return cursors.size() - 1;
}

void RecordingChartAxis::restoreCursorType(int token) {
  calls << QStringLiteral("restoreCursorType:%1").arg(token);
  if (token >= 0 && token < cursors.size())
    cursors.resize(token);
  else
    cursors.clear();
}

void RecordingChartAxis::showTip(const char* tip) { calls << "showTip:" + text(tip); }

int RecordingChartAxis::makeChoices(const char** items, const char** shortcuts) {
  calls << "makeChoices:" + list(items, true) + ";" + list(shortcuts, true);
  if (onModal) onModal(QStringLiteral("makeChoices"));
  return choice;
}

int RecordingChartAxis::makeCheckableChoices(const char** items, const char** shortcuts, int* checked) {
  QStringList marks;
  for (int i = 0; checked && checked[i] >= 0; ++i)
    marks << QString::number(checked[i]);
  calls << "makeCheckableChoices:" + list(items, false) + ";" + list(shortcuts, false) + ";" +
               marks.join(',');
  return choice;
}

void RecordingChartAxis::makeAlert(const char* message) {
  calls << "makeAlert:" + text(message);
  if (onModal) onModal(QStringLiteral("makeAlert"));
}

bool RecordingChartAxis::makeConfirm(const char* question) {
  calls << "makeConfirm:" + text(question);
  if (onModal) onModal(QStringLiteral("makeConfirm"));
  return confirm;
}

bool RecordingChartAxis::makePrompt(const char* title, const char* label, char* buffer, int size) {
  calls << QStringLiteral("makePrompt:%1;%2;%3;%4")
               .arg(text(title), text(label), text(buffer))
               .arg(size);
  if (!promptAccepted || !buffer || size <= 0)
    return false;
  // As strncpy copies, but always ending in a NUL byte.
  std::memset(buffer, 0, size_t(size));
  std::memcpy(buffer, promptAnswer.constData(), size_t(std::min(promptAnswer.size(), size - 1)));
  return true;
}

double RecordingChartAxis::getXpos(int item) const {
  calls << QStringLiteral("getXpos:%1").arg(item);
  return xOf ? xOf(item) : area.x() + (item + 0.5) * (barWidth + distance);
}

double RecordingChartAxis::getYpos(double value, int region, int object) const {
  calls << QStringLiteral("getYpos:%1,%2,%3").arg(number(value)).arg(region).arg(object);
  return yOf ? yOf(value, region, object) : area.bottom() - value;
}

int RecordingChartAxis::getItemNo(double xPos) const {
  calls << "getItemNo:" + number(xPos);
  return itemAt ? itemAt(xPos) : int((xPos - area.x()) / (barWidth + distance));
}

bool RecordingChartAxis::getItemValue(int item, Orvex::AnalyData& bar) const {
  calls << QStringLiteral("getItemValue:%1").arg(item);
  if (item < 0 || item >= bars.size())
    return false;
  bar = bars[item];
  return true;
}

}  // namespace orvex::testing
