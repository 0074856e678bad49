#!/usr/bin/env python3
"""Captures real peers' bytes as fuzz seeds: snmpd's replies to the
console's requests, snmptrap's traps, and a mail server's (aiosmtpd, through
the tests' script) replies. Run as any user from the source tree, for all or
some of "snmp" and "smtp"; it uses unprivileged ports on the loopback.

The device here is snmpd with its own system objects, not the tests'
simulated device: that one answers every OID through its table script, so it
never gives the noSuchObject reply that snmpd_v2c_missing_row.bin holds."""
import os, socket, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")
PORT, TRAP_PORT, SMTP_PORT = 16161, 16162, 12525


def get(community, version, oid_table, index, req_id=None):
    """A GET in the console's layout (request id 02 02 00 index)."""
    name = bytes([0x06, len(oid_table) + 2, 0x2B]) + bytes(oid_table) + bytes([index])
    vb = bytes([0x30, len(name) + 2]) + name + b"\x05\x00"
    lst = bytes([0x30, len(vb)]) + vb
    pdu = bytes([0x02, 0x02, 0x00, index]) + b"\x02\x01\x00\x02\x01\x00" + lst
    msg = b"\x02\x01" + bytes([version]) + bytes([0x04, len(community)]) + community + bytes([0xA0, len(pdu)]) + pdu
    return bytes([0x30, len(msg)]) + msg


def set_str(community, version, oid_table, index, value):
    name = bytes([0x06, len(oid_table) + 2, 0x2B]) + bytes(oid_table) + bytes([index])
    vb = bytes([0x30, len(name) + 2 + len(value)]) + name + bytes([0x04, len(value)]) + value
    lst = bytes([0x30, len(vb)]) + vb
    pdu = bytes([0x02, 0x02, 0x00, index]) + b"\x02\x01\x00\x02\x01\x00" + lst
    msg = b"\x02\x01" + bytes([version]) + bytes([0x04, len(community)]) + community + bytes([0xA3, len(pdu)]) + pdu
    return bytes([0x30, len(msg)]) + msg


def save(folder, name, data):
    with open(os.path.join(corpus, folder, name), "wb") as f:
        f.write(data)


def exchange(family, address, request, wait=2):
    with socket.socket(family, socket.SOCK_DGRAM) as s:
        s.settimeout(wait)
        s.sendto(request, (address, PORT))
        return s.recv(2000)


def wait_for_answer(snmpd, request):
    """snmpd takes a varying while to start; a fixed pause lost the first seed
    on a busy machine."""
    deadline = time.monotonic() + 20
    while True:
        if snmpd.poll() is not None:
            sys.exit(f"snmpd ended with status {snmpd.returncode}")
        try:
            exchange(socket.AF_INET, "127.0.0.1", request, wait=0.5)
            return
        except (TimeoutError, ConnectionRefusedError):
            if time.monotonic() > deadline:
                sys.exit("snmpd did not answer")


def main():
    which = sys.argv[1:] or ["snmp", "smtp"]
    with tempfile.TemporaryDirectory() as work:
        # snmpd and snmptrap keep state in their persistent folder; the
        # system's one is not theirs to change.
        os.environ["SNMP_PERSISTENT_DIR"] = work
        if "snmp" in which:
            capture(work)
        if "smtp" in which:
            capture_smtp(work)
    print("seeds written to", corpus)


def capture_smtp(work):
    """Replies of the tests' mail server: greeting, EHLO, AUTH challenges,
    refusals. Each seed is one reply as it came."""
    script = os.path.join(here, "..", "tests", "harness", "scripts", "smtp_server.py")
    spool = os.path.join(work, "spool")
    os.makedirs(spool)
    server = subprocess.Popen(["/usr/bin/python3", script, "--host", "127.0.0.1", "--port", str(SMTP_PORT),
                               "--spool", spool, "--auth-in-clear", "--mechanisms", "LOGIN,PLAIN,CRAM-MD5,NTLM",
                               "--user", "velmora"], env=dict(os.environ, SMTP_TEST_PASSWORD="x"),
                              stderr=subprocess.DEVNULL)
    os.makedirs(os.path.join(corpus, "smtp_reply"), exist_ok=True)
    try:
        deadline = time.monotonic() + 20
        while True:
            try:
                conn = socket.create_connection(("127.0.0.1", SMTP_PORT), timeout=3)
                break
            except ConnectionRefusedError:
                if time.monotonic() > deadline or server.poll() is not None:
                    sys.exit("the mail server did not start")
                time.sleep(0.1)
        reader = conn.makefile("rb")

        def reply():
            data = b""
            while True:
                line = reader.readline()
                data += line
                if len(line) < 4 or line[3:4] != b"-":
                    return data

        steps = [("greeting", None), ("ehlo", b"EHLO client.test"), ("mail_needs_auth", b"MAIL FROM:<a@b>"),
                 ("unknown_command", b"FROB"), ("auth_login_user", b"AUTH LOGIN"), ("auth_login_password", b"dXNlcg=="),
                 ("auth_refused", b"cGFzcw=="), ("auth_cram_challenge", b"AUTH CRAM-MD5"), ("auth_cram_refused", b"eA=="),
                 ("auth_ntlm_start", b"AUTH NTLM"),
                 ("auth_ntlm_challenge", b"TlRMTVNTUAABAAAAB4IIoAAAAAAAAAAAAAAAAAAAAAA="),
                 ("auth_ntlm_refused", b"eA=="), ("quit", b"QUIT")]
        for name, command in steps:
            if command is not None:
                conn.sendall(command + b"\r\n")
            save("smtp_reply", name + ".bin", reply())
        conn.close()
    finally:
        server.terminate()
        server.wait()


