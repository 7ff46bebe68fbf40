// Draws the strategy explanation pictures (440 x 320 PNG) into a folder,
// with a resource list naming each picture without extension:
//   strategy_pictures <folder>
// Each picture has the strategy's name, a price line and the trigger line
// at which the strategy acts.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The curves priceAt can compute. A new value needs its own case there, or it is drawn as a flat
// line at 0.5.
enum Shape { Rise, Fall, RiseThenFall, FallThenRise, Range, Steps };

// The name becomes both file name and resource alias, and the note is the text under the chart.
// The buy flag leaves the curve alone and only picks the marker's colour and label.
struct Picture {
  const char* name;
  const char* title;
  const char* note;
  Shape shape;
  bool buy;
};

// The names must stay equal to the entries of tradePng in trade_image.cpp, which loads each
// picture as ":/" plus its name. Since lookup is by name, the order here only sets the order of
// drawing and of the resource list.
const Picture kPictures[] = {
    {"tjd_dsmr", "定时买入", "到达设定时间时买入", Range, true},
    {"tjd_dsmc", "定时卖出", "到达设定时间时卖出", Range, false},
    {"tjd_spmr", "上破买入", "股价向上突破触发价时买入", Rise, true},
    {"tjd_spmc", "上破卖出", "股价向上突破触发价时卖出", Rise, false},
    {"tjd_xpmr", "下破买入", "股价向下跌破触发价时买入", Fall, true},
    {"tjd_xpmc", "下破卖出", "股价向下跌破触发价时卖出", Fall, false},
    {"tjd_djmr", "到价买入", "股价到达设定价格时买入", Fall, true},
    {"tjd_djmc", "到价卖出", "股价到达设定价格时卖出", Rise, false},
    {"tjd_hdmr", "回调买入", "上涨后回调到设定幅度时买入", RiseThenFall, true},
    {"tjd_hlzy", "回落止盈", "创新高后回落设定幅度时卖出", RiseThenFall, false},
    {"tjd_dwjc", "低位建仓", "股价处于低位时分批买入", FallThenRise, true},
    {"tjd_ftmc", "反弹卖出", "下跌后反弹到设定幅度时卖出", FallThenRise, false},
    {"tjd_zymc", "止盈卖出", "盈利达到设定幅度时卖出", Rise, false},
    {"tjd_zsmc", "止损卖出", "亏损达到设定幅度时卖出", Fall, false},
    {"tjd_lsjc", "拉升建仓", "股价拉升时分批买入", Steps, true},
    {"tjd_lgch", "拉高出货", "股价拉高时分批卖出", Steps, false},
    {"tjd_dyjc", "稳步建仓", "每下跌一个价差买入一批", Fall, true},
    {"tjd_dych", "分步出货", "每上涨一个价差卖出一批", Rise, false},
    {"pz_cl", "盘整", "区间内低买高卖", Range, true},
    {"tp_cl", "突破", "突破区间上沿时买入", Rise, true},
    {"dmzm_cl", "低买或追买", "跌到低价买入或涨破高价追买", FallThenRise, true},
    {"gmzm_cl", "高卖或追卖", "涨到高价卖出或跌破低价追卖", RiseThenFall, false},
    {"mesh_cl", "网格自动交易", "每跌一格买入, 每涨一格卖出", Range, true},
    {"dtzy_cl", "动态止盈策略", "止盈价随新高上移", RiseThenFall, false},
    {"t0_cl", "T+0交易策略", "当日低买高卖, 持仓不变", Range, true},
    {"zncd_cl", "智能抄底策略", "下跌企稳后买入", FallThenRise, true},
    {"znmd_cl", "智能卖顶策略", "上涨滞涨后卖出", RiseThenFall, false},
    {"t0_zd", "T+0自动交易", "按设定价差自动做T", Range, true},
    {"qjjy_zd", "区间自动交易", "区间下沿买入, 上沿卖出", Range, true},
    {"hgjy_zd", "海龟自动交易", "突破通道上轨买入, 跌破下轨卖出", Steps, true},
};

