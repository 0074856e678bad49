#pragma once
// The hidden window of one device-monitor socket: it watches the socket with
// the thread's event loop and, whenever datagrams wait, receives
// WM_SOCKET_NOTIFY and hands it to its socket's receive step. Nothing ever
// waits for the network on this thread.
#include "platform/core/MessageTarget.h"

#include <functional>
#include <memory>

class QSocketNotifier;

class SocketNotifyWindow : public platform::MessageTarget
{
public:
    // `onReceive` gets the notification's error word.
    explicit SocketNotifyWindow(std::function<void(int)> onReceive);
    ~SocketNotifyWindow() override;

    // Watches `fd` for readable data, in place of any socket watched before.
    void Watch(int fd);
    void Unwatch();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void(int)> m_onReceive;
    QSocketNotifier *m_notifier = nullptr;
    // How deep notifications are being handled (an owner's modal loop may
    // take the next one): the socket's owner may end the socket, and this
    // window, from inside.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_dispatching = 0;
};
