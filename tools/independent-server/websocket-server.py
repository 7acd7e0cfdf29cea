#!/usr/bin/python3
# A WebSocket server of another stack than Qt's (Debian's python3-websockets):
# TLS with the given certificate and key, reading and dropping every message, and
# answering pings only as the protocol does by itself. Prints its port once listening.
#   websocket-server.py CERT KEY
import asyncio
import ssl
import sys

import websockets


async def drain(connection, path=None):
    async for _ in connection:
        pass


async def main(cert, key):
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(cert, key)
    # No pings of its own: a pong that reaches the client answers the client's ping.
    async with websockets.serve(drain, "127.0.0.1", 0, ssl=tls, ping_interval=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()


asyncio.run(main(sys.argv[1], sys.argv[2]))
