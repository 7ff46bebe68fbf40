#include "formula/editor/formular_global.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "formula/compiler/selfface.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/scintilla_texts.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/vocabulary_data.h"
#include "formula/kernel/engine_c_api.h"

CFormularGlobal& CFormularGlobal::Instance() {
  static CFormularGlobal context;
  return context;
}

CFormularGlobal::CFormularGlobal()
    : m_vecFormularSet{0, 1, 2, 3, 10}, m_lstCppKeywords(cppKeywordList()) {
  retranslateTableData();
}

// The endpoint and the catalogue interface are UnInitialize's to release.
CFormularGlobal::~CFormularGlobal() = default;

bool CFormularGlobal::Initialize(const char* rootDir) {
  m_pEndPoint = new LocalCommunication::EndPoint;
  m_pEndPoint->connect(orvex::platform::applicationDirPath());
  m_pEndPoint->subscribe("Global", "OrvexFormular");
  m_pSelfFace = NewSelfFace(rootDir);
  if (!m_pScintillaTexts) {
    m_pScintillaTexts = new CScintillaTexts;
    QCoreApplication::installTranslator(m_pScintillaTexts);
  }
  m_strLimitInfo = tr("您的级别不够，要申请开通该指标，请与我们的销售人员联系。");
  if (const char* key = static_cast<const char*>(NewArray(0))) {
    std::strncpy(m_szGuid, key, sizeof m_szGuid - 1);
    m_szGuid[sizeof m_szGuid - 1] = '\0';
  }
  if (m_pSelfFace)
    for (short set : m_vecFormularSet) m_pSelfFace->ReLoad(set, nullptr);
  reloadFormularTableData();
  FormularNotify::send(m_pEndPoint, FormularNotify::hello());
  return true;
}

void CFormularGlobal::UnInitialize() {
  m_mapGroupInfo.clear();
  m_mapGroupKeys.clear();
  m_mapFunctions.clear();
  m_vecFormulars.clear();
  DelSelfFace(m_pSelfFace);
  m_pSelfFace = nullptr;
  delete m_pEndPoint;
  m_pEndPoint = nullptr;
  // Gone before the library may be unloaded.
  if (m_pScintillaTexts) QCoreApplication::removeTranslator(m_pScintillaTexts);
  delete m_pScintillaTexts;
  m_pScintillaTexts = nullptr;
}

bool CFormularGlobal::ChangeSelfFace() {
  reloadFormularTableData();
  return true;
}

bool CFormularGlobal::groupExist(short set, unsigned key) const {
  const auto keys = m_mapGroupKeys.find(set);
  return keys != m_mapGroupKeys.end() &&
         std::find(keys->second.begin(), keys->second.end(), key) != keys->second.end();
}

void CFormularGlobal::reloadFormularTableData() {
  m_mapGroupInfo.clear();
  m_mapGroupKeys.clear();
  m_mapFunctions.clear();
  m_vecFormulars.clear();
  if (m_pSelfFace) {
    reloadGroups();
    reloadFunctions();
    reloadFormulars();
  }
  updateKeyGuyContent();
}

void CFormularGlobal::reloadGroups() {
  for (short set : m_vecFormularSet) {
    int count = 0;
    const FGroupInfo* groups = GetGroupInfo(set, &count);
    if (!groups || count <= 0) continue;
    std::vector<GroupTableInfo>& infos = m_mapGroupInfo[set];
    std::vector<unsigned>& keys = m_mapGroupKeys[set];
    for (int i = 0; i < count; ++i) {
      infos.push_back({set, groups[i].nkey, fromGBK(groups[i].szgrp, sizeof groups[i].szgrp)});
      keys.push_back(groups[i].nkey);
    }
  }
}

namespace {
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }
}  // namespace

void CFormularGlobal::reloadFunctions() {
  int count = 0;
  const FuncInfo* rows = GetFuncInfo(&count);
  for (int i = 0; rows && i < count; ++i) {
    const FuncInfo& row = rows[i];
    FunctionTableInf info;
    info.nId = uint64_t(row.dwGroupHash) << 32 | row.dwNameHash;
    info.strName = fromUtf8(row.pszName);
    info.strDesc = fromUtf8(row.pszDesc);
    info.strGroup = fromUtf8(row.pszGroup);
    info.strHelp = fromUtf8(row.pszHelp);
    info.strParam = QString::fromUtf8(row.szParam, int(strnlen(row.szParam, sizeof row.szParam)));
    m_mapFunctions[info.nId] = std::move(info);
  }
}

void CFormularGlobal::reloadFormulars() {
  for (short set : m_vecFormularSet) {
    const int count = m_pSelfFace->GetSelfNum(set);
    if (count < 1) continue;
    m_vecFormulars.reserve(m_vecFormulars.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
      const SelfIndex* entry = m_pSelfFace->GetIndexInfo(set, i);
      if (!entry) continue;
      m_vecFormulars.push_back({set, fromGBK(entry->code, sizeof entry->code),
                                fromGBK(entry->name, sizeof entry->name)});
    }
  }
}
