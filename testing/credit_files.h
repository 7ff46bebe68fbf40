#pragma once
// Writers of the credit pages' text files under a home folder: the
// business-flag table "config/bsflag.txt" and the stock text files
// "config/<name>" of "code,name;code,name" lines.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace orvex::testing {

using CodeAndName = QPair<QString, QString>;

// Lines as given, each ended by "\n" (UTF-8); false when it cannot write.
bool writeBsFlagFile(const QString& home, const QStringList& lines);
// `perLine` entries on each line, joined by ";".
bool writeStockTextFile(const QString& home, const QString& name, const QList<CodeAndName>& entries,
                        int perLine = 3);
// Raw bytes as the file's whole content (damaged files).
bool writeConfigFile(const QString& home, const QString& name, const QByteArray& bytes);

}  // namespace orvex::testing
