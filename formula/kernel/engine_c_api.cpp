/*
 * Gives the host a C entry to the formula engine: it starts the process-wide state, hands out the
 * function and group lists, and passes store requests on to functions of the same names in
 * namespace calvex. NewSelfFace settles the folders first, because the user store and the compiler
 * set-up take the user folder, and creates the catalogue last. The lists are returned as pointers
 * into the engine's own vectors, so the caller must not free them.
 */
#include "formula/kernel/engine_c_api.h"

#include "common/platform/apphome.h"
#include "formula/compiler/authorize_store.h"
#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/user_store.h"
#include "formula/kernel/func_registry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <map>
#include <net/if.h>
#include <unistd.h>

namespace calvex {

char g_strGUID[128] = {};
std::map<void*, void*> g_fMsgProc;

namespace {

const char* const kFunctionGroups[] = {"行情函数", "时间函数", "几何函数", "统计函数", "逻辑函数",
                                       "数学函数", "大盘函数", "关联财务函数", "动态行情", "引用函数",
                                       "画图函数", "指数函数", "内嵌函数"};
unsigned g_dwFuncGroups[sizeof kFunctionGroups / sizeof *kFunctionGroups] = {};

void tellMsgHandlers(const char* store, const char* keptAs) {
    for (const auto& entry : g_fMsgProc)
        reinterpret_cast<FormulaMsgHandler>(entry.second)(kMsgUserStoreSetAside, reinterpret_cast<long>(store),
                                                           reinterpret_cast<long>(keptAs));
}

const char* refreshedGuid() {
    GetGUID(g_strGUID);
    return g_strGUID;
}

}  // namespace

}  // namespace calvex

using namespace calvex;

void InitialGlobalVar() {
    rebuildFunctionList();
    for (size_t i = 0; i < sizeof kFunctionGroups / sizeof *kFunctionGroups; ++i)
        g_dwFuncGroups[i] = hhlhash(kFunctionGroups[i]);
}

// Compares hashes, not names. The table ends at a null or empty text, and an unknown key returns
// the index of that end: with three groups the answer is 3, so test for it before indexing.
int GetFuncGroupNo(unsigned key) {
    int n = 0;
    for (; g_szFunGP[n] && *g_szFunGP[n]; ++n)
        if (hhlhash(g_szFunGP[n]) == key)
            return n;
    return n;
}

const char* GetCompiledCode(const char*) { return nullptr; }

char* GetGUID(char* out) {
    copyField(out, 39, protectionKeys().guidKey.c_str());
    return out;
}

int GetXSFlag(short, const char* code) { return code ? 2 : 0; }

int ReadStockOpenCloseData(short setcode, const char* code, short* sessions) {
    if (!g_fDataIO)
        return 0;
    return g_fDataIO(code, setcode, kDataKindSessions, sessions, 0, 0, 0, 0, nullptr);
}

ISelfFace* NewSelfFace(const char* rootDir) {
    g_szRootDir = std::string(rootDir ? rootDir : "").substr(0, 511);
    std::string user = orvex::platform::applicationHomePath().toLocal8Bit().toStdString();
    // Without a home folder the working folder serves, or "." when getcwd fails, for instance
    // because the path does not fit in 512 bytes.
    if (user.empty()) {
        char cwd[512] = {};
        user = getcwd(cwd, sizeof cwd) ? cwd : ".";
    }
    g_szUserDir = user.substr(0, 511);
    // Puts the internal rows into the list ahead of RegisterDataIO, so a plug-in row that repeats
    // an internal name is refused.
    InitialGlobalVar();
    calvex::LoadGruopInfo();
    // The user store and its tables first: on a fresh home there is nothing
    // to read yet, which is no failure.
    calvex::CreateFormularUS(g_szUserDir.c_str(), false);
    calvex::LoadGruopInfoUS();
    RegisterDataIO(g_fDataIO);
    CCalvexCompiler::GetInstance()->SetHomeJar((g_szUserDir + "/kolde3/").c_str());
    return new CSelfFace;
}

