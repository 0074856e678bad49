"""A man in the middle for SNMPv3 tests: relays UDP datagrams between the
clients and a real agent, and does one of two things on the way.

--rewrite-discovery: gives every unauthenticated report of the agent (the
answer to engine discovery) engine boots 0 and engine time 0. Nothing
authenticates such a report, so its new encoding is as good as the agent's.

--forge-report KIND: answers every request that names a user (all but
engine discovery) at once with an unauthenticated USM report of that kind
(notInTimeWindows, wrongDigests, unknownUserNames, ...) that carries the
request's msgID, engine and user, as anyone who sees the request can, and
then passes the request on. --forge-flags and --forge-digest make reports
that claim authentication without the key: one report per digest given.

Everything else passes untouched. The number of datagrams changed or forged
so far is written to standard output as "changed N" after each change."""
import argparse
import selectors
import socket
import sys

# usmStats: 1.3.6.1.6.3.15.1.1.<n>.0
USM_STATS = {
    "unsupportedSecLevels": 1,
    "notInTimeWindows": 2,
    "unknownUserNames": 3,
    "unknownEngineIDs": 4,
    "wrongDigests": 5,
    "decryptionErrors": 6,
}


def element(data, offset):
    """The BER element at offset: (tag, content start, content end)."""
    tag = data[offset]
    length = data[offset + 1]
    start = offset + 2
    if length & 0x80:
        count = length & 0x7F
        length = int.from_bytes(data[start:start + count], "big")
        start += count
    end = start + length
    if end > len(data):
        raise ValueError("element runs past the datagram")
    return tag, start, end


def encode(tag, content):
    length = len(content)
    if length < 0x80:
        head = bytes([length])
    elif length < 0x100:
        head = bytes([0x81, length])
    else:
        head = bytes([0x82]) + length.to_bytes(2, "big")
    return bytes([tag]) + head + content


def children(data, start, end):
    out = []
    while start < end:
        tag, content, next_start = element(data, start)
        out.append((tag, start, content, next_start))
        start = next_start
    return out


def whole(data, child):
    """The encoding of a child of children()."""
    return data[child[1]:child[3]]


def v3_parts(data):
    """version, header, security parameters and scoped PDU of an SNMPv3
    message, its header's fields and its USM fields; None for other bytes."""
    tag, start, end = element(data, 0)
    if tag != 0x30:
        return None
    version, header, security, scoped = children(data, start, end)[:4]
    if data[version[2]:version[3]] != b"\x03":
        return None
    _, usm_start, usm_end = element(data, security[2])
    return (version, header, security, scoped, children(data, header[2], header[3]),
            children(data, usm_start, usm_end))


def authenticated(data, header_fields):
    flags = header_fields[2]
    return bool(data[flags[2]] & 0x01)


def rewritten_discovery(data):
    """The datagram with boots and time 0 when it is an unauthenticated
    report, else None."""
    parts = v3_parts(data)
    if parts is None:
        return None
    version, header, _, scoped, header_fields, usm_fields = parts
    if authenticated(data, header_fields):
        return None
    _, _, pdu_start, pdu_end = scoped
    pdu = children(data, pdu_start, pdu_end)[2]
    if pdu[0] != 0xA8:  # no report
        return None
    zero = encode(0x02, b"\x00")
    usm = b"".join(zero if i in (1, 2) else whole(data, f) for i, f in enumerate(usm_fields))
    message = data[version[1]:header[3]] + encode(0x04, encode(0x30, usm)) + whole(data, scoped)
    return encode(0x30, message)


def forged_reports(data, kind, flags, digests):
    """Reports of that kind with those message flags, one per digest,
    answering the datagram when it is an SNMPv3 request that names a user,
    else None."""
    parts = v3_parts(data)
    if parts is None:
        return None
    version, _, _, _, header_fields, usm_fields = parts
    msg_id, max_size, _, model = header_fields[:4]
    engine_id, boots, time, user = usm_fields[:4]
    if user[2] == user[3]:
        return None
    header = encode(0x30, whole(data, msg_id) + whole(data, max_size) + encode(0x04, bytes([flags]))
                    + whole(data, model))
    empty = encode(0x04, b"")
    name = encode(0x06, bytes([0x2B, 6, 1, 6, 3, 15, 1, 1, USM_STATS[kind], 0]))
    varbinds = encode(0x30, encode(0x30, name + encode(0x41, b"\x01")))
    zero = encode(0x02, b"\x00")
    report = encode(0xA8, zero + zero + zero + varbinds)
    scoped = encode(0x30, whole(data, engine_id) + empty + report)
    out = []
    for digest in digests:
        usm = encode(0x30, whole(data, engine_id) + whole(data, boots) + whole(data, time)
                     + whole(data, user) + encode(0x04, digest) + empty)
        out.append(encode(0x30, whole(data, version) + header + encode(0x04, usm) + scoped))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--upstream-host", required=True)
    parser.add_argument("--upstream-port", type=int, required=True)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--rewrite-discovery", action="store_true")
    mode.add_argument("--forge-report", choices=sorted(USM_STATS))
    parser.add_argument("--forge-flags", type=int, default=0)
    parser.add_argument("--forge-digest", action="append", type=bytes.fromhex)
    args = parser.parse_args()
    digests = args.forge_digest or [b""]

    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.bind((args.host, args.port))
    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ, None)
    upstreams = {}  # client address: its own socket to the agent
    changed = 0

    def count():
        # Not into a file: on a busy disk a write or rename may block for
        # most of a second, and the request waiting behind it then outlives
        # the client's time-out. The harness keeps this output in memory.
        sys.stdout.write("changed %d\n" % changed)

    def changed_or_none(make, data):
        try:
            return make(data)
        except (ValueError, IndexError):
            return None

    count()
    while True:
        for key, _ in selector.select():
            if key.data is None:
                data, client = listener.recvfrom(65535)
                upstream = upstreams.get(client)
                if upstream is None:
                    upstream = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    upstream.connect((args.upstream_host, args.upstream_port))
                    selector.register(upstream, selectors.EVENT_READ, client)
                    upstreams[client] = upstream
                if args.forge_report:
                    reports = changed_or_none(
                        lambda d: forged_reports(d, args.forge_report, args.forge_flags, digests), data)
                    # Ahead of the agent's answer, as a sender nearer the client is.
                    for report in reports or []:
                        listener.sendto(report, client)
                        changed += 1
                    if reports:
                        count()
                upstream.send(data)
                continue
            try:
                data = key.fileobj.recv(65535)
            except ConnectionRefusedError:  # the agent is restarting
                continue
            if args.rewrite_discovery:
                report = changed_or_none(rewritten_discovery, data)
                if report is not None:
                    data = report
                    changed += 1
                    count()
            listener.sendto(data, key.data)


if __name__ == "__main__":
    main()
