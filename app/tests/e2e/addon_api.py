#!/usr/bin/python3
"""Drives the add-on server of the real folioset program with clients nobody
here wrote: curl for HTTP and the websockets module for WebSocket (Debian's
python3, which has it).

  addon_api.py PROGRAM api      an add-on shown in the add-on tab reads the
                                pages, adds a shape (one undo removes it), gets
                                the added event, keeps a value; strangers and
                                unsigned add-ons outside developer mode are refused
  addon_api.py PROGRAM traffic  malformed and slow clients get their status
                                before the close, in bounded time and memory,
                                while the next client is served at once
"""
import asyncio
import json
import os
import socket
import struct
import subprocess
import sys
import time
import zipfile

import websockets

import lesson_roundtrip
import xinput
from lesson_roundtrip import Failure, check

MAIN = "Untitled" + lesson_roundtrip.MAIN_SUFFIX
# The add-on tab, last of the side strip's five, in a first-start window.
ADDON_TAB = (897, 362)
# Inside the add-on tab's page of the shown add-on, in a first-start window.
ADDON_VIEW = (720, 300)
PAGE_AREA = (2, 90, 530, 520)
FOLDER_ADDON = "com.example.board"
PACKAGED_ADDON = "com.example.packaged"
START_PAGE = "<html><body><p>board</p></body></html>"


def manifest(addon_id):
    return ('<?xml version="1.0"?>\n<manifest><id>%s</id><version>1.0.0</version>'
            '<minimum-version>1.0.0</minimum-version><access-level>addon</access-level>'
            '<content></content></manifest>' % addon_id)


def prepare(home, developer_mode):
    """Settings of the run's own: the add-on folder and the developer mode;
    one add-on folder and one unsigned package in that folder; a browser
    on the path that notes the pages it is asked to open."""
    addons = os.path.join(home, "addons")
    folder = os.path.join(addons, "board")
    os.makedirs(folder)
    with open(os.path.join(folder, "manifest.xml"), "w") as f:
        f.write(manifest(FOLDER_ADDON))
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(START_PAGE)
    with zipfile.ZipFile(os.path.join(addons, "packaged.addon"), "w") as package:
        package.writestr("manifest.xml", manifest(PACKAGED_ADDON))
        package.writestr("index.html", START_PAGE)
    settings = os.path.join(home, "config", "Orvel Technologies")
    os.makedirs(settings)
    with open(os.path.join(settings, "Orvel Folioset.conf"), "w") as f:
        f.write("[General]\nExtensionDeveloperMode=%s\n\n[Software]\n"
                "Orvel%%20Technologies\\Folioset%%20Software\\Orvel%%20Folioset\\Settings\\PathAddons=%s\n"
                % ("true" if developer_mode else "false", addons))
    programs = os.path.join(home, "bin")
    os.makedirs(programs)
    browser = os.path.join(programs, "firefox")
    with open(browser, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % os.path.join(home, "opened"))
    os.chmod(browser, 0o755)
    os.environ["BROWSER"] = browser
    os.environ["PATH"] = programs + os.pathsep + os.environ.get("PATH", "")
    # No desktop session: the program asks the plain browsers on the path.
    os.environ.pop("DESKTOP_SESSION", None)


