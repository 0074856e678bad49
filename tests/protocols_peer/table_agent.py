#!/usr/bin/env python3
"""snmpd pass_persist agent: serves a device's OIDs from a JSON file
({"oid": ["string"|"integer"|"ipaddress", value]}) and writes SETs back to it,
one line per SET appended to <file>.sets."""
import json, sys

path = sys.argv[1]


def load():
    with open(path) as f:
        return json.load(f)


def key(oid):
    return tuple(int(x) for x in oid.strip(".").split("."))


def reply(*lines):
    sys.stdout.write("".join(l + "\n" for l in lines))
    sys.stdout.flush()


while True:
    line = sys.stdin.readline()
    if not line:
        break
    command = line.strip()
    if command == "PING":
        reply("PONG")
    elif command in ("get", "getnext"):
        oid = sys.stdin.readline().strip()
        table = load()
        if command == "get":
            found = oid if oid in table else None
        else:
            later = sorted((o for o in table if key(o) > key(oid)), key=key)
            found = later[0] if later else None
        if found:
            kind, value = table[found]
            reply(found, kind, str(value))
        else:
            reply("NONE")
    elif command == "set":
        oid = sys.stdin.readline().strip()
        kind, _, value = sys.stdin.readline().strip().partition(" ")
        table = load()
        if oid not in table:
            reply("not-writable")
            continue
        if kind == "string" and value.startswith('"') and value.endswith('"'):
            value = value[1:-1]
        table[oid] = [kind, int(value) if kind == "integer" else value]
        with open(path, "w") as f:
            json.dump(table, f)
        with open(path + ".sets", "a") as f:
            f.write(f"{oid} {kind} {value}\n")
        reply("DONE")
