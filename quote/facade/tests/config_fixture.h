#pragma once
// A configuration store over temporary application and home folders, with a
// fake code list and an in-memory credential store.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>

#include <memory>

#include "common/platform/credential_store.h"
#include "quote/facade/config.h"
#include "testing/fake_stock_directory.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"

namespace configtest {

// Smallest installation with which `load` succeeds.
extern const QByteArray kSystemXml;
extern const QByteArray kProductXml;
extern const QByteArray kAddrXml;

class ConfigFixture : public ::testing::Test {
 protected:
  ConfigFixture();
  ~ConfigFixture() override;

  // A fresh store wired to the fake code list and credential store.
  Orvex::CConfig& makeConfig();
  void installMinimal();
  void writeApp(const QString& relative, const QByteArray& text);
  void writeHome(const QString& relative, const QByteArray& text);
  QByteArray readHome(const QString& relative) const;
  bool homeHas(const QString& relative) const;
  QString userRoot() const { return folders.homeFile(QStringLiteral("userdata")); }

  orvex::testing::TempFolders folders;
  orvex::testing::FakeStockDirectory stocks;
  std::unique_ptr<orvex::platform::CredentialStore> credentials =
      orvex::platform::createMemoryCredentialStore();
  std::unique_ptr<Orvex::CConfig> config;
};

// Reads a file whole; empty when missing.
QByteArray readFile(const QString& path);

// Damaged forms of a user's XML file, each refused before TinyXML reads it
// (one that TinyXML alone reads past its end among them).
struct DamagedXml {
  const char* what;
  QByteArray bytes;
};
extern const DamagedXml kDamagedXml[5];
// The files beside `path` that keep a damaged form of it.
QStringList keptAside(const QString& path);
using orvex::testing::writeFile;

}  // namespace configtest
