// The chart axis: the panel's geometry, bars and scales as the chart
// objects see them, and the interaction they may ask for.
#include "quote/chart/chart_axis.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "quote/chart/base_chart_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/input_name.h"

namespace Orvex {

namespace {

// A box whose text (a chart object's, gateway messages among them) shows as
// typed: sized by its rich-text form, which renders the same, then set
// plain, so markup in it is never taken for formatting.
int plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
  CMessageBox box(parent, icon, Qt::convertFromPlainText(text), QCoreApplication::applicationName(), buttons);
  box.msg->setTextFormat(Qt::PlainText);
  box.msg->setText(text);
  return box.exec();
}


// Compared with panelType() in datatype() and getMaxMinPrice(), which answer 0 and false for a
// panel of another type.
constexpr int kKLineChart = 8;
constexpr int kIntradayChart = 7;

QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// Length of the longest prefix of `text` no longer than `size` bytes that
// ends on a UTF-8 character boundary.
int cutAtCharacter(const QByteArray& text, int size) {
  // With the three-byte characters "价格" (6 bytes) and a size of 5, bytes 5 and 4 are continuation
  // bytes, so n steps back to 3 and only the first character is kept.
  if (text.size() <= size)
    return text.size();
  int n = size;
  while (n > 0 && (uchar(text[n]) & 0xC0) == 0x80)
    --n;
  return n;
}

}  // namespace

// The panel is held as a plain pointer and never deleted here, so it must outlive every call on
// the axis.
CChartAxis::CChartAxis(CBaseChartPanel* owner) : panel(owner) {}

CChartAxis::~CChartAxis() = default;

int CChartAxis::region() const {
  // setCurrentRegion stores any number; clamping here keeps the regions[] lookups of the geometry
  // getters in bounds.
  return std::clamp(currentRegion, 0, CBaseChartPanel::kMaxRegions - 1);
}

// A K-line panel gives 4, a multi-day intraday view 3, and a single intraday day 1 or 2 depending
// on its date.
int CChartAxis::datatype() const {
  if (panel->panelType() == kKLineChart)
    return 4;
  if (panel->panelType() != kIntradayChart)
    return 0;
  if (panel->multiDayView)
    return 3;
  const int shown = panel->shownDate();
  // A shown date of 0 counts as the current day, so the communicator is not asked.
  if (shown == 0)
    return 1;
  CQuoteComm* comm = panel->context().quoteLink().communicator();
  // Without a communicator the date is -1, which a real shown date cannot equal, so the answer is
  // then 2.
  const int open = comm ? comm->GetMarketOpenDate(panel->currentStock().setcode) : -1;
  return shown == open ? 1 : 2;
}

bool CChartAxis::getMaxMinPrice(double& low, double& high) {
  if (panel->panelType() == kIntradayChart) {
    // The intraday scale is symmetric: a base of 10 and a half range of 0.5 give 9.5 to 10.5.
    low = panel->basePrice - panel->priceHalfRange;
    high = panel->basePrice + panel->priceHalfRange;
    return true;
  }
  if (panel->panelType() == kKLineChart) {
    // Prices are read from region 0, whichever region is current.
    low = panel->regions[0].minValue;
    high = panel->regions[0].maxValue;
    return true;
  }
  return false;
}

const char* CChartAxis::getScreenId() const {
  // The member keeps the bytes alive after the return; the pointer holds only until the next call
  // replaces them.
  screenId_ = panel->screenGroup();
  return screenId_.constData();
}

const char* CChartAxis::getMessageGroup() const {
  messageGroup_ = panel->messageGroup();
  return messageGroup_.constData();
}

double CChartAxis::x() const { return panel->regions[region()].plotRect.x(); }
double CChartAxis::y() const { return panel->regions[region()].plotRect.y(); }
double CChartAxis::width() const { return panel->regions[region()].plotRect.width(); }
double CChartAxis::height() const { return panel->regions[region()].plotRect.height(); }
double CChartAxis::captionHeight() const {
  const ChartRegion& r = panel->regions[region()];
  return r.plotRect.y() - r.rect.y();
}
double CChartAxis::itemDistance() const { return panel->itemDistance; }
double CChartAxis::itemWidth() const { return panel->itemWidth; }

void CChartAxis::objectChanged(IChartObject* object) {
  // Type 0 is what the downcast relies on. The repaint below happens for other types and for null
  // too.
  if (object && object->type() == 0)
    panel->ChangGS(currentRegion, static_cast<CChartSelfIndexObject*>(object), true);
  if (QWidget* host = panel->host())
    host->update();
}

void CChartAxis::objectDeleted(IChartObject* object) { panel->RegionSubOne(currentRegion, object); }

int CChartAxis::changeCursorType(int shape) {
  QWidget* host = panel->host();
  // A cursor is pushed even without a host, so the returned token is a valid index into the stack.
  cursorStack.append(host ? host->cursor() : QCursor());
  if (host)
    host->setCursor(QCursor(Qt::CursorShape(shape)));
  return cursorStack.size() - 1;
}

