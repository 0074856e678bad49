# Another local user after the answers of other users' UDP sockets: binds,
# with SO_REUSEADDR, the port of every socket that another user left to the
# system (bound to the wildcard address) on ADDRESS, or first every port of
# the ephemeral range, and prints each datagram that then reaches it.
#   port_squatter.py follow|hold ADDRESS
# Prints "bound P" (shared with a socket still there) / "refused P" / "left P"
# (the socket had left the port before the bind: nothing is shared) for each
# port tried, "held N" after the range, "ready" once started, and
# "got P HEX" for each datagram.
import os, select, socket, sys

mode, address = sys.argv[1], sys.argv[2]
family = socket.AF_INET6 if ":" in address else socket.AF_INET
table = "/proc/net/udp6" if family == socket.AF_INET6 else "/proc/net/udp"
me = str(os.getuid())


def sockets():
    """(local host, port, user, inode) of every UDP socket of the namespace."""
    with open(table) as lines:
        for line in list(lines)[1:]:
            fields = line.split()
            host, port = fields[1].split(":")
            yield host, int(port, 16), fields[7], fields[9]


def others_wildcard_ports():
    return {port for host, port, user, _ in sockets() if set(host) == {"0"} and user != me}


# A socket seen in the table may be gone, or only passing through the port
# (a connect binds the wildcard address first), by the time of the bind.
def shares_port(s, port):
    mine = str(os.fstat(s.fileno()).st_ino)
    table_now = list(sockets())
    ours = next(host for host, _, _, inode in table_now if inode == mine)
    return any(p == port and inode != mine and (set(host) == {"0"} or host == ours)
               for host, p, _, inode in table_now)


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
            print(("bound" if shares_port(s, port) else "left") if s else "refused", port, flush=True)
    for s in select.select(list(held), [], [], 0.002)[0]:
        print("got", held[s], s.recv(4096).hex(), flush=True)
