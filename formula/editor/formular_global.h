#pragma once
// CFormularGlobal: the formula editor's process-wide context. It owns the
// editor's catalogue interface and bus endpoint (both made by Initialize and
// released by UnInitialize), the user level, the store's protection key
// text, the catalogue snapshot and the vocabulary tables every editor window
// reads. GUI thread only; no lock. The singleton lives until process exit.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

#include "formula/editor/edlane_global.h"
#include "formula/editor/formular_tables.h"

class CScintillaTexts;
class ISelfFace;
namespace LocalCommunication {
class EndPoint;
}

class EDLANE_EXPORT CFormularGlobal : public QObject {
  Q_OBJECT
 public:
  static CFormularGlobal& Instance();

  int& userLevel() { return m_nUserLevel; }
  std::vector<short> formularSet() const { return m_vecFormularSet; }
  const std::map<short, QString>& formularInfo() const { return m_mapFormularInfo; }
  const std::map<short, std::vector<GroupTableInfo>>& groupInfo() const { return m_mapGroupInfo; }
  bool groupExist(short set, unsigned key) const;
  ISelfFace* selfFace() { return m_pSelfFace; }
  LocalCommunication::EndPoint* endpoint() { return m_pEndPoint; }
  QString limitInfo() const { return m_strLimitInfo; }
  const char* guid() const { return m_szGuid; }
  QStringList cppKeywords() const { return m_lstCppKeywords; }
  QStringList defaultFunctions() const { return m_lstDefaultFunctions; }
  const std::map<uint64_t, FunctionTableInf>& functions() const { return m_mapFunctions; }
  const std::vector<FormularTableInfo>& formulars() const { return m_vecFormulars; }
  const std::vector<KeyWordTableInf>& keywords() const { return m_vecKeywords; }
  const std::vector<ColorTableInf>& colors() const { return m_vecColors; }
  const std::vector<KeyGuyContent>& keyguyContent() const { return m_vecKeyGuyContent; }

  // Always true: a bus that cannot be reached only means nobody hears the
  // editor. Called once per initialised period.
  bool Initialize(const char* rootDir);
  void UnInitialize();
  // Rebuilds the snapshot after a change of the catalogue; true.
  bool ChangeSelfFace();

  void reloadFormularTableData();
  void retranslateTableData();
  void updateKeyGuyContent();

 private:
  CFormularGlobal();
  ~CFormularGlobal() override;
  void reloadGroups();
  void reloadFunctions();
  void reloadFormulars();

  int m_nUserLevel = 0;
  std::vector<short> m_vecFormularSet;
  std::map<short, QString> m_mapFormularInfo;
  std::map<short, std::vector<GroupTableInfo>> m_mapGroupInfo;
  std::map<short, std::vector<unsigned>> m_mapGroupKeys;
  ISelfFace* m_pSelfFace = nullptr;
  CScintillaTexts* m_pScintillaTexts = nullptr;  // the editor menu's Chinese texts
  LocalCommunication::EndPoint* m_pEndPoint = nullptr;
  QString m_strLimitInfo;
  char m_szGuid[128] = {};
  QStringList m_lstCppKeywords;
  QStringList m_lstDefaultFunctions;
  std::map<uint64_t, FunctionTableInf> m_mapFunctions;
  std::vector<FormularTableInfo> m_vecFormulars;
  std::vector<KeyWordTableInf> m_vecKeywords;
  std::vector<ColorTableInf> m_vecColors;
  std::vector<KeyGuyContent> m_vecKeyGuyContent;
};