def listening(pid):
    """(address, port) of every listening TCP socket of the process."""
    out = subprocess.run(["ss", "-Hltnp"], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        if "pid=%d," % pid in line:
            local = line.split()[3]
            address, _, port = local.rpartition(":")
            found.append((address, int(port)))
    return found


def curl(url, *options, body=None, method=None):
    """Status and body of one request made by curl."""
    command = ["curl", "-s", "-o", "-", "-w", "\n%{http_code}", "--max-time", "10"]
    if method:
        command += ["-X", method]
    if body is not None:
        command += ["--data-binary", body]
    for header in options:
        command += ["-H", header]
    out = subprocess.run(command + [url], capture_output=True, text=True).stdout
    text, _, status = out.rpartition("\n")
    return int(status or 0), text


def server_port(run, seconds=20):
    """The add-on server's port: the listening socket that answers the
    cross-domain policy. Every socket of the program listens on 127.0.0.1."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        sockets = listening(run.process.pid)
        for address, port in sockets:
            status, text = curl("http://127.0.0.1:%d/crossdomain.xml" % port)
            if status == 200 and "cross-domain-policy" in text:
                check(all(a == "127.0.0.1" for a, _ in sockets),
                      "the program listens beyond the loopback: %s" % sockets)
                return port
        time.sleep(0.5)
    raise Failure("no add-on server among %s" % listening(run.process.pid))


def start(program, home, developer_mode):
    prepare(home, developer_mode)
    run = lesson_roundtrip.Program(program, home)
    try:
        display = xinput.Display()
        lesson_roundtrip.wait_title(display, MAIN)
        time.sleep(1)
        return run, display, server_port(run)
    except BaseException:
        run.stop()
        raise


def open_addon_from_tab(display, home):
    """The teacher shows the add-on tab, where the selected add-on's page
    is shown, clicks into it and asks for it in the desktop browser
    (Control+Shift+O, in extension developer mode)."""
    display.click(*ADDON_TAB)
    time.sleep(1)
    display.click(*ADDON_VIEW)
    time.sleep(0.5)
    display.key("ctrl+shift+o")


def opened_page(home):
    opened = os.path.join(home, "opened")
    lesson_roundtrip.wait_until(lambda: os.path.exists(opened) and open(opened).read().strip(),
                                "no page was handed to the browser")
    with open(opened) as f:
        return f.read().split()[0]


def red_pixels(display):
    x0, y0, width, height = PAGE_AREA
    return sum(1 for row in display.pixels(x0, y0, width, height) for (r, g, b) in row
               if r > 200 and g < 60 and b < 60)


def red_centre(display):
    """The mean column of the page's red pixels, None without any."""
    x0, y0, width, height = PAGE_AREA
    columns = [x for row in display.pixels(x0, y0, width, height) for x, (r, g, b) in enumerate(row)
               if r > 200 and g < 60 and b < 60]
    return sum(columns) / len(columns) if len(columns) > 100 else None


def moved_through_the_route(base, key, display):
    """A red shape moved by the object route shows where it went."""
    shape = json.dumps({"type": "ellipse", "cx": 120, "cy": 200, "rx": 40, "ry": 30, "fill": {"color": [255, 0, 0]}})
    status, guid = curl(base + "page/current/object/add/", "X-Host-Key: " + key, body=shape, method="PUT")
    check(status == 200, "adding a shape answered %d %s" % (status, guid))
    guid = json.loads(guid)
    lesson_roundtrip.wait_until(lambda: red_centre(display) is not None, "the shape to move does not show")
    before = red_centre(display)
    status, text = curl(base + "object/%s/" % guid, "X-Host-Key: " + key, body='{"x":360,"y":170}', method="PUT")
    check(status == 200, "the move answered %d %s" % (status, text))
    lesson_roundtrip.wait_until(lambda: (red_centre(display) or 0) > before + 60,
                                "the moved shape still shows where it was")


async def receive_all(socket_, seconds):
    """The text frames that arrive within the time."""
    frames = []
    deadline = time.time() + seconds
    try:
        while time.time() < deadline:
            frames.append(await asyncio.wait_for(socket_.recv(), max(0.05, deadline - time.time())))
    except (asyncio.TimeoutError, websockets.ConnectionClosed):
        pass
    return frames


async def upgrade_status(url, **options):
    """The status that refuses a WebSocket upgrade; 101 when it switched."""
    try:
        socket_ = await websockets.connect(url, **options)
    except websockets.exceptions.InvalidStatusCode as refused:
        return refused.status_code
    await socket_.close()
    return 101


async def add_shape_with_listeners(base, port, key, addon):
    """Adds a red ellipse while the add-on listens on its events socket; a
    page of a foreign origin and a client without the key are refused
    before the switch."""
    events = "ws://127.0.0.1:%d/1.0.0/events/%s/" % (port, addon)
    for name, url, options in (("a foreign origin", events + "?hostkey=" + key, {"origin": "http://elsewhere.example"}),
                               ("no key", events, {}),
                               ("a key never issued", events + "?hostkey=0123456789abcdef0123456789abcdef", {})):
        status = await upgrade_status(url, **options)
        check(status == 403, "the upgrade with %s answered %d" % (name, status))
    own = await websockets.connect(events + "?hostkey=" + key)
    try:
        await asyncio.sleep(0.5)
        shape = json.dumps({"type": "ellipse", "cx": 200, "cy": 200, "rx": 80, "ry": 50,
                            "fill": {"color": [255, 0, 0]}})
        status, guid = await asyncio.to_thread(curl, base + "page/current/object/add/", "X-Host-Key: " + key,
                                               body=shape, method="PUT")
        check(status == 200, "adding a shape answered %d %s" % (status, guid))
        guid = json.loads(guid)
        frames = await receive_all(own, 3)
    finally:
        await own.close()
    added = [json.loads(f) for f in frames]
    check({"eventName": "annotationAddedEvent", "eventData": {"guid": guid}} in added,
          "no added event for %s among %s" % (guid, frames))
    return guid


def page_object_ids(base, key):
    status, text = curl(base + "page/current/objects/list/batch/", "X-Host-Key: " + key)
    check(status == 200, "the object list answered %d %s" % (status, text))
    listed = json.loads(text)
    return set(listed) if listed else set()


def api_with_developer_mode(program, home):
    run, display, port = start(program, home, developer_mode=True)
    try:
        base = "http://127.0.0.1:%d/1.0.0/" % port
        open_addon_from_tab(display, home)
        start_url = opened_page(home)
        prefix = "http://127.0.0.1:%d/addon/%s/" % (port, FOLDER_ADDON)
        check(start_url.startswith(prefix) and "hostkey=" in start_url, "the browser got %s" % start_url)
        key = start_url.split("hostkey=", 1)[1]
        check(curl(start_url) == (200, START_PAGE), "the start page is not served: %s" % (curl(start_url),))
        # The unsigned package loads too, in developer mode.
        check(curl("http://127.0.0.1:%d/addon/%s/index.html" % (port, PACKAGED_ADDON))[0] == 200,
              "the unsigned package did not load in developer mode")

        status, text = curl(base + "pages/list/", "X-Host-Key: " + key)
        check(status == 200, "the page list answered %d %s" % (status, text))
        pages = json.loads(text)
        check(len(pages) == 1 and all(p.get("index") == 0 for p in pages.values()),
              "a new lesson's page list: %s" % text)

        before = page_object_ids(base, key)
        guid = asyncio.run(add_shape_with_listeners(base, port, key, FOLDER_ADDON))
        check(page_object_ids(base, key) == before | {guid}, "the shape is not on the page")
        lesson_roundtrip.wait_until(lambda: red_pixels(display) > 1000, "the added shape does not show")
        lesson_roundtrip.activate(display)
        display.key("ctrl+z")
        lesson_roundtrip.wait_until(lambda: red_pixels(display) == 0, "one undo left the shape showing")
        check(page_object_ids(base, key) == before, "one undo left the shape on the page")
        moved_through_the_route(base, key, display)

        stored = '{"shade":"blue","size":3}'
        value = base + "persist/%s/colour/" % FOLDER_ADDON
        check(curl(value, "X-Host-Key: " + key, body=stored, method="PUT")[0] == 200, "the value was not kept")
        status, text = curl(value, "X-Host-Key: " + key)
        check(status == 200 and json.loads(text) == json.loads(stored), "the value read back: %d %s" % (status, text))
        # Kept where it outlives a reboot, not in the temporary folder.
        def kept_below(folder):
            return [f for f, _, names in os.walk(os.path.join(home, folder)) if "persist.json" in names]
        check(kept_below("data") and not kept_below("tmp"),
              "the value is kept below %s, not the data folder" % (kept_below("tmp") or "no folder"))

        refused = [
            ("the value without the key", value, []),
            ("the value with a key never issued", value, ["X-Host-Key: 0123456789abcdef0123456789abcdef"]),
            ("an add-on route without the key", base + "addon/selected/", []),
        ]
        for name, url, headers in refused:
            check(curl(url, *headers) == (500, "Cannot access API"), "%s: %s" % (name, curl(url, *headers)))
        check(curl(base + "addon/selected/", "X-Host-Key: " + key) == (200, "true"),
              "the add-on route refused the add-on's own key")
        strangers = [
            ("a foreign origin", "Origin: http://elsewhere.example"),
            ("a foreign host name", "Host: elsewhere.example:%d" % port),
        ]
        for name, header in strangers:
            status, text = curl(base + "pages/list/", "X-Host-Key: " + key, header)
            check(status == 403, "%s answered %d %s" % (name, status, text))
    finally:
        run.stop()


def api_without_developer_mode(program, home):
    run, display, port = start(program, home, developer_mode=False)
    try:
        # No add-on page to show, and no browser outside developer mode.
        open_addon_from_tab(display, home)
        time.sleep(2)
        for addon in (FOLDER_ADDON, PACKAGED_ADDON):
            status, _ = curl("http://127.0.0.1:%d/addon/%s/index.html" % (port, addon))
            check(status == 404, "unsigned %s is served outside developer mode (%d)" % (addon, status))
        check(not os.path.exists(os.path.join(home, "opened")), "a page was opened")
    finally:
        run.stop()


def api(program, home):
    for name, step in (("developer", api_with_developer_mode), ("plain", api_without_developer_mode)):
        folder = os.path.join(home, name)
        os.makedirs(folder)
        step(program, folder)


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def answer_until_closed(s, data):
    """Sends the bytes; what the server sends back until it closes, and how
    long that took. "<open>" marks a server that neither answered nor closed
    within the socket's time-out."""
    begun = time.time()
    received = b""
    try:
        s.sendall(data)
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            received += chunk
    except socket.timeout:
        received += b"<open>"
    except (ConnectionResetError, BrokenPipeError):
        pass
    finally:
        s.close()
    return received, time.time() - begun


def exchange(port, data, seconds=10):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(seconds)
    return answer_until_closed(s, data)


def served_at_once(port):
    begun = time.time()
    status, _ = curl("http://127.0.0.1:%d/1.0.0/pages/list/" % port)
    return status == 200 and time.time() - begun < 2


def upgrade_request(port, target):
    return (b"GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
            b"Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            b"Sec-WebSocket-Version: 13\r\n\r\n" % (target.encode(), port))


def websocket_upgrade(port, key):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(10)
    s.sendall(upgrade_request(port, "/1.0.0/events/%s/?hostkey=%s" % (FOLDER_ADDON, key)))
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        byte = s.recv(1)
        check(byte, "the upgrade was closed")
        head += byte
    check(head.startswith(b"HTTP/1.1 101"), "no upgrade: %r" % head[:40])
    return s


def frame_exchange(port, key, frame):
    """The server's answer to one WebSocket frame, until it closes."""
    return answer_until_closed(websocket_upgrade(port, key), frame)


def closed_with(received, codes):
    """A close frame carrying one of the codes, or a plain close."""
    if b"<open>" in received:
        return False
    if not received:
        return True
    return received[0] == 0x88 and len(received) >= 4 and struct.unpack(">H", received[2:4])[0] in codes


def trickle(port, report):
    """A client that sends one byte a second: the server must end it."""
    request = b"GET /1.0.0/pages/list/ HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: " % port + b"s" * 200
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(1)
    begun = time.time()
    try:
        for i in range(len(request)):
            if i == 3:
                report["served meanwhile"] = served_at_once(port)
            s.send(request[i:i + 1])
            try:
                if not s.recv(100):
                    break
            except socket.timeout:
                pass
    except (ConnectionResetError, BrokenPipeError):
        pass
    finally:
        s.close()
    report["seconds"] = time.time() - begun


def status_of(received):
    return int(received[9:12]) if received.startswith(b"HTTP/1.1 ") and received[9:12].isdigit() else 0


def traffic(program, home):
    run, display, port = start(program, home, developer_mode=True)
    try:
        # The add-on's page carries the key its event socket needs.
        open_addon_from_tab(display, home)
        key = opened_page(home).split("hostkey=", 1)[1]
        before = resident_kb(run.process.pid)
        host = b"Host: 127.0.0.1:%d\r\n" % port
        # Each is answered with its status before the server closes.
        requests = [
            ("a bad request line", b"GARBAGE LINE\r\n\r\n", 400),
            ("a request line without a target", b"GET\r\n\r\n", 400),
            ("HTTP/1.0", b"GET /1.0.0/pages/list/ HTTP/1.0\r\n" + host + b"\r\n", 505),
            ("a gigabyte announced", b"PUT /1.0.0/persist/x/y/ HTTP/1.1\r\n" + host +
             b"Content-Length: 1000000000\r\n\r\nabc", 413),
            ("a negative length", b"PUT /1.0.0/persist/x/y/ HTTP/1.1\r\n" + host + b"Content-Length: -5\r\n\r\n", 400),
            ("two lengths", b"POST /1.0.0/undomanager/undo/ HTTP/1.1\r\n" + host +
             b"Content-Length: 4\r\nContent-Length: 40\r\n\r\nabcdGET /1.0.0/pages/list/ HTTP/1.1\r\n\r\n", 400),
            ("a bad chunk size", b"POST /1.0.0/undomanager/undo/ HTTP/1.1\r\n" + host +
             b"Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400),
            ("a zero byte in the path", b"GET /addon/%s/index.html%%00.png HTTP/1.1\r\n" % FOLDER_ADDON.encode() +
             host + b"\r\n", 400),
            ("a megabyte header", b"GET /1.0.0/pages/list/ HTTP/1.1\r\n" + host + b"X-Big: " +
             b"b" * (1 << 20) + b"\r\n\r\n", 431),
            ("20,000 headers", b"GET /1.0.0/pages/list/ HTTP/1.1\r\n" + host + b"H: v\r\n" * 20000 + b"\r\n", 431),
            ("an 8 MB URL", b"GET /" + b"u" * (8 << 20) + b" HTTP/1.1\r\n" + host + b"\r\n", 414),
            ("a keyless upgrade", upgrade_request(port, "/1.0.0/events/%s/" % FOLDER_ADDON), 403),
        ]
        for name, data, status in requests:
            received, seconds = exchange(port, data)
            check(status_of(received) == status and b"<open>" not in received and seconds < 5,
                  "%s: %r after %.1f s" % (name, received[:60], seconds))
            check(served_at_once(port), "after %s the next client waited" % name)
        # No body without a length: answered at once; and a close asked for
        # is honoured once the answer is out.
        received, seconds = exchange(port, b"POST /1.0.0/undomanager/undo/ HTTP/1.1\r\n" + host +
                                     b"Connection: close\r\n\r\n")
        check(status_of(received) != 0 and b"<open>" not in received and seconds < 5,
              "a POST without a body: %r after %.1f s" % (received[:60], seconds))
        mask = b"abcd"
        frames = [
            # A client's frames must be masked (protocol error, 1002).
            ("an unmasked frame", b"\x81\x05hello", {1002}),
            ("a reserved opcode", b"\x83\x85" + mask + b"hello", {1002}),
            ("reserved bits set", b"\xf1\x85" + mask + b"hello", {1002}),
            # Too large to take (1009), or refused as a protocol error.
            ("a terabyte announced", b"\x81\xff" + struct.pack(">Q", 1 << 40) + mask + b"x" * 100, {1002, 1009}),
            ("64 MB announced", b"\x81\xff" + struct.pack(">Q", 64 << 20) + mask + b"x" * 100, {1002, 1009}),
        ]
        for name, frame, codes in frames:
            received, seconds = frame_exchange(port, key, frame)
            check(closed_with(received, codes) and seconds < 5, "%s: %r after %.1f s" % (name, received[:20], seconds))
            check(served_at_once(port), "after %s the next client waited" % name)
        report = {}
        trickle(port, report)
        check(report.get("served meanwhile"), "a slow client held the others up")
        check(report["seconds"] < 60, "a client sending a byte a second was kept %.0f s" % report["seconds"])
        check(served_at_once(port), "after the slow client the next one waited")
        grown = resident_kb(run.process.pid) - before
        check(grown < 64 * 1024, "the program grew by %d kB" % grown)
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(lesson_roundtrip.run_modes({"api": api, "traffic": traffic}, "folioset-addon-"))
