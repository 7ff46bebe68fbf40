#pragma once

// Formula catalogue: every formula by set (0..10) and code (ASCII case
// ignored). Hosts hold ISelfFace* from NewSelfFace and hand it back to
// DelSelfFace. Used from the GUI thread; mutating operations hold g_gsLock.
// Failures show as false/null results and the GetLastErr text; nothing throws.

#include "formula/compiler/formula_records.h"

#include <cstdint>
#include <string>

class ICalcKernel;

using DataIoFunc = int (*)(const char* code, short market, short period, void* buffer, int count,
                           int64_t from, int64_t to, char kind, void* extra);

class ISelfFace {
public:
    virtual void RegisterDataIO(DataIoFunc fn) = 0;
    virtual SelfIndex* GetIt(short set, const char* code) = 0;
    virtual SelfIndex* GetIt(short set, unsigned hash) = 0;
    virtual SelfIndex* GetIndexInfo(short set, int i) = 0;
    virtual int GetIndexNo(short set, char* code) = 0;
    virtual int GetSelfNum(short set) = 0;
    virtual const char* GetLastErr() = 0;
    virtual SelfIndex* CreateNew() = 0;
    virtual void SetSrc(SelfIndex* rec, const char* src, const char* oldCode) = 0;
    virtual void SetInfo(SelfIndex* rec, const char* info) = 0;
    virtual bool TestNew(short set, const char* code) = 0;
    virtual bool SubNew(short set, const char* code) = 0;
    virtual bool DelOne(short set, const char* code) = 0;
    virtual bool SaveIt(short set, const char* code, const char* oldCode) = 0;
    virtual bool ReLoad(short set, const char* code) = 0;
    virtual bool ImportNew(SelfIndex* rec, bool noSave) = 0;
    virtual void SetUserLevel(unsigned short level, unsigned* ignored) = 0;
    virtual double* AllocDouble(int n) = 0;
    virtual void FreeDouble(double* p) = 0;
    virtual bool SaveComboxFormular(const char* code, const char* name, const char* src,
                                    const char* password, const char* group) = 0;
};

class CSelfFace : public ISelfFace {
public:
    CSelfFace();
    virtual ~CSelfFace();
    CSelfFace(const CSelfFace&) = delete;
    CSelfFace& operator=(const CSelfFace&) = delete;

    void RegisterDataIO(DataIoFunc fn) override;
    SelfIndex* GetIt(short set, const char* code) override;
    SelfIndex* GetIt(short set, unsigned hash) override;
    SelfIndex* GetIndexInfo(short set, int i) override;
    int GetIndexNo(short set, char* code) override;
    int GetSelfNum(short set) override;
    const char* GetLastErr() override;
    SelfIndex* CreateNew() override;
    void SetSrc(SelfIndex* rec, const char* src, const char* oldCode) override;
    void SetInfo(SelfIndex* rec, const char* info) override;
    bool TestNew(short set, const char* code) override;
    bool SubNew(short set, const char* code) override;
    bool DelOne(short set, const char* code) override;
    // Returns the user store's result; memory is left unchanged when it fails.
    bool SaveIt(short set, const char* code, const char* oldCode) override;
    // Returns false when a store could not be read; records read so far stay.
    bool ReLoad(short set, const char* code) override;
    bool ImportNew(SelfIndex* rec, bool noSave) override;
    void SetUserLevel(unsigned short level, unsigned* ignored) override;
    double* AllocDouble(int n) override;
    void FreeDouble(double* p) override;
    // Returns the user store's result; the group list is unchanged on failure.
    bool SaveComboxFormular(const char* code, const char* name, const char* src,
                            const char* password, const char* group) override;

    virtual void SetCompiled(SelfIndex* rec, const char* bytes, int n);

private:
    bool checkSource(short set, const char* code, const char* src);
    SelfIndex* addRecord(short set, const SelfIndex& rec, const std::string& src, const std::string& info,
                         bool store);
    void setMessage(const char* text);

    DataIoFunc m_fDataIO = nullptr;
    SelfIndex* m_pNewSelf = nullptr;
    ICalcKernel* m_pKernel = nullptr;
    char m_szMsg[256] = {};
};
