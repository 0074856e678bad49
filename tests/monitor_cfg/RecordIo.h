#pragma once
// Stores one record into bytes, or loads it from bytes, through the archive.
#include "platform/core/Archive.h"

#include <QBuffer>
#include <QByteArray>

namespace cfgtest {

template<typename Record>
QByteArray StoreRecord(Record &record)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::CArchive ar(&buffer, platform::CArchive::store);
    record.Serialize(ar);
    return buffer.data();
}

// True when the record loaded and took exactly all of `bytes`.
template<typename Record>
bool LoadRecord(Record &record, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        platform::CArchive ar(&buffer, platform::CArchive::load);
        record.Serialize(ar);
    } catch (const platform::CArchiveException &) {
        return false;
    }
    return buffer.atEnd();
}

} // namespace cfgtest
