// The skins shipped in bin/skin: they load cleanly, define every key the
// application style draws with, and render a sample panel to PNG files in
// the build folder (tests/screenshots) for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include "skin/skin_implement.h"
#include "testing/log_capture.h"

using OrvexSkin::CSkinImplement;

namespace {

// Colour keys that LoadCleanlyAndDefineEveryKey looks up in every skin and style. A key that new
// drawing code uses gets covered once it is listed here.
const char* const kStyleColours[] = {
    "ScrollBack", "ScrollBackHover", "ScrollBackPress", "ScrollArrow", "ScrollArrowHover",
    "ScrollArrowPress", "ScrollButton", "ScrollButtonHover", "ScrollButtonPress", "QTabBarTabBack",
    "QTabBarSelectBack", "QTabBarSelectLine", "QTabBarBorder", "QTabBarText", "QTabBarSelectText",
    "QTabBarBack", "ToolTipClient", "ToolTipBorder", "AXIS",
    // Keys of the sample panel below.
    "Background", "Text", "Title", "Up", "Down", "Grid", "Line", "AreaTop", "AreaBottom",
    "BevelLight", "BevelDark",
    // Keys every quote panel draws with.
    "BACK", "BORDER", "KP", "KN", "WHITE", "BLUE", "CWSmallTitle", "CWDataTitle", "CWDataValue",
    // Keys of the K-line chart's frame, cursor and information window.
    "InnerBg", "VOL", "AveLine", "DGTLTXT", "DGTLTitleSel", "PopInfoBg", "PopInfoTitle",
    // Keys of the drawn lines and the drawing-tool palette.
    "DRAWLINETOOL", "FrameClient"};
// Font keys checked the same way; each has to end up as a Noto Sans CJK font.
const char* const kFonts[] = {"TabBar", "Default", "Title", "Price", "Stock", "StockText",
                              "StockAxis", "StockChart", "StockPrice", "StockAxisTime", "PopupInfo"};

// A small quote panel drawn only through the engine's primitives.
class SamplePanel : public QWidget {
 public:
  // The skin is borrowed and has to outlive the panel. The size is fixed because paintEvent draws
  // at fixed coordinates.
  explicit SamplePanel(CSkinImplement* skin) : skin_(skin) { setFixedSize(360, 150); }

 protected:
  // The background goes first, as it fills the whole panel and would cover what was drawn before
  // it; the frame follows, then the content on top.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    skin_->fillRect(p, rect(), "Background");
    skin_->drawNineImage(p, QRectF(4, 4, 352, 142), QSizeF(6, 6), "images/frame.png");
    skin_->drawText(p, QPointF(14, 10), "Title", "Title", QStringLiteral("上证指数 000001"));
    // Drawn as "+3245.68", starting at x = 200 because a width of 0 means no right alignment.
    skin_->drawPrice(p, QPointF(200, 10), "Up", "Price", 3245.678, 2, 0, false, true);
    skin_->drawPrice(p, QPointF(290, 10), "Down", "Price", -1.234, 2, 0, true, false);
    for (int i = 0; i < 4; ++i)
      skin_->drawLine(p, "Grid", QPointF(14, 50 + 20 * i), QPointF(250, 50 + 20 * i), Qt::DotLine,
                      1);
    skin_->fillLines(p, "Line", "AreaTop", "AreaBottom",
                     {{14, 100}, {60, 70}, {110, 84}, {160, 52}, {210, 64}, {250, 58}},
                     QRectF(14, 40, 236, 90), Qt::SolidLine, 1.5);
    skin_->drawText(p, QRectF(14, 120, 236, 20), Qt::AlignLeft, "Text", "Default",
                    QStringLiteral("成交量 1.23亿 换手率 0.85%"));
    // The strip is 64 x 16, four frames of 16 x 16, shown side by side from x = 264 in steps of
    // 20.
    for (int i = 0; i < 4; ++i)
      skin_->drawImage(p, QRectF(264 + 20 * i, 50, 16, 16), "images/button.png", 4, i);
    skin_->drawTitleImage(p, QRectF(264, 74, 76, 24), "images/tile.png");
    skin_->draw3DRect(p, QRectF(264, 104, 36, 20), "BevelLight", "BevelDark");
    skin_->drawIcon(p, QRectF(308, 104, 20, 20), "images/icon.png");
    skin_->fillTriangle(p, QRectF(334, 108, 10, 10), "Up", 0);
    skin_->drawCross(p, QPointF(350, 130), "Down", Qt::SolidLine, 1);
  }