def capture(work):
    conf = os.path.join(work, "snmpd.conf")
    with open(conf, "w") as f:
        f.write("rocommunity public 127.0.0.1\nrocommunity6 public ::1\n"
                "sysName Device-7\nsysLocation rack 3\n")
    snmpd = subprocess.Popen(["snmpd", "-f", "-Lf", "/dev/null", "-C", "-c", conf, "-m", "", "-M", "",
                              "-p", os.path.join(work, "pid"), "--", f"udp:127.0.0.1:{PORT},udp6:[::1]:{PORT}"])
    sysname = [0x06, 0x01, 0x02, 0x01, 0x01, 0x05]
    missing = [0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01, 0x02, 0x01, 0x01, 0x0A, 0x19, 0x01, 0x02]
    try:
        wait_for_answer(snmpd, get(b"public", 1, sysname, 0))
        for v, tag in ((0, "v1"), (1, "v2c")):
            save("snmp_reply", f"snmpd_{tag}_sysname.bin", exchange(socket.AF_INET, "127.0.0.1", get(b"public", v, sysname, 0)))
            save("snmp_reply", f"snmpd_{tag}_sysname_ipv6.bin", exchange(socket.AF_INET6, "::1", get(b"public", v, sysname, 0)))
            save("snmp_reply", f"snmpd_{tag}_missing_row.bin", exchange(socket.AF_INET, "127.0.0.1", get(b"public", v, missing, 3)))
            save("snmp_reply", f"snmpd_{tag}_set_readonly.bin",
                 exchange(socket.AF_INET, "127.0.0.1", set_str(b"public", v, sysname, 0, b"x")))
        # sysName.0.0 does not exist while sysName does: noSuchInstance in v2c.
        save("snmp_reply", "snmpd_v2c_no_instance.bin",
             exchange(socket.AF_INET, "127.0.0.1", get(b"public", 1, sysname + [0], 0)))
    finally:
        snmpd.terminate()
        snmpd.wait()

    listener = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)
    listener.bind(("::1", TRAP_PORT))
    listener.settimeout(3)
    target = f"udp6:[::1]:{TRAP_PORT}"
    ats = "1.3.6.1.4.1.37662.1.2.2.1.2"
    ups_alarm = ["1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7", "1.3.6.1.2.1.33.1.6.2.1.2.7", "o", "1.3.6.1.2.1.33.1.6.3.2"]
    long_a, long_b = "A" * 90, "B" * 150
    traps = {
        "v1_ups.bin": ["-v1", "-c", "public", target, "1.3.6.1.2.1.33.2", "10.0.0.5", "6", "3", "100"] + ups_alarm,
        "v1_ats_text.bin": ["-v1", "-c", "public", target, ats, "10.0.0.5", "6", "12", "100", ats, "s", "Input fail"],
        "v1_ats_36.bin": ["-v1", "-c", "public", target, ats, "10.0.0.5", "6", "36", "100",
                          ats + ".1", "i", "258", ats + ".2", "s", "first", ats + ".3", "s", "second"],
        "v1_ats_long.bin": ["-v1", "-c", "public", target, ats, "10.0.0.5", "6", "20", "100",
                            ats + ".1", "i", "513", ats + ".2", "i", "258", ats + ".3", "s", long_a, ats + ".4", "s", long_b],
        "v1_agent_0x43.bin": ["-v1", "-c", "public", target, "1.3.6.1.2.1.33.2", "10.0.0.67", "6", "3", "100"] + ups_alarm,
        "v2c_ups.bin": ["-v2c", "-c", "public", target, "100", "1.3.6.1.2.1.33.2.0.3"] + ups_alarm,
        "v2c_ats_text.bin": ["-v2c", "-c", "public", target, "100", ats + ".0.12", ats + ".9", "s", "Input fail"],
        "v2c_ats_36.bin": ["-v2c", "-c", "public", target, "100", ats + ".0.36",
                           ats + ".1", "i", "258", ats + ".2", "s", "first", ats + ".3", "s", "second"],
        "v2c_ats_20.bin": ["-v2c", "-c", "public", target, "100", ats + ".0.20",
                           ats + ".1", "i", "513", ats + ".2", "i", "258", ats + ".3", "s", "first", ats + ".4", "s", "second"],
        "v2c_long_community.bin": ["-v2c", "-c", "community-of-twenty!", target, "100", ats + ".0.12", ats + ".9", "s", "Input fail"],
        "v2c_cold_start.bin": ["-v2c", "-c", "public", target, "100", "1.3.6.1.6.3.1.1.5.1"],
    }
    for name, args in traps.items():
        subprocess.run(["snmptrap", "-m", "", "-M", ""] + args, check=True)
        save("trap", name, listener.recv(4000))
    listener.close()


if __name__ == "__main__":
    sys.exit(main())