void DelSelfFace(ISelfFace* face) {
    CCalvexCompiler::Release();
    delete static_cast<CSelfFace*>(face);
}

void SetMsgHandle(void* handle) {
    g_fMsgProc[handle] = handle;
    calvex::SetUserStoreNotice(&tellMsgHandlers);
}

// The pointer leads into a vector: adding a function or rebuilding the list can move the rows, so
// fetch it again afterwards.
FuncInfo* GetFuncInfo(int* count) {
    if (count)
        *count = int(g_aRawFunc.size());
    return g_aRawFunc.empty() ? nullptr : g_aRawFunc.data();
}

bool AddNewFunc(FuncInfo* row) {
    char scratch[256];
    return RegisterFunc(row, scratch);
}

FGroupInfo* GetGroupInfo(short type, int* count) {
    if (count)
        *count = 0;
    if (!isFormulaSet(type) || g_aGroup[type].empty())
        return nullptr;
    if (count)
        *count = int(g_aGroup[type].size());
    return g_aGroup[type].data();
}

void* NewArray(int n) {
    // For n of 0 or less the result is the static buffer g_strGUID, which FreeArray recognises by
    // its address; passing it to free would be undefined.
    if (n <= 0)
        return const_cast<char*>(refreshedGuid());
    return std::malloc(size_t(n));
}

void FreeArray(void* p) {
    if (p && p != g_strGUID)
        std::free(p);
}

void Set2InValid(double* value) {
    // Eight 0xFF bytes make an IEEE 754 double with all exponent bits set and a nonzero fraction,
    // which is a NaN, so IsInValid reports it.
    if (value)
        std::memset(value, 0xFF, sizeof *value);
}

bool IsInValid(double value) { return std::isnan(value); }

const char* GetMacAddress() {
    static char text[256] = {};
    static bool looked = false;
    if (looked)
        return text;
    // Set before the query, so a failure is remembered too and later calls return the empty text
    // without trying again.
    looked = true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return text;
    // There is no early exit: when several interfaces qualify, the last in the list leaves its
    // address in text.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen < 6)
            continue;
        const unsigned char* m = ll->sll_addr;
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    freeifaddrs(list);
    return text;
}

// The calvex:: prefix is needed here: with the using directive above, a bare call would also find
// this function and be ambiguous.
void LoadGruopInfo() { calvex::LoadGruopInfo(); }

void LoadGruopInfoUS() { calvex::LoadGruopInfoUS(); }

bool AddGroup(short gtype, const char* name, short subtype) { return calvex::AddGroup(gtype, name, subtype); }

bool DelGroup(short gtype, unsigned key, short subtype) { return calvex::DelGroup(gtype, key, subtype); }

void SaveGroup2DB(short gtype, int ignored) { calvex::SaveGroup2DB(gtype, ignored); }

void WriteParamToDB(short set, const char* code, int n, ParamInfoEx** params) {
    std::vector<ParamInfoEx*> list;
    // A null params gives an empty list whatever n says, and so does n of 0 or less. The list
    // holds the caller's pointers, not copies of the records.
    for (int i = 0; params && i < n; ++i)
        list.push_back(params[i]);
    calvex::WriteParamToDB(set, code, list);
}

int LoadParamToDB(short set, const char* code, int max, ParamInfoEx* out) {
    return calvex::LoadParamToDB(set, code, max, out);
}

void CreateFormular(const char* rootDir, int recreate) { calvex::CreateFormular(rootDir, recreate != 0); }

void CreateFormularUS(const char* userDir, int recreate) { calvex::CreateFormularUS(userDir, recreate != 0); }

bool GetAuthorizeCode(AuthorizeInfo* record) { return calvex::GetAuthorizeCode(record); }

bool SetAuthorizeCode(AuthorizeInfo* record) { return calvex::SetAuthorizeCode(record); }

const char* ApplicationHomePath() { return orvex::platform::applicationHomePathText(); }
