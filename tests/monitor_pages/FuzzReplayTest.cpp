// A short run of the device pages' reply fuzz target under the normal compiler.
#include "fuzz/PagesFuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

TEST(PagesFuzzReplay, DevicePageReply)
{
    const std::vector<QByteArray> corpus = fuzzreplay::seeds(QStringLiteral("device_page_reply"));
    ASSERT_FALSE(corpus.empty());
    fuzzreplay::replay(corpus, FuzzDevicePageReply,
                       {.noiseMaxSize = 160, .alphabet = QByteArray("\x00\x01\x02\x04\x05\x43\x41\x7F\x80\xFF 0123456789-+KB", 25)});
}
