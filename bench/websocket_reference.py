#!/usr/bin/python3
"""WebSocket side of bench_addon: the reference server (the websockets
module's own) and the clients that time ours and the reference alike.

  websocket_reference.py server PORT_FILE
      echoes every message on /echo; on /post, sends every message to all
      clients connected on /listen; writes its port to PORT_FILE
  websocket_reference.py roundtrip URL COUNT
      COUNT round trips of a 100-byte message, one after another; prints the
      median seconds of one
  websocket_reference.py fanout COUNT POST LISTEN...
      connects one listener to each LISTEN address, then has POST send COUNT
      events ("http://..." posts them to an add-on route, with the host key
      in its query; "ws://..." sends them as messages); prints the events
      received per second, all listeners together
  websocket_reference.py fanout-apart COUNT POST LISTEN...
      as fanout, but POST runs in a Python process of its own, so that the
      listeners' process does not hold up an HTTP poster waiting on its
      lock (a thread of theirs would); the reference's poster sends as fast
      without its answers, so for it the two modes hardly differ
  websocket_reference.py post COUNT POST
      sends the COUNT events of POST as fanout does, and returns
"""
import asyncio
import http.client
import json
import statistics
import sys
import time
import urllib.parse

import websockets


async def serve(port_file):
    listeners = set()

    async def handler(socket):
        path = socket.path
        if path == "/echo":
            async for message in socket:
                await socket.send(message)
        elif path == "/listen":
            listeners.add(socket)
            try:
                await socket.wait_closed()
            finally:
                listeners.discard(socket)
        elif path == "/post":
            async for message in socket:
                websockets.broadcast(listeners, message)

    async with websockets.serve(handler, "127.0.0.1", 0, max_size=2 ** 20, compression=None) as server:
        port = next(iter(server.sockets)).getsockname()[1]
        with open(port_file, "w") as f:
            f.write(str(port))
        await asyncio.Future()


async def roundtrip(url, count):
    message = "m" * 100
    times = []
    async with websockets.connect(url, compression=None) as socket:
        for _ in range(count):
            begun = time.perf_counter()
            await socket.send(message)
            answer = await socket.recv()
            times.append(time.perf_counter() - begun)
            if answer != message:
                raise SystemExit("the echo differs")
    print(statistics.median(times))


def poster(url, count):
    """Sends COUNT events; returns a coroutine."""
    event = {"eventName": "benchEvent", "eventData": {"text": "e" * 60}}
    if url.startswith("ws://"):
        async def post():
            async with websockets.connect(url, compression=None) as socket:
                for i in range(count):
                    event["eventData"]["n"] = i
                    await socket.send(json.dumps(event))
        return post()
    parts = urllib.parse.urlsplit(url)
    key = urllib.parse.parse_qs(parts.query)["hostkey"][0]

    def post_all():
        connection = http.client.HTTPConnection(parts.hostname, parts.port)
        for i in range(count):
            event["eventData"]["n"] = i
            connection.request("POST", parts.path, json.dumps(event), {"X-Host-Key": key})
            answer = connection.getresponse()
            answer.read()
            if answer.status != 200:
                raise SystemExit("posting answered %d" % answer.status)
        connection.close()
    return asyncio.to_thread(post_all)


async def fanout(count, post_url, listen_urls, apart=False):
    sockets = [await websockets.connect(u, max_size=2 ** 20, compression=None) for u in listen_urls]
    await asyncio.sleep(0.5)

    async def take(socket):
        got = 0
        while got < count:
            message = json.loads(await socket.recv())
            if message.get("eventName") == "benchEvent":
                got += 1
        return got

    begun = time.perf_counter()
    takers = [asyncio.ensure_future(take(s)) for s in sockets]
    if apart:
        process = await asyncio.create_subprocess_exec(sys.executable, __file__, "post", str(count), post_url)
        if await process.wait() != 0:
            raise SystemExit("the poster failed")
    else:
        await poster(post_url, count)
    received = sum(await asyncio.wait_for(asyncio.gather(*takers), 120))
    seconds = time.perf_counter() - begun
    for s in sockets:
        await s.close()
    print(received / seconds)


def main():
    mode = sys.argv[1]
    if mode == "server":
        asyncio.run(serve(sys.argv[2]))
    elif mode == "roundtrip":
        asyncio.run(roundtrip(sys.argv[2], int(sys.argv[3])))
    elif mode == "fanout":
        asyncio.run(fanout(int(sys.argv[2]), sys.argv[3], sys.argv[4:]))
    elif mode == "fanout-apart":
        asyncio.run(fanout(int(sys.argv[2]), sys.argv[3], sys.argv[4:], apart=True))
    elif mode == "post":
        asyncio.run(poster(sys.argv[3], int(sys.argv[2])))


if __name__ == "__main__":
    main()
