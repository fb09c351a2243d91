#!/usr/bin/env python3
"""HTTP server for the transfer tests, on 127.0.0.1 only.

Usage: http_server.py ROOT READY_FILE LOG_FILE [tls PEM_FILE]

With "tls" it speaks HTTPS with the certificate and key of PEM_FILE (loopback-tls.pem: a self-signed
certificate for 127.0.0.1, made for these tests only).

Writes its port to READY_FILE once it listens and one line per request ("GET /path Cache-Control") to
LOG_FILE. Routes:
  /files/NAME       200 with the bytes of ROOT/NAME
  /status/CODE      the status CODE with a short body
  /redirect/NAME    302 to /files/NAME
  /slow/NAME        waits 5 seconds, then 200 with the bytes
  /cut/NAME         announces the whole length, sends half and closes the connection
  /goto?ADDRESS     302 to ADDRESS
"""
import http.server
import os
import ssl
import sys
import time


def main():
    root, ready, log = sys.argv[1], sys.argv[2], sys.argv[3]
    sys.stderr = open(log + ".err", "w", buffering=1)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def body_of(self, name):
            path = os.path.join(root, os.path.basename(name))
            with open(path, "rb") as f:
                return f.read()

        def answer(self, code, body, extra=None):
            self.send_response(code)
            self.send_header("Content-Length", str(len(body)))
            for key, value in (extra or {}).items():
                self.send_header(key, value)
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            with open(log, "a") as f:
                f.write("GET %s %s\n" % (self.path, self.headers.get("Cache-Control", "-")))
            if self.path.startswith("/goto?"):
                self.answer(302, b"moved", {"Location": self.path[len("/goto?"):]})
                return
            parts = self.path.split("/", 2)
            kind = parts[1] if len(parts) > 1 else ""
            arg = parts[2] if len(parts) > 2 else ""
            try:
                if kind == "files":
                    self.answer(200, self.body_of(arg))
                elif kind == "status":
                    self.answer(int(arg), b"status page " + arg.encode())
                elif kind == "redirect":
                    self.answer(302, b"moved", {"Location": "/files/" + arg})
                elif kind == "slow":
                    time.sleep(5)
                    self.answer(200, self.body_of(arg))
                elif kind == "cut":
                    body = self.body_of(arg)
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body[: len(body) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                else:
                    self.answer(404, b"unknown route")
            except (FileNotFoundError, IsADirectoryError):
                self.answer(404, b"no such file")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) > 5 and sys.argv[4] == "tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[5])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(ready + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(ready + ".tmp", ready)
    server.serve_forever()


if __name__ == "__main__":
    main()
