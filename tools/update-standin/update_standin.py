#!/usr/bin/env python3
"""Stand-in for the update server, for tests and for trying an update by hand.

Listens on 127.0.0.1 (a free port unless --port is given) and prints
"PORT <n>" on its first output line. It answers:

  GET /version/...        the version reply (--reply, JSON text; "{base}" in it is
                          replaced by http://127.0.0.1:<port>)
  GET /files/<name>.sig   the signature file (--signature), 404 when not given
  GET /files/<name>       the archive (--archive), 404 when not given

Ways to misbehave, for the tests:
  --version-mode silent   accept the version request and never answer
  --download-mode slow    send the archive in 20 pieces, --chunk-delay apart
  --download-mode cutoff  announce the full length, send half, hang up
  --download-mode silent  accept the archive request and never answer
  --download-mode drip    announce the full length, then send one byte every
                          --chunk-delay seconds
  --download-mode endless send data without a length and without end (64 MiB at
                          most, then hold the connection)
  --download-mode huge    announce 2 GiB, send 64 KiB, then hold the connection
  --download-mode chunked send the archive chunked, without a length, and end it
  --redirects N           answer /files/... with N redirects (302, with a body)
                          through /r1/files/..., /r2/files/..., then the file
  --redirect-to URL       answer /files/... with a redirect to URL
  --offer-count N         after N version replies answer --later-reply instead
  --log FILE              append "GET <path>" for each request
"""
import argparse
import http.server
import os
import socket
import sys
import threading
import time

NO_UPDATE = '{"state":"1","data":{"versionCode":"100006","downloadUrl":"","fileStyle":"","fileSize":0,"isConstraint":0}}'


def parse_args():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--reply", default=NO_UPDATE)
    p.add_argument("--reply-file")
    p.add_argument("--later-reply", default=NO_UPDATE)
    p.add_argument("--offer-count", type=int, default=-1)
    p.add_argument("--archive")
    p.add_argument("--signature")
    p.add_argument("--version-mode", choices=["normal", "silent"], default="normal")
    p.add_argument("--download-mode", choices=["normal", "slow", "cutoff", "silent", "drip", "endless", "huge", "chunked"], default="normal")
    p.add_argument("--chunk-delay", type=float, default=0.1)
    p.add_argument("--redirects", type=int, default=0)
    p.add_argument("--redirect-to")
    p.add_argument("--log")
    return p.parse_args()


class State:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.version_replies = 0
        self.stop = threading.Event()
        self.base = ""
        if args.reply_file:
            with open(args.reply_file, encoding="utf-8") as f:
                args.reply = f.read()

    def next_reply(self):
        with self.lock:
            self.version_replies += 1
            offering = self.args.offer_count < 0 or self.version_replies <= self.args.offer_count
        text = self.args.reply if offering else self.args.later_reply
        return text.replace("{base}", self.base).encode("utf-8")

    def log(self, line):
        if not self.args.log:
            return
        with self.lock, open(self.args.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def make_handler(state):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def hold(self):
            state.stop.wait()
            self.close_connection = True

        def send_body(self, body, content_type="application/octet-stream"):
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def endless(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            piece = bytes(range(256)) * 256
            for _ in range(1024):
                if state.stop.is_set():
                    return
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                self.wfile.flush()
            self.hold()

        def huge(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(2 * 1024 ** 3))
            self.end_headers()
            self.wfile.write(bytes(64 * 1024))
            self.wfile.flush()
            self.hold()

        def drip(self, body):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            for i in range(len(body)):
                if state.stop.is_set():
                    return
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(state.args.chunk_delay)

        def chunked(self, body):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = max(1, len(body) // 7)
            for start in range(0, len(body), step):
                piece = body[start:start + step]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()

        def redirect(self, location):
            # A body, as real servers send one: it must never be taken for the file.
            body = b"<html><body>moved</body></html>"
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True

        def redirected(self, path):
            """Answers a redirect for /files/... and /rK/files/...; None when the file itself is due."""
            hop = 0
            if path.startswith("/r") and "/files/" in path:
                hop = int(path[2:path.index("/files/")])
                path = path[path.index("/files/"):]
            if state.args.redirect_to and hop == 0:
                self.redirect(state.args.redirect_to)
                return None
            if hop < state.args.redirects:
                self.redirect("/r%d%s" % (hop + 1, path))
                return None
            return path

        def not_found(self):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            state.log("GET " + self.path)
            path = self.path.split("?", 1)[0]
            if path.startswith("/r") and "/files/" in path or path.startswith("/files/"):
                path = self.redirected(path)
                if path is None:
                    return
            if path.startswith("/version/"):
                self.version()
            elif path.startswith("/files/") and path.endswith(".sig"):
                self.file(state.args.signature, plain=True)
            elif path.startswith("/files/"):
                self.file(state.args.archive, plain=False)
            else:
                self.not_found()

        def version(self):
            if state.args.version_mode == "silent":
                return self.hold()
            self.send_body(state.next_reply(), "application/json;charset=UTF-8")

        def file(self, name, plain):
            if not name or not os.path.exists(name):
                return self.not_found()
            with open(name, "rb") as f:
                body = f.read()
            mode = "normal" if plain else state.args.download_mode
            if mode == "silent":
                return self.hold()
            if mode == "normal":
                return self.send_body(body)
            try:
                if mode == "endless":
                    return self.endless()
                if mode == "huge":
                    return self.huge()
                if mode == "drip":
                    return self.drip(body)
                if mode == "chunked":
                    return self.chunked(body)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if mode == "cutoff":
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                self.close_connection = True
                return
            step = max(1, len(body) // 20)
            for start in range(0, len(body), step):
                if state.stop.is_set():
                    break
                self.wfile.write(body[start:start + step])
                self.wfile.flush()
                time.sleep(state.args.chunk_delay)

    return Handler


def main():
    args = parse_args()
    state = State(args)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(state))
    server.daemon_threads = True
    port = server.server_address[1]
    state.base = "http://127.0.0.1:%d" % port
    print("PORT %d" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        state.stop.set()
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
