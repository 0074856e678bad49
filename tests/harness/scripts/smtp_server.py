#!/usr/bin/python3
"""A mail server for tests, on aiosmtpd.

Every message received is saved as SPOOL/NNNN.json: envelope sender,
recipients, the authenticated user, whether TLS protected it, the raw
message (as latin-1 text, one character per byte), and the headers and body
as Python's email package decodes them.

NTLM, when offered, checks an NTLMv2 response against the one user; its MD4
needs OpenSSL's legacy provider (OPENSSL_CONF, see SmtpServer.cpp).
"""
import argparse
import asyncio
import base64
import email
import email.policy
import hashlib
import hmac
import json
import logging
import os
import ssl
import struct
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, MISSING


class Server(SMTP):
    # The prompts most servers send, rather than aiosmtpd's own.
    AuthLoginUsernameChallenge = 'Username:'
    AuthLoginPasswordChallenge = 'Password:'


class Handler:
    def __init__(self, options):
        self.options = options
        self.count = 0

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.options.auth == 'none':
            responses = [r for r in responses if not r.startswith('250-AUTH')]
        return responses

    async def handle_DATA(self, server, session, envelope):
        if self.options.close_mid_data:
            # Gone before the reply: the client cannot know whether it arrived.
            server.transport.close()
            return '250 OK'
        self.count += 1
        record = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'auth_user': (session.login_data.decode('latin-1')
                          if isinstance(session.login_data, bytes) else session.login_data),
            'tls': session.ssl is not None or self.options.implicit_tls,
            'data': envelope.original_content.decode('latin-1'),
        }
        record.update(decoded(envelope.original_content))
        path = os.path.join(self.options.spool, '%04d.json' % self.count)
        with open(path + '.part', 'w') as f:
            json.dump(record, f)
        os.replace(path + '.part', path)
        return '250 OK'

    async def auth_CRAM__MD5(self, server, args):
        challenge = ('<%d.%d@%s>' % (os.getpid(), time.time_ns(), server.hostname)).encode()
        response = await server.challenge_auth(challenge)
        if response is MISSING:
            return AuthResult(success=False, handled=False)
        user, _, digest = response.decode('latin-1').rpartition(' ')
        expected = hmac.new(self.options.password.encode('latin-1'), challenge, 'md5').hexdigest()
        ok = (self.options.auth == 'required' and user == self.options.user
              and hmac.compare_digest(digest, expected))
        return AuthResult(success=ok, handled=False, auth_data=LoginPassword(user.encode('latin-1'), b''))


def decoded(content):
    try:
        message = email.message_from_bytes(content, policy=email.policy.default)
        payload = message.get_payload(decode=True) or b''
        return {'headers': [[name, str(value)] for name, value in message.items()],
                'body': payload.decode(message.get_content_charset() or 'ascii')}
    except Exception as error:  # a message the client garbled: the test sees no headers
        logging.warning('cannot decode message: %s', error)
        return {'headers': [], 'body': ''}


NTLM_FLAGS = (0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000
              | 0x00080000 | 0x00800000 | 0x20000000 | 0x80000000)


def av_pair(av_id, value):
    return struct.pack('<HH', av_id, len(value)) + value


def ntlm_challenge(server_challenge, timestamp):
    target = 'MAIL'.encode('utf-16-le')
    info = (av_pair(2, target) + av_pair(1, 'MAILSERVER'.encode('utf-16-le'))
            + av_pair(7, struct.pack('<Q', timestamp)) + av_pair(0, b''))
    header = 48
    return (b'NTLMSSP\0' + struct.pack('<I', 2)
            + struct.pack('<HHI', len(target), len(target), header)
            + struct.pack('<I', NTLM_FLAGS) + server_challenge + b'\0' * 8
            + struct.pack('<HHI', len(info), len(info), header + len(target))
            + target + info), info


def security_buffer(message, at):
    length, _, offset = struct.unpack('<HHI', message[at:at + 8])
    if offset + length > len(message):
        raise ValueError('security buffer outside the message')
    return message[offset:offset + length]


