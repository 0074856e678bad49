/*
 * Builds one SNMP reply from fuzz bytes and feeds it to the Tervalon II or Tervalon Pro page's
 * readings. The reply's OID starts from one those readings actually request, so it lands near the
 * entries they match, and is then trimmed or extended by input bytes. The same reply is applied
 * twice to one readings object.
 */
#include "fuzz/TervalonPagesFuzzEntries.h"

#include "monitor/pages/Tervalon2Readings.h"
#include "monitor/pages/TervalonProSensorReadings.h"

#include <algorithm>

namespace {

// Every OID the two pages ask for, Tervalon Pro's with their index.
QByteArray askedOid(bool pro, int pick)
{
    if (!pro) {
        const auto &entries = Tervalon2Readings::Entries();
        return entries[pick % entries.size()].oid;
    }
    QList<TervalonProSensorReadings::Request> all;
    for (const auto &burst : TervalonProSensorReadings::PollBursts(pick % 3))
        all += burst;
    // pick % 3 chooses the argument to PollBursts and pick / 3 the request among all of that
    // call's bursts, wrapped by their total: pick 7 gives PollBursts(1) and request 2 modulo the
    // total.
    const TervalonProSensorReadings::Request &r = all[(pick / 3) % all.size()];
    return r.oid + char(r.index);
}

} // namespace

void FuzzTervalonPageReply(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    const bool pro = data[0] & 1;
    const QByteArray asked = askedOid(pro, data[0] >> 3);
    const qsizetype kept = (data[1] & 0x80) ? asked.size() - 1 : asked.size();
    // Capped at the bytes after the header: data[1] = 0x05 with size 5 asks for 5 but takes 2,
    // leaving the value empty.
    const size_t extra = std::min(size_t(data[1] & 0x7F), size - 3);
    CInfoSnmp info;
    info.address = QStringLiteral("192.0.2.1");
    info.oid = asked.left(kept) + QByteArray(reinterpret_cast<const char *>(data + 3), qsizetype(extra));
    info.tag = data[2];
    info.value = QByteArray(reinterpret_cast<const char *>(data + 3 + extra), qsizetype(size - 3 - extra));
    // Twice, so what the readings keep from one reply meets the next.
    Tervalon2Readings tervalon2;
    TervalonProSensorReadings sensor;
    sensor.SetUnit((data[0] >> 1) & 3);
    const CTervalonProEMDSettingData settings;
    for (int round = 0; round < 2; ++round) {
        if (pro)
            sensor.Apply(info, settings);
        else
            tervalon2.Apply(info);
    }
}
