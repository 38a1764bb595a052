#!/usr/bin/env python3
"""A level-sharing service of our own for the tests, on a loopback port.

It speaks the game's protocol: multipart form POSTs to "api_fernhollow.php"
(log in, create an account, the two upload steps), GETs of
"api_download.php" for shared levels, and the update check (a POST to
"update/" with "?v=<version>"). Answers are lines of a key, a colon and a
value.

    webtestserver.py --dir FOLDER

prints "PORT <n>" on its first line once it listens on 127.0.0.1:<n>, and
keeps everything in FOLDER: every request it was sent as
"requests/NNNN.txt" (the request line, the headers, a blank line and the raw
body), uploaded files in "levels/", accounts in memory.

Tests steer it with GET "/__control?<name>=<value>":
    mode=normal|slow|hold|silent|cut|404|500   how the next requests are
        answered (slow waits first, 1.5 s or what delay says; hold waits
        until release, at most 60 s; silent reads the request and never
        answers; cut closes the connection without an answer)
    delay=<seconds>   the wait of the slow mode
    release=1   answers every request that the hold mode keeps waiting
    answer=<request>,<reply text, URL-encoded>   answers the request
        (sublogin, subjoin, subupload_part1 or subupload_part2) with the
        text instead of its own reply, e.g. a hostile login; an empty text
        puts its own reply back
    account=<email>,<user>,<md5 of the password>   adds an account
    level=<id>,<file>   offers the file (a path) for download under the id
    update=<reply text, URL-encoded>   the update check's reply
    file=<name>,<path>   serves the file at "/files/<name>"
and "/__count" answers the number of requests recorded so far. The server
stops by itself after --lifetime seconds (default 600) or when its
standard input closes.
"""

import argparse
import email.parser
import email.policy
import http.server
import os
import secrets
import sys
import threading
import time
import urllib.parse


class State:
    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.count = 0
        self.mode = "normal"
        self.delay = 1.5
        self.release = threading.Event()
        self.answers = {}   # request -> reply text
        self.accounts = {}  # email -> (user, md5, id)
        self.sessions = {}  # session -> user id
        self.uploads = {}   # upload_id -> (upload_session, user id)
        self.levels = {}    # level id -> path
        self.files = {}     # name -> path
        self.update_reply = ""
        os.makedirs(os.path.join(folder, "requests"), exist_ok=True)
        os.makedirs(os.path.join(folder, "levels"), exist_ok=True)

    def record(self, handler, body):
        with self.lock:
            self.count += 1
            number = self.count
            # A request is answered in the mode it arrived in, so that a
            # test may change the mode once it has seen the request counted.
            handler.arrival_mode = self.mode
            handler.arrival_delay = self.delay
            handler.arrival_release = self.release
        path = os.path.join(self.folder, "requests", "%04d.txt" % number)
        with open(path + ".part", "wb") as out:
            out.write(("%s\n" % handler.requestline).encode("latin-1"))
            for key, value in handler.headers.items():
                out.write(("%s: %s\n" % (key, value)).encode("latin-1"))
            out.write(b"\n")
            out.write(body)
        os.replace(path + ".part", path)


