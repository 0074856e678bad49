#pragma once
// The main frame's part of the road of one trap, for tests and benchmarks
// that run the receiver without the console: each WM_DEVICE_STATUS runs the
// status derivation and roll-up, each WM_SHOW_LAST_TRAP hands its trap over.
// Subclasses note what they need.
#include "engine/ConsoleMessages.h"
#include "engine/OrbaMap.h"
#include "engine/StatusDerivation.h"
#include "engine/TrapSet.h"
#include "platform/core/MessageTarget.h"

#include <memory>

class TrapRoadFrame : public platform::MessageTarget, public StatusChangeListener
{
public:
    explicit TrapRoadFrame(OrbaMap &doc) : m_doc(doc) { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_DEVICE_STATUS) {
            const std::unique_ptr<QString> address = platform::TakePayload<QString>(w);
            if (!address)
                return 0;
            deviceStatusArrived(*address);
            OnDeviceStatusChanged(m_doc, *address, int(l), *this);
        } else if (message == WM_SHOW_LAST_TRAP) {
            if (const std::unique_ptr<TrapSet> trap = platform::TakePayload<TrapSet>(w))
                lastTrapArrived(*trap);
        }
        return 0;
    }
    void DeviceStatusChanged(const QString &, const Node &, uint8_t) override {}
    void GroupStatusChanged(const Node &, uint8_t) override {}

protected:
    // Before the derivation runs.
    virtual void deviceStatusArrived(const QString &) {}
    virtual void lastTrapArrived(const TrapSet &) {}

private:
    OrbaMap &m_doc;
};
