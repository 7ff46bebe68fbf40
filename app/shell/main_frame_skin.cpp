// Skins, styles and languages of the whole process.
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStatusBar>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "common/controls/caption_bar.h"
#include "quote/facade/host/orvex_widget.h"
#include "skin/skin.h"

namespace {

constexpr int kFullRedrawAttribute = 4024;

}  // namespace

// Each frame's own widgets: everything in the caption bar, the status bar
// and the trade window.
void CMainFrame::restyleFrames() {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  for (CMainFrame* frame : qAsConst(m_vecAllFrames)) {
    for (QWidget* widget : frame->m_client->caption->findChildren<QWidget*>())
      skin->setStyleSheet(widget);
    skin->setStyleSheet(frame->m_client->statusbar);
    // Null until openTrade has opened the window, and again after closeTrade.
    if (frame->m_tradeMainWindow)
      skin->setStyleSheet(frame->m_tradeMainWindow);
  }
}

// The restyling follows ChangeSkin so that the style sheets come from the new skin, and it stays
// between lockAllWidget and updateAllWidget.
void CMainFrame::OnChangeSkin(QString name) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  qInfo().noquote() << "ChangeSkin:from=" + skin->skinName() + ",to=" + name;
  lockAllWidget();
  skin->ChangeSkin(name);
  restyleFrames();
  updateAllWidget();
  qInfo().noquote() << "ChangeSkin:end";
}

void CMainFrame::OnChangeStyle(QString name) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  qInfo().noquote() << "ChangeStyle:from=" + skin->styleName() + ",to=" + name;
  lockAllWidget();
  // When the style is refused, no widget is touched, yet updateAllWidget still runs to match
  // lockAllWidget.
  if (skin->ChangeStyle(name)) {
    // Walks every widget of the process, since quote widgets can sit outside the parts that
    // restyleFrames covers.
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* host = qobject_cast<Orvex::COrvexWidget*>(widget))
        host->setPanelAttribute(Orvex::PanelAttibute(kFullRedrawAttribute), 0);
    restyleFrames();
  }
  updateAllWidget();
  qInfo().noquote() << "ChangeStyle:end";
}

namespace {

// Qt's own texts (file dialogs, standard buttons, edit menus) from the
// catalogues Debian ships; kept when a language has none.
void loadQtTexts(const QString& lang) {
  // Static, because an installed translator must stay alive while Qt uses it. The old one is
  // replaced only after the new catalogue has loaded.
  static std::unique_ptr<QTranslator> texts;
  auto candidate = std::make_unique<QTranslator>();
  if (!candidate->load(QStringLiteral("qtbase_") + lang, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
    return;
  if (texts) QCoreApplication::removeTranslator(texts.get());
  texts = std::move(candidate);
  QCoreApplication::installTranslator(texts.get());
  qInfo().noquote() << "installTranslator:qtbase_" + lang;
}

}  // namespace

// True when at least one of the program's own catalogues loaded; Qt's texts do not count. The old
// translators are removed first, so a language without catalogues gives false and leaves none of
// them installed.
bool CMainFrame::LoadLanguageTranslator(const QString& lang) {
  UnloadCurrentLanguageTranslator();
  loadQtTexts(lang);
  const QFileInfoList entries = QDir(QStringLiteral(":/QM/") + lang).entryInfoList();
  QStringList names;
  for (const QFileInfo& entry : entries)
    names << entry.fileName();
  qDebug() << "translations of" << lang << names;
  // Qt asks the translator installed last first, so where two catalogues hold the same text, the
  // later file name wins.
  for (const QFileInfo& entry : entries) {
    auto* translator = new QTranslator;
    if (!translator->load(entry.absoluteFilePath())) {
      delete translator;
      continue;
    }
    const bool installed = QCoreApplication::installTranslator(translator);
    qDebug().noquote() << "installTranslator:" + entry.fileName() << installed;
    // Kept even when installing failed, so that UnloadCurrentLanguageTranslator deletes it.
    m_vecAllTranslator.append(translator);
  }
  qDebug().noquote() << "translate:" + lang << QCoreApplication::translate("CMainFrame", "语言");
  return !m_vecAllTranslator.isEmpty();
}

// Clearing the list drops the deleted pointers, which makes a second call harmless.
void CMainFrame::UnloadCurrentLanguageTranslator() {
  for (QTranslator* translator : qAsConst(m_vecAllTranslator)) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  m_vecAllTranslator.clear();
}
