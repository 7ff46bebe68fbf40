#pragma once

// The formula engine's C interface: catalogue creation and destruction, the
// function list and the small helpers the other libraries call by C name.
// Called from the GUI thread of the host; nothing here takes a lock.

#include "formula/calvex_global.h"
#include "formula/compiler/formula_records.h"
#include "formula/kernel/func_info.h"

class ISelfFace;

// A message handler of SetMsgHandle: int handler(unsigned msg, long wparam,
// long lparam). The formula store sends kMsgUserStoreSetAside when the
// user store "userlab.dat" was damaged and made afresh: wparam is the
// store's path, lparam where the damaged file now lies (both zero-ended
// texts, valid during the call). Sent on the thread of the store function.
using FormulaMsgHandler = int (*)(unsigned msg, long wparam, long lparam);
constexpr unsigned kMsgUserStoreSetAside = 0x0401;

extern "C" {
// Initialises the engine for the process and creates a catalogue.
CALVEX_EXPORT ISelfFace* NewSelfFace(const char* rootDir);
// Releases the compiler, then destroys the catalogue; null is allowed.
CALVEX_EXPORT void DelSelfFace(ISelfFace* face);
// Records a FormulaMsgHandler (key and value of the handler table).
CALVEX_EXPORT void SetMsgHandle(void* handle);
// The function list, valid until it changes; count receives its size.
CALVEX_EXPORT FuncInfo* GetFuncInfo(int* count);
CALVEX_EXPORT bool AddNewFunc(FuncInfo* row);
// Groups of a type (0..10), or null with count 0.
CALVEX_EXPORT FGroupInfo* GetGroupInfo(short type, int* count);
// n > 0: n bytes owned by the caller; otherwise the library's key text.
CALVEX_EXPORT void* NewArray(int n);
// Frees a NewArray result; null and the key text are ignored.
CALVEX_EXPORT void FreeArray(void* p);
CALVEX_EXPORT void Set2InValid(double* value);
CALVEX_EXPORT bool IsInValid(double value);
CALVEX_EXPORT const char* GetMacAddress();

// Store functions (sets and group types are signed 16-bit, texts GBK).
CALVEX_EXPORT void LoadGruopInfo();
CALVEX_EXPORT void LoadGruopInfoUS();
CALVEX_EXPORT bool AddGroup(short gtype, const char* name, short subtype);
CALVEX_EXPORT bool DelGroup(short gtype, unsigned key, short subtype);
CALVEX_EXPORT void SaveGroup2DB(short gtype, int ignored);
// Stores the n parameters as the formula's parameter rows.
CALVEX_EXPORT void WriteParamToDB(short set, const char* code, int n, ParamInfoEx** params);
// With out null, the number of rows; else at most max records filled.
CALVEX_EXPORT int LoadParamToDB(short set, const char* code, int max, ParamInfoEx* out);
CALVEX_EXPORT void CreateFormular(const char* rootDir, int recreate);
CALVEX_EXPORT void CreateFormularUS(const char* userDir, int recreate);
CALVEX_EXPORT bool GetAuthorizeCode(AuthorizeInfo* record);
CALVEX_EXPORT bool SetAuthorizeCode(AuthorizeInfo* record);

// The per-user home folder (UTF-8); the text stays valid for the process.
CALVEX_EXPORT const char* ApplicationHomePath();
}

// Rebuilds the function list and the function-group keys.
CALVEX_EXPORT void InitialGlobalVar();
// Position of the function group whose key is key, or the number of groups.
CALVEX_EXPORT int GetFuncGroupNo(unsigned key);
// Always null: compiled code is reached through the catalogue.
CALVEX_EXPORT const char* GetCompiledCode(const char* code);
// Copies the default key text into out (at least 39 bytes) and returns out.
char* GetGUID(char* out);
// 0 for a null code, else 2.
int GetXSFlag(short setcode, const char* code);
// Trading sections of a stock through the data callback (kind 303); 0
// without a callback.
int ReadStockOpenCloseData(short setcode, const char* code, short* sessions);