 private:
  CSkinImplement* skin_;
};

// Loads the shipped skins into an engine that is the application's style while a test runs. The
// application owns it; the tests keep a plain pointer.
class ShippedSkins : public ::testing::Test {
 protected:
  void SetUp() override {
    orvex::testing::LogCapture log;
    CSkinImplement::CreateIt(QDir(SKIN_PACKAGE_DIR));
    engine = CSkinImplement::GetIt();
    ASSERT_NE(engine, nullptr);
    // GetIt counted a use of its own; given back at once, it leaves the one from CreateIt, and the
    // pointer stays good while the engine is the application's style.
    engine->ReleaseIt();
    // Loading may log debug messages; a message of any other type fails the test.
    for (const auto& line : log.lines())
      EXPECT_EQ(line.type, QtDebugMsg) << line.text.toStdString();
  }
  // Setting another style makes the application delete the engine, so the next CreateIt loads a
  // new one instead of keeping this one with the skin and style a test left.
  void TearDown() override { QApplication::setStyle(QStyleFactory::create("Fusion")); }

  CSkinImplement* engine = nullptr;
};

}  // namespace

TEST_F(ShippedSkins, LoadCleanlyAndDefineEveryKey) {
  ASSERT_EQ(engine->SupportSkinTypes(), QStringList({"dark", "light"}));
  for (const QString& skin : engine->SupportSkinTypes()) {
    // Opened before the switch and read at the end of the pass, so it takes in the style changes
    // and lookups too.
    orvex::testing::LogCapture log;
    ASSERT_TRUE(engine->ChangeSkin(skin));
    ASSERT_GE(engine->SupportSkinStyles().size(), 2) << skin.toStdString();
    QStringList styles = engine->SupportSkinStyles();
    styles.prepend(QString());
    for (const QString& style : styles) {
      if (!style.isEmpty()) {
        ASSERT_TRUE(engine->ChangeStyle(style));
      }
      for (const char* key : kStyleColours)
        EXPECT_TRUE(engine->GetColor(key).isValid()) << skin.toStdString() << " " << key;
      for (const char* key : kFonts) {
        const QFont font = engine->GetFont(key, nullptr);
        // QFontInfo names the family the system really found, where the QFont would repeat the one
        // asked for.
        EXPECT_TRUE(QFontInfo(font).family().startsWith("Noto Sans CJK"))
            << key << " " << QFontInfo(font).family().toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x4E0A))) << "CJK glyphs in " << key;
      }
    }
    EXPECT_EQ(engine->GetBitmapSize("images/button.png"), QSizeF(64, 16));
    for (const char* image :
         {"images/frame.png", "images/tile.png", "images/icon.png", "images/cursor.png"})
      EXPECT_FALSE(engine->GetBitmap(image).isNull()) << image;
    EXPECT_EQ(engine->GetCursor("images/cursor.png", 7, 7).hotSpot(), QPoint(7, 7));
    // The palette's strips: 20 tools and a spare frame of 25 x 25 each, and
    // every state draws something in each tool's frame.
    for (const char* strip : {"LineToolNor", "LineToolHot", "LineToolSel"}) {
      EXPECT_EQ(engine->GetBitmapSize(strip), QSizeF(21 * 25, 25)) << skin.toStdString() << " " << strip;
      const QImage image = engine->GetBitmap(strip).toImage();
      for (int frame = 0; frame < 20; ++frame) {
        int ink = 0;
        // Looks at the inner 15 x 15 pixels, so ink near a frame's edge does not count: for frame
        // 2, x runs from 55 to 69. Ink is a pixel more than half opaque.
        for (int y = 5; y < 20; ++y)
          for (int x = frame * 25 + 5; x < frame * 25 + 20; ++x)
            ink += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(ink, 10) << skin.toStdString() << " " << strip << " frame " << frame;
      }
    }
    EXPECT_EQ(log.lines().size(), 0) << "switching stays quiet";
  }
}

