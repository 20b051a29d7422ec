#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for tests (aiosmtpd).

Prints "PORT <n>" on its standard output once it listens, then serves until it is ended; and
"MESSAGE <n>" once the files of message n are written whole.
Every message received is written to DIR as NNN.eml (the bytes as received) and NNN.json
(the envelope: mail_from, rcpt_tos, rcpt_options, mail_options, tls, auth). DIR/log.txt gets
one line per event, "open <session>", "close <session>" and "data <session>", so that tests
can see whether two dialogues overlapped.

Options:
  --cert/--key        offer STARTTLS with this certificate
  --user/--password   offer AUTH and accept only these credentials
  --refuse-login      offer AUTH and refuse every login
  --auth-plain        allow AUTH before STARTTLS
  --dsn               announce DSN and accept NOTIFY= in RCPT TO
  --implicit-tls      speak TLS from the first byte (with --cert/--key) instead of offering STARTTLS
  --refuse-rcpt A=R   answer RCPT TO of the address A with the reply line R (repeatable)
  --hang-up-at STEP   close the connection without a reply: "data" once DATA is answered with 354
                      (the message is never accepted), "quit" at QUIT (after the message was)
"""
import argparse
import asyncio
import itertools
import json
import os
import re
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

args = None
sessions = itertools.count(1)
messages = itertools.count(1)


def log(line):
    with open(os.path.join(args.dir, "log.txt"), "a", encoding="utf-8") as f:
        f.write(line + "\n")


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if args.dsn:
            responses.insert(len(responses) - 1, "250-DSN")
        return responses

    async def handle_DATA(self, server, session, envelope):
        n = next(messages)
        base = os.path.join(args.dir, "%03d" % n)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump({
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "rcpt_options": envelope.rcpt_options,
                "mail_options": envelope.mail_options,
                # An implicit-TLS server takes no other connection.
                "tls": session.ssl is not None or args.implicit_tls,
                "auth": session.authenticated,
                "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else "",
            }, f)
        os.replace(base + ".json.tmp", base + ".json")
        log("data %d" % server.session_number)
        # The message's record is whole: the test waiting for it is told (a test that no
        # longer listens changes nothing).
        try:
            print("MESSAGE %d" % n, flush=True)
        except OSError:
            pass
        return "250 Message accepted for delivery"


def authenticator(server, session, envelope, mechanism, auth_data):
    if args.refuse_login or not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    ok = auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
    return AuthResult(success=ok, handled=False)


class TestSMTP(SMTP):
    def connection_made(self, transport):
        if not hasattr(self, "session_number"):
            self.session_number = next(sessions)
            log("open %d" % self.session_number)
        super().connection_made(transport)

    def connection_lost(self, exc):
        if not getattr(self, "_closed_logged", False):
            self._closed_logged = True
            log("close %d" % self.session_number)
        super().connection_lost(exc)

    async def smtp_DATA(self, arg):
        if args.hang_up_at == "data":
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            self.transport.close()
            return
        await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        if args.hang_up_at == "quit":
            self.transport.close()
            return
        await super().smtp_QUIT(arg)

    async def smtp_RCPT(self, arg):
        if arg and args.refuse_rcpt:
            m = re.match(r"\s*TO:\s*<([^>]*)>", arg, re.IGNORECASE)
            for refused in args.refuse_rcpt:
                address, _, reply = refused.partition("=")
                if m and m.group(1).lower() == address.lower():
                    await self.push(reply)
                    return
        notify = None
        if args.dsn and arg:
            m = re.search(r"\s+NOTIFY=(\S+)", arg, re.IGNORECASE)
            if m:
                notify = "NOTIFY=" + m.group(1).upper()
                arg = arg[:m.start()] + arg[m.end():]
        await super().smtp_RCPT(arg)
        if notify and self.envelope is not None and self.envelope.rcpt_tos:
            self.envelope.rcpt_options.append(notify)


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--refuse-login", action="store_true")
    p.add_argument("--auth-plain", action="store_true")
    p.add_argument("--dsn", action="store_true")
    p.add_argument("--implicit-tls", action="store_true")
    p.add_argument("--refuse-rcpt", action="append", default=[])
    p.add_argument("--hang-up-at", choices=["data", "quit"])
    args = p.parse_args()

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
    auth = args.user is not None or args.refuse_login
    handler = Handler()

    def factory():
        # With implicit TLS the whole connection is already secure: no STARTTLS is offered.
        kwargs = dict(hostname="orvo-test-smtp", tls_context=None if args.implicit_tls else tls,
                      auth_require_tls=not args.auth_plain and not args.implicit_tls)
        if auth:
            kwargs["authenticator"] = authenticator
        else:
            kwargs["auth_exclude_mechanism"] = ["LOGIN", "PLAIN"]
        return TestSMTP(handler, **kwargs)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(
        loop.create_server(factory, "127.0.0.1", 0, ssl=tls if args.implicit_tls else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    # Ends when the test closes our standard input (or the process is ended).
    loop.add_reader(sys.stdin.fileno(), lambda: loop.stop() if not sys.stdin.buffer.read1(1) else None)
    loop.run_forever()


if __name__ == "__main__":
    main()
