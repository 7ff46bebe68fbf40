/*
 * Gives callers one QObject through which to query and change the configuration, each operation
 * being an inline call on a pointer taken at construction. The pointer is not read again from the
 * binding, so bindStore() has to run before the first facade is built. Some results are copies;
 * others are pointers or references, whose lifetime the store governs and not the facade.
 */
#pragma once
// The main program's entry to the quote-analysis configuration: every
// operation forwards to the process's store (CConfig) unchanged. Facades do
// not own the store; any number may exist and all reach the same store,
// which the owner binds once (bindStore) and which must outlive them.

#include <QDir>
#include <QObject>

#include "quote/facade/config.h"
#include "quote/orvex_global.h"

namespace Orvex {

class ORVEX_EXPORT CSystemConfig : public QObject {
  Q_OBJECT
 public:
  // A store must be bound by now: the pointer is asserted here in debug builds and afterwards used
  // unchecked by the methods below.
  CSystemConfig();
  // The store that facades created afterwards reach (null unbinds).
  static void bindStore(CConfig* store);

  QDir systemConfigPath() const { return store_->systemConfigPath(); }
  QDir userConfigPath() const { return store_->userConfigPath(); }
  // An unknown title gives a record whose `open` is -1, so test that before using the rest.
  WebFuncInfo getWebFunction(const QString& title) const { return store_->getWebFunction(title); }
  MenuItemConfig* getMenuConfig() const { return store_->getMenuConfig(); }
  // Null when no menu node has the title. When several nodes share it, the one entered last is
  // returned, children being entered before their parents.
  MenuItemConfig* getMenuInfo(const QString& title) const { return store_->getMenuInfo(title); }
  // An unknown title gives a record whose `right` is -1.
  SpecialZB getSpecialZB(const QString& title) const { return store_->getSpecialZB(title); }
  bool isSpecialZB(const QString& title) const { return store_->isSpecialZB(title); }
  QString getCampaignId() const { return store_->getCampaignId(); }
  QString getUserAgent() const { return store_->getUserAgent(); }
  QString getAppName() const { return store_->getAppName(); }
  bool openConfigDialog(QWidget* parent = nullptr) { return store_->openConfigDialog(parent); }
  ProxyInfo getProxyInfo() const { return store_->getProxyInfo(); }
  void setProxyInfo(const ProxyInfo& info) { store_->setProxyInfo(info); }
  QStringList getAllUser() const { return store_->getAllUser(); }
  QuoteUserInfo getCurrentUser() const { return store_->getCurrentUser(); }
  QString getCurrentUserName() const { return store_->getCurrentUserName(); }
  void setCurrentUser(const QString& name) { store_->setCurrentUser(name); }
  bool addUser(const QuoteUserInfo& user) { return store_->addUser(user); }
  bool removeUser(const QString& name) { return store_->removeUser(name); }
  // A reference and not a copy: a caller that needs the list beyond the store's life must copy it.
  const QVector<tagCodeWithNkey>& getAllStatusBarIndexCode() const {
    return store_->getAllStatusBarIndexCode();
  }
  bool isAutoConnect() const { return store_->isAutoConnect(); }
  void setAutoConnect(bool on) { store_->setAutoConnect(on); }
  bool isAutoSwitchServer() const { return store_->isAutoSwitchServer(); }
  void setAutoSwitchServer(bool on) { store_->setAutoSwitchServer(on); }
  bool isOpenPush() const { return store_->isOpenPush(); }
  void setOpenPush(bool on) { store_->setOpenPush(on); }
  const QHash<int, QString>& getGPType() const { return store_->getGPType(); }
  QString getInfoUrl() const { return store_->getInfoUrl(); }
  QString getInfoPopupUrl() const { return store_->getInfoPopupUrl(); }
  QString getResearchUrl() const { return store_->getResearchUrl(); }
  QString getResearchPopupUrl() const { return store_->getResearchPopupUrl(); }
  QString getPopupUrl() const { return store_->getPopupUrl(); }
  QString getPopupWebUrl() const { return store_->getPopupWebUrl(); }
  int getPopupInterval() const { return store_->getPopupInterval(); }
  QString getPopInfoUrl(int right) const { return store_->getPopInfoUrl(right); }

 private:
  // Set once, by the constructor; a later bindStore() does not change it.
  CConfig* store_;
};

}  // namespace Orvex
