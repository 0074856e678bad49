/*
 * Splits one pipe read into its word-and-record messages, and lays out a single outgoing message
 * in the same form. WalkPipeMessages looks up each NUL-ended word in the caller's table and passes
 * the handler the word's index and record. BuildPipeMessage writes a word, its NUL and a record
 * whose leading u32 gives its length.
 */
#include "engine/PipeCommands.h"

#include <cstdint>
#include <cstring>

void WalkPipeMessages(const char *data, size_t size, std::span<const PipeWord> words,
                      const PipeWordHandler &handler)
{
    size_t pos = 0;
    while (pos < size) {
        const size_t left = size - pos;
        // The search covers PIPE_MAX_WORD + 1 bytes, so a 29-character word still has its NUL
        // found, and any longer word ends the walk.
        const void *nul = std::memchr(data + pos, 0, std::min(left, PIPE_MAX_WORD + 1));
        if (!nul)
            return;
        const std::string_view word(data + pos, static_cast<const char *>(nul) - (data + pos));
        size_t index = 0;
        while (index < words.size() && words[index].word != word)
            ++index;
        if (index == words.size())
            return;

        pos += word.size() + 1;
        size_t recordLen = 0;
        if (words[index].hasRecord) {
            uint32_t length = 0;
            if (size - pos < sizeof length)
                return;
            std::memcpy(&length, data + pos, sizeof length);
            // The length counts its own four bytes. A record claiming 44 bytes when 40 remain ends
            // the walk.
            if (length < sizeof length || length > size - pos)
                return;
            recordLen = length;
        }
        // A record word always has recordLen of at least 4, so nullptr goes only to words without
        // a record.
        handler(index, recordLen ? data + pos : nullptr, recordLen);
        pos += recordLen;
    }
}

size_t BuildPipeMessage(char (&buffer)[PIPE_MAX_MESSAGE], const char *word, const void *record)
{
    // Zeroing first leaves the NUL after the word in place, since only the word's characters are
    // copied.
    std::memset(buffer, 0, sizeof buffer);
    const size_t wordLen = std::strlen(word);
    uint32_t recordLen = 0;
    if (record)
        std::memcpy(&recordLen, record, sizeof recordLen);
    // For example, GET_DEVICE_INFO with a 44-byte address record takes 15 + 1 + 44 = 60 bytes.
    if (wordLen + 1 + size_t(recordLen) > sizeof buffer)
        return 0;
    std::memcpy(buffer, word, wordLen);
    if (record)
        std::memcpy(buffer + wordLen + 1, record, recordLen);
    return wordLen + 1 + recordLen;
}
