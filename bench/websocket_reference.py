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
      received per second, all listeners together. Both posters are
      coroutines of the listeners' own event loop that send every event
      without waiting for anything back: the WebSocket one sends messages,
      the HTTP one writes its requests one after another on one keep-alive
      connection (pipelined) while a reader of its own takes the answers
      as they come and checks each is a 200
  websocket_reference.py fanout-apart COUNT POST LISTEN...
      as fanout, but POST runs in a Python process of its own; there the
      HTTP poster sends a request, waits for its answer and only then sends
      the next, as an add-on page that posts from its own process does
  websocket_reference.py post COUNT POST
      sends the COUNT events of POST as fanout-apart does, and returns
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


def bench_event(i):
    return json.dumps({"eventName": "benchEvent", "eventData": {"text": "e" * 60, "n": i}})


def poster(url, count):
    """Sends COUNT events, each answer awaited before the next (HTTP);
    returns a coroutine."""
    if url.startswith("ws://"):
        return send_messages(url, count)
    parts = urllib.parse.urlsplit(url)
    key = urllib.parse.parse_qs(parts.query)["hostkey"][0]

    def post_all():
        connection = http.client.HTTPConnection(parts.hostname, parts.port)
        for i in range(count):
            connection.request("POST", parts.path, bench_event(i), {"X-Host-Key": key})
            answer = connection.getresponse()
            answer.read()
            if answer.status != 200:
                raise SystemExit("posting answered %d" % answer.status)
        connection.close()
    return asyncio.to_thread(post_all)


async def send_messages(url, count):
    async with websockets.connect(url, compression=None) as socket:
        for i in range(count):
            await socket.send(bench_event(i))


async def post_pipelined(url, count):
    """Writes COUNT event requests on one keep-alive connection without
    waiting for their answers, as the WebSocket poster sends its messages;
    the answers are read as they come, each checked for 200, in order."""
    parts = urllib.parse.urlsplit(url)
    key = urllib.parse.parse_qs(parts.query)["hostkey"][0]
    reader, writer = await asyncio.open_connection(parts.hostname, parts.port)
    head = "POST %s HTTP/1.1\r\nHost: %s:%d\r\nX-Host-Key: %s\r\nContent-Length: %%d\r\n\r\n" % (
        parts.path, parts.hostname, parts.port, key)

    async def take_answers():
        for i in range(count):
            lines = (await reader.readuntil(b"\r\n\r\n")).decode("latin-1").split("\r\n")
            fields = dict((name.strip().lower(), value.strip())
                          for name, _, value in (line.partition(":") for line in lines[1:] if line))
            if "content-length" not in fields:
                raise SystemExit("answer %d has no Content-Length" % i)
            await reader.readexactly(int(fields["content-length"]))
            status = lines[0].split(" ")
            if len(status) < 2 or status[1] != "200":
                raise SystemExit("posting event %d answered %s" % (i, lines[0]))

    answers = asyncio.ensure_future(take_answers())
    for i in range(count):
        body = bench_event(i).encode()
        writer.write((head % len(body)).encode() + body)
        await writer.drain()
    await answers
    writer.close()
    await writer.wait_closed()


async def fanout(count, post_url, listen_urls, apart=False):
    sockets = [await websockets.connect(u, max_size=2 ** 20, compression=None) for u in listen_urls]
    await asyncio.sleep(0.5)

    async def take(socket):
        got = 0
        while got < count:
            message = json.loads(await socket.recv())
            if message.get("eventName") == "benchEvent":
                if message["eventData"]["n"] != got:
                    raise SystemExit("a listener got event %s where %d was due" % (message["eventData"]["n"], got))
                got += 1
        return got

    begun = time.perf_counter()
    takers = [asyncio.ensure_future(take(s)) for s in sockets]
    if apart:
        process = await asyncio.create_subprocess_exec(sys.executable, __file__, "post", str(count), post_url)
        if await process.wait() != 0:
            raise SystemExit("the poster failed")
    elif post_url.startswith("ws://"):
        await send_messages(post_url, count)
    else:
        await post_pipelined(post_url, count)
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
