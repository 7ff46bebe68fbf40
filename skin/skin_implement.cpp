/*
 * Creates the process-wide skin engine, loads skin packages into it, switches between skins and
 * styles, and tears it all down. A package is read into memory, checked and registered as a Qt
 * resource under its own root; its skin.xml is then read back through that root to fill a record.
 * Records are indexed by path and by name, and the current skin and style are bare pointers into
 * them, so resetSkin has to run before a record is emptied or deleted. The same reset drops the
 * caches, whose entries belong to one skin.
 */
#include "skin/skin_implement.h"

#include <QApplication>
#include <QFile>
#include <QResource>
#include <QVariant>

#include <tinyxml.h>

#include "common/xml/xml_gate.h"
#include "skin/package_check.h"
#include "skin/skin_loader.h"
#include "skin/text_size_cache.h"
#include "common/platform/file_kind.h"

namespace OrvexSkin {

const QByteArray __skin_implement_key__("__Skin_Implement__");
const QByteArray disable_style_sheet("__disable_style_sheet__");

namespace {

// Gives null without an application, before the property is set, or when it holds some other
// object.
CSkinImplement* parkedEngine() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return nullptr;
  const QVariant value = app->property(__skin_implement_key__.constData());
  if (value.userType() != QMetaType::QObjectStar)
    return nullptr;
  return qobject_cast<CSkinImplement*>(value.value<QObject*>());
}

// Qt finds the registration by data pointer and root together, so this must run while the record
// still holds both.
void unregisterPackage(const tagSkinConfig& skin) {
  QResource::unregisterResource(reinterpret_cast<const uchar*>(skin.package.constData()), skin.resourceRoot);
}

}  // namespace

// The result is true in every case, even without an application, so only GetIt tells whether an
// engine exists. A second call keeps the first engine and ignores the new folder.
bool CSkinImplement::CreateIt(const QDir& skinFolder) {
  if (parkedEngine() || !QCoreApplication::instance())
    return true;
  auto* engine = new CSkinImplement(skinFolder);
  // Stored as a plain QObject pointer because parkedEngine accepts that variant type only.
  qApp->setProperty(__skin_implement_key__.constData(),
                    QVariant::fromValue(static_cast<QObject*>(engine)));
  return true;
}

// A result that is not null has raised the count and needs one matching ReleaseIt.
CSkinImplement* CSkinImplement::GetIt() {
  CSkinImplement* engine = parkedEngine();
  if (engine)
    engine->useCount_.ref();
  return engine;
}

// The count starts at 1 for the creator. After one GetIt it is 2; the first release brings it to
// 1, the second takes the branch below and ends at 0, and further calls change nothing.
void CSkinImplement::ReleaseIt() {
  if (useCount_.testAndSetOrdered(1, 1)) {
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    if (proxy && proxy != this && proxy->baseStyle() == this) {
      // Clear the parent first so that the proxy does not delete us.
      setParent(nullptr);
      proxy->setBaseStyle(nullptr);
      // Deletion is deferred because useCount_ is still used below and because aboutToQuit may be
      // what is calling this object.
      deleteLater();
    }
    useCount_.deref();
    return;
  }
  int count = useCount_.loadAcquire();
  // The exchange fails when another thread has changed the count in between; it is then read
  // again, so no release is lost and the count stays at zero or above.
  while (count > 0 && !useCount_.testAndSetOrdered(count, count - 1))
    count = useCount_.loadAcquire();
}

CSkinImplement::CSkinImplement(const QDir& skinFolder) {
  if (skinFolder.exists()) {
    // The order matters: when two packages declare the same skin name, parseSkin accepts the first
    // and refuses the later one.
    const QFileInfoList packages =
        skinFolder.entryInfoList({QStringLiteral("*.skin")}, QDir::Files,
                                 QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& package : packages)
      LoadSkin(package);
  }
  // Only a widget application can take a style. The connection gives back the creator's use at
  // shutdown.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QApplication::setStyle(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CSkinImplement::ReleaseIt);
  }
}

