#pragma once
// The channel on which the IPv4 trap listener hands each decoded trap to
// the console's trap receiver, one datagram a trap (ForwardDatagram.h): a
// datagram socket pair of this process, made on first use and kept for the
// process's life. No other program can bind it first, read from it or put a
// trap in: it has no address, and its descriptors are not inherited.
// Datagrams written while no receiver reads wait in it for the next one.

namespace snmplib {

// The listener's end; -1 when the channel cannot be made.
int forwardChannelSender();
// A new descriptor of the receiver's end, the caller's to close; -1 when the
// channel cannot be made.
int openForwardChannelReceiver();

} // namespace snmplib
