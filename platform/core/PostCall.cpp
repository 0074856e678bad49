/*
 * Runs a function on a receiver's thread by posting an event to a one-shot Courier moved to that
 * thread. PostCall marks the hand-over before posting; the courier marks taking it over on
 * arrival, runs the call only while its QPointer still sees the receiver, then deletes itself.
 */
#include "platform/core/PostCall.h"

#include "platform/core/TsanHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

namespace platform {

namespace {

// Registered once, so Courier can tell its own events from any other.
const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), call(std::move(call)) {}
    std::function<void()> call;
};

// Carries one call into the receiver's thread, and watches the receiver.
class Courier : public QObject
{
public:
    explicit Courier(QObject *receiver) : m_receiver(receiver) {}

    bool event(QEvent *event) override
    {
        if (event->type() != kCallEvent)
            return QObject::event(event);
        takeOver(event);
        if (m_receiver)
            static_cast<CallEvent *>(event)->call();
        deleteLater();
        return true;
    }

private:
    QPointer<QObject> m_receiver;
};

} // namespace

void PostCall(QObject *receiver, std::function<void()> call)
{
    if (!receiver)
        return;
    auto *courier = new Courier(receiver);
    // Moved before posting, so event() runs in the receiver's thread.
    courier->moveToThread(receiver->thread());
    auto *event = new CallEvent(std::move(call));
    handOver(event);
    QCoreApplication::postEvent(courier, event);
}

} // namespace platform
