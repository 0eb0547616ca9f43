#!/usr/bin/python3
"""A mail server for the tests: aiosmtpd on a free loopback port.

Prints "PORT <n>" once it listens. Every message it takes (and every message it keeps
before it drops the connection) is stored as FOLDER/received/<n>.eml, its envelope
recipients in <n>.rcpt. What it does with a recipient is read from FOLDER/rules at every
command, one rule a line, "<address or *> <mode>", the first match counting:
  accept    250 after the data
  refuse    550 to RCPT
  tempfail  451 after the data (nothing kept)
  drop      keeps the message, then closes the connection before its final reply
  stall     keeps the message and never replies
  hang      never answers RCPT
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def mode_for(folder, address):
    try:
        with open(os.path.join(folder, "rules"), encoding="latin-1") as rules:
            for line in rules:
                parts = line.split()
                if len(parts) == 2 and parts[0] in ("*", address):
                    return parts[1]
    except FileNotFoundError:
        pass
    return "accept"


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.received = os.path.join(folder, "received")
        os.makedirs(self.received, exist_ok=True)

    def keep(self, envelope):
        number = len([n for n in os.listdir(self.received) if n.endswith(".eml")]) + 1
        base = os.path.join(self.received, str(number))
        with open(base + ".rcpt.tmp", "w", encoding="latin-1") as rcpt:
            rcpt.write("\n".join(envelope.rcpt_tos) + "\n")
        os.rename(base + ".rcpt.tmp", base + ".rcpt")
        with open(base + ".eml.tmp", "wb") as message:
            message.write(envelope.original_content)
        os.rename(base + ".eml.tmp", base + ".eml")

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        mode = mode_for(self.folder, address)
        if mode == "refuse":
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        if mode == "hang":
            await asyncio.sleep(3600)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        mode = mode_for(self.folder, envelope.rcpt_tos[0])
        if mode == "tempfail":
            return "451 4.3.0 Mailbox temporarily unavailable, try again later"
        self.keep(envelope)
        if mode == "drop":
            server.transport.abort()
            await asyncio.sleep(3600)
        if mode == "stall":
            await asyncio.sleep(3600)
        return "250 2.0.0 Ok: queued"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--tls", choices=["starttls", "implicit", "none"], default="starttls")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    args = parser.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    handler = Handler(args.folder)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        return AuthResult(success=ok, handled=False)

    def factory():
        options = dict(hostname="smtp.zivo.test", authenticator=authenticator, auth_required=bool(args.user))
        if args.tls == "starttls":
            return SMTP(handler, tls_context=context, require_starttls=True, **options)
        return SMTP(handler, auth_require_tls=False, **options)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0,
                           ssl=context if args.tls == "implicit" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
