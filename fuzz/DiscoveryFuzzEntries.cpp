/*
 * Feeds arbitrary bytes to DiscoveryReplyText and then to DiscoveryCandidate for both address
 * families, once with the extracted text (empty when there is none) and once with the raw bytes.
 */
#include "fuzz/DiscoveryFuzzEntries.h"

#include "engine/DiscoveryReply.h"

#include <memory>

void FuzzDiscoveryReply(const uint8_t *data, size_t size)
{
    // An exact copy, so reads past the end are caught.
    const auto input = std::make_unique<uint8_t[]>(size ? size : 1);
    if (size)
        std::copy(data, data + size, input.get());
    const auto text = DiscoveryReplyText(input.get(), size);
    for (const bool ipv4 : {true, false}) {
        DiscoveryCandidate(text.value_or(QByteArray()), ipv4);
        DiscoveryCandidate(QByteArray(reinterpret_cast<const char *>(input.get()), qsizetype(size)), ipv4);
    }
}