CSkinImplement::~CSkinImplement() {
  Cleanup();
  QCoreApplication* app = QCoreApplication::instance();
  // An engine that is not the parked one must leave the property alone.
  if (app && parkedEngine() == this)
    app->setProperty(__skin_implement_key__.constData(), QVariant());
}

bool CSkinImplement::Cleanup() {
  resetSkin();
  // skinsByPath_ and skinsByName_ point to the same records, so deleting goes through one map
  // only.
  for (tagSkinConfig* skin : qAsConst(skinsByPath_)) {
    unregisterPackage(*skin);
    skin->reset();
    delete skin;
  }
  skinsByPath_.clear();
  for (const auto& refused : qAsConst(refusedPackages_))
    QResource::unregisterResource(reinterpret_cast<const uchar*>(refused.first.constData()), refused.second);
  refusedPackages_.clear();
  skinsByName_.clear();
  skinNames_.clear();
  return true;
}

void CSkinImplement::withdrawSkin(tagSkinConfig* skin) {
  // Dropping the current skin first keeps no pointer into the reused record.
  if (skin == currentSkin_)
    resetSkin();
  // Name and path are read from the record as keys, so these removals must come before reset. The
  // record itself stays allocated for LoadSkin to fill again.
  skinsByName_.remove(skin->name);
  skinsByPath_.remove(skin->packagePath);
  skinNames_.removeAll(skin->name);
  unregisterPackage(*skin);
  skin->reset();
}

// Loading a known path again replaces that skin. If the new bytes fail the check, the loaded skin
// stays; if only the description is refused, the old skin is already gone.
bool CSkinImplement::LoadSkin(const QFileInfo& package) {
  if (!package.exists())
    return false;
  const QString path = package.absoluteFilePath();
  // The bytes checked are the bytes registered: a file changed later
  // cannot change what Qt reads.
  QFile file(path);
  const QByteArray bytes = orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "skin") ? file.readAll() : QByteArray();
  if (!isSoundPackage(bytes)) {
    qWarning("skin: %s is not a skin package", qPrintable(path));
    return false;
  }
  // baseName stops at the first dot, so "dark.v2.skin" is mounted at ":/dark/".
  const QString root = QStringLiteral(":/") + package.baseName() + QLatin1Char('/');
  tagSkinConfig* skin = skinsByPath_.value(path);
  if (skin)
    withdrawSkin(skin);
  else
    skin = new tagSkinConfig;
  skin->packagePath = path;
  skin->resourceRoot = root;
  skin->package = bytes;
  // Qt reads from this buffer without copying it, so the record must keep the bytes as long as
  // they are registered.
  QResource::registerResource(reinterpret_cast<const uchar*>(skin->package.constData()), root);
  if (!parseSkin(skin)) {
    // The copied QByteArray shares its buffer with the record, so the registered pointer stays
    // valid after the record is deleted.
    refusedPackages_.append({skin->package, root});
    skin->reset();
    delete skin;
    return false;
  }
  skinsByPath_.insert(path, skin);
  skinsByName_.insert(skin->name, skin);
  skinNames_.append(skin->name);
  return true;
}

// Reads through the resource root, so the package must be registered first. The record is not
// written to until the name has been accepted.
bool CSkinImplement::parseSkin(tagSkinConfig* skin) {
  QFile file(skin->resourceRoot + QStringLiteral("skin.xml"));
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "skin"))
    return false;
  TiXmlDocument doc;
  QString why;
  if (!orvex::xml::parse(doc, file.readAll(), TIXML_ENCODING_UNKNOWN, &why)) {
    qWarning("skin: the description of %s refused: %s", qPrintable(skin->packagePath), qPrintable(why));
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || qstricmp(root->Value(), "skin") != 0)
    return false;
  const char* name = root->Attribute("name");
  // A reload may use its old name again because withdrawSkin has already removed it from the map.
  if (!name || !*name || skinsByName_.contains(QString::fromUtf8(name)))
    return false;
  skin->name = QString::fromUtf8(name);
  loadConfigItem(root, skin->resourceRoot, skin->base);
  const TiXmlElement* styles = root->FirstChildElement("styles");
  for (const TiXmlElement* s = styles ? styles->FirstChildElement("style") : nullptr; s;
       s = s->NextSiblingElement("style")) {
    const char* styleName = s->Attribute("name");
    if (!styleName || !*styleName)
      continue;
    const QString key = QString::fromUtf8(styleName);
    skin->styleNames.append(key);
    // A repeated style name is listed twice but loads into the same item both times.
    loadConfigItem(s, skin->resourceRoot, skin->styles[key]);
  }
  return true;
}

