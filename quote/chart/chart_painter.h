#pragma once
// How a chart object draws into the one region of the chart it belongs to.
// IChartPainter is the contract with the chart-marks plug-in, whose
// objects are built against this header: its slot order and parameter
// types are binary, add nothing and reorder nothing. CChartPainter is its
// one implementation: the chart makes one per region paint, sets the
// object being drawn and calls the object's paintIt with it.
//
// Colours (`long long` rgb) carry a QRgb in their low 32 bits of which only
// red, green and blue count: the colour drawn is always opaque. A negative
// value means the current indicator colour for the tip and title texts and
// colouring by rise and fall for volume sticks; elsewhere -1 is white.
// Texts are UTF-8. The painter owns nothing. GUI thread, inside a paint.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QColor>

class QPainter;

namespace Orvex {

class CBaseChartPanel;
class IChartObject;

class IChartPainter {
 public:
  virtual ~IChartPainter() {}  // slots 0 and 1

  virtual bool hasOverlapedStock() const = 0;
  virtual int currentBar() const = 0;
  // The automatic colour sequence ZB1 .. ZB20 and explicit colours.
  virtual void changeZbColor() = 0;
  virtual void changeZbColor(long long rgb) = 0;
  virtual int saveZbColor() = 0;
  virtual void restoreZbColor(int counter) = 0;
  // A line's name at the height of its first shown value; the next piece
  // of the region's title line; an overlaid stock's name in the title line.
  virtual void drawZbTipText(double* values, const char* text, long long rgb) = 0;
  virtual void drawTitleText(const char* text, long long rgb) = 0;
  virtual void drawStockInfo(const tagCodeWithMultiNames& stock) = 0;
  // Price bars (`outputs` are the coloured-K-line signals) and the special
  // price charts.
  virtual void drawHisLine(const AnalyData* bars, double** outputs, bool overlay) = 0;
  virtual void drawSpecialLine(int kind) = 0;
  // Formula output, arrays by absolute bar index.
  virtual void drawZbLine(int line, const double* values, double width) = 0;
  virtual void drawKLine(int line, const double* open, const double* high, const double* low,
                         const double* close, double width) = 0;
  virtual void drawPolyLine(int line, const double* cond, const double* price, int style,
                            double width) = 0;
  virtual void drawLine(int line, const double* cond1, const double* price1, const double* cond2,
                        const double* price2, const double* expand, int style, double width) = 0;
  virtual void drawStick(int line, const double* values, double width) = 0;
  virtual void drawColorStick(int line, const double* values) = 0;
  virtual void drawLineStick(int line, const double* values, double width) = 0;
  virtual void drawVolStick(int line, const double* values, long long rgb) = 0;
  virtual void drawStickLine(int line, const double* cond, const double* price1, const double* price2,
                             double width, const double* empty) = 0;
  virtual void draw3DStickLine(int line, const double* cond, const double* price1,
                               const double* price2, double width, const double* empty) = 0;
  virtual void draw3DStickLineEx(int line, const double* cond, const double* price1,
                                 const double* price2, double width, const double* type,
                                 const char* colourName) = 0;
  virtual void drawCircleDot(int line, const double* values, double width) = 0;
  virtual void drawCrossDot(int line, const double* values, double width) = 0;
  virtual void drawPointDot(int line, const double* values, double width) = 0;
  // Trading signals (the bool is not used) and the marks at the bottom of
  // the price region.
  virtual void drawBuySignal(bool, const double* signal) = 0;
  virtual void drawSellSignal(bool, const double* signal) = 0;
  virtual void drawGbbq(const double* flags) = 0;
  virtual void drawGgbw(const double* flags) = 0;
  virtual void drawThunder(const double* flags, const double* counts) = 0;
  virtual void drawBand(int line, const double* values1, const double* values2, long long rgb1,
                        long long rgb2) = 0;
  virtual void drawOX(int line, const double* a, const double* b, double size) = 0;
  virtual void drawNumber(int line, const double* cond, const double* price, const double* number,
                          int decimals) = 0;
  virtual void drawNumberFix(int line, const double* cond, double x, double y, int type,
                             const double* number) = 0;
  virtual void drawIcon(int line, const double* cond, const double* price, int icon, bool above) = 0;
  virtual void drawIcon(int line, int bar, double price, int icon, bool above) = 0;
  virtual void drawText(int line, const double* cond, const double* price, const char* text) = 0;
  virtual void drawTextFix(int line, const double* cond, double x, double y, int type,
                           const char* text) = 0;
  virtual void drawTextAbs(int line, double x, double y, const char* text) = 0;
  virtual void drawTextRelate(int line, double x, double y, const char* text) = 0;
  virtual void fillBackground(int line, const double* cond1, const double* cond2, const double* type,
                              long long rgb1, long long rgb2) = 0;
  virtual void fillAllBackground(int line, bool horizontal, long long rgb1, long long rgb2) = 0;
  // Always 10 conditions (null where the formula gives none) and 10 colours.
  virtual void fillRgn(int line, const double* price1, const double* price2, double** conds,
                       const long long* rgbs) = 0;
  virtual void fillFloatRgn(int line, const double* price, const double* width, double** conds,
                            const long long* rgbs) = 0;
};

class ORVEX_EXPORT CChartPainter : public IChartPainter {
 public:
  CChartPainter(CBaseChartPanel* panel, QPainter& painter, int region, int currentBar);
  ~CChartPainter() override;
  CChartPainter(const CChartPainter&) = delete;
  CChartPainter& operator=(const CChartPainter&) = delete;

