#pragma once

// Records shared by the formula stores, the catalogue, the compiler and the
// hosts that read them directly. Field order and widths are a binary contract.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct SelfIndex {
    int16_t nset;
    char code[100];
    char name[50];
    int8_t level;
    uint32_t ngrp;
    int32_t ndrawmode;
    int32_t ndelstatus;
    char reserved1[148];
    char passwd[200];
    uint16_t userlevel;
    uint32_t expiredate;
    uint32_t date;
    char reserved2[8];
    char author[100];
    char reserved3[255];
    double amtlimit;
    uint32_t vollimit;
    double fHuaDian;
    int32_t timevalid;
    char reserved4[231];
    char* source;
    char* introdue;
    char* compiled;
    int32_t compiledLen;
    uint8_t reserved5;
    uint8_t noSave;
    uint32_t hash;
};

struct ParamInfoEx {
    char szCode[42];
    char szIntro[256];
    double dMin;
    double dMax;
    double dValue;
    double dDefault;
    double dStep;
    double dValues[50];
    char cClass;
    char cType;
    char reserved1[8];
    char szText[256];
    char reserved2[8];
};

#pragma pack(pop)

struct FGroupInfo {
    FGroupInfo() = default;
    FGroupInfo(int16_t type, int16_t sub, uint32_t key, const char* name);

    int16_t gtype = 0;
    int16_t subtype = 0;
    uint32_t nkey = 0;
    char szgrp[255] = {};
};

// The block of SelfIndex stored verbatim in the "other" column.
constexpr size_t kSelfIndexAttrOffset = 153;
constexpr size_t kSelfIndexAttrSize = 160;
// Formula status bits of SelfIndex::ndelstatus.
constexpr int32_t kStatusSystem = 1;
constexpr int32_t kStatusUser = 2;

static_assert(sizeof(SelfIndex) == 1175, "SelfIndex layout");
static_assert(offsetof(SelfIndex, code) == 2, "SelfIndex layout");
static_assert(offsetof(SelfIndex, name) == 102, "SelfIndex layout");
static_assert(offsetof(SelfIndex, level) == 152, "SelfIndex layout");
static_assert(offsetof(SelfIndex, ngrp) == kSelfIndexAttrOffset, "SelfIndex layout");
static_assert(offsetof(SelfIndex, ndrawmode) == 157, "SelfIndex layout");
static_assert(offsetof(SelfIndex, ndelstatus) == 161, "SelfIndex layout");
static_assert(offsetof(SelfIndex, passwd) == kSelfIndexAttrOffset + kSelfIndexAttrSize, "SelfIndex layout");
static_assert(offsetof(SelfIndex, userlevel) == 513, "SelfIndex layout");
static_assert(offsetof(SelfIndex, expiredate) == 515, "SelfIndex layout");
static_assert(offsetof(SelfIndex, date) == 519, "SelfIndex layout");
static_assert(offsetof(SelfIndex, author) == 531, "SelfIndex layout");
static_assert(offsetof(SelfIndex, amtlimit) == 886, "SelfIndex layout");
static_assert(offsetof(SelfIndex, vollimit) == 894, "SelfIndex layout");
static_assert(offsetof(SelfIndex, fHuaDian) == 898, "SelfIndex layout");
static_assert(offsetof(SelfIndex, timevalid) == 906, "SelfIndex layout");
static_assert(offsetof(SelfIndex, source) == 1141, "SelfIndex layout");
static_assert(offsetof(SelfIndex, introdue) == 1149, "SelfIndex layout");
static_assert(offsetof(SelfIndex, compiled) == 1157, "SelfIndex layout");
static_assert(offsetof(SelfIndex, compiledLen) == 1165, "SelfIndex layout");
static_assert(offsetof(SelfIndex, noSave) == 1170, "SelfIndex layout");
static_assert(offsetof(SelfIndex, hash) == 1171, "SelfIndex layout");

static_assert(sizeof(ParamInfoEx) == 1012, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, szIntro) == 42, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, dMin) == 298, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, dStep) == 330, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, dValues) == 338, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, cClass) == 738, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, cType) == 739, "ParamInfoEx layout");
static_assert(offsetof(ParamInfoEx, szText) == 748, "ParamInfoEx layout");

static_assert(offsetof(FGroupInfo, subtype) == 2, "FGroupInfo layout");
static_assert(offsetof(FGroupInfo, nkey) == 4, "FGroupInfo layout");
static_assert(offsetof(FGroupInfo, szgrp) == 8, "FGroupInfo layout");
static_assert(sizeof(FGroupInfo) == 264, "FGroupInfo layout");

// The import/export activation record of the formula editor: one row of the
// user store's AuthorizeCode table per company key.
struct AuthorizeInfo {
    char Company[128];        // company key, zero-terminated
    char AuthorizeCode[128];  // password in memory form (Base64 of RC5 under the GUID key)
    int32_t Activate;         // 1 once a password is set
};

static_assert(sizeof(AuthorizeInfo) == 260, "AuthorizeInfo layout");
static_assert(offsetof(AuthorizeInfo, AuthorizeCode) == 128, "AuthorizeInfo layout");
static_assert(offsetof(AuthorizeInfo, Activate) == 256, "AuthorizeInfo layout");
