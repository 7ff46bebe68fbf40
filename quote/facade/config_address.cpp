// The address configuration: menu tree, web functions, rights and special
// indicator groups, from the address URL of "system.xml" or "addr.xml".
#include <QUrl>

#include <chrono>

#include "quote/facade/config.h"
#include "quote/facade/xml_io.h"
#include "quote/services/http_fetch.h"

namespace Orvex {

using namespace xmlio;

// A failing remote source falls back to the installed "addr.xml", so a
// server outage does not stop the program from starting.
bool CConfig::loadAddrConfig() {
  // An empty address skips the remote source. When the remote load returns false, control falls
  // through to the installed file, and the result of that load is the final one.
  if (!addrUrl_.isEmpty() && loadRemoteAddrConfig())
    return true;
  return loadLocalAddrConfig();
}

bool CConfig::loadRemoteAddrConfig() {
  const QUrl url(addrUrl_);
  QByteArray body;
  TiXmlDocument doc;
  // The address configuration drives menus, commands and web pages, so it
  // is taken only from a server that proves who it is.
  const std::chrono::milliseconds bound(settings_.addrFetchTimeoutMs);
  QString why;
  // The order of the tests matters: no request goes out unless the address passes the check, and
  // parsing runs only on a body that was fetched. Only parse() is given the reason text, so for a
  // refused address or a failed fetch the warning below shows the address alone.
  const bool fetched = IsSecureWebUrl(url, settings_.allowLoopbackHttp) &&
                       GetFileByUrl(url, body, bound) && parse(doc, body, &why) == Parsed::Ok;
  if (!fetched) {
    qWarning("%s", qPrintable(QStringLiteral("loadRemoteAddrConfig() fail, url = ") + addrUrl_ +
                              (why.isEmpty() ? QString() : QStringLiteral(": ") + why)));
    return false;
  }
  return loadAddrConfig(doc.RootElement());
}

bool CConfig::loadLocalAddrConfig() {
  TiXmlDocument doc;
  if (parseFile(doc, systemDir_, "addr.xml") != Parsed::Ok) {
    qWarning("loadLocalAddrConfig() fail");
    return false;
  }
  return loadAddrConfig(doc.RootElement());
}

// Builds the subtree depth first: each child comes back complete with its own children before it
// is linked to this node. The index maps translated titles to bare pointers into the tree, so an
// entry is usable only as long as its node lives.
MenuItemConfig* CConfig::LoadMenuConfig(const TiXmlElement* e,
                                        QHash<QString, MenuItemConfig*>& index) {
  const QString title = tr(text(e, "title"));
  auto* node = new MenuItemConfig;
  node->title = title.toUtf8();
  readInt(e, "sel", node->sel);
  node->image = text(e, "image");
  node->back = text(e, "back");
  node->active = text(e, "active");
  node->cmd = text(e, "cmd");
  readBool(e, "separator", node->separator);
  readBool(e, "autoopen", node->autoopen);
  readBool(e, "faraway", node->faraway);
  readInt(e, "right", node->right);
  forEach(e, "item", [&](const TiXmlElement* child) {
    MenuItemConfig* c = LoadMenuConfig(child, index);
    c->parent = node;
    node->children.append(c);
  });
  // The node is indexed after its descendants, so where titles repeat, a parent replaces a child
  // of the same title and a later sibling replaces an earlier one.
  index.insert(title, node);
  return node;
}

// The sections are read in the order menu, web, rights, special, and each old table is cleared
// only once its section has been found. A missing section ends the load with false: the tables
// before it are already new, while its own and the later ones keep their contents.
bool CConfig::loadAddrConfig(const TiXmlElement* root) {
  if (!root || qstrcmp(root->Value(), "config") != 0)
    return false;
  const TiXmlElement* menu = root->FirstChildElement("menu");
  if (!menu)
    return false;
  // The old tree and the index pointing into it go together, before the new tree fills the index
  // again.
  menuRoot_.reset();
  menuIndex_.clear();
  menuRoot_.reset(LoadMenuConfig(menu, menuIndex_));

  const TiXmlElement* web = root->FirstChildElement("web");
  if (!web)
    return false;
  webFunctions_.clear();
  forEach(web, "url", [this](const TiXmlElement* u) {
    // Checked before the table is touched, because the lookup by title below creates the entry.
    if (!hasText(u, "title") || !hasText(u, "web"))
      return;
    const QString title = tr(text(u, "title"));
    WebFuncInfo& info = webFunctions_[title];
    info.title = title.toUtf8();
    info.url = text(u, "web");
    readInt(u, "open", info.open);
    readBool(u, "fixed", info.fixed);
    forEach(u, "p", [&](const TiXmlElement* p) { info.params.append(text(p, "type")); });
  });

  const TiXmlElement* rights = root->FirstChildElement("rights");
  if (!rights)
    return false;
  activeUrl_ = QString::fromUtf8(text(rights, "active"));
  noticeUrl_ = QString::fromUtf8(text(rights, "notice"));
  rights_.clear();
  forEach(rights, "right", [this](const TiXmlElement* r) {
    // The id starts at 0, so an entry whose id is absent or 0 is skipped before the lookup can
    // create a right for it.
    int id = 0;
    readInt(r, "id", id);
    if (id == 0)
      return;
    RightInfo& info = rights_[id];
    info.id = id;
    info.level = text(r, "level");
    info.name = tr(text(r, "name")).toUtf8();
    info.mid = text(r, "mid");
  });

  const TiXmlElement* special = root->FirstChildElement("special");
  if (!special)
    return false;
  specialZB_.clear();
  specialTitles_.clear();
  forEach(special, "zh", [this](const TiXmlElement* zh) {
    if (!hasText(zh, "title"))
      return;
    const QString title = tr(text(zh, "title"));
    SpecialZB& group = specialZB_[title];
    group.right = int(atoiLike(zh->Attribute("right")));
    group.type = text(zh, "type");
    // A group without a key attribute uses its translated title as the key.
    group.key = has(zh, "key") ? tr(text(zh, "key")).toUtf8() : title.toUtf8();
    forEach(zh, "zb", [&](const TiXmlElement* zb) {
      if (hasText(zb, "name"))
        group.items.append({text(zb, "name"), has(zb, "key") ? text(zb, "key") : text(zb, "name")});
    });
    // Keeps the titles in file order, next to the table that is looked up by title.
    specialTitles_.append(title);
  });
  return true;
}

}  // namespace Orvex
