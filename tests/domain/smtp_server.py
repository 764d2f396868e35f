#!/usr/bin/python3
"""A real SMTP server on loopback for the e-mail tests.

Usage: smtp_server.py OUTDIR [--refuse ADDRESS]... [--hang-data]
Prints "PORT n" once it listens, then serves until its standard input closes. Every message it accepts
is written to OUTDIR/message-N.json: the envelope, and the headers and body as Python's email package
reads them back. --refuse answers 550 to RCPT TO of that address; --hang-data never answers the end of
the message.
"""
import asyncio
import json
import os
import socket
import sys
from email import message_from_bytes, policy

from aiosmtpd.controller import Controller


class Handler:
    def __init__(self, outdir, refused, hang):
        self.outdir = outdir
        self.refused = refused
        self.hang = hang
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 Destinatario sconosciuto"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.hang:
            await asyncio.sleep(3600)
        msg = message_from_bytes(envelope.original_content, policy=policy.default)
        self.count += 1
        record = {
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "date": str(msg["Date"]),
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "message_id": str(msg["Message-ID"]),
            "mime_version": str(msg["MIME-Version"]),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "encoding": str(msg["Content-Transfer-Encoding"]),
            # The parser keeps the lines' CR LF; the text as a reader sees it has plain line ends.
            "body": msg.get_content().replace("\r\n", "\n"),
            "raw": envelope.original_content.decode("ascii", "replace"),
        }
        path = os.path.join(self.outdir, "message-%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


def main():
    outdir = sys.argv[1]
    args = sys.argv[2:]
    refused = [args[i + 1] for i, a in enumerate(args) if a == "--refuse"]
    hang = "--hang-data" in args
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(outdir, refused, hang), hostname="127.0.0.1", port=port)
    controller.start()
    print("PORT %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
