// "system.xml" and "productid.xml": the installation's description.
#include <QDebug>

#include "quote/facade/config.h"
#include "quote/facade/xml_io.h"
#include "skin/skin_implement.h"

namespace Orvex {

using namespace xmlio;

// Fails only when system.xml can't be parsed; a document without a root element counts as loaded
// and changes nothing. The Soft part is optional, while servers, grids and chart buttons are read
// in any case. loadUserConfig checks its trade server index against the list filled here, so this
// has to run before it.
bool CConfig::loadSystemConfig() {
  TiXmlDocument doc;
  if (parseFile(doc, systemDir_, "system.xml") != Parsed::Ok) {
    qWarning("loadSystemConfig() fail");
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root)
    return true;
  if (const TiXmlElement* soft = root->FirstChildElement("Soft"))
    readSystemSoft(soft);
  readSystemServers(root);
  loadColunmConfig(root, systemColumns_);
  loadTimeTrendConfig(root);
  // The mere presence of the element switches this on; its content is not looked at.
  hideZxg_ = root->FirstChildElement("HideZxg") != nullptr;
  return true;
}

void CConfig::readSystemSoft(const TiXmlElement* soft) {
  appName_ = has(soft, "name") ? tr(text(soft, "name")) : QString();
  addrUrl_ = QString::fromUtf8(text(soft, "addr"));
  stockTxtPath_ = QString::fromUtf8(text(soft, "stktxtpath"));
  communicationDll_ = QString::fromUtf8(text(soft, "communication_dll"));
  // The installation's skin and style are only defaults: they apply while the skin object has no
  // name yet, so one already chosen survives a reload. loadUserConfig applies the user's choice
  // without this check.
  if (has(soft, "skin") && skin_ && skin_->skinName().isEmpty())
    skin_->ChangeSkin(QString::fromUtf8(text(soft, "skin")));
  if (has(soft, "style") && skin_ && skin_->styleName().isEmpty())
    skin_->ChangeStyle(QString::fromUtf8(text(soft, "style")));

  // The three market containers are filled together and cleared together, so a second load does
  // not append the same markets again.
  markets_.clear();
  marketIds_.clear();
  marketNames_.clear();
  forEach(soft, "Market", [this](const TiXmlElement* m) {
    if (!hasText(m, "id") || !hasText(m, "name"))
      return;
    // A market with no setcode is filed under -1. If two share a setcode, the later id and name
    // replace the earlier ones, but markets_ lists the code twice.
    int setcode = -1;
    readInt(m, "setcode", setcode);
    markets_.append(short(setcode));
    marketIds_.insert(short(setcode), QString::fromUtf8(text(m, "id")));
    marketNames_.insert(short(setcode), tr(text(m, "name")));
  });
  statusIndexes_.clear();
  forEach(soft, "Index", [this](const TiXmlElement* e) {
    int setcode = 0;
    if (!hasText(e, "code") || !readInt(e, "setcode", setcode))
      return;
    tagCodeWithNkey code;
    // Zeroing the whole record leaves NUL bytes after a code shorter than its field.
    std::memset(&code, 0, sizeof code);
    code.setcode = qint8(setcode);
    // The code is cut to the size of the field, so the memcpy can't run past it. A code that fills
    // the field has no NUL after it, which is why the key below is made from this byte array and
    // not from code.code. The local name hides the helper, hence the xmlio:: qualifier.
    const QByteArray text = xmlio::text(e, "code").left(int(sizeof code.code));
    std::memcpy(code.code, text.constData(), size_t(text.size()));
    code.nkey = stockKey(short(code.setcode), text);
    statusIndexes_.append(code);
  });
  if (const TiXmlElement* e = soft->FirstChildElement("Information")) {
    infoUrl_ = QString::fromUtf8(text(e, "url"));
    infoPopupUrl_ = QString::fromUtf8(text(e, "popup"));
  }
  if (const TiXmlElement* e = soft->FirstChildElement("Research")) {
    researchUrl_ = QString::fromUtf8(text(e, "url"));
    researchPopupUrl_ = QString::fromUtf8(text(e, "popup"));
  }
  if (const TiXmlElement* e = soft->FirstChildElement("LineCode")) {
    lineCodeUrl_ = QString::fromUtf8(text(e, "urlcode"));
    lineReportUrl_ = QString::fromUtf8(text(e, "urlreport"));
  }
  if (const TiXmlElement* e = soft->FirstChildElement("Popup")) {
    // The interval is 3 unless the file gives another. Without a Popup element the interval, the
    // addresses and the map by right all keep their earlier values.
    int interval = 3;
    readInt(e, "interval", interval);
    popupInterval_ = interval;
    popupWebUrl_ = QString::fromUtf8(text(e, "url"));
    popupUrl_ = QString::fromUtf8(text(e, "popup"));
    popupUrlsByRight_.clear();
    forEach(e, "Url", [this](const TiXmlElement* u) {
      int right = 0;
      if (readInt(u, "right", right))
        popupUrlsByRight_.insert(right, QString::fromUtf8(text(u, "url")));
    });
  }
  readInt(soft, "recentnum", recentNum_);
  // Going through a local makes an absent localTQ switch the setting off, whereas recentnum above
  // is read straight into its member.
  bool localTQ = false;
  readBool(soft, "localTQ", localTQ);
  localTQ_ = localTQ;
}

namespace {

// ORVEX_QUOTE_ADDR=host:port points every configured quote server there (a
// run on one machine against a loopback server, or a chosen real server);
// with none configured it becomes the one Level-1 server. A value that is
// not host:port is ignored with a warning.
void applyQuoteAddress(QVector<QuoteServerInfo>& servers) {
  const QByteArray setting = qgetenv("ORVEX_QUOTE_ADDR").trimmed();
  if (setting.isEmpty())
    return;
  // The last colon separates the port, so "[::1]:8000" splits into "[::1]" and "8000", and the
  // brackets are then stripped to leave "::1". With no colon, or one in first place, the host
  // stays empty and the value is rejected below.
  const int colon = setting.lastIndexOf(':');
  QByteArray host = colon > 0 ? setting.left(colon) : QByteArray();
  if (host.size() > 2 && host.startsWith('[') && host.endsWith(']'))
    host = host.mid(1, host.size() - 2);
  bool number = false;
  const int port = setting.mid(colon + 1).toInt(&number);
  if (host.isEmpty() || !number || port <= 0 || port > 65535) {
    qWarning("ORVEX_QUOTE_ADDR ignored: it is not host:port");
    return;
  }
  if (servers.isEmpty()) {
    QuoteServerInfo info;
    info.name = "ORVEX_QUOTE_ADDR";
    info.type = 1;
    servers.append(info);
  }
  // Only address and port are replaced; each server keeps its name, type and push address.
  for (QuoteServerInfo& server : servers) {
    server.address = host;
    server.port = port;
  }
}

}  // namespace

// Absent numbers of a server are 0.
void CConfig::readSystemServers(const TiXmlElement* root) {
  // Without a QServer element the server list and both switches stay as they were. With one, the
  // list is rebuilt and an absent switch becomes false.
  if (const TiXmlElement* q = root->FirstChildElement("QServer")) {
    bool push = false, autoConnect = false;
    readBool(q, "openpush", push);
    readBool(q, "auto_connect", autoConnect);
    openPush_ = push;
    autoConnect_ = autoConnect;
    quoteServers_.clear();
    forEach(q, "Server", [this](const TiXmlElement* s) {
      QuoteServerInfo info;
      info.name = tr(text(s, "name")).toUtf8();
      info.address = text(s, "address");
      readInt(s, "port", info.port);
      info.pushAddress = text(s, "pushaddress");
      readInt(s, "pushport", info.pushPort);
      readInt(s, "type", info.type);
      quoteServers_.append(info);
    });
  }
  // This stands outside the QServer block so that the environment's address also takes effect when
  // the file configures no quote servers. It must follow the block, which would otherwise clear
  // the list again. Trade servers are not redirected.
  applyQuoteAddress(quoteServers_);
  if (const TiXmlElement* t = root->FirstChildElement("TradeServer")) {
    tradeServers_.clear();
    forEach(t, "Server", [this](const TiXmlElement* s) {
      TradeServerInfo info;
      info.name = tr(text(s, "name")).toUtf8();
      info.address = text(s, "address");
      readInt(s, "port", info.port);
      tradeServers_.append(info);
    });
  }
}

bool CConfig::loadCampaignConfig() {
  TiXmlDocument doc;
  if (parseFile(doc, systemDir_, "productid.xml") != Parsed::Ok) {
    qWarning("loadCampaignConfig() fail");
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  // Unlike in loadSystemConfig, a document without a root is a failure here.
  if (!root)
    return false;
  campaignId_ = QString::fromUtf8(text(root, "id"));
  userAgent_ = QString::fromUtf8(text(root, "ua"));
  return true;
}

namespace {

// Gives -1 for left, 0 for center and 1 for right, which is also the result for a missing or
// unknown word.
int alignment(const QByteArray& text) {
  if (text.compare("left", Qt::CaseInsensitive) == 0) return -1;
  if (text.compare("center", Qt::CaseInsensitive) == 0) return 0;
  return 1;
}

GridColumnItem readColumn(const TiXmlElement* c) {
  GridColumnItem item;
  readInt(c, "id", item.id);
  readInt(c, "width", item.width);
  item.align = alignment(text(c, "align"));
  readBool(c, "fixed", item.fixed);
  item.title = tr(text(c, "title"));
  readInt(c, "nset", item.nset);
  item.name = QString::fromUtf8(text(c, "name"));
  readInt(c, "period", item.period);
  readInt(c, "nout", item.nout);
  return item;
}

}  // namespace

// Rebuilds the target from the Grid elements, skipping those without an id. Elements that repeat
// an id share one entry: later attributes overwrite earlier ones and their columns are added at
// the end.
void CConfig::loadColunmConfig(const TiXmlElement* root, QHash<int, GridColumn>& target) {
  target.clear();
  forEach(root, "Grid", [&](const TiXmlElement* g) {
    int id = -1;
    if (!readInt(g, "id", id))
      return;
    GridColumn& column = target[id];
    column.id = id;
    if (has(g, "name"))
      column.name = QString::fromUtf8(text(g, "name"));
    readBool(g, "hitite", column.hitite);
    readBool(g, "zxg", column.zxg);
    readBool(g, "adjust", column.adjust);
    readBool(g, "ascend", column.ascend);
    // The file says "disable" while the fields say "enabled", so the value is inverted. Each field
    // is assigned only when its attribute was read; otherwise its default stands, and a value left
    // in off by the first read is not used for the second.
    bool off = false;
    if (readBool(g, "disable_sort", off))
      column.sortEnabled = !off;
    if (readBool(g, "disable_scroll", off))
      column.scrollEnabled = !off;
    readInt(g, "sort", column.sort);
    readInt(g, "title", column.title);
    readInt(g, "cell", column.cell);
    readInt(g, "category", column.category);
    forEach(g, "col", [&](const TiXmlElement* c) { column.columns.append(readColumn(c)); });
  });
}

void CConfig::loadTimeTrendConfig(const TiXmlElement* root) {
  // The && chain stops at the first missing section; the sections after it are then not read and
  // their lists stay unchanged.
  loadTimeTrendConfigPrivate(root, "KLine", klineButtons_) &&
      loadTimeTrendConfigPrivate(root, "Minute", minuteButtons_) &&
      loadTimeTrendConfigPrivate(root, "CustomKLine", customKButtons_) &&
      loadTimeTrendConfigPrivate(root, "CustomMinute", customMinuteButtons_);
}

bool CConfig::loadTimeTrendConfigPrivate(const TiXmlElement* root, const char* section,
                                         QVector<ButtonInfo>& list) {
  const TiXmlElement* e = root ? root->FirstChildElement(section) : nullptr;
  if (!e)
    return false;
  // Cleared only once the section is known to exist, so a missing section keeps the earlier
  // buttons.
  list.clear();
  forEach(e, "Botton", [&](const TiXmlElement* b) {
    ButtonInfo button;
    readInt(b, "ID", button.id);
    button.title = tr(text(b, "title"));
    readInt(b, "cx", button.width);
    // A width that is absent or 0 becomes 50; the height gets no such substitute.
    if (button.width == 0)
      button.width = 50;
    readInt(b, "cy", button.height);
    button.right = text(b, "pos") == "right";
    button.norImg = QString::fromUtf8(text(b, "NorImg"));
    button.hotImg = QString::fromUtf8(text(b, "HotImg"));
    button.selImg = QString::fromUtf8(text(b, "SelImg"));
    list.append(button);
  });
  return true;
}

GridColumn CConfig::getReportGridColumn(int gridId) const {
  // A user's grid replaces the system's grid as a whole; the two are not merged. An id known to
  // neither gives a default GridColumn.
  auto user = userColumns_.constFind(gridId);
  if (user != userColumns_.constEnd())
    return *user;
  return systemColumns_.value(gridId);
}

short CConfig::GetMarketById(const QString& text, QString& rest) const {
  for (auto it = marketIds_.constBegin(); it != marketIds_.constEnd(); ++it) {
    // Matches a market id at the start of the text: if setcode 1 had the id "SH", "SH600000" would
    // return 1 with "600000" in rest. The empty check matters because every text starts with an
    // empty string. Without a match rest is left untouched.
    if (!it.value().isEmpty() && text.startsWith(it.value())) {
      rest = text.mid(it.value().size());
      return it.key();
    }
  }
  return -1;
}

qint64 CConfig::stockKey(short setcode, const QByteArray& code) const {
  // Without a stock directory the key is 0.
  return stocks_ ? stocks_->GetNKey(setcode, code.constData()) : 0;
}

bool CConfig::lookupStock(qint64 key, tagCodeWithMultiNames& out) const {
  if (stocks_ && stocks_->GetStock(key, out))
    return true;
  // The output is filled on failure too, so callers don't see what it held before.
  out = invalidStockRecord();
  return false;
}

}  // namespace Orvex
