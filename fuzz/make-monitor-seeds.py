#!/usr/bin/env python3
"""Writes the seeds of the device monitor's fuzz targets, laid out by hand:
"Quorlane.cfg" files (cfg_file) and reads from the console's pipe
(monitor_pipe). Run from anywhere; it writes into corpus/ beside it."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))


def i32(v): return struct.pack("<i", v)
def u32(v): return struct.pack("<I", v)
def f32(v): return struct.pack("<f", v)
def f64(v): return struct.pack("<d", v)
def text(s): return b"\xff\xfe\xff" + bytes([len(s)]) + s.encode("utf-16-le")


def column(kind, caption, width, levels, compare):
    hw, hc, hchk, lw, lc, lchk = levels
    return (i32(kind) + i32(width) + text(caption) + f64(hw) + f64(hc) + i32(hchk) + f64(lw) + f64(lc)
            + i32(lchk) + i32(0) + i32(2) + i32(compare) + i32(0))


def device(ip):
    return (text("Hall") + text("dev") + text(ip) + text("public") + text("private") + u32(300) + u32(0x20020101)
            + b"\x00" + text("") + text("") + text("") + text("") + i32(0) * 3 + i32(2) + i32(0) * 2)


def row(ip):
    return (text("G") + text("UPS") + text(ip) + text("") + u32(0x10020003) + text("public") + text("") * 3
            + i32(0) * 3 + i32(1) + i32(0) + text("private") + i32(1) * 8 + f32(0) * 8 + i32(1) * 8 + i32(0) * 2
            + f32(25) + f32(20) + f32(45) + f32(40) + i32(0))


def settings():
    out = f32(30) + f32(20) + i32(0) + f32(40) + f32(30) + i32(0) + i32(1) * 4
    out += b"".join(f32(v) for v in (220, 5, 60, 5, 200, 3, 50, 3)) + i32(0) * 5
    out += b"".join(f32(v) for v in (220, 5, 60, 60, 60, 25, 50, 200, 3, 50, 50, 50, 20, 40, 220, 5, 60, 60, 90,
                                      200, 3, 50, 50, 80)) + i32(0) * 14
    out += b"".join(f32(v) * 4 for v in (45, 38, 85, 70)) + i32(0) * 8 + f32(45) * 2 + f32(38) * 2 + i32(0) * 2
    return out


def cfg_file(with_devices):
    empty_slot = text("") + i32(-1) + i32(0)
    counts = [1, 0, 0, 0, 0] if with_devices else [0] * 5  # sets 0, 1, 3, 2, 4
    out = u32(0x78563412) + u32(0x10000010) + u32(600 + 800 + counts[0]) + i32(600) + i32(800)
    out += b"".join(i32(c) for c in counts) + i32(0) * 10
    for g in range(20):
        out += i32(1 if with_devices and g == 0 else 0) + i32(0) * 4
        first = text("10.0.0.5") + i32(1) + i32(1) + device("10.0.0.5") if with_devices and g == 0 else empty_slot
        # Tervalon Pro, Sorvik 8000, Tervalon II, Halvendor, Drevan.
        out += first + empty_slot * 2 + empty_slot * 3 + empty_slot * 4 + empty_slot * 3 + empty_slot * 3
    out += settings()
    if with_devices:
        out += i32(0) + column(41, "Temp", 75, (38, 45, 0, 45, 38, 0), 2) + row("10.0.2.1")
    return out + b"\xff" * 128


def pipe_message(word, record=b""):
    return word.encode() + b"\x00" + record


def pipe_device(ip, status):
    field = lambda s, n: s.encode()[: n - 1].ljust(n, b"\x00")
    return (u32(300) + field("Root Node", 32) + field("UPS", 32) + field(ip, 40) + u32(0x20040101)
            + field("public", 32) + field("", 32) * 3 + u32(0) * 2 + u32(1) + u32(2) + u32(0) * 2
            + field("private", 32) + bytes([status, 0, 0, 0]))


def write(folder, name, data):
    path = os.path.join(here, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


write("cfg_file", "empty_sets.cfg", cfg_file(False))
write("cfg_file", "one_device.cfg", cfg_file(True))
address = lambda ip, n=44: u32(n) + ip.encode().ljust(40, b"\x00")
status = u32(48) + b"10.0.0.7".ljust(40, b"\x00") + bytes([4, 0, 0, 0])
write("monitor_pipe", "add_one_device.bin", pipe_message("ADD_ONE_DEVICE", pipe_device("10.0.0.1", 0)))
write("monitor_pipe", "status_delete_close.bin",
      pipe_message("UPDATE_STATUS", status) + pipe_message("DEL_ONE_DEVICE", address("10.0.0.8"))
      + pipe_message("CLOSE_QUORLANE"))
write("monitor_pipe", "echo_short_length.bin",
      pipe_message("ECHO_DEVICE_INFO", pipe_device("fe80::1", 9)[:120].replace(u32(300), u32(120), 1))
      + pipe_message("DELETE_ALL_DEVICE"))

# Replies to the monitor's requests: snmpd's captured ones, and values of
# the other types the devices answer with.
for name in sorted(os.listdir(os.path.join(here, "corpus", "snmp_reply"))):
    with open(os.path.join(here, "corpus", "snmp_reply", name), "rb") as f:
        write("monitor_snmp_reply", name, f.read())


def tlv(tag, body):
    return bytes([tag, len(body)]) + body


def reply(value, request_id=7):
    oid = tlv(0x06, bytes([0x2B, 6, 1, 4, 1, 0x82, 0xA6, 0x1E, 1, 2, 1, 0]))
    pdu = tlv(0xA2, tlv(0x02, bytes([request_id])) + tlv(0x02, b"\0") + tlv(0x02, b"\0")
              + tlv(0x30, tlv(0x30, oid + value)))
    return tlv(0x30, tlv(0x02, b"\1") + tlv(0x04, b"public") + pdu)


write("monitor_snmp_reply", "negative_integer.bin", reply(tlv(0x02, bytes([0xFF, 0x38]))))
write("monitor_snmp_reply", "counter32.bin", reply(tlv(0x41, bytes([0x00, 0xFF, 0xFF, 0xFF, 0xFF]))))
write("monitor_snmp_reply", "gauge32.bin", reply(tlv(0x42, bytes([0x01, 0x00]))))
write("monitor_snmp_reply", "timeticks.bin", reply(tlv(0x43, bytes([0x12, 0x34, 0x56]))))
write("monitor_snmp_reply", "text.bin", reply(tlv(0x04, b"Sorvik 3000 RT")))
