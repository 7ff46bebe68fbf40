#include "formula/compiler/store_failure.h"

#include <QtGlobal>

#include <cstdio>

namespace {

thread_local StoreFailure t_last;

}  // namespace

void ClearStoreFailure()
{
    t_last = StoreFailure();
}

StoreFailure LastStoreFailure()
{
    return t_last;
}

namespace calvex {

void noteStoreFailure(const char* function, const std::string& path, int code, const char* message)
{
    t_last.function = function ? function : "";
    t_last.path = path;
    t_last.code = code;
    t_last.message = message ? message : "";
    printf("%s faild,path=%s,error=%s\n", t_last.function.c_str(), path.c_str(), t_last.message.c_str());
    fflush(stdout);
    qWarning("%s faild,path=%s,error=%s", t_last.function.c_str(), path.c_str(), t_last.message.c_str());
}

}  // namespace calvex
