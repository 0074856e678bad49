#pragma once
// Address texts handed to the main frame with WM_DEVICE_STATUS. The frame
// reads the text when it gets round to the message, which under a burst of
// events can be long after the post; each distinct text is therefore kept
// once for the life of the object and never written again, so a late
// message still names its own device. The posters' objects live as long as
// the program, the frame's messages with them. Only the posting thread
// calls put().
#include "platform/core/WinTypes.h"

#include <QString>
#include <string>
#include <unordered_set>

class AddressTexts
{
public:
    // The address as the message's wParam.
    WPARAM put(const QString &address);
    // For the message's handler: the address that put() gave as `wParam`.
    static QString textOf(WPARAM wParam);

private:
    // Node-based: a kept text never moves when others are added.
    std::unordered_set<std::string> m_texts;
};
