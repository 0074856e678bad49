/*
 * Turns readability of one socket into WM_SOCKET_NOTIFY messages to this hidden window, whose
 * WindowProc runs the receive callback. Watch swaps the QSocketNotifier, and the alive flag and
 * dispatch depth let the owner destroy the window from inside a notification.
 */
#include "monitor/net/SocketNotifyWindow.h"

#include "monitor/net/SocketMessages.h"

#include <QSocketNotifier>

SocketNotifyWindow::SocketNotifyWindow(std::function<void(int)> onReceive) : m_onReceive(std::move(onReceive))
{
    CreateHandle();
}

SocketNotifyWindow::~SocketNotifyWindow()
{
    *m_alive = false;
    Unwatch();
    DestroyHandle();
}

void SocketNotifyWindow::Watch(int fd)
{
    Unwatch();
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] {
        // Copied before the send, so the flag outlives this window if the handler destroys it.
        const std::shared_ptr<bool> alive = m_alive;
        ++m_dispatching;
        platform::SendMessage(m_hWnd, WM_SOCKET_NOTIFY, 0, 0);
        if (*alive)
            --m_dispatching;
    });
}

void SocketNotifyWindow::Unwatch()
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    // A notifier must not be deleted inside its own signal.
    if (m_dispatching > 0)
        m_notifier->deleteLater();
    else
        delete m_notifier;
    m_notifier = nullptr;
}

LRESULT SocketNotifyWindow::WindowProc(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_SOCKET_NOTIFY)
        m_onReceive(int((uint32_t(lParam) >> 16) & 0xFFFF));
    return 0;
}
