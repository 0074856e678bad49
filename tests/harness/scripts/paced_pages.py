"""A device's web server whose pages can come slowly, break off or stall.

Usage: paced_pages.py ADDRESS PORT FOLDER

Serves FOLDER/<path> for GET /<path> (HTTP/1.0, with its length), or 404.
Beside a page, files the test writes change how it is sent:
  <page>.pace   bytes per second, for every request of the page;
  <page>.burst  "BYTES SECONDS": that many bytes at once, then a pause of
                that many seconds, and so on, for every request of the page;
  <page>.nolength  present: the answer has no length header, its end is
                where the connection closes;
  <page>.length a byte count: every answer tells that length, whatever
                the body it sends (a device that counts its page wrongly);
  <page>.cut    a byte count: the next answer closes the connection after
                that much of the body (the file is removed as it is used);
  <page>.stall  the same, but the connection is held open, silent, until
                the client leaves.
  <page>.linger present: every answer is HTTP/1.1 and, its whole body sent,
                holds the connection open until the client leaves, whatever
                the request's Connection header says (a device that keeps
                its connections alive).
Each request is printed as "GET /<path> <status>".
"""
import http.server
import os
import socket
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def once(self, path):
        try:
            with open(path) as f:
                count = int(f.read())
            os.remove(path)
            return count
        except FileNotFoundError:
            return None

    def do_GET(self):
        page = os.path.join(self.server.folder, self.path.lstrip("/"))
        try:
            with open(page, "rb") as f:
                body = f.read()
        except OSError:
            print("GET %s 404" % self.path, flush=True)
            self.send_error(404)
            return
        print("GET %s 200" % self.path, flush=True)
        try:
            with open(page + ".pace") as f:
                pace = int(f.read())
        except FileNotFoundError:
            pace = 0
        try:
            with open(page + ".burst") as f:
                burst, pause = (float(x) for x in f.read().split())
        except FileNotFoundError:
            burst = pause = 0
        cut = self.once(page + ".cut")
        stall = self.once(page + ".stall")
        end = min(x for x in (cut, stall, len(body)) if x is not None)
        linger = os.path.exists(page + ".linger")
        if linger:
            self.protocol_version = "HTTP/1.1"

        self.send_response(200)
        self.send_header("Content-Type", "text/csv")
        try:
            with open(page + ".length") as f:
                told = f.read()
        except FileNotFoundError:
            told = str(len(body))
        if not os.path.exists(page + ".nolength"):
            self.send_header("Content-Length", told)
        self.end_headers()
        self.wfile.flush()
        if burst:
            chunk = int(burst)
        else:
            chunk = max(1, pace // 8) if pace else len(body) or 1
        start = time.monotonic()
        sent = 0
        while sent < end:
            n = min(chunk, end - sent)
            self.wfile.write(body[sent:sent + n])
            self.wfile.flush()
            sent += n
            if burst and sent < end:
                time.sleep(pause)
            elif pace:
                wait = start + sent / pace - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
        if stall is not None and stall < len(body):
            self.connection.recv(1)  # until the client gives up
        elif cut is not None and cut < len(body):
            self.connection.shutdown(socket.SHUT_RDWR)
        elif linger:
            try:
                while self.connection.recv(1):
                    pass
            except OSError:
                pass
            self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    address, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if ":" in address:
        Server.address_family = socket.AF_INET6
    server = Server((address, port), Handler)
    server.folder = folder
    server.serve_forever()


if __name__ == "__main__":
    main()
