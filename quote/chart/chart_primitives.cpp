// The drawing family of the chart panel. The chart painter forwards every
// painter call to one of these; the members draw nothing until their
// drawing is built.
#include <QPainter>

#include "quote/chart/base_chart_panel.h"

namespace Orvex {

void CBaseChartPanel::DrawZBLine(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::DrawHisLine(QPainter&, int, int, const AnalyData*, double**, bool, int, int, int, int,
                                  int) {}
void CBaseChartPanel::DrawStick(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::xPloyLine(QPainter&, int, int, int, const double*, const double*, QColor, double, int) {
}
void CBaseChartPanel::xDrawLine(QPainter&, int, int, int, const double*, const double*, const double*,
                                const double*, const double*, QColor, double, int) {}
void CBaseChartPanel::xDrawBand(QPainter&, int, int, int, const double*, const double*, QColor, QColor) {}
void CBaseChartPanel::xDrawNumber(QPainter&, int, int, int, const double*, const double*, const double*, int,
                                  QColor) {}
void CBaseChartPanel::xDrawNumberFix(QPainter&, int, int, int, const double*, double, double, int,
                                     const double*, QColor) {}
void CBaseChartPanel::xDrawTextex(QPainter&, int, int, int, QColor) {}
void CBaseChartPanel::xDrawText(QPainter&, int, int, int, const double*, const double*, const char*, QColor) {
}
void CBaseChartPanel::xDrawTextFix(QPainter&, int, int, int, const double*, double, double, int, const char*,
                                   QColor) {}
void CBaseChartPanel::xFillBack(QPainter&, int, int, int, const double*, const double*, const double*, QColor,
                                QColor) {}
void CBaseChartPanel::xFillAllBack(QPainter&, int, int, int, bool, QColor, QColor) {}
void CBaseChartPanel::xDrawTextAbs(QPainter&, int, int, int, double, double, const char*, QColor) {}
void CBaseChartPanel::xDrawTextRelate(QPainter&, int, int, int, double, double, const char*, QColor) {}
void CBaseChartPanel::xDrawRectRelate(QPainter&, int, int, int, double, double, double, double, QColor) {}
void CBaseChartPanel::xDrawText_Fix(QPainter&, int, int, int, const double*, double, double, int, const char*,
                                    QColor) {}
void CBaseChartPanel::DrawColorStick(QPainter&, int, int, int, const double*) {}
void CBaseChartPanel::DrawVolStick(QPainter&, int, int, int, const double*, bool, QColor) {}
void CBaseChartPanel::DrawLineStick(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::DrawCircleDot(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::DrawCrossDot(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::xDrawPointDot(QPainter&, int, int, int, const double*, const double*, const double*,
                                    const double*, QColor, double) {}
void CBaseChartPanel::DrawPointDot(QPainter&, int, int, int, const double*, QColor, double) {}
void CBaseChartPanel::DrawKLine(QPainter&, int, int, int, const double*, const double*, const double*,
                                const double*, double) {}
void CBaseChartPanel::DrawSpecialLine(QPainter&, int, int, int) {}
void CBaseChartPanel::FillBar(QPainter&, QRectF, const char*) {}
void CBaseChartPanel::FillBar(QPainter&, QRectF, QColor) {}
void CBaseChartPanel::DrawStickLine(QPainter&, int, int, int, const double*, const double*, const double*,
                                    double, const double*, QColor) {}
void CBaseChartPanel::DrawStickLine3D(QPainter&, int, int, int, const double*, const double*, const double*,
                                      double, const double*, QColor) {}
void CBaseChartPanel::DrawStickLine3DEx(QPainter&, int, int, int, const double*, const double*, const double*,
                                        double, const double*, QColor, QColor) {}
void CBaseChartPanel::SYS_DrawOX(QPainter&, int, int, int, const double*, const double*, double, QColor) {}
void CBaseChartPanel::DrawIcons(QPainter&, int, int, int, const double*, const double*, int, bool) {}
void CBaseChartPanel::DrawIcon(QPainter&, int, int, int, int, double, int, bool) {}
void CBaseChartPanel::DrawTextLine(QPainter&, int, int, int, QColor) {}
void CBaseChartPanel::DrawFILLRGN(QPainter&, int, int, int, const double*, const double*, double**, QColor*) {
}
void CBaseChartPanel::DrawFLOATRGN(QPainter&, int, int, int, const double*, const double*, double**,
                                   QColor*) {}
void CBaseChartPanel::DrawOX(QPainter&, short, double, double, short, double) {}
double CBaseChartPanel::GetAllVolume(int count) {
  double sum = 0;
  for (int i = 0; bars && i < count && firstItem + i < itemCount; ++i) sum += bars[firstItem + i].volume;
  return sum;
}

void CBaseChartPanel::DrawPUCU(QPainter&, int, int, const double*, const double*) {}
void CBaseChartPanel::DrawSAR(QPainter&, int, int, const double*) {}

}  // namespace Orvex
