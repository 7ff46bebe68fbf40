#pragma once
// A chart painter for tests of chart objects: every call is one journal
// line ("icon 0:4:1 ZB1", with the indicator colour in force), title pieces
// as text@colour; the icon series, indicator lines and tip texts are also
// kept with their values (the first `seriesLength` of each array).

#include <QString>
#include <QStringList>

#include <vector>

#include "quote/chart/chart_painter.h"

namespace orvex::testing {

class RecordingChartPainter : public Orvex::IChartPainter {
 public:
  explicit RecordingChartPainter(int bar = -1, bool overlaid = false) : bar_(bar), overlaid_(overlaid) {}
  bool hasOverlapedStock() const override { return overlaid_; }
  int currentBar() const override { return bar_; }
  void changeZbColor() override {
    ++changes_;
    colour_ = QStringLiteral("ZB%1").arg(counter_++ % 20 + 1);
  }
  void changeZbColor(long long rgb) override { colour_ = QString::number(rgb, 16); }
  int saveZbColor() override { return counter_; }
  void restoreZbColor(int c) override {
    counter_ = c;
    colour_ = QStringLiteral("ZB%1").arg(c % 20 + 1);
  }
  void drawZbTipText(double* values, const char* text, long long rgb) override {
    log("tip", text);
    tips.push_back({QString::fromUtf8(text), series(values), rgb});
  }
  void drawTitleText(const char* text, long long rgb) override {
    titles << QString::fromUtf8(text) + "@" + (rgb < 0 ? colour_ : QString::number(rgb, 16));
  }
  void drawStockInfo(const Orvex::tagCodeWithMultiNames&) override { titles << "<stock>"; }
  void drawHisLine(const Orvex::AnalyData* b, double**, bool overlay) override {
    log("hisline", overlay ? "overlay" : "main", b != nullptr);
  }
  void drawSpecialLine(int kind) override { log("special", QString::number(kind)); }
  void drawZbLine(int i, const double* values, double w) override {
    log("zbline", QString::number(i), w);
    lines.push_back({i, series(values), w});
  }
  void drawKLine(int i, const double*, const double*, const double*, const double*, double) override {
    log("kline", QString::number(i));
  }
  void drawPolyLine(int i, const double*, const double*, int, double) override { log("polyline", QString::number(i)); }
  void drawLine(int i, const double*, const double*, const double*, const double*, const double*, int,
                double) override {
    log("drawline", QString::number(i));
  }
  void drawStick(int i, const double*, double) override { log("stick", QString::number(i)); }
  void drawColorStick(int i, const double*) override { log("colorstick", QString::number(i)); }
  void drawLineStick(int i, const double*, double) override { log("linestick", QString::number(i)); }
  void drawVolStick(int i, const double*, long long rgb) override {
    log("volstick", QString::number(i) + ":" + QString::number(rgb));
  }
  void drawStickLine(int i, const double*, const double*, const double*, double w, const double*) override {
    log("stickline", QString::number(i), w);
  }
  void draw3DStickLine(int i, const double*, const double*, const double*, double, const double*) override {
    log("stickline3d", QString::number(i));
  }
  void draw3DStickLineEx(int i, const double*, const double*, const double*, double, const double*,
                         const char*) override {
    log("stickline3dex", QString::number(i));
  }
  void drawCircleDot(int i, const double*, double) override { log("circle", QString::number(i)); }
  void drawCrossDot(int i, const double*, double) override { log("cross", QString::number(i)); }
  void drawPointDot(int i, const double*, double) override { log("point", QString::number(i)); }
  void drawBuySignal(bool, const double*) override { log("buy", ""); }
  void drawSellSignal(bool, const double*) override { log("sell", ""); }
  void drawGbbq(const double*) override { log("gbbq", ""); }
  void drawGgbw(const double*) override { log("ggbw", ""); }
  void drawThunder(const double*, const double*) override { log("thunder", ""); }
  void drawBand(int i, const double*, const double*, long long a, long long b) override {
    log("band", QStringLiteral("%1:%2:%3").arg(i).arg(a, 0, 16).arg(b, 0, 16));
  }
  void drawOX(int i, const double*, const double*, double) override { log("ox", QString::number(i)); }
  void drawNumber(int i, const double*, const double*, const double*, int d) override {
    log("number", QStringLiteral("%1:%2").arg(i).arg(d));
  }
  void drawNumberFix(int i, const double*, double, double, int, const double*) override {
    log("numberfix", QString::number(i));
  }
  void drawIcon(int i, const double* cond, const double* price, int icon, bool above) override {
    log("icon", QStringLiteral("%1:%2:%3").arg(i).arg(icon).arg(above));
    icons.push_back({i, series(cond), series(price), icon, above});
  }
  void drawIcon(int i, int bar, double price, int icon, bool above) override {
    log("icon1", QString::number(i));
    barIcons.push_back({i, bar, price, icon, above});
  }
  void drawText(int i, const double*, const double*, const char* text) override {
    log("text", QStringLiteral("%1:%2").arg(i).arg(QString::fromUtf8(text)));
  }
  void drawTextFix(int i, const double*, double, double, int, const char*) override { log("textfix", QString::number(i)); }
  void drawTextAbs(int i, double, double, const char*) override { log("textabs", QString::number(i)); }
  void drawTextRelate(int i, double, double, const char*) override { log("textrel", QString::number(i)); }
  void fillBackground(int i, const double*, const double*, const double*, long long, long long) override {
    log("fillback", QString::number(i));
  }
  void fillAllBackground(int i, bool h, long long, long long) override {
    log("fillallback", QStringLiteral("%1:%2").arg(i).arg(h));
  }
  void fillRgn(int i, const double*, const double*, double** conds, const long long* rgbs) override {
    QStringList pairs;
    for (int k = 0; k < 10; ++k)
      pairs << (conds[k] ? QString::number(rgbs[k], 16) : QStringLiteral("-"));
    log("fillrgn", QString::number(i) + ":" + pairs.join(','));
  }
  void fillFloatRgn(int i, const double*, const double*, double**, const long long*) override {
    log("floatrgn", QString::number(i));
  }

  QStringList calls;   // drawing calls with the colour in force
  QStringList titles;  // title pieces: text@colour

  // Series are copied with `seriesLength` values (0: not copied).
  int seriesLength = 0;
  struct Icons {
    int line;
    std::vector<double> cond, price;
    int icon;
    bool above;
  };
  struct Line {
    int line;
    std::vector<double> values;
    double width;
  };
  struct Tip {
    QString text;
    std::vector<double> values;
    long long rgb;
  };
  std::vector<Icons> icons;  // the series form of drawIcon
  struct BarIcon {
    int line, bar;
    double price;
    int icon;
    bool above;
  };
  std::vector<BarIcon> barIcons;  // the one-bar form of drawIcon
  std::vector<Line> lines;   // drawZbLine
  std::vector<Tip> tips;     // drawZbTipText
  int colourChanges() const { return changes_; }

 private:
  std::vector<double> series(const double* values) const {
    return values && seriesLength > 0 ? std::vector<double>(values, values + seriesLength) : std::vector<double>();
  }
  void log(const char* what, const QString& arg, double w = 0) {
    calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(what), arg, colour_) +
                 (w ? QStringLiteral(" w%1").arg(w) : QString());
  }
  int bar_;
  bool overlaid_;
  int counter_ = 0;
  int changes_ = 0;  // calls of changeZbColor()
  QString colour_ = QStringLiteral("ZB1");
};

}  // namespace orvex::testing
