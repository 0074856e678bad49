#!/usr/bin/python3
# snmpd pass_persist helper: one device trap receiver table (rows 1 to 8,
# columns 2 address, 4 type, 5 severity) under the entry OID of argv[1],
# first filled from the rows file argv[2]: "row addrtype address type severity"
# with addrtype "string" or "ipaddress" and "-" for an empty address.
import sys

base = sys.argv[1].lstrip('.')
values = {}
with open(sys.argv[2]) as rows:
    for line in rows:
        if not line.strip():
            continue
        row, kind, address, rtype, severity = line.split()
        values[(2, int(row))] = (kind, '' if address == '-' else address)
        values[(4, int(row))] = ('integer', rtype)
        values[(5, int(row))] = ('integer', severity)


def key_of(oid):
    oid = oid.strip().lstrip('.')
    if not oid.startswith(base + '.'):
        return None
    tail = oid[len(base) + 1:].split('.')
    if len(tail) != 2 or not all(t.isdigit() for t in tail):
        return None
    return (int(tail[0]), int(tail[1]))


def reply(key):
    kind, value = values[key]
    sys.stdout.write('.%s.%d.%d\n%s\n%s\n' % (base, key[0], key[1], kind, value))


def next_key(oid):
    oid = oid.strip().lstrip('.')
    for key in sorted(values):
        name = [int(x) for x in ('%s.%d.%d' % (base, key[0], key[1])).split('.')]
        if name > [int(x) for x in oid.split('.') if x]:
            return key
    return None


for line in sys.stdin:
    command = line.strip()
    if command == 'PING':
        sys.stdout.write('PONG\n')
    elif command == 'get':
        key = key_of(sys.stdin.readline())
        if key in values:
            reply(key)
        else:
            sys.stdout.write('NONE\n')
    elif command == 'getnext':
        key = next_key(sys.stdin.readline())
        if key:
            reply(key)
        else:
            sys.stdout.write('NONE\n')
    elif command == 'set':
        key = key_of(sys.stdin.readline())
        kind, _, value = sys.stdin.readline().strip().partition(' ')
        if key not in values:
            sys.stdout.write('not-writable\n')
        elif kind != values[key][0]:
            sys.stdout.write('wrong-type\n')
        else:
            values[key] = (kind, value.strip('"'))
            sys.stdout.write('DONE\n')
    sys.stdout.flush()
