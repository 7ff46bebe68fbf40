#pragma once
// The product version file "config/product_info.dat" (its form in
// common/dialogs/product_file.h) under the key shellSettings().productInfoKey.
// Shipped in the application's "config" folder and copied into the home
// folder at start.

#include <QJsonObject>
#include <QString>

// The file's JSON object; empty when the file is missing, cannot be
// unscrambled or holds no JSON object.
QJsonObject readProductInfo(const QString& path);
// Writes `info` in that form; false when the file cannot be written.
bool writeProductInfo(const QString& path, const QJsonObject& info);

// "product_version" as stored ("v3.0.2") in "config/product_info.dat" of
// the current folder (the home folder in the program); empty when it
// cannot be read.
QString storedProductVersion();

// The installed version of "config/product_info.dat" in the home folder
// without its "v" characters ("3.0.2"); empty when it cannot be read.
QString getStringVersion();

// "3.0.2" as the update manifest counts: major * 1000000 + minor * 100000
// + patch (an unreadable part counts 0); -1 unless there are exactly three
// parts.
int productVersionNumber(const QString& version);
