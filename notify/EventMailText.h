#pragma once
// What an event mail says and whom it goes to, from the event record and the
// receiver list alone.
#include "engine/TrapSet.h"
#include "notify/EventMailReceiver.h"

#include <QString>

#include <vector>

// The subject from a receiver's template: the prefix (the text before the
// first "-", none when the template starts with "-"), then the device name,
// address, event message and severity name for the tags "-DN-", "-IP-",
// "-EM-" and "-SE-" the template holds, in that order; each part is
// followed by one space.
QString ComposeEventMailSubject(const QString &subjectTemplate, const TrapSet &event);

// The body: date, time, device name, address and event message on lines of
// their own, an empty line, and the severity; no line end after the last.
QString ComposeEventMailBody(const TrapSet &event);

// The receivers to mail, in list order: enabled, and the event's severity at
// least their minimum.
std::vector<RecvAccountSet> EventMailReceivers(const std::vector<RecvAccountSet> &receivers, uint8_t severity);

// The body of every test mail.
QString TestMailBody();
