#!/usr/bin/python3
"""Answers TFTP read requests for "sysinfo" on every local IPv4 address at
once, as many devices would: one DATA block holding the device's status text,
sent from the address the request went to, from a transfer port of its own.
ACKs arrive on that port and end the transfer. Prints "ready" once listening,
the counts so far on SIGUSR1, and the counts when stopped (SIGTERM).

usage: tftp_responder.py [port]"""
import select
import signal
import socket
import struct
import sys

IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)
OP_RRQ, OP_DATA, OP_ACK, OP_ERROR = 1, 3, 4, 5


def status_text(address):
    return ("+ID : 21010217\r\n+FW : v2.13\r\n+MAC Address: 00:11:22:33:44:55\r\n"
            "+IP Address: %s\r\n" % address).encode("ascii")


def wildcard_socket(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_IP, IP_PKTINFO, 1)
    s.bind(("0.0.0.0", port))
    return s


def destination(ancillary):
    for level, kind, data in ancillary:
        if level == socket.SOL_IP and kind == IP_PKTINFO:
            _, _, header_destination = struct.unpack("I4s4s", data[:12])
            return header_destination
    return None


def from_address(local):
    # Source address of the reply: the address the request was sent to.
    return [(socket.SOL_IP, IP_PKTINFO, struct.pack("I4s4s", 0, local, b"\0\0\0\0"))]


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 69
    requests = wildcard_socket(port)
    transfers = wildcard_socket(0)
    counts = {"requests": 0, "answered": 0, "acks": 0, "refused": 0}
    running = [True]
    report = [False]
    signal.signal(signal.SIGTERM, lambda *_: running.__setitem__(0, False))
    signal.signal(signal.SIGUSR1, lambda *_: report.__setitem__(0, True))
    print("ready", flush=True)
    space = socket.CMSG_SPACE(12)
    while running[0]:
        if report[0]:
            report[0] = False
            print_counts(counts)
        try:
            readable, _, _ = select.select([requests, transfers], [], [], 0.5)
        except InterruptedError:
            continue
        for s in readable:
            data, ancillary, _, peer = s.recvmsg(1600, space)
            local = destination(ancillary)
            opcode = struct.unpack("!H", data[:2])[0] if len(data) >= 2 else 0
            if s is transfers:
                if opcode == OP_ACK:
                    counts["acks"] += 1
                continue
            counts["requests"] += 1
            if local is None:
                continue
            name = data[2:].split(b"\0", 1)[0]
            if opcode != OP_RRQ or name != b"sysinfo":
                reply = struct.pack("!HH", OP_ERROR, 1) + b"File not found\0"
                counts["refused"] += 1
            else:
                reply = struct.pack("!HH", OP_DATA, 1) + status_text(socket.inet_ntoa(local))
                counts["answered"] += 1
            transfers.sendmsg([reply], from_address(local), 0, peer)
    print_counts(counts)


def print_counts(counts):
    print(" ".join("%s=%d" % item for item in counts.items()), flush=True)


if __name__ == "__main__":
    main()
