#pragma once
// Makes configuration containers for tests, as the preparation tool does
// outside the client: INI texts go through the container builder, the
// configuration set gets a sign set (optionally signed with an SM2 key on
// the example curve) and the container set is written under a password in
// both SM4 layers. Files are made in the current working directory. Every
// failure throws std::runtime_error.

#include <string>
#include <utility>
#include <vector>

namespace orvex::testing {

using GcfgBytes = std::vector<unsigned char>;

struct GcfgIniFile {
  std::string name;  // the listed file name, e.g. "mv2018_upub"
  std::string text;  // its INI text
};

struct GcfgRecipe {
  std::vector<GcfgIniFile> files;
  std::string keyId = "K1";
  bool signFlag = true;       // sign flag 'Y' in the list and the container
  std::string signerPrivate;  // hex; empty leaves r and s out
  GcfgBytes digestSource;     // when not empty, the sign set covers these bytes instead
  int digestLength = 32;      // bytes of the digest stored in the sign set
};

struct GcfgKeyPair {
  std::string pri, x, y;  // upper-case hex texts
};

// A fresh key pair on the gateway's curve.
GcfgKeyPair makeGcfgKeyPair();
// The key pair of a private key (hex).
GcfgKeyPair gcfgKeyPairOf(const std::string& pri);

// The builder's configuration set for the files of `recipe`.
GcfgBytes buildGcfgConfigSet(const GcfgRecipe& recipe);
// The container set (sys 26, 27; app 21 configuration set, 22 sign set)
// around a configuration set.
GcfgBytes makeGcfgContainerSet(const GcfgRecipe& recipe, const GcfgBytes& configSet);
// SM3(set) || set: the in-memory image of a container.
GcfgBytes gcfgImage(const GcfgBytes& containerSet);
// Writes (replacing) a container file of the set under `password`.
void writeGcfgFile(const std::string& path, const GcfgBytes& containerSet,
                   const std::string& password);
// Writes `folder`/mv2018_gcfg_filelist.ini naming (file path, container name)
// pairs in order.
void writeGcfgFolderList(const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace orvex::testing
