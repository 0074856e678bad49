#pragma once
// A program's single-instance meeting point: the running copy listens
// on a local socket named after its window title in the user's private
// runtime folder, and a copy that may not run asks it there to show its
// window. Only the same user's programs are heard.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class ShowRequestListener : public QObject
{
public:
    // Listens for requests to the window titled `title`; `show` runs on this
    // object's thread for each one. A socket left behind by a copy that
    // ended without removing it is taken over.
    ShowRequestListener(const QString &title, std::function<void()> show);
    ~ShowRequestListener() override;
    bool isListening() const { return m_server.isListening(); }

private:
    void onConnection();

    QLocalServer m_server;
    std::function<void()> m_show;
};

// Asks the running program that listens for `title` to show its window;
// false when none listens.
bool AskWindowToShow(const QString &title);

// The socket both sides meet at; empty when the runtime folder is not private.
QString ShowRequestSocketPath(const QString &title);