async def auth_ntlm(self, server, args):
    options = self.options
    negotiate = await server.challenge_auth(b'') if len(args) == 1 else b64decode_or_none(args[1])
    if negotiate is MISSING or not negotiate or not negotiate.startswith(b'NTLMSSP\0') \
            or struct.unpack('<I', negotiate[8:12])[0] != 1:
        return AuthResult(success=False, handled=False)
    server_challenge = os.urandom(8)
    timestamp = (int(time.time()) + 11644473600) * 10000000
    challenge, info = ntlm_challenge(server_challenge, timestamp)
    authenticate = await server.challenge_auth(challenge)
    if authenticate is MISSING:
        return AuthResult(success=False, handled=False)
    try:
        if not authenticate.startswith(b'NTLMSSP\0') or struct.unpack('<I', authenticate[8:12])[0] != 3:
            raise ValueError('not an AUTHENTICATE message')
        nt = security_buffer(authenticate, 20)
        domain = security_buffer(authenticate, 28).decode('utf-16-le')
        user = security_buffer(authenticate, 36).decode('utf-16-le')
    except (ValueError, struct.error, UnicodeDecodeError) as error:
        logging.warning('bad NTLM message: %s', error)
        return AuthResult(success=False, handled=False)
    nt_hash = hashlib.new('md4', options.password.encode('utf-16-le')).digest()
    key = hmac.new(nt_hash, (user.upper() + domain).encode('utf-16-le'), 'md5').digest()
    proof, blob = nt[:16], nt[16:]
    ok = (options.auth == 'required' and user == options.user and len(nt) > 16
          and hmac.compare_digest(hmac.new(key, server_challenge + blob, 'md5').digest(), proof)
          and blob[8:16] == struct.pack('<Q', timestamp) and blob[28:28 + len(info)] == info)
    logging.info('NTLM login of %r %s', user, 'accepted' if ok else 'refused')
    return AuthResult(success=ok, handled=False, auth_data=LoginPassword(user.encode('latin-1', 'replace'), b''))


def b64decode_or_none(text):
    try:
        return base64.b64decode(text, validate=True)
    except ValueError:
        return None


def unknown_mechanism(name):
    async def refuse(self, server, args):
        return AuthResult(success=False, handled=False)
    refuse.__auth_mechanism_name__ = name
    return refuse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--host', required=True)
    parser.add_argument('--port', type=int, required=True)
    parser.add_argument('--spool', required=True)
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--starttls', action='store_true')
    parser.add_argument('--implicit-tls', action='store_true')
    parser.add_argument('--auth', choices=['required', 'refused', 'none'], default='required')
    parser.add_argument('--auth-in-clear', action='store_true')
    parser.add_argument('--mechanisms', default='LOGIN,PLAIN')
    parser.add_argument('--user', default='')
    parser.add_argument('--close-mid-data', action='store_true')
    # The password comes from the environment, not the command line.
    options = parser.parse_args()
    options.password = os.environ.get('SMTP_TEST_PASSWORD', '')

    logging.basicConfig(level=logging.INFO, format='%(levelname)s %(message)s')

    context = None
    if options.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(options.cert, options.key)

    mechanisms = [m for m in options.mechanisms.split(',') if m]
    if 'NTLM' in mechanisms:
        auth_ntlm.__auth_mechanism_name__ = 'NTLM'
        Handler.auth_NTLM = auth_ntlm
    for name in mechanisms:
        if name not in ('LOGIN', 'PLAIN', 'CRAM-MD5', 'NTLM'):
            setattr(Handler, 'auth_' + name.replace('-', '__'), unknown_mechanism(name))
    excluded = [m for m in ('LOGIN', 'PLAIN', 'CRAM-MD5') if m not in mechanisms]

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (options.auth == 'required' and isinstance(auth_data, LoginPassword)
              and auth_data.login == options.user.encode('latin-1')
              and auth_data.password == options.password.encode('latin-1'))
        # handled=False: aiosmtpd then answers a refusal with 535.
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    handler = Handler(options)

    def factory():
        return Server(handler,
                      hostname='mail.test',
                      tls_context=context if options.starttls else None,
                      auth_required=options.auth != 'none',
                      auth_require_tls=options.starttls and not options.auth_in_clear,
                      auth_exclude_mechanism=excluded,
                      authenticator=authenticator)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        factory, host=options.host, port=options.port,
        ssl=context if options.implicit_tls else None))
    logging.info('listening on %s port %d', options.host, options.port)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == '__main__':
    main()