// A key defined twice in one list silently takes the later value: each
// colour and font list names a key once.
TEST(ShippedSkinSources, NameEachKeyOncePerList) {
  // Reads the XML sources, as a loaded skin no longer shows that a key was given twice.
  for (const char* skin : {"dark", "light"}) {
    QFile file(QStringLiteral(SKIN_SOURCE_DIR "/%1/skin.xml").arg(skin));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << skin;
    QXmlStreamReader xml(&file);
    QStringList seen;
    int lists = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      const QStringRef tag = xml.name();
      if (xml.isStartElement() && (tag == QLatin1String("colors") || tag == QLatin1String("fonts"))) {
        // Keys may repeat from one list to the next; only a repeat within a list counts.
        seen.clear();
        ++lists;
      } else if (xml.isStartElement() && (tag == QLatin1String("color") || tag == QLatin1String("font"))) {
        // The tag goes in front because colours and fonts can share a name, as "Title" does.
        const QString key = tag + QLatin1Char(' ') + xml.attributes().value("name").toString();
        EXPECT_FALSE(seen.contains(key)) << skin << ": " << key.toStdString() << " twice";
        seen << key;
      }
    }
    // atEnd is also true after a parse error, so this tells a broken file from one read to its
    // end.
    EXPECT_FALSE(xml.hasError()) << skin << ": " << xml.errorString().toStdString();
    // Guards against a pass in which no list was found to check.
    EXPECT_GE(lists, 3) << skin;
  }
}

TEST_F(ShippedSkins, RenderASamplePanelPerSkinAndStyle) {
  // QImage::save does not make missing folders; mkpath also succeeds when the folder is already
  // there.
  QDir().mkpath(SCREENSHOT_DIR);
  const QList<QPair<QString, QString>> looks = {
      {"dark", ""}, {"dark", "blue"}, {"light", ""}, {"light", "green"}};
  for (const auto& look : looks) {
    // A skin change keeps a style that the new skin has too, so the bare light look relies on
    // light having no style named blue.
    ASSERT_TRUE(engine->ChangeSkin(look.first));
    if (!look.second.isEmpty()) {
      ASSERT_TRUE(engine->ChangeStyle(look.second));
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabBar;
    tabs->setFixedHeight(26);  // tabs take the height of their bar
    tabs->setProperty("hasBackground", true);
    tabs->setProperty("drawSelectLine", true);
    tabs->addTab(QStringLiteral("分时"));
    tabs->addTab(QStringLiteral("日线"));
    tabs->addTab(QStringLiteral("财务"));
    layout->addWidget(tabs);
    auto* panel = new SamplePanel(engine);
    layout->addWidget(panel);
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setRange(0, 800);
    bar->setPageStep(200);
    layout->addWidget(bar);
    // The window is not shown, so it has to be polished and sized by hand before the image is made
    // in its size; polishing first lets the style's fonts and margins count.
    window.ensurePolished();
    window.adjustSize();
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    window.render(&image);
    const QString name = look.first + (look.second.isEmpty() ? "" : "-" + look.second);
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));

    // Grabbed alone, the panel has the coordinates of its paintEvent. The pixel at (1, 1) lies
    // outside the frame, which starts at (4, 4), so it shows the plain background.
    const QImage drawn = panel->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(1, 1)), engine->GetColor("Background")) << name.toStdString();
    int titleInk = 0;
    const QColor title = engine->GetColor("Title");
    // The box starts where the title is drawn and ends before the price at x = 200. An exact match
    // leaves out the blended pixels at the glyphs' edges.
    for (int y = 10; y < 40; ++y)
      for (int x = 14; x < 190; ++x)
        titleInk += QColor(drawn.pixel(x, y)) == title;
    EXPECT_GT(titleInk, 40) << "the CJK title shows in " << name.toStdString();
    window.hide();
  }
}

