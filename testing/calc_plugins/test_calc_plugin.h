#pragma once
// What the test function plug-ins record; each plug-in exports
// TestPluginRecord() returning its own record.

#include "formula/kernel/calc_environ.h"

struct TestPluginMessage {
    ICalcEnviron* env;
    unsigned message;
    long p1;
    unsigned char uuid[16];
};

struct TestPluginLog {
    int registerCalls;
    int rowsAccepted;       // by the first registrar
    int rowsRefused;
    DataIoFunc ioSeen[8];   // io of each RegisterExternCalc call
    int messageCount;
    TestPluginMessage messages[256];
    int counterCalls;       // calls of COUNTCALLS
    int positionCount;      // nCurPos seen by SEEPOS, in call order
    int positions[4096];
};

using TestPluginLogFn = TestPluginLog* (*)();