  // The object (and its index in the region's list) the next calls draw for.
  void setCurrentObject(IChartObject* object, int index);

  // The opaque colour of an rgb value (its low 32 bits).
  static QColor colourOf(long long rgb);

  bool hasOverlapedStock() const override;
  int currentBar() const override;
  void changeZbColor() override;
  void changeZbColor(long long rgb) override;
  int saveZbColor() override;
  void restoreZbColor(int counter) override;
  void drawZbTipText(double* values, const char* text, long long rgb) override;
  void drawTitleText(const char* text, long long rgb) override;
  void drawStockInfo(const tagCodeWithMultiNames& stock) override;
  void drawHisLine(const AnalyData* bars, double** outputs, bool overlay) override;
  void drawSpecialLine(int kind) override;
  void drawZbLine(int line, const double* values, double width) override;
  void drawKLine(int line, const double* open, const double* high, const double* low,
                 const double* close, double width) override;
  void drawPolyLine(int line, const double* cond, const double* price, int style, double width) override;
  void drawLine(int line, const double* cond1, const double* price1, const double* cond2,
                const double* price2, const double* expand, int style, double width) override;
  void drawStick(int line, const double* values, double width) override;
  void drawColorStick(int line, const double* values) override;
  void drawLineStick(int line, const double* values, double width) override;
  void drawVolStick(int line, const double* values, long long rgb) override;
  void drawStickLine(int line, const double* cond, const double* price1, const double* price2,
                     double width, const double* empty) override;
  void draw3DStickLine(int line, const double* cond, const double* price1, const double* price2,
                       double width, const double* empty) override;
  void draw3DStickLineEx(int line, const double* cond, const double* price1, const double* price2,
                         double width, const double* type, const char* colourName) override;
  void drawCircleDot(int line, const double* values, double width) override;
  void drawCrossDot(int line, const double* values, double width) override;
  void drawPointDot(int line, const double* values, double width) override;
  void drawBuySignal(bool, const double* signal) override;
  void drawSellSignal(bool, const double* signal) override;
  void drawGbbq(const double* flags) override;
  void drawGgbw(const double* flags) override;
  void drawThunder(const double* flags, const double* counts) override;
  void drawBand(int line, const double* values1, const double* values2, long long rgb1,
                long long rgb2) override;
  void drawOX(int line, const double* a, const double* b, double size) override;
  void drawNumber(int line, const double* cond, const double* price, const double* number,
                  int decimals) override;
  void drawNumberFix(int line, const double* cond, double x, double y, int type,
                     const double* number) override;
  void drawIcon(int line, const double* cond, const double* price, int icon, bool above) override;
  void drawIcon(int line, int bar, double price, int icon, bool above) override;
  void drawText(int line, const double* cond, const double* price, const char* text) override;
  void drawTextFix(int line, const double* cond, double x, double y, int type,
                   const char* text) override;
  void drawTextAbs(int line, double x, double y, const char* text) override;
  void drawTextRelate(int line, double x, double y, const char* text) override;
  void fillBackground(int line, const double* cond1, const double* cond2, const double* type,
                      long long rgb1, long long rgb2) override;
  void fillAllBackground(int line, bool horizontal, long long rgb1, long long rgb2) override;
  void fillRgn(int line, const double* price1, const double* price2, double** conds,
               const long long* rgbs) override;
  void fillFloatRgn(int line, const double* price, const double* width, double** conds,
                    const long long* rgbs) override;

 private:
  friend class ChartPainterTestAccess;

  static constexpr int kRegionColours = 10;

  // Buy (true) or sell arrows under the low or over the high.
  void drawSignal(const double* signal, bool buy);
  // Images at the bottom of region 0 where `flags` holds; `image` picks
  // the image of a bar.
  template <class F>
  void drawBottomMarks(const double* flags, double minSize, F image);
  // One title piece at (titleX, titleY) in the current pen. The line ends
  // at the region's right edge: a piece that would cross it into the axis
  // labels is left out, and every piece after it.
  void drawTitlePiece(const QString& text);

  QPainter& painter;
  CBaseChartPanel* panel;
  IChartObject* currentObject = nullptr;
  int region;
  int objectIndex = 0;
  int currentBar_;
  int colourCounter = 0;
  int overlapCount = 0;
  QColor currentColour;
  double titleX;
  double titleY;
  bool titleFull = false;
};

}  // namespace Orvex
