#pragma once
// Seeds for the fuzzers: when the first corpus folder a fuzzer is started
// with is empty, it is filled with well-formed inputs first, so fuzzing
// starts from answers that pass the checks. Also silences Qt's messages,
// which every dropped answer would otherwise print.

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvex::fuzzing {

void silenceMessages();
// Writes `seeds` into the first argument that names an empty folder.
void writeSeeds(int argc, char** argv, const QList<QByteArray>& seeds);

// The application object the code under test needs (QCoreApplication).
void startCoreApplication(const char* name);
// A file's bytes, empty when it cannot be read; and a file made of bytes.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace orvex::fuzzing