void CChartAxis::restoreCursorType(int token) {
  QWidget* host = panel->host();
  if (token >= 0 && token < cursorStack.size()) {
    if (host)
      host->setCursor(cursorStack[token]);
    // Cursors saved after the token go as well: with tokens 0, 1 and 2 out, restoring 1 leaves
    // just entry 0, and token 2 is no longer valid.
    cursorStack.resize(token);
    return;
  }
  // An unknown token drops the host's own cursor and voids all outstanding tokens.
  if (host)
    host->unsetCursor();
  cursorStack.clear();
}

void CChartAxis::showTip(const char* text) {
  QWidget* host = panel->host();
  const QRect area = panel->regions[region()].rect.toRect();
  QToolTip::showText(QCursor::pos(), utf8(text), host, area);
}

int CChartAxis::chooseFrom(const char** items, const char** shortcuts, int* checked, bool checkable) {
  QMenu menu(panel->host());
  QList<QAction*> actions;
  // The list ends at a null pointer. A plain menu also ends at an empty string, while a checkable
  // one keeps it as an entry.
  for (int i = 0; items && items[i] && (checkable || *items[i]); ++i) {
    QAction* action = menu.addAction(utf8(items[i]));
    if (shortcuts && shortcuts[i] && *shortcuts[i])
      action->setShortcut(QKeySequence(utf8(shortcuts[i]), QKeySequence::NativeText));
    if (checkable) {
      action->setCheckable(true);
      // The checked list ends at a negative number: {0, 2, -1} ticks the first and third entries.
      for (int k = 0; checked && checked[k] >= 0; ++k)
        if (checked[k] == i)
          action->setChecked(true);
    }
    actions.append(action);
  }
  if (actions.isEmpty())
    return -1;
  // An entry triggered while the menu runs counts as chosen too (exec
  // returns only what was clicked).
  QAction* triggered = nullptr;
  QObject::connect(&menu, &QMenu::triggered, &menu, [&triggered](QAction* a) { triggered = a; });
  QAction* chosen = menu.exec(QCursor::pos());
  // Actions were appended in item order, so the position is the item's index; a dismissed menu
  // looks up null and gives -1.
  return actions.indexOf(chosen ? chosen : triggered);
}

int CChartAxis::makeChoices(const char** items, const char** shortcuts) {
  return chooseFrom(items, shortcuts, nullptr, false);
}

int CChartAxis::makeCheckableChoices(const char** items, const char** shortcuts, int* checked) {
  return chooseFrom(items, shortcuts, checked, true);
}

void CChartAxis::makeAlert(const char* text) {
  plainBox(panel->host(), QMessageBox::Information, utf8(text), QMessageBox::Ok);
}

bool CChartAxis::makeConfirm(const char* text) {
  return plainBox(panel->host(), QMessageBox::Question, utf8(text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool CChartAxis::makePrompt(const char* title, const char* label, char* buffer, int size) {
  if (!buffer || size <= 0)
    return false;
  CInputName dialog(panel->host());
  // The buffer's old content is the initial text; strnlen stops at size, so a missing NUL is
  // tolerated.
  dialog.InitDlg(utf8(title), utf8(label), QString::fromUtf8(buffer, int(strnlen(buffer, size_t(size)))));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Room is always left for the closing NUL; a cut never splits a character.
  const QByteArray text = dialog.inputText().toUtf8();
  const int n = cutAtCharacter(text, size - 1);
  std::memcpy(buffer, text.constData(), size_t(n));
  // At least one byte remains here because n is at most size - 1. A cancelled dialog returned
  // earlier, leaving the buffer as it was.
  std::memset(buffer + n, 0, size_t(size - n));
  return true;
}

double CChartAxis::getXpos(int item) const {
  const QVector<double>& xs = panel->xPositions;
  // Limited by both numbers so that xs is not read past its end when it holds fewer positions than
  // visibleCount.
  const int shown = std::min(panel->visibleCount, xs.size());
  if (shown <= 0)
    return 0;
  const int i = item - panel->firstItem;
  if (i >= 0 && i < shown)
    return xs[i];
  // With a pitch of 8, a first shown bar 100 at x 50 puts bar 98 at 50 - 2 * 8 = 34.
  const double pitch = panel->itemWidth + panel->itemDistance;
  if (i < 0)
    return xs[0] + i * pitch;
  return xs[shown - 1] + (i - (shown - 1)) * pitch;
}

double CChartAxis::getYpos(double value, int region, int object) const {
  // A negative region or object stands for the current one.
  return panel->GetYPosOfRegion(region < 0 ? currentRegion : region, value,
                                object < 0 ? currentObject : object);
}

// The panel counts from the first shown bar; adding firstItem gives the series index that getXpos
// and getItemValue take.
int CChartAxis::getItemNo(double x) const { return panel->GetItemNoFromX(x) + panel->firstItem; }

bool CChartAxis::getItemValue(int item, AnalyData& bar) const {
  // On false the caller's bar is left untouched.
  if (item < 0 || item >= panel->itemCount || !panel->bars)
    return false;
  bar = panel->bars[item];
  return true;
}

}  // namespace Orvex
