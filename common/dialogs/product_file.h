#pragma once
// The product information file ("config/product_info.dat"): a Qt data
// stream (stream version 5.12) holding one QString, the Base64 text of
// SimpleCrypt under `key` over a UTF-8 JSON object whose "product_version"
// is "v<major>.<minor>.<patch>". Compiled (hidden) into the program and the
// trade module, which each pass the key from their settings.

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// The file's JSON object; empty when the file is missing, cannot be
// unscrambled or holds no JSON object.
QJsonObject readProductFile(const QString& path, quint64 key);
// Writes `info` in that form, whole or not at all; false (the old file
// kept, the reason in *error) when the file cannot be written.
bool writeProductFile(const QString& path, const QJsonObject& info, quint64 key, QString* error = nullptr);
// "product_version" of the file without its "v" characters ("3.0.2").
QString productFileVersion(const QString& path, quint64 key);
