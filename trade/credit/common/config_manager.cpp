/*
 * Holds one process-wide object around the configuration pointer taken from the trader; instance
 * gives null before initConfig and after destroyInstance.
 */
#include "trade/credit/common/config_manager.h"

CConfigManager* CConfigManager::m_configManager = nullptr;

CConfigManager::CConfigManager(QelmTrade::ITrade* trade) : config_(trade ? trade->GetConfig() : nullptr) {}

CConfigManager* CConfigManager::instance() { return m_configManager; }

void CConfigManager::initConfig(QelmTrade::ITrade* trade) {
  if (!trade) return;
  // Pointers from an earlier instance() call are dead from here on.
  delete m_configManager;
  m_configManager = new CConfigManager(trade);
}

void CConfigManager::destroyInstance() {
  delete m_configManager;
  m_configManager = nullptr;
}
