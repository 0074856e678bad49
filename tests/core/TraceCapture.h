/*
 * The constructor applies the rules, makes itself the single active capture under a static mutex
 * and installs collect as Qt's message handler. The destructor puts the previous handler back,
 * clears the rules and drops itself. collect reads the active pointer under the same mutex, so
 * lines that arrive once it is cleared are dropped. Copies are forbidden because the static
 * pointer refers to one object's address.
 */
#pragma once
// Turns logging categories on by Qt's rules and collects their lines
// ("category: text") for as long as it lives.
#include <QLoggingCategory>
#include <QStringList>

#include <mutex>

class TraceCapture
{
public:
    explicit TraceCapture(const QString &rules = {})
    {
        QLoggingCategory::setFilterRules(rules);
        std::lock_guard guard(lock());
        active() = this;
        m_previous = qInstallMessageHandler(&collect);
    }

    ~TraceCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        std::lock_guard guard(lock());
        active() = nullptr;
    }

    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    QStringList lines() const
    {
        std::lock_guard guard(lock());
        return m_lines;
    }

private:
    static std::mutex &lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static TraceCapture *&active()
    {
        static TraceCapture *capture = nullptr;
        return capture;
    }
    static void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        std::lock_guard guard(lock());
        if (active())
            active()->m_lines << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