// Windows that draw with Qt's own controls (the trade window's tree, its
// side buttons, the settings' combo boxes) take the skin's side of light or
// dark from its style sheet: none stays on Qt's light default in the dark skin.
TEST_F(ShippedSkins, StandardControlsTakeTheSkinsSideOfLightOrDark) {
  for (const QString& skin : engine->SupportSkinTypes()) {
    ASSERT_TRUE(engine->ChangeSkin(skin));
    // Lightness runs from 0 to 255; below its middle the skin counts as dark, and so does a
    // sampled pixel further down.
    const bool dark = engine->GetColor("Background").lightness() < 128;
    QDialog window;
    window.resize(420, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList(QStringLiteral("买入"))));
    auto* button = new QPushButton(QStringLiteral("确定"));
    button->setFixedSize(120, 30);
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("卖一"));
    combo->setFixedSize(160, 26);
    auto* check = new QCheckBox(QStringLiteral("保存账号"));
    auto* area = new QScrollArea;
    area->setWidget(new QWidget);
    area->setWidgetResizable(true);
    for (QWidget* w : {static_cast<QWidget*>(tree), static_cast<QWidget*>(button), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(check), static_cast<QWidget*>(area)})
      layout->addWidget(w);
    engine->setStyleSheet(&window);
    window.ensurePolished();
    QImage image(window.size(), QImage::Format_ARGB32);
    window.render(&image);
    // Maps a point of the control into the rendered window and tells whether that pixel is dark.
    const auto sideAt = [&](QWidget* w, QPoint inside) {
      return QColor(image.pixel(w->mapTo(&window, inside))).lightness() < 128;
    };
    // The first three points lie near edges, inside the frame and clear of the captions, so they
    // show a background.
    EXPECT_EQ(sideAt(tree, QPoint(tree->width() - 12, tree->height() - 12)), dark) << skin.toStdString() << " tree";
    EXPECT_EQ(sideAt(button, QPoint(4, 4)), dark) << skin.toStdString() << " button";
    EXPECT_EQ(sideAt(combo, QPoint(6, 4)), dark) << skin.toStdString() << " combo box";
    EXPECT_EQ(sideAt(area, QPoint(area->width() / 2, area->height() / 2)), dark) << skin.toStdString() << " scroll area";
    // Text stays readable: the check box's caption contrasts with the window.
    EXPECT_NE(check->palette().color(check->foregroundRole()).lightness() < 128,
              QColor(image.pixel(2, 2)).lightness() < 128) << skin.toStdString() << " check box text";
  }
}

// Pop-up menus and the sub-menus they open are drawn on the skin's side of
// light or dark, as the windows they pop up from.
TEST_F(ShippedSkins, PopUpMenusAndTheirSubMenusTakeTheSkinsSide) {
  for (const QString& skin : engine->SupportSkinTypes()) {
    ASSERT_TRUE(engine->ChangeSkin(skin));
    const bool dark = engine->GetColor("Background").lightness() < 128;
    QMenu menu;
    menu.addAction(QStringLiteral("行情设置"));
    menu.addSeparator();
    QMenu* sub = menu.addMenu(QStringLiteral("板块"));
    sub->addAction(QStringLiteral("行业板块"));
    sub->addAction(QStringLiteral("概念板块"))->setEnabled(false);
    // The menus are not popped up, so polishing and sizing are done by hand before rendering.
    for (QMenu* m : {&menu, sub}) {
      const std::string name = skin.toStdString() + (m == sub ? " sub-menu" : " menu");
      m->ensurePolished();
      m->adjustSize();
      QImage image(m->size(), QImage::Format_ARGB32);
      image.fill(Qt::magenta);
      m->render(&image);
      ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/menu-%1%2.png").arg(skin, m == sub ? "-sub" : "")));
      const QColor back(image.pixel(m->width() - 8, m->height() / 2));
      EXPECT_EQ(back.lightness() < 128, dark) << name;
      // The text has to be on the other side of the middle than the skin: light on dark, dark on
      // light.
      const QColor text = m->palette().color(m->foregroundRole());
      EXPECT_NE(text.lightness() < 128, dark) << name << ": its text stays readable";
    }
  }
}
