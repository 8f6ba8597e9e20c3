#!/usr/bin/env python3
"""A stand-in for the cloud text recognition service, for tests and demos.

Speaks HTTP/1.1 on 127.0.0.1 only. It hands out an access token for the one
configured key pair ("/oauth/2.0/token") and answers "/rest/2.0/ocr/v1/general_basic"
only for that token and a single form part "image" whose base64 text decodes to a
JPEG. What it answers is chosen on the command line, so a test can ask for the
normal reply or for one of the service's failures.

The first line on standard output is "PORT <number>" once it listens (use
--port 0 for a free port). Every request is appended as one JSON line to --log.
"""
import argparse
import base64
import binascii
import email.parser
import email.policy
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

TOKEN_MODES = ("ok", "error", "nonjson", "hang")
OCR_MODES = ("ok", "empty", "error", "nonjson", "chunked", "hang", "huge")


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--api-key", default="standinApiKey000000000000")
    p.add_argument("--secret-key", default="standinSecretKey0000000000000000")
    p.add_argument("--token", default="24.standin-token.2592000.1-000000")
    p.add_argument("--line", action="append", default=[], help="one recognised line (repeatable)")
    p.add_argument("--lines-file", help="UTF-8 file with one recognised line per line")
    p.add_argument("--token-mode", choices=TOKEN_MODES, default="ok")
    p.add_argument("--ocr-mode", choices=OCR_MODES, default="ok")
    p.add_argument("--log", help="append one JSON line per request to this file")
    p.add_argument("--save-dir", help="store each received picture here as image-<n>.jpg")
    return p.parse_args(argv)


class StandIn(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, args):
        super().__init__(("127.0.0.1", args.port), Handler)
        self.args = args
        self.lines = list(args.line)
        if args.lines_file:
            with open(args.lines_file, encoding="utf-8") as f:
                self.lines += [l.rstrip("\n") for l in f]
        self.lock = threading.Lock()
        self.count = 0

    def record(self, entry):
        if not self.args.log:
            return
        with self.lock, open(self.args.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def next_number(self):
        with self.lock:
            self.count += 1
            return self.count


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ocr-standin/1"

    def log_message(self, fmt, *args):  # quiet: tests read --log instead
        pass

    def send_json(self, obj, status=200):
        self.send_body(json.dumps(obj, ensure_ascii=False).encode("utf-8"), status, "application/json")

    def send_body(self, body, status=200, ctype="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def hang(self):
        # Never answers; the connection stays open until the client gives up.
        while True:
            time.sleep(3600)

    def do_GET(self):
        url = urlsplit(self.path)
        srv = self.server
        entry = {"method": "GET", "path": url.path, "query": url.query,
                 "accept": self.headers.get("Accept"), "content_type": self.headers.get("Content-Type")}
        srv.record(entry)
        if url.path != "/oauth/2.0/token":
            return self.send_json({"error": "not_found"}, 404)
        mode = srv.args.token_mode
        if mode == "hang":
            return self.hang()
        if mode == "nonjson":
            return self.send_body(b"<html>service unavailable</html>", 502, "text/html")
        q = parse_qs(url.query)
        good = (mode == "ok" and q.get("grant_type") == ["client_credentials"]
                and q.get("client_id") == [srv.args.api_key]
                and q.get("client_secret") == [srv.args.secret_key])
        if not good:
            return self.send_json({"error": "invalid_client", "error_description": "unknown client id"}, 401)
        self.send_json({"access_token": srv.args.token, "expires_in": 2592000, "scope": "public"})

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            data = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0], 16)
                if size == 0:
                    self.rfile.readline()
                    return data
                data += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def form_parts(self, body):
        ctype = self.headers.get("Content-Type", "")
        if not ctype.startswith("multipart/form-data"):
            return []
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + ctype.encode("latin-1") + b"\r\n\r\n" + body)
        parts = []
        for part in msg.iter_parts():
            parts.append((part.get_param("name", header="content-disposition"),
                          part.get_payload(decode=True) or b""))
        return parts

    def do_POST(self):
        url = urlsplit(self.path)
        srv = self.server
        body = self.read_body()
        parts = self.form_parts(body)
        entry = {"method": "POST", "path": url.path, "query": url.query,
                 "target": self.path, "expect": self.headers.get("Expect"),
                 "parts": [name for name, _ in parts]}
        image = None
        if len(parts) == 1 and parts[0][0] == "image":
            text = parts[0][1]
            entry["image_base64_chars"] = len(text)
            try:
                decoded = base64.b64decode(text, validate=True)
                if decoded.startswith(b"\xff\xd8\xff"):
                    image = decoded
            except (binascii.Error, ValueError):
                pass
        entry["image_is_jpeg"] = image is not None
        if image is not None and srv.args.save_dir:
            path = os.path.join(srv.args.save_dir, "image-%d.jpg" % srv.next_number())
            with open(path, "wb") as f:
                f.write(image)
            entry["image_file"] = path
        srv.record(entry)

        if url.path != "/rest/2.0/ocr/v1/general_basic":
            return self.send_json({"error_code": 3, "error_msg": "Unsupported openapi method"}, 404)
        mode = srv.args.ocr_mode
        if mode == "hang":
            return self.hang()
        if parse_qs(url.query).get("access_token") != [srv.args.token]:
            return self.send_json({"error_code": 110, "error_msg": "Access token invalid or no longer valid"})
        if image is None:
            return self.send_json({"error_code": 216201, "error_msg": "image format error"})
        if mode == "error":
            return self.send_json({"error_code": 17, "error_msg": "Open api daily request limit reached"})
        if mode == "nonjson":
            return self.send_body(b"<html>bad gateway</html>", 502, "text/html")
        if mode == "huge":
            # A well-formed reply of about 9 MiB, sent without a length in advance.
            lines = ["x" * 1000] * 9500
            reply = {"words_result_num": len(lines), "words_result": [{"words": l} for l in lines]}
            return self.send_chunked(json.dumps(reply).encode("utf-8"), step=64 * 1024, delay=0)
        lines = [] if mode == "empty" else srv.lines
        reply = {"log_id": 1234567890, "words_result_num": len(lines),
                 "words_result": [{"words": l} for l in lines]}
        data = json.dumps(reply, ensure_ascii=False).encode("utf-8")
        if mode == "chunked":
            return self.send_chunked(data)
        self.send_body(data)

    def send_chunked(self, data, step=None, delay=0.02):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        step = step or max(1, len(data) // 4)
        try:
            for i in range(0, len(data), step):
                piece = data[i:i + step]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                self.wfile.flush()
                time.sleep(delay)
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True  # the client refused the rest


def main(argv):
    args = parse_args(argv)
    server = StandIn(args)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
