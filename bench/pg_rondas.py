#!/usr/bin/env python3
"""Relays TCP between a client and a PostgreSQL server and counts round trips.

A round trip begins each time the client sends after the server has answered
(or at the client's first message): several messages the client sends in one
go before reading count once, as they cost one wait for the network. The
count so far is rewritten to FILE a few times a second.

    pg_rondas.py LISTEN_PORT SERVER_PORT FILE
"""
import os
import select
import socket
import sys


def main():
    listen_port, server_port, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", listen_port))
    listener.listen(16)
    peer, side, last = {}, {}, {}
    total = 0
    written = None
    sockets = [listener]
    while True:
        ready, _, _ = select.select(sockets, [], [], 0.2)
        if total != written:
            tmp = out + ".tmp"
            with open(tmp, "w") as f:
                f.write("%d\n" % total)
            os.replace(tmp, out)
            written = total
        for s in ready:
            if s is listener:
                client, _ = listener.accept()
                server = socket.create_connection(("127.0.0.1", server_port))
                for x in (client, server):
                    x.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                peer[client], peer[server] = server, client
                side[client], side[server] = "c", "s"
                last[client] = "s"
                sockets += [client, server]
                continue
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            other = peer[s]
            if not data:
                for x in (s, other):
                    if x in sockets:
                        sockets.remove(x)
                        x.close()
                continue
            client = s if side[s] == "c" else other
            if side[s] == "c" and last[client] == "s":
                total += 1
            last[client] = side[s]
            other.sendall(data)


if __name__ == "__main__":
    main()
