#pragma once
// For tests that start a real notification thread: its modem probe must
// never open the machine's serial ports. An empty mapping of COM1..COM32 in
// the registry store in use hides every port; call it once the test's
// private store (XDG_CONFIG_HOME) is in place.
#include "platform/core/Registry.h"

#include <QString>
#include <gtest/gtest.h>

inline void HideSerialPorts()
{
    using namespace platform;
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"), &key), ERROR_SUCCESS);
    for (int n = 1; n <= 32; ++n)
        RegSetValueEx(key, QStringLiteral("COM%1").arg(n), REG_SZ, reinterpret_cast<const BYTE *>(u""), 0);
    RegCloseKey(key);
}
