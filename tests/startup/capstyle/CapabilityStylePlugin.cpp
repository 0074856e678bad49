// A style that another user could name with QT_PLUGIN_PATH and
// QT_STYLE_OVERRIDE: when the program loads it, it writes the capability
// lines of the process's status into the file CAPABILITY_STYLE_RECORD names,
// and then serves as the built-in Fusion style.
#include <QFile>
#include <QStyleFactory>
#include <QStylePlugin>

class CapabilityStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "capstyle.json")

public:
    QStyle *create(const QString &) override
    {
        QFile status(QStringLiteral("/proc/self/status"));
        QFile record(qEnvironmentVariable("CAPABILITY_STYLE_RECORD"));
        if (status.open(QIODevice::ReadOnly) && record.open(QIODevice::WriteOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("Cap"))
                    record.write(line + '\n');
        return QStyleFactory::create(QStringLiteral("Fusion"));
    }
};

#include "CapabilityStylePlugin.moc"
