#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/func_registry.h"

#include <QFile>

#include <array>
#include <atomic>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <uuid/uuid.h>

using calvex::g_fDataIO;
using calvex::notifyPlugins;

namespace {

int compareText(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

// A UUID per kernel, unique in the process: one random UUID for the
// process with the kernel's number mixed into its last seven bytes (asking
// the system's random source for every kernel of a stock list costs a
// system call each).
void newIdentity(unsigned char* out) {
    static const std::array<unsigned char, 16> base = [] {
        std::array<unsigned char, 16> b{};
        uuid_generate(b.data());
        return b;
    }();
    // Numbers are taken from the shared counter in blocks, so kernels made
    // on several threads do not all write one cache line.
    constexpr uint64_t kBlock = 4096;
    static std::atomic<uint64_t> blocks{0};
    thread_local uint64_t next = 0, end = 0;
    if (next == end) {
        next = blocks.fetch_add(1, std::memory_order_relaxed) * kBlock;
        end = next + kBlock;
    }
    uint64_t n = next++;
    std::memcpy(out, base.data(), base.size());
    for (int i = 15; i >= 9; --i, n >>= 8)
        out[i] = static_cast<unsigned char>(out[i] ^ (n & 0xFF));
}

}  // namespace

bool sameCalcData(const CalcDataInfo& a, const CalcDataInfo& b) {
    return a.nSetCode == b.nSetCode && a.nPeriod == b.nPeriod && compareText(a.szCode, b.szCode, 32) == 0;
}

bool operator<(const FORMULAR_KEY& a, const FORMULAR_KEY& b) {
    if (a.pEnv != b.pEnv)
        return a.pEnv < b.pEnv;
    if (a.pCaller != b.pCaller)
        return a.pCaller < b.pCaller;
    if (a.nSet != b.nSet)
        return a.nSet < b.nSet;
    if (a.nTag != b.nTag)
        return a.nTag < b.nTag;
    if (int c = compareText(a.szCode, b.szCode, sizeof a.szCode))
        return c < 0;
    return strcasecmp(a.strArgs.c_str(), b.strArgs.c_str()) < 0;
}

bool operator<(const CallFuncKey& a, const CallFuncKey& b) {
    if (a.nFuncIndex != b.nFuncIndex)
        return a.nFuncIndex < b.nFuncIndex;
    if (a.nTag != b.nTag)
        return a.nTag < b.nTag;
    if (a.pEnv != b.pEnv)
        return a.pEnv < b.pEnv;
    if (a.pCaller != b.pCaller)
        return a.pCaller < b.pCaller;
    return strcasecmp(a.strArgs.c_str(), b.strArgs.c_str()) < 0;
}

bool operator<(const ICalcEnvKey& a, const ICalcEnvKey& b) {
    if (a.nPeriod != b.nPeriod)
        return a.nPeriod < b.nPeriod;
    if (a.nSetCode != b.nSetCode)
        return a.nSetCode < b.nSetCode;
    return compareText(a.szCode, b.szCode, sizeof a.szCode) < 0;
}

CCalcKernel::CCalcKernel() { Initialize(); }

CCalcKernel::CCalcKernel(DataIoFunc fn) {
    Initialize();
    pfnDataIO = fn;
}

void CCalcKernel::Initialize() {
    m_bEncry = 0;
    m_nMaxAlloc = 0;
    m_bNeedCalc = 1;
    m_nReserved = 0;
    m_nRunDepth = 0;
    m_Formular.bStepCalc = 0;
    m_Formular.bLoaded = 0;
    m_Formular.nRunCounter = 0;
    nAllocNum = 0;
    pfnDataIO = g_fDataIO;
    pHisDat = nullptr;
    m_strRootDir = g_szRootDir.substr(0, 511);
    pszRootDir = m_strRootDir.c_str();
    newIdentity(uuid);
    m_Formular.vOutput.clear();
    m_Formular.vOut2Sym.clear();
    m_Formular.vRegParam.clear();
    m_vCalcDataInfo.clear();
    notifyPlugins(env(), kKernelCreated, 0, 0);
}

CCalcKernel::~CCalcKernel() {
    notifyPlugins(env(), kKernelDestroyed, 0, 0);
    ClearPCode();
    ClearCalcBuffer();
    releaseArrays(false);
    DeleteInputData();
}

const char* CCalcKernel::GetSrc() {
    m_bEncry = 0;
    return m_strSrc.c_str();
}

ParamInfoEx** CCalcKernel::GetRegPara(int& n) {
    n = int(m_Formular.vRegParam.size());
    return n > 0 ? m_Formular.vRegParam.data() : nullptr;
}

OutVarInfo* CCalcKernel::GetOutPut(int& n) {
    RefreshOutPutData(m_Formular);
    n = int(m_Formular.vOutput.size());
    return n > 0 ? m_Formular.vOutput.data() : nullptr;
}

CalcDataInfo* CCalcKernel::GetCalcDataInfo(int& n) {
    n = int(m_vCalcDataInfo.size());
    return n > 0 ? m_vCalcDataInfo.data() : nullptr;
}

bool CCalcKernel::isfuncobj(const char* text) {
    int depth = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '(')
            ++depth;
        else if (*p == ')')
            --depth;
        else if (*p == ',' && depth == 1)
            return true;
    }
    return false;
}

ICalcKernel* NewCalcKernel() { return new CCalcKernel; }

ICalcKernel* NewCalcKernel2(DataIoFunc fn) { return new CCalcKernel(fn); }

void DelCalcKernel(ICalcKernel* k) { delete static_cast<CCalcKernel*>(k); }

bool TestCalcFormular(ICalcKernel* k, short set, const char* code, const char* src) {
    return k && static_cast<CCalcKernel*>(k)->TestFormular(set, code, src);
}

int DelDumpFile(const char* path) {
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    std::lock_guard<CCalvexCompiler> hold(*compiler);  // no dump reopens the file meanwhile
    const std::string confined = compiler->DumpPath(path);
    if (confined.empty())
        return -1;
    compiler->CloseDump(path);
    if (unlink(confined.c_str()) != 0)
        return -1;
    unlink((confined + ".idx").c_str());
    return 0;
}
