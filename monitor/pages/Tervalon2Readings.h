#pragma once
// What a Tervalon II box is asked in one poll and how each answer becomes the
// text and colour of one cell of its device page. Widget-free: the page only
// sends the requests it is given and writes the cells it gets back.
#include "monitor/core/SettingData.h"
#include "monitor/net/SnmpReply.h"
#include "monitor/pages/PageValueRules.h"
#include "monitor/pages/ThresholdLevel.h"
#include "platform/framework/Color.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

constexpr COLORREF kBlackColour = RGB(0, 0, 0);

// Why a reply is not shown; the page traces it, the user sees no box.
enum class ReplyRefusal { None, OidTooLong, ValueTooLong, NullValue, WrongType };
QString RefusalText(ReplyRefusal refusal);

// One cell of a device page: its control id, text and text colour.
struct PageCell
{
    UINT id = 0;
    QString text;
    COLORREF colour = kBlackColour;
    bool operator==(const PageCell &) const = default;
};

class Tervalon2Readings : public PageValueRules
{
public:
    // `settings` is the configuration's record, read at every reply; null
    // judges against the defaults.
    explicit Tervalon2Readings(const CTervalon2SettingData *settings = nullptr);

    enum class Quantity { SensorType, TempUnit, Temperature, Humidity, Alarm1, Alarm2, Vdc, Relay, Output9V, Water };
    struct Entry
    {
        Quantity quantity;
        int number; // port 1..4; VDC sensor or relay 1..2; else 0
        QByteArray oid; // BER body without the leading 0x2B
    };

    // Every OID the page knows, in the order replies are matched.
    static const QList<Entry> &Entries();
    static std::optional<Entry> Match(QByteArrayView oid);

    OidTable Table() const override;
    // The 26 requests of one poll, a short pause before the 10th and the
    // 18th so the box's agent is not flooded. The last asks for the 9 V
    // output, or for the water sensor while the output is disabled.
    QList<PollStep> PollPlan(const CIPC_DEVICE &device) const override;
    // The texts alone; the page takes its colours from Apply.
    QList<LabelValue> ApplyInteger(QByteArrayView oid, int64_t value) override;
    // The box's strings are not shown.
    QList<LabelValue> ApplyText(QByteArrayView, const QByteArray &) override { return {}; }

    // The cell a reply fills, if any, in its colour. `refusal` (optional)
    // tells why a reply was dropped. Remembers the temperature unit and the
    // output/water turn; neither belongs to one device.
    std::optional<PageCell> Apply(const CInfoSnmp &reply, ReplyRefusal *refusal = nullptr);

    const QString &UnitText() const { return m_unitText; }
    bool AsksWater() const { return m_askWater; }

private:
    std::optional<PageCell> applyNumber(const Entry &entry, int64_t value);

    const CTervalon2SettingData *m_settings;
    bool m_askWater = false;
    QString m_unitText; // " C" or " F" once the box has told its unit
};