QString CSkinImplement::skinName() const {
  return currentSkin_ ? currentSkin_->name : QString();
}

QStringList CSkinImplement::SupportSkinStyles() const {
  return currentSkin_ ? currentSkin_->styleNames : QStringList();
}

// The style is carried over when the new skin has one of the same name; otherwise none is
// selected. Choosing the current skin again with its style still there clears the caches but sends
// no signal.
bool CSkinImplement::ChangeSkin(const QString& name) {
  tagSkinConfig* skin = skinsByName_.value(name);
  if (!skin)
    return false;
  const tagSkinConfig* previous = currentSkin_;
  // A copy is needed because resetSkin clears styleName_.
  const QString previousStyle = styleName_;
  resetSkin();
  currentSkin_ = skin;
  resourceRoot_ = skin->resourceRoot;
  if (!previousStyle.isEmpty() && skin->styles.contains(previousStyle)) {
    styleName_ = previousStyle;
    currentStyle_ = &skin->styles[previousStyle];
    if (skin == previous)
      return true;
  }
  emit skinChanged(skin->name, styleName_);
  return true;
}

// The image caches stay, since image paths depend on the skin's root and not on the style.
bool CSkinImplement::ChangeStyle(const QString& name) {
  if (!currentSkin_ || name == styleName_)
    return true;
  auto it = currentSkin_->styles.find(name);
  if (it == currentSkin_->styles.end())
    return false;
  styleName_ = name;
  currentStyle_ = &it.value();
  emit skinChanged(currentSkin_->name, styleName_);
  return true;
}

void CSkinImplement::resetSkin() {
  forgetTextSizes();
  currentStyle_ = nullptr;
  currentSkin_ = nullptr;
  resourceRoot_ = QStringLiteral(":/");
  styleName_.clear();
  // Entries are keyed by names relative to the skin, so keeping them would show the old skin's
  // images under the next one.
  imageCache_.clear();
  hImageFrames_.clear();
  vImageFrames_.clear();
  pixmapCache_.clear();
  hPixmapFrames_.clear();
  vPixmapFrames_.clear();
  iconCache_.clear();
  cursorCache_.clear();
  styledWidgets_.clear();
}

void CSkinImplement::setStyleSheet(QWidget* widget) {
  if (!currentSkin_ || !widget || styledWidgets_.contains(widget))
    return;
  QString sheet = currentSkin_->base.styleSheet;
  // The style's rules come last so that they win over equally specific base rules.
  if (currentStyle_)
    sheet += currentStyle_->styleSheet;
  // Marked before the sheet is applied, because applying it makes Qt polish the widget again, and
  // a call back into this method must then stop at the check above.
  styledWidgets_.insert(widget, true);
  if (!sheet.isEmpty())
    widget->setStyleSheet(sheet);
  // Without this, a new widget created at the same address would be taken for one already styled.
  connect(widget, &QObject::destroyed, this,
          [this, widget] { unsetStyleSheet(widget); });
}

// Only forgets the mark and does not touch the widget, which may be in the middle of its
// destruction.
void CSkinImplement::unsetStyleSheet(QWidget* widget) {
  styledWidgets_.remove(widget);
}

}  // namespace OrvexSkin
