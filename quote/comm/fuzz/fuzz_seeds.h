#pragma once
// Seeds for the fuzzers: when the first corpus folder a fuzzer is started
// with is empty, it is filled with well-formed inputs first, so fuzzing
// starts from answers that pass the checks. Also silences Qt's messages,
// which every dropped answer would otherwise print.

#include <QByteArray>
#include <QList>

namespace orvex::fuzzing {

void silenceMessages();
// Writes `seeds` into the first argument that names an empty folder.
void writeSeeds(int argc, char** argv, const QList<QByteArray>& seeds);

}  // namespace orvex::fuzzing
