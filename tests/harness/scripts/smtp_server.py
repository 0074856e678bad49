#!/usr/bin/python3
"""A mail server for tests, on aiosmtpd.

Every message received is saved as SPOOL/NNNN.json: envelope sender,
recipients, the authenticated user, whether TLS protected it, and the raw
message (as latin-1 text, one character per byte).
"""
import argparse
import asyncio
import hmac
import json
import logging
import os
import ssl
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
        self.count += 1
        record = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'auth_user': (session.login_data.decode('latin-1')
                          if isinstance(session.login_data, bytes) else session.login_data),
            'tls': session.ssl is not None or self.options.implicit_tls,
            'data': envelope.original_content.decode('latin-1'),
        }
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
    # The password comes from the environment, not the command line.
    options = parser.parse_args()
    options.password = os.environ.get('SMTP_TEST_PASSWORD', '')

    logging.basicConfig(level=logging.INFO, format='%(levelname)s %(message)s')

    context = None
    if options.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(options.cert, options.key)

    mechanisms = [m for m in options.mechanisms.split(',') if m]
    for name in mechanisms:
        if name not in ('LOGIN', 'PLAIN', 'CRAM-MD5'):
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