def parse_form(handler, body):
    """The multipart form's parts as a list of (name, filename, bytes)."""
    content_type = handler.headers.get("Content-Type", "")
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    if not message.is_multipart():
        return parts
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        parts.append((name, part.get_filename(), part.get_payload(decode=True) or b""))
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    state = None

    def log_message(self, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, status, body, content_type="text/plain"):
        # A client that gave up waiting has closed the connection.
        try:
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def misbehave(self):
        """True when the mode answered (or refused to answer) already."""
        mode = getattr(self, "arrival_mode", self.state.mode)
        if mode == "slow":
            time.sleep(getattr(self, "arrival_delay", self.state.delay))
            return False
        if mode == "hold":
            getattr(self, "arrival_release", self.state.release).wait(60)
            return False
        if mode == "silent":
            # Hold the connection without a word until the client gives up.
            self.connection.settimeout(60)
            try:
                while self.connection.recv(1024):
                    pass
            except OSError:
                pass
            self.close_connection = True
            return True
        if mode == "cut":
            self.close_connection = True
            self.connection.close()
            return True
        if mode in ("404", "500"):
            self.answer(int(mode), ("<html>error %s</html>" % mode).encode())
            return True
        return False

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if url.path == "/__control":
            self.control(query)
            return
        if url.path == "/__count":
            self.answer(200, str(self.state.count).encode())
            return
        self.state.record(self, b"")
        if self.misbehave():
            return
        if url.path.endswith("/api_download.php"):
            user = query.get("id", [""])[0]
            session = query.get("session", [""])[0]
            level = query.get("level_id", [""])[0]
            path = self.state.levels.get(level)
            if self.state.sessions.get(session) != user or path is None:
                self.answer(404, b"no such level")
                return
            with open(path, "rb") as source:
                self.answer(200, source.read(), "image/png")
            return
        if url.path.startswith("/files/"):
            path = self.state.files.get(url.path[len("/files/"):])
            if path is None:
                self.answer(404, b"no such file")
                return
            with open(path, "rb") as source:
                self.answer(200, source.read(), "application/octet-stream")
            return
        self.answer(404, b"not found")

    def do_POST(self):
        body = self.read_body()
        self.state.record(self, body)
        if self.misbehave():
            return
        url = urllib.parse.urlsplit(self.path)
        if url.path.endswith("/update/"):
            self.answer(200, self.state.update_reply.encode())
            return
        if not url.path.endswith("/api_fernhollow.php"):
            self.answer(404, b"not found")
            return
        parts = parse_form(self, body)
        fields = {name: data.decode("utf-8", "replace") for name, filename, data in parts if filename is None}
        files = {name: data for name, filename, data in parts if filename is not None}
        for request, reply in self.state.answers.items():
            if fields.get(request) == "1":
                self.answer(200, reply.encode())
                return
        if fields.get("sublogin") == "1":
            self.answer(200, self.login(fields).encode())
        elif fields.get("subjoin") == "1":
            self.answer(200, self.join(fields).encode())
        elif fields.get("subupload_part1") == "1":
            self.answer(200, self.upload_part1(fields).encode())
        elif fields.get("subupload_part2") == "1":
            self.answer(200, self.upload_part2(fields, files).encode())
        else:
            self.answer(200, b"error:\nrequest: unknown request\n")

    def login(self, fields):
        with self.state.lock:
            account = self.state.accounts.get(fields.get("email", ""))
            if account is None or account[1] != fields.get("pass", ""):
                return "logged_in:0\n"
            session = secrets.token_hex(8)
            self.state.sessions[session] = account[2]
            return ("id:%s\ngame_session:%s\nusername:%s\nemail:%s\nuserlevel:1\nlogged_in:1\n"
                    % (account[2], session, account[0], fields["email"]))

    def join(self, fields):
        email_address = fields.get("email", "")
        user = fields.get("user", "")
        password = fields.get("pass", "")
        with self.state.lock:
            if email_address in self.state.accounts:
                return "error:\nemail: That address already has an account\n"
            if not email_address or not user or len(password) != 32:
                return "error:\nform: Something is missing\n"
            self.state.accounts[email_address] = (user, password, str(100 + len(self.state.accounts)))
            return "success:1\ndata:welcome\n"

    def upload_part1(self, fields):
        with self.state.lock:
            user = self.state.sessions.get(fields.get("session", ""))
            if user is None or user != fields.get("id"):
                return "error:\nsession: not logged in\n"
            upload_id = "L%d" % (len(self.state.uploads) + 1)
            upload_session = secrets.token_hex(6)
            self.state.uploads[upload_id] = (upload_session, user)
            return "upload_id:%s\nupload_session:%s\n" % (upload_id, upload_session)

    def upload_part2(self, fields, files):
        with self.state.lock:
            upload = self.state.uploads.get(fields.get("upload_id", ""))
            if upload is None or upload[0] != fields.get("upload_session") or "file" not in files:
                return "upload_ok:0\n"
            upload_id = fields["upload_id"]
            path = os.path.join(self.state.folder, "levels", upload_id + ".png")
            with open(path, "wb") as out:
                out.write(files["file"])
            if "thumbnail" in files:
                with open(os.path.join(self.state.folder, "levels", upload_id + "_thumb.png"), "wb") as out:
                    out.write(files["thumbnail"])
            self.state.levels[upload_id] = path
            return "upload_id:%s\nupload_ok:1\n" % upload_id

    def control(self, query):
        state = self.state
        with state.lock:
            if "mode" in query:
                state.mode = query["mode"][0]
            if "delay" in query:
                state.delay = float(query["delay"][0])
            if "release" in query:
                state.release.set()
                state.release = threading.Event()
            if "answer" in query:
                request, reply = query["answer"][0].split(",", 1)
                if reply:
                    state.answers[request] = reply
                else:
                    state.answers.pop(request, None)
            if "account" in query:
                email_address, user, password = query["account"][0].split(",", 2)
                state.accounts[email_address] = (user, password, str(100 + len(state.accounts)))
            if "level" in query:
                level, path = query["level"][0].split(",", 1)
                state.levels[level] = path
            if "update" in query:
                state.update_reply = query["update"][0]
            if "file" in query:
                name, path = query["file"][0].split(",", 1)
                state.files[name] = path
        self.answer(200, b"ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    arguments = parser.parse_args()

    Handler.state = State(arguments.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)

    def stop_when_orphaned():
        try:
            sys.stdin.read()
        except OSError:
            pass
        server.shutdown()

    threading.Thread(target=stop_when_orphaned, daemon=True).start()
    threading.Timer(arguments.lifetime, server.shutdown).start()
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()
