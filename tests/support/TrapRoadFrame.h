#pragma once
// The main frame's part of the road of one trap, for tests and benchmarks
// that run the receiver without the console: each WM_DEVICE_STATUS runs the
// status derivation and roll-up; WM_TRAP_EVENTS takes the receiver's events
// as the frame does and hands each trap over. Subclasses note what they need.
#include "engine/ConsoleMessages.h"
#include "engine/OrbaMap.h"
#include "engine/StatusDerivation.h"
#include "engine/TrapEventQueue.h"
#include "engine/TrapSet.h"
#include "platform/core/MessageTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

class TrapRoadFrame : public platform::MessageTarget, public StatusChangeListener
{
public:
    explicit TrapRoadFrame(OrbaMap &doc) : m_doc(doc) { CreateHandle(); }
    // Events left for a frame that is gone would keep the next frame unwoken.
    ~TrapRoadFrame() override { TrapEventQueue::instance().clear(); }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_DEVICE_STATUS) {
            const std::unique_ptr<QString> address = platform::TakePayload<QString>(w);
            if (!address)
                return 0;
            deviceStatusArrived(*address);
            OnDeviceStatusChanged(m_doc, *address, int(l), *this);
        } else if (message == WM_TRAP_EVENTS) {
            // All that waits in one slice, as the frame takes it in a storm.
            const std::vector<TrapSet> events = TrapEventQueue::instance().take(SIZE_MAX);
            std::vector<QString> addresses;
            for (const TrapSet &event : events) {
                deviceStatusArrived(event.m_strIP);
                addresses.push_back(event.m_strIP);
            }
            OnDeviceStatusesChanged(m_doc, addresses, kEventKindFromTrapLog, *this);
            for (const TrapSet &event : events)
                lastTrapArrived(event);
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
