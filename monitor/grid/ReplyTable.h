#pragma once
// How a device's answer becomes a grid cell: the value a reply holds, the
// column an OID answers and the text the cell takes; for the Tervalon IO
// 2400 also the per-point settings an answer writes into the device row.
#include "monitor/core/DeviceData.h"
#include "monitor/net/SnmpReply.h"
#include "monitor/net/TftpSocket.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// A reply's value as the grids show it; -1 is "no value". INTEGER is
// signed; Counter32, Gauge32 and TimeTicks unsigned. NULL, noSuchObject,
// noSuchInstance, strings and numbers beyond 32 bits hold no value.
int32_t GridReplyValue(const CInfoSnmp &reply);

// "-1" for no value, else value / divisor with one decimal.
QString ScaledText(int32_t value, int divisor);

// A cell to write: the first column at index 3 or more whose type is one
// of `types`, with `text`.
struct ReplyCell
{
    QList<int> types;
    QString text;
    bool operator==(const ReplyCell &) const = default;
};

// Orba and Tervalon grids.
std::optional<ReplyCell> MatchUpsReply(const QByteArray &oid, int32_t value);
// ATS grids.
std::optional<ReplyCell> MatchAtsReply(const QByteArray &oid, int32_t value);

// Tervalon IO 2400 grids: a cell, or a setting of point `point` (0-based)
// of the device row.
struct Io2400Reply
{
    enum Target { Cell, DiSetting, DoSetting, AiSwitch, AiLower, AiUpper };
    Target target = Cell;
    int point = 0;
    ReplyCell cell;
    int32_t value = 0;
};
std::optional<Io2400Reply> MatchIo2400Reply(const QByteArray &oid, int32_t value);
// Writes a setting reply into the device row; a cell reply changes nothing.
void ApplyIo2400Setting(const Io2400Reply &reply, CDeviceData &device);

// Fenn: the cells a state file fills, in the order they are written; the
// temperature column also takes the unit as its Fahrenheit flag.
struct FennCell
{
    int type;
    QString text;
    bool operator==(const FennCell &) const = default;
};
QList<FennCell> FennReplyCells(const CInfoTFTP &reply);
