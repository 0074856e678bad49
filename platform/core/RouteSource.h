#pragma once
// The address this computer sends from toward another host: the source the
// system picks on its route there, as a connected UDP socket shows it. No
// packet is sent.
#include <QString>
#include <optional>

namespace platform {

// `address` is IPv4 or IPv6 text (an IPv6 one may carry a "%scope").
// Nothing when it is no address or there is no route to it.
std::optional<QString> sourceAddressToward(const QString &address);

} // namespace platform
