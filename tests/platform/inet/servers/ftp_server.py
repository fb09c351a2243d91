#!/usr/bin/env python3
"""FTP server for the transfer tests (pyftpdlib), on 127.0.0.1 only.

Usage: ftp_server.py ROOT READY_FILE LOG_FILE [refuse]

Serves ROOT to anonymous users and to the user "tester" with the password "Geheim-42" (both may read and
write). With "refuse" every login is refused. Writes its port to READY_FILE once it listens and one line per
connection and per command to LOG_FILE ("CONNECT", "RETR /x", "STOR /x", "MKD /x", "DELE /x").
"""
import logging
import os
import sys
import warnings


def main():
    root, ready, log = sys.argv[1], sys.argv[2], sys.argv[3]
    refuse = len(sys.argv) > 4 and sys.argv[4] == "refuse"
    sys.stderr = open(log + ".err", "w", buffering=1)
    logging.basicConfig(stream=sys.stderr, level=logging.WARNING)
    warnings.filterwarnings("ignore", "write permissions assigned to anonymous user")
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    def note(text):
        with open(log, "a") as f:
            f.write(text + "\n")

    authorizer = DummyAuthorizer()
    if not refuse:
        authorizer.add_anonymous(root, perm="elradfmwMT")
        authorizer.add_user("tester", "Geheim-42", root, perm="elradfmwMT")

    class Handler(FTPHandler):
        def on_connect(self):
            note("CONNECT")

        def pre_process_command(self, line, cmd, arg):
            if cmd in ("RETR", "STOR", "MKD", "DELE", "PASS", "USER"):
                note("%s %s" % (cmd, arg if cmd != "PASS" else "***"))
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.05
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    with open(ready + ".tmp", "w") as f:
        f.write(str(server.address[1]))
    os.rename(ready + ".tmp", ready)
    server.serve_forever()


if __name__ == "__main__":
    main()
