#!/usr/bin/python3
"""A peer on loopback that never stops talking, for the e-mail client's limits.

Usage: flood_server.py (line | lines)
Prints "PORT n" once it listens, then serves until its standard input closes. To every connection it
sends, as fast as the client takes it, a greeting line that never ends ("line") or a greeting whose
continuation lines never end ("lines").
"""
import socket
import sys
import threading

CHUNK = 64 * 1024


def flood(conn, mode):
    if mode == "line":
        data, more = b"220 " + b"x" * (CHUNK - 4), b"x" * CHUNK
    else:
        line = b"220-" + b"x" * 60 + b"\r\n"
        data = more = line * (CHUNK // len(line))
    try:
        while True:
            conn.sendall(data)
            data = more
    except OSError:
        pass
    finally:
        conn.close()


def main():
    mode = sys.argv[1]
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen()
    print("PORT %d" % server.getsockname()[1], flush=True)

    def serve():
        while True:
            conn, _ = server.accept()
            threading.Thread(target=flood, args=(conn, mode), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
