#pragma once

// The formula engine's compiler: compiles formula text, packs the result into
// compiled-code containers (zlib-compressed when stored), keeps them in a
// registry by 64-bit key, stores them as the compiled code of their catalogue
// formula, unpacks them into a kernel's FormularC, and keeps the block files
// kernels dump their calculation state into.
//
// Lock order: Lock() takes g_gsLock before the compiler's own lock, so a
// compiling thread and a catalogue operation never wait on each other in
// opposite orders. The registry owns every container it holds.

#include "formula/compiler/elf_container.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CRealFileBlockData;
class IFunctionRegistry;
struct FormularC;

// The registry the parser and FixGSRefFuncPos read; set by the kernel.
void setCompilerRegistry(const IFunctionRegistry* registry);
const IFunctionRegistry* compilerRegistry();

// GenHash64 of the upper-cased "%d%s" text of set and code.
uint64_t formulaContainerKey(short set, const char* code);

class CCalvexCompiler {
public:
    static CCalvexCompiler* GetInstance();
    static void Release();
    // Compilations (GenIRCode and GenIRCodeNoSave) in this process so far.
    static uint64_t compilationCount();
    // Changes whenever a registered container is added, replaced or freed:
    // bytes taken with CopyELF under one value are still those of the key.
    static uint64_t containerGeneration();
    virtual ~CCalvexCompiler();

    void Lock();
    void UnLock();
    void lock() { Lock(); }
    void unlock() { UnLock(); }
    void SetHomeJar(const char* home);
    const std::string& HomeJar() const { return m_strHome; }

    // err receives at most 255 bytes; hasJump is set on a conditional jump.
    bool GenIRCode(short set, const char* code, const char* source, WEXAELFHeader** out, char* err,
                   uint8_t* hasJump);
    bool GenIRCodeNoSave(FormularC* f, const char* source, char* err, uint8_t* hasJump);
    // GenIRCode for a check: the uncompressed container's bytes, neither
    // registered nor kept, so the formula of that code keeps its own.
    bool BuildIRCode(short set, const char* code, const char* source, std::vector<char>& bytes, char* err,
                     uint8_t* hasJump);

    // The lines (as a kernel names them) and the number of parameters of
    // the catalogue formula code of set, from its compiled code as a kernel
    // loads it, else from its source; false when neither is at hand. A
    // look-up made while compiling for another answers false, so formulas
    // that refer to each other end.
    bool FormulaShape(short set, const char* code, std::vector<std::string>& lines, int& params);

    void AddELFBuffer(WEXAELFHeader* container);
    bool CompressELF(WEXAELFHeader*& container);
    bool UncompressELF(WEXAELFHeader*& container);
    bool CreateELFFile(WEXAELFHeader* container);
    bool LoadELFFile(short set, const char* code, uint64_t key);
    // Refuses containers whose counts do not fit their length.
    bool ELF2FromularC(short set, const char* code, uint64_t key, FormularC& f);
    // ELF2FromularC in two steps: the bytes of the registered (or stored)
    // container, taken under the lock, then their tables unpacked into f,
    // which needs no lock.
    bool CopyELF(short set, const char* code, uint64_t key, std::vector<char>& bytes);
    // False for bytes too short for their counts, or code that calls a
    // function no longer registered (it is compiled afresh instead).
    bool UnpackELF(const std::vector<char>& bytes, FormularC& f);
    void LoadFromStaticCode(FormularC* f);
    // Re-resolves every function symbol by the function's code (its
    // reference name); false when one is not registered (the symbol keeps
    // its stored position).
    bool FixGSRefFuncPos(std::vector<SymbolInfo>& symbols);
    void FreeELFBuffer(WEXAELFHeader*& container);
    void FreeELFBuffer(short set, const char* code);
    // Registered container of key, or null.
    WEXAELFHeader* FindELF(uint64_t key);

    // Dump files live in the compiler's home folder: only the file name of
    // path is used.
    bool DumpIt(uint64_t key, const char* path, const char* buffer, long length);
    long GetDumpLen(uint64_t key, const char* path);
    bool ReloadIt(uint64_t key, const char* path, char* buffer, long length);
    void DelDump(uint64_t key, const char* path);
    // Closes the dump file of path (before it is removed).
    void CloseDump(const char* path);
    std::string DumpPath(const char* path) const;

private:
    CCalvexCompiler();
    // A new container of the compiled source, not registered; null with
    // the message in err when it does not compile.
    WEXAELFHeader* buildContainer(short set, const char* code, const char* source, char* err, uint8_t* hasJump);
    static void containersChanged();
    CRealFileBlockData* dumpFile(const char* path);

    std::string m_strHome;
    std::recursive_mutex m_lock;
    std::map<uint64_t, WEXAELFHeader*> m_mapELF;
    std::map<std::string, std::unique_ptr<CRealFileBlockData>> m_mapDump;
};

// Frees a container made by the compiler.
void freeContainer(WEXAELFHeader* container);
