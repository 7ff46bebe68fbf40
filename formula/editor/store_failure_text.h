#pragma once
// What the user reads when a change of the formula store failed: the
// command's own headline, then the reason the store gave for its last
// failure on this thread (since ClearStoreFailure), in words for the user,
// with the store's file. The store logs the failure itself. GUI thread.

#include <QString>

QString storeFailureText(const QString& headline);
// The reason and the file alone; empty when the store noted no failure.
QString storeFailureReason();
