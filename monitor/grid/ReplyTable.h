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

// A reading the grids show, or none (the agent had no value for it).
using GridValue = std::optional<int32_t>;

// A reply's value as the grids take it: a signed INTEGER, or none. None is
// NULL, noSuchObject, noSuchInstance and endOfMibView, and also any answer
// the grid cannot use (a string, a counter, an INTEGER beyond 32 bits): the
// cell must not go on showing a reading the device no longer gives.
GridValue GridReplyValue(const CInfoSnmp &reply);

// The text of no reading for none and for -1 (the device's "no value"),
// else value / divisor with one decimal.
QString ScaledText(GridValue value, int divisor);

// A cell to write: the first column at index 3 or more whose type is one
// of `types`, with `text`.
struct ReplyCell
{
    QList<int> types;
    QString text;
    bool operator==(const ReplyCell &) const = default;
};

// Orba and Tervalon grids.
std::optional<ReplyCell> MatchUpsReply(const QByteArray &oid, GridValue value);
// ATS grids.
std::optional<ReplyCell> MatchAtsReply(const QByteArray &oid, GridValue value);

// Tervalon IO 2400 grids: a cell, or a setting of point `point` (0-based)
// of the device row.
struct Io2400Reply
{
    enum Target { Cell, DiSetting, DoSetting, AiSwitch, AiLower, AiUpper };
    Target target = Cell;
    int point = 0;
    ReplyCell cell;
    GridValue value;
};
std::optional<Io2400Reply> MatchIo2400Reply(const QByteArray &oid, GridValue value);
// Writes a setting reply into the device row; a cell reply, and a setting
// without a value, change nothing.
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
