#pragma once
// For tests that give a console a modem on COM1: the registry store in use
// maps COM1 to the modem's terminal, and the modem's lock goes to a folder
// of the test's own (VELMORA_LOCK_DIR; unset it in TearDown). Call it once
// the test's private store (XDG_CONFIG_HOME) is in place.
#include "platform/core/Registry.h"
#include "platform/core/UucpLock.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>

// Sets *lockFile to the lock the console will write for the modem's port.
inline void MapModemOnCom1(const std::string &lockFolder, const std::string &devicePath, QString *lockFile)
{
    using namespace platform;
    const QString folder = QString::fromStdString(lockFolder);
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("VELMORA_LOCK_DIR", QFile::encodeName(folder));
    const QString device = QString::fromStdString(devicePath);
    *lockFile = folder + u'/' + uucpLockName(device);
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"), &key), ERROR_SUCCESS);
    RegSetValueEx(key, QStringLiteral("COM1"), REG_SZ, reinterpret_cast<const BYTE *>(device.utf16()),
                  DWORD(device.size() * 2));
    RegCloseKey(key);
}
