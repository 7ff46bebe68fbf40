// Precompiled for every test program: GoogleTest and Qt's Core, Gui,
// Widgets, Network and Test, which every test program has.
#include "cmake/pch/widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtNetwork/QtNetwork>
#include <QtTest/QtTest>
