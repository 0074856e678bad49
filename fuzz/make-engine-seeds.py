#!/usr/bin/env python3
"""Writes the seed corpora of the engine's fuzz targets, from the byte
layouts of the formats (not from our own writers)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(folder, name, data):
    path = os.path.join(HERE, 'corpus', folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), 'wb') as f:
        f.write(data)


def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)


def text(s):
    head = b'\xff\xfe\xff'
    n = len(s)
    if n < 0xFF:
        head += u8(n)
    elif n < 0xFFFE:
        head += u8(0xFF) + u16(n)
    else:
        head += u8(0xFF) + u16(0xFFFF) + u32(n)
    return head + s.encode('utf-16-le')


def node(kind, level, name, ip, node_id, parent, version=2):
    return (u8(0) + u32(-3) + u32(40) + text('') + u32(0xFFFFFF) + text('public') + text('private')
            + u8(kind) + u8(level) + text(name) + text('20020101') + text('v2.13') + text('00:11:22:33:44:55')
            + text(ip) + u32(node_id) + u32(parent) + u32(3) + u32(2) + text('authpass1') + text('privpass1')
            + text('admin') + u32(version) + u32(0) + u32(1) + u32(0) + u32(0))


def map_file(nodes, ip_mode):
    head = (u32(0x12345695) + u32(0x00FF00) + text('') + u32(2) + u32(1) + u32(521) + u32(len(nodes))
            + u32(ip_mode) + bytes(64))
    return head + b''.join(nodes)


put('map_file', 'group_and_device.mapv4',
    map_file([node(1, 1, 'Room', '', 10, 0), node(2, 2, 'UPS-4', '10.0.0.4', 11, 10)], 1))
put('map_file', 'v3_device.mapv6', map_file([node(2, 1, 'UPS-6', 'fd00::2', 12, 0, version=3)], 0))
put('map_file', 'empty.mapv4', map_file([], 1))
put('map_file', 'foreign.bin', u32(0x0BADF00D) + bytes(16))

put('settings_file', 'one_key.json', b'''{"format": "Tollary_Velmora registry 1", "keys": [
 {"path": "Software\\\\Velmora\\\\LoadMap", "values": [
  {"name": "EnableAutoLoad", "type": 1, "text": "enable"},
  {"name": "Count", "type": 4, "data": "05000000"},
  {"name": "Blob", "type": 3, "data": "00ff10"}]}]}
''')
put('settings_file', 'no_keys.json', b'{"format": "Tollary_Velmora registry 1", "keys": []}\n')

put('pipe_message', 'get_all.bin', b'GET_ALL_DEVICE_INFO\0')
put('pipe_message', 'get_one.bin', b'GET_DEVICE_INFO\0' + u32(44) + b'10.0.0.4'.ljust(40, b'\0'))
put('pipe_message', 'two_and_short.bin',
    b'GET_ALL_DEVICE_INFO\0GET_DEVICE_INFO\0' + u32(44) + b'fd00::2'.ljust(40, b'\0') + b'GET_DEVICE_INFO\0' + u32(80))


def log(lines):
    return b'\xff\xfe' + ''.join(l + '\r\n' for l in lines).encode('utf-16-le')


START = '05/03/2026^07:08:09^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0'
put('trap_log', 'period.log', log([
    '05/03/2026^07:00:00^Velmora^Velmora^Velmora Start Up !!^0^2^10^10^0^0',
    '05/03/2026^07:01:00^ups-1^10.0.0.5^old^2^2^6^3^98^0',
    START,
    '05/03/2026^07:09:00^ups-1^10.0.0.5^Communication lost^2^2^6^3^98^0',
    '05/03/2026^07:10:00^ups-1^10.0.0.5^Communication regained^0^2^6^4^98^1',
    '05/03/2026^07:11:00^ups-1^10.0.0.5^table lost^1^2^6^3^99^0']))
put('trap_log', 'broken_lines.log', log([START, '^^^', 'x' * 300, '05/03/2026^07:09:00^a^10.0.0.5^^2']))

for name in os.listdir(os.path.join(HERE, 'corpus', 'trap')):
    with open(os.path.join(HERE, 'corpus', 'trap', name), 'rb') as f:
        put('trap_listener', name, f.read())


def forwarded(sender, trap):
    return bytes(12) + bytes(int(x) for x in sender.split('.')) + bytes(4) + trap + b'\0'


put('forwarded_trap', 'ups_alarm.bin', forwarded('10.0.0.4', b'1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.2'))
put('forwarded_trap', 'ups_on_battery.bin', forwarded('10.0.0.4', b'1.3.6.1.2.1.33.2.0.1'))
put('forwarded_trap', 'generic.bin', forwarded('10.0.0.4', b'1.3.6.1.4.1.37662.1.2.1.2.0.36^Input fail^3'))
put('forwarded_trap', 'sorvik.bin', forwarded('10.0.0.4', b'1.3.6.1.4.1.2468.1.4.1.2.0.5^Battery low'))
put('forwarded_trap', 'tervalon.bin', forwarded('10.0.0.4', b'1.3.6.1.4.1.2468.1.3.1.2.0.12^a^b'))
put('forwarded_trap', 'untabled.bin', forwarded('10.0.0.4', b'1.3.6.1.4.1.2468.1.10.1.2.0.1'))

put('language_file', 'strings.txt', '# texts\n60470\tName\n60775\tThe UPS is drawing power\\tfrom the batteries.\\n\n\n60520\tminutes \\\\ \u00e9\n'.encode('utf-8'))

put('close_request', 'request.bin', 'Uninstall Velmora'.encode('utf-16-le') + b'\0\0')
put('close_request', 'unended.bin', ('x' * 600).encode('utf-16-le'))

# Status reads: a control byte (tries - 1 in bits 0-1, IPv4 map bit 2, a
# node to fill bit 3), then per wait of the reader 00 (nothing came) or 01,
# the sender's port and the datagram's size (big-endian) and its bytes.
def exchange(control, timeouts, reply=None, port=50123):
    script = bytes([control]) + b'\0' * timeouts
    if reply is not None:
        script += b'\1' + struct.pack('>HH', port, len(reply)) + reply
    return script

for name in sorted(os.listdir(os.path.join(HERE, 'corpus', 'sysinfo'))):
    with open(os.path.join(HERE, 'corpus', 'sysinfo', name), 'rb') as f:
        reply = f.read()
    put('tftp_exchange', name, exchange(0x0f if 'ipv6' not in name else 0x0b, 1, reply))
put('tftp_exchange', 'no_answer.bin', exchange(0x0e, 3))
put('tftp_exchange', 'presence_short.bin', exchange(0x04, 0, b'\0\3\0\1+ID'))
put('tftp_exchange', 'error_packet.bin', exchange(0x05, 1, b'\0\5\0\1File not found\0', port=69))

# Storage box cycles: the node's start, then replies of each length and a silent cycle.
replies = {}
for name in os.listdir(os.path.join(HERE, 'corpus', 'storage_reply')):
    if name.startswith('reply_'):
        with open(os.path.join(HERE, 'corpus', 'storage_reply', name), 'rb') as f:
            replies[name] = f.read()
full = replies.get('reply_348.bin', b'')
short = replies.get('reply_284.bin', b'')
if full:
    put('storage_reply', 'cycles_answer_silence_answer.bin', u8(1) + u8(0) + full + u8(2) + u8(2) + u8(1) + short + u8(0) + full)
    status_changed = bytearray(full)
    struct.pack_into('<I', status_changed, 152, 0x40)
    put('storage_reply', 'cycles_status_words.bin', u8(2 | (3 << 3)) + u8(0) + bytes(status_changed) + u8(2) + u8(0) + full)
    put('storage_reply', 'cycles_lost.bin', u8(1) + u8(2) * 6 + u8(0) + full)

# SNMPv3 engine discovery: the agent's report naming its engine.
def tlv(tag, body):
    n = len(body)
    length = bytes([n]) if n < 0x80 else bytes([0x81, n]) if n < 0x100 else bytes([0x82]) + struct.pack('>H', n)
    return bytes([tag]) + length + body

def integer(v):
    return tlv(0x02, v.to_bytes(max(1, (v.bit_length() + 8) // 8), 'big', signed=True))

def report(engine_id, boots, time):
    header = tlv(0x30, integer(1) + integer(65507) + tlv(0x04, b'\x00') + integer(3))
    parameters = tlv(0x30, tlv(0x04, engine_id) + integer(boots) + integer(time) + tlv(0x04, b'') * 3)
    scoped = tlv(0x30, tlv(0x04, engine_id) + tlv(0x04, b'')
                 + tlv(0xA8, integer(1) + integer(0) + integer(0) + tlv(0x30, b'')))
    return tlv(0x30, integer(3) + header + tlv(0x04, parameters) + scoped)

put('engine_report', 'net_snmp_engine.bin', report(b'\x80\x00\x1f\x88\x04velmora', 7, 3000000000))
put('engine_report', 'long_engine_id.bin', report(b'\x80' + b'e' * 31, 0, 0))

# Kept log files as the viewers read them: a keyword byte, then the file.
put('kept_log_rows', 'adapter_data.bin', b'\0' + b'Device Log\r\nDate,Time,Input,Output\r\n'
    b'05/06/2026,07:08:09,230,229\r\n05/06/2026,07:18:09,231,228\r\n')
put('kept_log_rows', 'events_keyword.bin', b'\3' + b'Event Log\nDate,Time,Event\n'
    b'05/06/2026,07:08:09,Alarm: on battery\n05/06/2026,07:09:00,Normal\nMin,Max\n2026,x\n')
