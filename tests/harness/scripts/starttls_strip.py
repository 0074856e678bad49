"""A man in the middle for SMTP tests: relays a client to a real mail server,
removes STARTTLS from the server's EHLO replies, and writes every line the
client sends to a file, so that a test sees what a listener on the path sees."""
import argparse
import asyncio


def strip_starttls(lines):
    kept = [line for line in lines if line[4:].strip().upper() != b"STARTTLS"]
    # The last line of a reply has a space after its code, the others a dash.
    return [line[:3] + (b" " if i == len(kept) - 1 else b"-") + line[4:] for i, line in enumerate(kept)]


async def relay_replies(upstream, client):
    reply = []
    while line := await upstream.readline():
        reply.append(line)
        if len(line) >= 4 and line[3:4] == b"-":
            continue
        client.write(b"".join(strip_starttls(reply) if reply[0].startswith(b"250") else reply))
        await client.drain()
        reply = []
    client.close()


async def relay_commands(client, upstream, capture):
    while line := await client.readline():
        capture.write(line)
        capture.flush()
        upstream.write(line)
        await upstream.drain()
    upstream.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--upstream-host", required=True)
    parser.add_argument("--upstream-port", type=int, required=True)
    parser.add_argument("--capture", required=True)
    args = parser.parse_args()
    capture = open(args.capture, "ab")

    async def serve(reader, writer):
        up_reader, up_writer = await asyncio.open_connection(args.upstream_host, args.upstream_port)
        await asyncio.gather(relay_replies(up_reader, writer), relay_commands(reader, up_writer, capture),
                             return_exceptions=True)

    server = await asyncio.start_server(serve, args.host, args.port)
    async with server:
        await server.serve_forever()


asyncio.run(main())
