#pragma once
// CConfigManager: the process-wide holder of the trader's configuration
// record. It keeps the pointer the trading interface's GetConfig gave and
// owns nothing else; the record stays the trader's. GUI thread only.

#include <QObject>

#include "common/controls/trade_interface.h"

class CConfigManager : public QObject {
  Q_OBJECT
 public:
  explicit CConfigManager(QelmTrade::ITrade* trade);

  // Null until initConfig.
  static CConfigManager* instance();
  // A null trading interface keeps the current instance; any other one
  // replaces it.
  static void initConfig(QelmTrade::ITrade* trade);
  static void destroyInstance();

  // The record whole; its deal, system and shortcut settings are members
  // of that one record.
  QelmTrade::MyConfig* getAllConfig() const { return config_; }
  QelmTrade::MyConfig* getDealSetup() const { return config_; }
  QelmTrade::MyConfig* getSystemConfig() const { return config_; }
  QelmTrade::MyConfig* getShortCutConfig() const { return config_; }

 private:
  QelmTrade::MyConfig* config_ = nullptr;
  static CConfigManager* m_configManager;
};
