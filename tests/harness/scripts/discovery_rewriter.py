"""A man in the middle for SNMPv3 tests: relays UDP datagrams between the
clients and a real agent, but gives every unauthenticated report of the agent
(the answer to engine discovery) engine boots 0 and engine time 0. Nothing
authenticates such a report, so its new encoding is as good as the agent's.
Everything else passes untouched. The number of reports changed so far is
kept in a file."""
import argparse
import selectors
import socket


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


def rewritten(data):
    """The datagram with boots and time 0 when it is an unauthenticated
    report, else None."""
    tag, start, end = element(data, 0)
    if tag != 0x30:
        return None
    version, header, security, scoped = children(data, start, end)[:4]
    if data[version[2]:version[3]] != b"\x03":
        return None
    flags = children(data, header[2], header[3])[2]
    if data[flags[2]] & 0x01:  # authenticated
        return None
    _, _, pdu_start, pdu_end = scoped
    pdu = children(data, pdu_start, pdu_end)[2]
    if pdu[0] != 0xA8:  # no report
        return None
    _, usm_start, usm_end = element(data, security[2])
    fields = children(data, usm_start, usm_end)
    zero = encode(0x02, b"\x00")
    usm = b"".join(zero if i in (1, 2) else data[f[1]:f[3]] for i, f in enumerate(fields))
    message = (data[version[1]:header[3]] + encode(0x04, encode(0x30, usm)) + data[scoped[1]:scoped[3]])
    return encode(0x30, message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--upstream-host", required=True)
    parser.add_argument("--upstream-port", type=int, required=True)
    parser.add_argument("--count", required=True)
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.bind((args.host, args.port))
    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ, None)
    upstreams = {}  # client address: its own socket to the agent
    changed = 0
    with open(args.count, "w") as f:
        f.write("0")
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
                upstream.send(data)
                continue
            try:
                data = key.fileobj.recv(65535)
            except ConnectionRefusedError:  # the agent is restarting
                continue
            try:
                report = rewritten(data)
            except (ValueError, IndexError):
                report = None
            if report is not None:
                data = report
                changed += 1
                with open(args.count, "w") as f:
                    f.write(str(changed))
            listener.sendto(data, key.data)


if __name__ == "__main__":
    main()
