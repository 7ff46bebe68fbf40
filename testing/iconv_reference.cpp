/*
 * Pipes the bytes through a child iconv process and hands back what it prints.
 */
#include "testing/iconv_reference.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace orvex::testing {

QByteArray iconvBytes(const QByteArray& input, const char* from, const char* to)
{
    QProcess p;
    p.start("iconv", {"-f", from, "-t", to});
    p.write(input);
    // iconv reads to end of input; left open, the wait below would time out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << input.constData();
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

}  // namespace orvex::testing
