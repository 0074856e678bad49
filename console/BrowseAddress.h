#pragma once
// The web address of a device's own page. The address text may come from a
// device's reply, so only a plain IPv4 or IPv6 literal makes a web address;
// anything else could make the shell open something else.
#include <QString>
#include <optional>

// "http://a.b.c.d" or "http://[v6]"; nothing for any other text or for a
// web address longer than the 127 characters the console keeps.
std::optional<QString> BrowseAddressOf(const QString &address);

// Opens `web` (from BrowseAddressOf) for the person who asked; when no
// browser could be started, a box says so.
void OpenBrowseAddress(const QString &web);
