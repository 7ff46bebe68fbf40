// The library's C entry points.
#include "rights/auth_implement.h"

IAuthInterFace* CreateAuthInterFace(const char* iniPath) {
  auto* client = new CAuthImplement;
  if (client->loadConfig(iniPath))
    return client;
  delete client;
  return nullptr;
}

void DestroyAuthInterFace(IAuthInterFace* client) { delete client; }
