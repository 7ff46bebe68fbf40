/*
 * Builds the about dialog around one JSON object of product information, which supplies both the
 * version label and the fragment of the web page's URL. The constructor runs in a fixed order:
 * read the file, build m_pageUrl, then create the widgets, because setupUi() hands the finished
 * URL to the page view. A later LoadConfigFile() changes only the held object; the label and the
 * URL keep what the constructor gave them.
 */
#include "app/shell/about_dlg.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/product_info.h"
#include "app/shell/shell_settings.h"
#include "app/shell/web_pages.h"
#include "common/controls/caption_bar.h"
#include "skin/skin.h"

namespace {

const QString kVersionKey = QStringLiteral("product_version");

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setWindowModality(Qt::WindowModal);
  LoadConfigFile();
  const QString version = m_productInfo.value(kVersionKey).toString();
  QString skin = OrvexSkin::CSkin::Instance()->skinName();
  qDebug() << "skin types:" << OrvexSkin::CSkin::Instance()->SupportSkinTypes();
  m_pageUrl = QUrl(shellSettings().aboutPageUrl);
  // The two-argument arg() fills both places in one pass, so a "%2" inside the version would stay
  // as text. Version "v3.0.2" with skin "科技蓝" gives "ver=v3.0.2&skin=TechnicalBlue".
  m_pageUrl.setFragment(QStringLiteral("ver=%1&skin=%2").arg(version, skinKey(skin)));
  setupUi();
  // Without the key the label keeps the "0.0" from setupUi(), which must have run by now to create
  // m_version.
  if (m_productInfo.contains(kVersionKey))
    m_version->setText(version);
  qDebug().noquote() << "about page:" << m_pageUrl.toString();
}

QString CAboutDlg::skinKey(const QString& skinName) {
  if (skinName == QStringLiteral("科技蓝"))
    return QStringLiteral("TechnicalBlue");
  if (skinName == QStringLiteral("经典雅白"))
    return QStringLiteral("ClassicWhite");
  // Any other name, an empty one included, gets the black key, so the fragment has a skin value in
  // every case.
  return QStringLiteral("ClassicBlack");
}

void CAboutDlg::setupUi() {
  setObjectName(QStringLiteral("CAboutDlg"));
  resize(698, 659);
  setWindowTitle(tr("关于本系统"));
  auto* rows = new QVBoxLayout(this);
  rows->setObjectName(QStringLiteral("verticalLayout"));
  rows->setSpacing(6);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* caption = new CCaptionBar(this);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setTitle(windowTitle());
  rows->addWidget(caption);

  auto* product = new QHBoxLayout;
  product->setObjectName(QStringLiteral("horizontalLayout"));
  product->setSpacing(6);
  product->setContentsMargins(5, 0, 5, 0);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("label_7"));
  logo->setMinimumSize(20, 20);
  logo->setStyleSheet(QStringLiteral("image: url(:/logoIcon);"));
  auto* name = new QLabel(tr("Kervona证券 | Zolan"), this);
  name->setObjectName(QStringLiteral("productNameLbl"));
  name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_version = new QLabel(QStringLiteral("0.0"), this);
  m_version->setObjectName(QStringLiteral("productVersionLbl"));
  m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  product->addWidget(logo);
  product->addWidget(name);
  product->addStretch(1);
  product->addWidget(m_version);
  product->addStretch(1);
  rows->addLayout(product);

  // The view gets its URL once, here; its stretch of 1 gives it the height that the caption and
  // the two rows leave over.
  QWidget* page = createWebPageView(this, m_pageUrl);
  page->setObjectName(QStringLiteral("widget"));
  rows->addWidget(page, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
  bottom->setSpacing(6);
  bottom->setContentsMargins(5, 0, 5, 5);
  auto* notice = new QLabel(tr("Kervona证券版权所有，未经许可不得复制或传播。"), this);
  notice->setObjectName(QStringLiteral("label"));
  auto* close = new QPushButton(tr("关闭"), this);
  close->setObjectName(QStringLiteral("closeBtn"));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  bottom->addWidget(notice, 1);
  bottom->addWidget(close);
  rows->addLayout(bottom);
}

bool CAboutDlg::LoadConfigFile() {
  const QJsonObject info = readProductInfo(QStringLiteral("config/product_info.dat"));
  // An empty object counts as a failed read, and the information held before stays in place.
  if (info.isEmpty())
    return false;
  m_productInfo = info;
  return true;
}

QString CAboutDlg::GetProductVersion() {
  // Tries the file again only while nothing is held, so a read that failed in the constructor can
  // still succeed here.
  if (m_productInfo.isEmpty())
    LoadConfigFile();
  return m_productInfo.value(kVersionKey).toString();
}
