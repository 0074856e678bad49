#!/usr/bin/python3
"""snmpd pass_persist helper: serves a simulated device's OID table.

usage: device_table.py TABLE RECORD

TABLE holds one object a line, "OID<TAB>TYPE<TAB>VALUE", TYPE being a
pass_persist type (integer, string, octet, ipaddress, objectid, timeticks,
gauge, counter); an octet value is hex bytes separated by spaces. The file is
read again for every request, so a test may change it while the device runs.
A SET of an object in the table replaces its type and value in TABLE and is
appended to RECORD in the same form; a SET of any other object is refused.
"""
import os
import sys


def oid_key(oid):
    return tuple(int(arc) for arc in oid.strip('.').split('.') if arc)


def load(path):
    table = {}
    try:
        with open(path, encoding='latin-1') as f:
            for line in f:
                line = line.rstrip('\r\n')
                if not line or line.startswith('#'):
                    continue
                oid, kind, value = (line.split('\t', 2) + ['', ''])[:3]
                table[oid_key(oid)] = (kind, value)
    except FileNotFoundError:
        pass
    return table


def store(path, table):
    temporary = '%s.part%d' % (path, os.getpid())
    with open(temporary, 'w', encoding='latin-1') as f:
        for key in sorted(table):
            kind, value = table[key]
            f.write('.%s\t%s\t%s\n' % ('.'.join(map(str, key)), kind, value))
    os.replace(temporary, path)


def answer(*lines):
    sys.stdout.write(''.join(line + '\n' for line in lines))
    sys.stdout.flush()


def reply(key, table):
    kind, value = table[key]
    answer('.' + '.'.join(map(str, key)), kind, value)


def unquote(value):
    if len(value) >= 2 and value[0] == value[-1] == '"':
        return value[1:-1]
    return value


def main():
    table_path, record_path = sys.argv[1], sys.argv[2]
    # Values are bytes to snmpd; latin-1 passes every byte through unchanged.
    sys.stdin.reconfigure(encoding='latin-1')
    sys.stdout.reconfigure(encoding='latin-1')
    stdin = sys.stdin
    while True:
        line = stdin.readline()
        if not line:
            return
        command = line.strip()
        if command == 'PING':
            answer('PONG')
        elif command in ('get', 'getnext'):
            key = oid_key(stdin.readline().strip())
            table = load(table_path)
            if command == 'get':
                found = key if key in table else None
            else:
                found = next((k for k in sorted(table) if k > key), None)
            if found is None:
                answer('NONE')
            else:
                reply(found, table)
        elif command == 'set':
            oid = stdin.readline().strip()
            kind, _, value = stdin.readline().rstrip('\r\n').partition(' ')
            table = load(table_path)
            key = oid_key(oid)
            if key not in table:
                answer('not-writable')
                continue
            value = unquote(value)
            table[key] = (kind, value)
            store(table_path, table)
            with open(record_path, 'a', encoding='latin-1') as f:
                f.write('%s\t%s\t%s\n' % (oid, kind, value))
            answer('DONE')


if __name__ == '__main__':
    main()
