# Another local user after the answers of other users' UDP sockets: binds,
# with SO_REUSEADDR, the port of every socket that another user left to the
# system (bound to the wildcard address) on ADDRESS, or first every port of
# the ephemeral range, and prints each datagram that then reaches it.
#   port_squatter.py follow|hold ADDRESS
# Prints "bound P" / "refused P" for each port tried, "held N" after the
# range, "ready" once started, and "got P HEX" for each datagram.
import os, select, socket, sys

mode, address = sys.argv[1], sys.argv[2]
family = socket.AF_INET6 if ":" in address else socket.AF_INET
table = "/proc/net/udp6" if family == socket.AF_INET6 else "/proc/net/udp"
me = str(os.getuid())


def others_wildcard_ports():
    ports = set()
    with open(table) as lines:
        for line in list(lines)[1:]:
            fields = line.split()
            host, port = fields[1].split(":")
            if set(host) == {"0"} and fields[7] != me:
                ports.add(int(port, 16))
    return ports


def squat(port):
    s = socket.socket(family, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        s.bind((address, port))
        return s
    except OSError:
        s.close()
        return None


held = {}
if mode == "hold":
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        low, high = map(int, f.read().split())
    for port in range(low, high + 1):
        s = squat(port)
        if s:
            held[s] = port
    print("held", len(held), flush=True)
tried = set()
print("ready", flush=True)
while True:
    if mode == "follow":
        for port in sorted(others_wildcard_ports() - tried):
            tried.add(port)
            s = squat(port)
            if s:
                held[s] = port
            print("bound" if s else "refused", port, flush=True)
    for s in select.select(list(held), [], [], 0.002)[0]:
        print("got", held[s], s.recv(4096).hex(), flush=True)