// Price at x in [0, 1], as a height in [0, 1].
double priceAt(Shape shape, double x) {
  // With this ripple added, the shapes stay between 0.16 and 0.94 for x from 0 to 1, so the curve
  // cannot leave the chart frame. A new shape should keep within 0 to 1 as well.
  const double wave = 0.04 * std::sin(x * 37.0);
  switch (shape) {
    case Rise: return 0.2 + 0.6 * x + wave;
    case Fall: return 0.8 - 0.6 * x + wave;
    case RiseThenFall: return 0.2 + 0.6 * std::sin(x * 3.14159) + wave;
    case FallThenRise: return 0.8 - 0.6 * std::sin(x * 3.14159) + wave;
    case Range: return 0.5 + 0.2 * std::sin(x * 12.0) + wave / 2;
    // floor() yields 0 to 3 along the line and 4 only at x = 1, so the price jumps at 0.25, 0.5
    // and 0.75 and once more at the end point.
    case Steps: return 0.2 + 0.15 * std::floor(x * 4.0) + 0.1 * x + wave;
  }
  return 0.5;
}

void draw(const Picture& p, QImage& image) {
  // A new QImage has uninitialised pixels, so the fill must come before the drawing.
  image.fill(QColor(250, 250, 246));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont title = painter.font();
  title.setPixelSize(22);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(40, 40, 40));
  painter.drawText(QRectF(16, 10, 408, 32), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(p.title));
  // This copies the title font, bold and 22 pixels high, so both settings have to be reset. The
  // marker label further down uses this font too.
  QFont note = painter.font();
  note.setPixelSize(14);
  note.setBold(false);
  painter.setFont(note);
  painter.setPen(QColor(90, 90, 90));
  painter.drawText(QRectF(16, 282, 408, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(p.note));

  const QRectF chart(30, 52, 390, 220);
  painter.setPen(QPen(QColor(180, 180, 180), 1));
  painter.drawRect(chart);
  auto at = [&](double x) {
    // Prices grow upward but y grows downward, hence the subtraction from the bottom edge. For
    // Rise at x = 0.62 priceAt gives about 0.54, which lands near (271.8, 153).
    return QPointF(chart.left() + x * chart.width(), chart.bottom() - priceAt(p.shape, x) * chart.height());
  };
  QPainterPath line(at(0));
  for (int i = 1; i <= 200; ++i)
    line.lineTo(at(i / 200.0));
  painter.setPen(QPen(QColor(30, 90, 200), 2));
  // No brush is set yet, so the path is only stroked. Setting the marker's brush earlier would
  // fill the curve.
  painter.drawPath(line);

  // Lies beyond the turn at the middle of RiseThenFall and FallThenRise, so their marker sits on
  // the return leg.
  const double trigger = 0.62;
  const QPointF mark = at(trigger);
  painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  painter.drawLine(QPointF(chart.left(), mark.y()), QPointF(chart.right(), mark.y()));
  const QColor side = p.buy ? QColor(220, 40, 40) : QColor(20, 150, 60);
  painter.setPen(Qt::NoPen);
  painter.setBrush(side);
  painter.drawEllipse(mark, 6, 6);
  painter.setPen(side);
  painter.drawText(QRectF(mark.x() + 8, mark.y() - 26, 60, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(p.buy ? "买入" : "卖出"));
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, whose constructor picks the platform plugin; "offscreen"
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Checked after the constructor, which takes argc by reference and removes the options Qt itself
  // understands.
  if (argc != 2) {
    std::fprintf(stderr, "usage: strategy_pictures <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "strategy_pictures: cannot make %s\n", argv[1]);
    return 1;
  }
  QString list = "<RCC>\n<qresource prefix=\"/\">\n";
  for (const Picture& p : kPictures) {
    QImage image(440, 320, QImage::Format_RGB32);
    draw(p, image);
    const QString file = QString::fromLatin1(p.name) + ".png";
    // The first failure ends the run with 1: pictures already saved stay in the folder and the
    // resource list is not written.
    if (!image.save(folder.filePath(file), "PNG")) {
      std::fprintf(stderr, "strategy_pictures: cannot write %s\n", qPrintable(file));
      return 1;
    }
    // The alias drops the extension, so with the prefix "/" the file tjd_dsmr.png is opened as
    // ":/tjd_dsmr".
    list += QString("<file alias=\"%1\">%2</file>\n").arg(QString::fromLatin1(p.name), file);
  }
  list += "</qresource>\n</RCC>\n";
  QFile qrc(folder.filePath("strategy_pictures.qrc"));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate) || qrc.write(list.toUtf8()) < 0) {
    std::fprintf(stderr, "strategy_pictures: cannot write the resource list\n");
    return 1;
  }
  return 0;
}
