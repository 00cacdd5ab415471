#!/usr/bin/env python3
"""The fake video site: a small HTTP server that answers, as an HTTP proxy would, for the video
site's hosts and for the program's update address. Tests start it on 127.0.0.1 with a free port
and point http_proxy at it. See README.md in this folder for every address it serves."""

import argparse
import hashlib
import html
import os
import re
import select
import socket
import struct
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

SITE_HOSTS = {"www.youtube.com", "youtube.com"}
# A site of today's kind: HTML5 pages that the extractor reads, and direct media files.
RELEASES_HOST = "releases.example"
RELEASE_MODES = ("plain", "cut", "huge", "html", "loop", "slow")
TODAY_HOST = "videos.example"

# Behaviour of a watch key: the part before the first "-" picks a row; the rest only makes the
# key (and the title) unique.
VIDEOS = {
    "clip": {"title": "Fake Clip One", "flv": "clip", "stream": "full"},
    "clip2": {"title": "Second Fake Clip", "flv": "clip2", "stream": "full"},
    "nolength": {"title": "Clip Without Length", "flv": "clip", "stream": "nolength"},
    "cut": {"title": "Cut Clip", "flv": "clip", "stream": "cut"},
    "slow": {"title": "Slow Clip", "flv": "clip", "stream": "slow"},
    "ranged": {"title": "Ranged Clip", "flv": "clip", "stream": "ranged"},
    "stall": {"title": "Stalled Clip", "flv": "clip", "stream": "stall"},
    "reset": {"title": "Broken Clip", "flv": "clip", "stream": "reset"},
    "gone": {"title": "Gone Clip", "flv": "clip", "stream": "missing"},
    "player": {"title": "Player Only Clip", "flv": "clip", "stream": "full", "page": "player"},
    "notitle": {"title": "", "flv": "clip", "stream": "full", "page": "notitle"},
    "slowpage": {"title": "Slow Page Clip", "flv": "clip", "stream": "full", "page": "slow"},
    "endless": {"title": "Endless Page Clip", "flv": "clip", "stream": "full", "page": "endless"},
    "novideo": {"title": "No Video Here", "page": "novideo"},
}

FLV_SOURCES = {
    "clip": {"seconds": 3, "frequency": 440},
    "clip2": {"seconds": 2, "frequency": 880},
}

# Today's pages: key -> (og:title, the media file of its <video> element, or None).
TODAY_PAGES = {
    "clip": ("Today Fake Clip", "clip"),
    "guarded": ("Guarded Fake Clip", "guarded"),
    "slow": ("Slow Today Clip", "slow"),
    "novideo": ("Nothing To Play", None),
}
# Pages with more than one medium, or sound alone: key -> (og:title, <video> or <audio> elements).
TODAY_MEDIA_PAGES = {
    "two": ("Two Fake Clips", ['<video controls><source src="/media/clip.mp4" type="video/mp4">'
                               '</video>',
                               '<video controls><source src="/media/second.mp4" type="video/mp4">'
                               '</video>']),
    "podcast": ("Fake Podcast", ['<audio controls src="/parts/sound.m4a"></audio>']),
}
# The media files (served as /media/<name>.mp4 and .webm) and how each is served.
TODAY_MEDIA = {"clip": "full", "second": "full", "guarded": "referer", "slow": "slow",
               "nolength": "nolength", "cut": "cut"}
# A picture and a sound apart (/parts/picture.mp4, /parts/sound.m4a): ffmpeg's arguments for each.
PARTS = {
    "picture.mp4": ["-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-an",
                    "-c:v", "libx264", "-preset", "ultrafast", "-movflags", "+faststart",
                    "-f", "mp4"],
    "sound.m4a": ["-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=2", "-vn",
                  "-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", "-f", "mp4"],
    # Both in fragments: its header declares no length.
    "fragments.mp4": ["-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2",
                      "-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=2",
                      "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                      "-movflags", "frag_keyframe+empty_moov", "-f", "mp4"],
}
# Segmented streams (/hls/<kind>/<file>, /dash/<kind>/<file>): a few one-second segments of a
# small clip with picture and sound, made with ffmpeg on first use. Each kind is made from one of
# these (its own name, or the one it borrows), and served as SEGMENTED_KINDS says.
SEGMENT_CLIP = ["-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=%d",
                "-f", "lavfi", "-i", "sine=frequency=500:sample_rate=44100:duration=%d",
                "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-sc_threshold", "0",
                "-c:a", "aac", "-b:a", "64k"]
HLS_VOD = ["-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod"]
SEGMENTED_SOURCES = {
    "plain": (3, HLS_VOD + ["-hls_segment_filename", "{dir}/seg%d.ts", "{dir}/index.m3u8"]),
    "long": (6, HLS_VOD + ["-hls_segment_filename", "{dir}/seg%d.ts", "{dir}/index.m3u8"]),
    "aes": (3, HLS_VOD + ["-hls_key_info_file", "{dir}/keyinfo",
                          "-hls_segment_filename", "{dir}/seg%d.ts", "{dir}/index.m3u8"]),
    "fmp4": (3, HLS_VOD + ["-hls_segment_type", "fmp4", "-hls_fmp4_init_filename", "init.mp4",
                           "-hls_segment_filename", "{dir}/seg%d.m4s", "{dir}/index.m3u8"]),
    # A master playlist: the picture and, in an audio group of its own, the sound.
    "groups": (3, ["-map", "0:v", "-map", "1:a"] + HLS_VOD +
               ["-master_pl_name", "master.m3u8", "-var_stream_map", "v:0,agroup:aud a:0,agroup:aud",
                "-hls_segment_filename", "{dir}/s%v_%d.ts", "{dir}/v%v.m3u8"]),
    "dash": (3, ["-map", "0:v", "-map", "1:a", "-f", "dash", "-seg_duration", "1",
                 "-use_template", "1", "-use_timeline", "1", "{dir}/manifest.mpd"]),
}
# kind -> (source, behaviour): plain files; "missing": the second segment answers 404; "live":
# the playlist has no end; "slow": segments at SLOW_RATE; "badkey": the key is 20 bytes long.
SEGMENTED_KINDS = {
    "plain": ("plain", ""), "long": ("long", ""), "aes": ("aes", ""), "fmp4": ("fmp4", ""),
    "dash": ("dash", ""),
    "groups": ("groups", ""),
    "missing": ("plain", "missing"), "live": ("plain", "live"), "slow": ("long", "slow"),
    "badkey": ("aes", "badkey"),
}
SEGMENT_KEY = bytes(range(16))
SEGMENT_TYPES = {".m3u8": "application/vnd.apple.mpegurl", ".mpd": "application/dash+xml",
                 ".ts": "video/mp2t", ".m4s": "video/iso.segment", ".mp4": "video/mp4",
                 ".key": "application/octet-stream"}
# The stand-in extractor names this agent for its streams (tests/fakesite/fake-extractor.py).
STAND_IN_AGENT = "StandIn/1.0"

SLOW_RATE = 32 * 1024  # bytes per second of the slow rows
RANGED_RATE = 64 * 1024  # bytes per second of the ranged rows
RANGED_LAST_MODIFIED = "Mon, 07 Dec 2026 10:00:00 GMT"
PATTERN_PERIOD = 251  # /fake/bytes sends byte (offset % 251) at every offset
PATTERN_BLOCK = bytes(i % PATTERN_PERIOD for i in range(PATTERN_PERIOD * 1024))

stopping = threading.Event()


def stream_token(key):
    return "tk" + key


def behaviour(key):
    return VIDEOS.get(key.split("-", 1)[0])


def watch_title(key, row):
    suffix = key.split("-", 1)[1] if "-" in key else ""
    return (row["title"] + " " + suffix).strip() if row["title"] else ""


def pattern(offset, length):
    """length bytes of the repeating pattern, starting at offset."""
    out = bytearray()
    start = offset % PATTERN_PERIOD
    while length > 0:
        piece = PATTERN_BLOCK[start:start + length]
        out += piece
        length -= len(piece)
        start = 0
    return bytes(out)


class Site:
    def __init__(self, state_dir, version_url):
        self.state_dir = state_dir
        parts = urlsplit(version_url)
        self.version_host = parts.hostname
        self.version_path = parts.path
        self.home_path = parts.path.rsplit("/", 1)[0] + "/"
        self.flv_lock = threading.Lock()
        self.log_lock = threading.Lock()

    def flv(self, name):
        """The FLV stream of a source, made with ffmpeg on first use and kept in the state folder."""
        path = os.path.join(self.state_dir, name + ".flv")
        with self.flv_lock:
            if not os.path.exists(path):
                source = FLV_SOURCES[name]
                seconds = str(source["seconds"])
                temporary = path + ".part"
                subprocess.run(
                    ["ffmpeg", "-v", "error", "-nostdin", "-y",
                     "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + seconds,
                     "-f", "lavfi",
                     "-i", "sine=frequency=%d:sample_rate=22050:duration=%s" % (source["frequency"], seconds),
                     "-c:v", "flv", "-b:v", "400k", "-c:a", "libmp3lame", "-b:a", "64k", "-ar", "22050",
                     "-f", "flv", temporary],
                    check=True, stdin=subprocess.DEVNULL)
                os.replace(temporary, path)
        with open(path, "rb") as f:
            return f.read()

    def media(self, extension):
        """A 2-second clip with picture and sound as mp4 (H.264 + AAC) or webm (VP8 + Vorbis)."""
        path = os.path.join(self.state_dir, "today." + extension)
        codecs = {"mp4": ["-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                          "-movflags", "+faststart"],
                  "webm": ["-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8",
                           "-c:a", "libvorbis"]}[extension]
        with self.flv_lock:
            if not os.path.exists(path):
                temporary = path + ".part"
                subprocess.run(
                    ["ffmpeg", "-v", "error", "-nostdin", "-y",
                     "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                     "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=44100:duration=2"]
                    + codecs + ["-f", extension, temporary],
                    check=True, stdin=subprocess.DEVNULL)
                os.replace(temporary, path)
        with open(path, "rb") as f:
            return f.read()

    def thumbnail(self):
        """A 64x48 JPEG picture, made with ffmpeg on first use."""
        path = os.path.join(self.state_dir, "thumbnail.jpg")
        with self.flv_lock:
            if not os.path.exists(path):
                temporary = path + ".part"
                subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=64x48", "-frames:v", "1", "-f", "image2",
                                "-c:v", "mjpeg", temporary], check=True, stdin=subprocess.DEVNULL)
                os.replace(temporary, path)
        with open(path, "rb") as f:
            return f.read()

    def part(self, name):
        """A picture or a sound alone (PARTS), made with ffmpeg on first use."""
        path = os.path.join(self.state_dir, "part-" + name)
        with self.flv_lock:
            if not os.path.exists(path):
                temporary = path + ".part"
                subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y"] + PARTS[name] +
                               [temporary], check=True, stdin=subprocess.DEVNULL)
                os.replace(temporary, path)
        with open(path, "rb") as f:
            return f.read()

    def segmented(self, source):
        """The folder of a segmented stream (SEGMENTED_SOURCES), made with ffmpeg on first use."""
        folder = os.path.join(self.state_dir, "segmented-" + source)
        with self.flv_lock:
            if not os.path.isdir(folder):
                seconds, arguments = SEGMENTED_SOURCES[source]
                temporary = folder + ".part"
                os.makedirs(temporary)
                with open(os.path.join(temporary, "stream.key"), "wb") as f:
                    f.write(SEGMENT_KEY)
                with open(os.path.join(temporary, "keyinfo"), "w") as f:
                    f.write("stream.key\n%s\n" % os.path.join(temporary, "stream.key"))
                clip = [a % seconds if "%d" in a else a for a in SEGMENT_CLIP]
                subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y"] + clip +
                               [a.replace("{dir}", temporary) for a in arguments],
                               check=True, stdin=subprocess.DEVNULL)
                os.replace(temporary, folder)
        return folder

    def log(self, line):
        with self.log_lock:
            with open(os.path.join(self.state_dir, "requests.log"), "a", encoding="utf-8") as f:
                f.write(line + "\n")


def watch_page(key, row):
    title = watch_title(key, row)
    escaped = html.escape(title, quote=True)
    lines = ["<html>", "<head>"]
    if row.get("page") != "notitle":
        lines.append('<meta name="title" content="%s">' % escaped)
        lines.append("<title>YouTube - %s</title>" % escaped)
    lines += ['<link rel="stylesheet" href="/css/base.css">', "</head>", "<body>"]
    query = "video_id=%s&l=3&t=%s&fs=1" % (key, stream_token(key))
    page = row.get("page", "watch")
    if page == "novideo":
        lines.append("<p>This video is no longer available.</p>")
    else:
        lines.append('<script type="text/javascript">')
        lines.append("var pageVideoId = '%s';" % key)
        if page != "player":
            lines.append("var fullscreenUrl = '/watch_fullscreen?%s&title=%s';" % (query, title))
        lines.append('var fo = new SWFObject("/player2.swf?%s", "movie_player", "450", "370", 7);' % query)
        lines.append("fo.write(\"playerDiv\");")
        lines.append("</script>")
    lines += ["<p>%s</p>" % escaped, "</body>", "</html>", ""]
    return "\n".join(lines).encode("utf-8")


def today_page(key):
    """An HTML5 page of today's kind: og:title, and a <video> with an mp4 and a webm <source>."""
    title, media = TODAY_PAGES[key]
    escaped = html.escape(title, quote=True)
    lines = ["<!DOCTYPE html>", "<html>", "<head>", '<meta charset="utf-8">',
             '<meta property="og:title" content="%s">' % escaped,
             "<title>%s | Videos</title>" % escaped, "</head>", "<body>"]
    if media is None:
        lines.append("<p>This page has no video.</p>")
    else:
        lines += ['<video controls width="320">',
                  '<source src="/media/%s.webm" type="video/webm">' % media,
                  '<source src="/media/%s.mp4" type="video/mp4">' % media,
                  "</video>"]
    lines += ["</body>", "</html>", ""]
    return "\n".join(lines).encode("utf-8")


def today_media_page(key):
    """A page with several <video> elements, or an <audio> alone."""
    title, elements = TODAY_MEDIA_PAGES[key]
    escaped = html.escape(title, quote=True)
    lines = ["<!DOCTYPE html>", "<html>", "<head>", '<meta charset="utf-8">',
             '<meta property="og:title" content="%s">' % escaped,
             "<title>%s | Videos</title>" % escaped, "</head>", "<body>"] + elements
    lines += ["</body>", "</html>", ""]
    return "\n".join(lines).encode("utf-8")


def error_page(code, text):
    return ("<html><head><title>%d %s</title></head><body><h1>%s</h1></body></html>\n"
            % (code, text, text)).encode("utf-8")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FakeSite/1.0"
    site = None

    def log_message(self, format, *args):
        pass

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass

    def do_GET(self):
        if self.path.startswith("http://") or self.path.startswith("https://"):
            parts = urlsplit(self.path)
            host = parts.hostname or ""
        else:
            parts = urlsplit("http://local" + self.path)
            host = (self.headers.get("Host") or "").split(":")[0]
        query = {k: v[0] for k, v in parse_qs(parts.query, keep_blank_values=True).items()}
        # A range asked for follows the agent.
        asked = self.headers.get("Range")
        self.site.log("GET %s %s%s" % (self.path, self.headers.get("User-Agent", ""),
                                       " " + asked if asked else ""))
        self.close_connection = True
        try:
            self.route(host, parts.path, query)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def route(self, host, path, query):
        if path.startswith("/fake/"):
            return self.fake(path[len("/fake/"):], query)
        if host in SITE_HOSTS:
            if path == "/watch":
                return self.watch(query.get("v", ""))
            if path == "/get_video.php":
                return self.stream(query.get("video_id", ""), query.get("t", ""))
            return self.send_body(error_page(404, "Not Found"), status=404)
        if host == TODAY_HOST:
            return self.today(path)
        if host == RELEASES_HOST:
            return self.release(path)
        if host == self.site.version_host:
            if path == self.site.version_path:
                self.hold_version()
                try:
                    with open(os.path.join(self.site.state_dir, "version.txt"), "rb") as f:
                        return self.send_body(f.read(), content_type="text/plain")
                except FileNotFoundError:
                    return self.send_body(error_page(404, "Not Found"), status=404)
            if path == self.site.home_path:
                return self.send_body(b"<html><body>Vidferry home page</body></html>\n")
            return self.send_body(error_page(404, "Not Found"), status=404)
        # Any other host is unreachable: the connection closes without an answer.

    def hold_version(self):
        """Answers the version address only once the state folder holds no version.hold file."""
        hold = os.path.join(self.site.state_dir, "version.hold")
        deadline = time.monotonic() + 60
        while os.path.exists(hold) and time.monotonic() < deadline:
            time.sleep(0.02)

    def watch(self, key):
        row = behaviour(key)
        if row is None:
            return self.send_body(error_page(404, "Not Found"), status=404)
        body = watch_page(key, row)
        if row.get("page") == "slow":
            return self.send_body(body, rate=SLOW_RATE // 8)
        if row.get("page") == "endless":
            return self.endless_page(body)
        return self.send_body(body)

    def today(self, path):
        parts = path.strip("/").split("/")
        if len(parts) == 3 and parts[0] in ("hls", "dash") and parts[1] in SEGMENTED_KINDS:
            return self.serve_segmented(parts[1], parts[2])
        if len(parts) == 2 and parts[0] == "page" and parts[1] in TODAY_PAGES:
            return self.send_body(today_page(parts[1]))
        if len(parts) == 2 and parts[0] == "page" and parts[1] in TODAY_MEDIA_PAGES:
            return self.send_body(today_media_page(parts[1]))
        if len(parts) >= 2 and parts[0] == "parts" and parts[-1] in PARTS:
            return self.serve_part(parts[1:], parse_qs(urlsplit(self.path).query))
        if len(parts) == 2 and parts[0] in ("media", "file"):
            name, _, extension = parts[1].partition(".")
            if parts[0] == "file" and not extension:
                # A media file at an address without an extension: only its type tells.
                name, extension = parts[1], "mp4"
            if name in TODAY_MEDIA and extension in ("mp4", "webm"):
                return self.today_media(TODAY_MEDIA[name], name, extension)
        if len(parts) == 2 and parts[0] == "thumb":
            if parts[1] == "page.jpg":
                return self.send_body(b"<html><body>No picture here</body></html>\n")
            if parts[1] in ("small.jpg", "cover.jpg", "huge.jpg"):
                return self.send_body(self.site.thumbnail(), content_type="image/jpeg")
        if len(parts) >= 2 and parts[0] == "standin" and parts[-1] == "stream.mp4":
            if self.headers.get("User-Agent") != STAND_IN_AGENT:
                return self.send_body(error_page(403, "Forbidden"), status=403)
            return self.send_body(self.site.media("mp4"), content_type="video/mp4")
        return self.send_body(error_page(404, "Not Found"), status=404)

    def serve_segmented(self, kind, name):
        """/hls/<kind>/<file>, /dash/<kind>/<file>: a file of a segmented stream (SEGMENTED_KINDS)."""
        source, how = SEGMENTED_KINDS[kind]
        folder = self.site.segmented(source)
        path = os.path.join(folder, name)
        if "/" in name or name.startswith(".") or not os.path.isfile(path) or \
                (how == "missing" and name == "seg1.ts"):
            return self.send_body(error_page(404, "Not Found"), status=404)
        with open(path, "rb") as f:
            body = f.read()
        extension = os.path.splitext(name)[1]
        if how == "live" and extension == ".m3u8":
            body = body.replace(b"#EXT-X-ENDLIST\n", b"").replace(b"#EXT-X-PLAYLIST-TYPE:VOD\n", b"")
        if how == "badkey" and extension == ".key":
            body += b"\0\0\0\0"
        rate = SLOW_RATE if how == "slow" and extension in (".ts", ".m4s") else 0
        return self.send_body(body, content_type=SEGMENT_TYPES.get(extension, "application/octet-stream"),
                              rate=rate)

    def serve_part(self, folders, query):
        """/parts/[<word>/]<name>: a picture or a sound alone, with byte ranges. The word says how:
        expired: 403 once its expire= time is past, or with revoked= in the query; guarded: 403 without the stand-in's agent;
        slow: at 32 KiB/s; nolength: whole, without a Content-Length; cut: its first half so."""
        word = folders[0] if len(folders) == 2 else ""
        expire = int(query.get("expire", ["0"])[0] or 0)
        if (word == "expired" and (expire < time.time() or "revoked" in query)) or \
                (word == "guarded" and self.headers.get("User-Agent") != STAND_IN_AGENT):
            return self.send_body(error_page(403, "Forbidden"), status=403)
        body = self.site.part(folders[-1])
        content_type = "video/mp4" if folders[-1].endswith(".mp4") else "audio/mp4"
        rate = SLOW_RATE if word == "slow" else 0
        if word in ("nolength", "cut"):
            return self.send_body(body if word == "nolength" else body[:len(body) // 2],
                                  content_type=content_type, length="none")
        asked = re.match(r"bytes=(\d+)-(\d*)$", self.headers.get("Range", ""))
        if not asked:
            return self.send_body(body, content_type=content_type, rate=rate)
        first = int(asked.group(1))
        last = min(int(asked.group(2)) if asked.group(2) else len(body) - 1, len(body) - 1)
        if first >= len(body):
            return self.send_body(error_page(416, "Range Not Satisfiable"), status=416)
        self.send_response(206)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(body)))
        self.send_header("Content-Length", str(last - first + 1))
        self.send_header("Connection", "close")
        self.end_headers()
        piece = body[first:last + 1]
        self.write_paced(lambda offset, size: piece[offset:offset + size], len(piece), rate)

    def state_file(self, name):
        """The text of a file in the state folder, None when there is none."""
        try:
            with open(os.path.join(self.site.state_dir, name), encoding="utf-8") as f:
                return f.read().strip()
        except FileNotFoundError:
            return None

    def serve_ranged(self, body, content_type):
        """A stream that can be continued: Accept-Ranges, an ETag and a Last-Modified, byte
        ranges (If-Range honoured), at RANGED_RATE. Files in the state folder change it:
        ranged.etag holds another ETag (the file changed), ranged.grow makes the file longer,
        ranged.ignore answers every range with the whole file (200)."""
        etag = self.state_file("ranged.etag") or '"clip-1"'
        if self.state_file("ranged.grow") is not None:
            body = body + pattern(0, 4096)
        asked = re.match(r"bytes=(\d+)-(\d*)$", self.headers.get("Range", ""))
        condition = self.headers.get("If-Range")
        if condition is not None and condition not in (etag, RANGED_LAST_MODIFIED):
            asked = None
        if self.state_file("ranged.ignore") is not None:
            asked = None
        first, last = 0, len(body) - 1
        if asked:
            first = int(asked.group(1))
            last = min(int(asked.group(2)) if asked.group(2) else last, last)
            if first >= len(body):
                return self.send_body(error_page(416, "Range Not Satisfiable"), status=416)
        self.send_response(206 if asked else 200)
        self.send_header("Content-Type", content_type)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", RANGED_LAST_MODIFIED)
        if asked:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, len(body)))
        self.send_header("Content-Length", str(last - first + 1))
        self.send_header("Connection", "close")
        self.end_headers()
        piece = body[first:last + 1]
        self.write_paced(lambda offset, size: piece[offset:offset + size], len(piece), RANGED_RATE)

    def release(self, path):
        """/<mode>/<release>/<file>: a file of the folder releases/<release> in the state folder,
        sent as the mode says (see the README)."""
        parts = path.strip("/").split("/")
        if len(parts) != 3 or parts[0] not in RELEASE_MODES or ".." in parts:
            return self.send_body(error_page(404, "Not Found"), status=404)
        mode, release, name = parts
        if mode == "loop":
            self.send_response(302)
            self.send_header("Location", path)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            return
        if mode == "html":
            return self.send_body(b"<html><body><h1>Welcome</h1>No files here.</body></html>\n")
        try:
            with open(os.path.join(self.site.state_dir, "releases", release, name), "rb") as f:
                body = f.read()
        except (FileNotFoundError, NotADirectoryError):
            return self.send_body(error_page(404, "Not Found"), status=404)
        content_type = "application/octet-stream"
        # Only the copy misbehaves: its sums and signature arrive as they are.
        if name != "yt-dlp" or mode == "plain":
            return self.send_body(body, content_type=content_type)
        if mode == "cut":
            return self.short(len(body), body[:len(body) // 2])
        if mode == "huge":
            self.headers_for(200, content_type, 1 << 30)
            return self.write_paced(lambda offset, size: pattern(offset, size), 1 << 30, 0)
        return self.send_body(body, content_type=content_type, rate=SLOW_RATE)

    def today_media(self, kind, name, extension):
        if kind == "referer" and self.headers.get("Referer") != "http://%s/page/%s" % (TODAY_HOST, name):
            return self.send_body(error_page(403, "Forbidden"), status=403)
        body = self.site.media(extension)
        content_type = "video/" + extension
        if kind == "slow":
            return self.send_body(body, content_type=content_type, rate=SLOW_RATE)
        if kind == "nolength":
            return self.send_body(body, content_type=content_type, length="none")
        if kind == "cut":
            return self.send_body(body[:len(body) // 2], content_type=content_type, length="none")
        return self.send_body(body, content_type=content_type)

    def stream(self, key, token):
        row = behaviour(key)
        if row is None or "flv" not in row or token != stream_token(key) or row["stream"] == "missing":
            return self.send_body(error_page(404, "Not Found"), status=404)
        body = self.site.flv(row["flv"])
        kind = row["stream"]
        if kind == "nolength":
            return self.send_body(body, content_type="video/x-flv", length="none")
        if kind == "cut":
            return self.send_body(body[:len(body) // 2], content_type="video/x-flv", length="none")
        if kind == "slow":
            return self.send_body(body, content_type="video/x-flv", rate=SLOW_RATE)
        if kind == "ranged":
            return self.serve_ranged(body, "video/x-flv")
        if kind == "stall":
            return self.stall(len(body), b"")
        if kind == "reset":
            return self.reset(len(body), body[:len(body) // 2])
        return self.send_body(body, content_type="video/x-flv")

    def fake(self, name, query):
        number = lambda key, default: int(query.get(key, default))
        if name == "ping":
            return self.send_body(b"pong", content_type="text/plain")
        if name == "bytes":
            return self.send_pattern(number("n", 0), query.get("length", "yes"),
                                     number("rate", 0), number("status", 200))
        if name == "status":
            code = number("code", 404)
            return self.send_body(error_page(code, "Error %d" % code), status=code)
        if name == "redirect":
            hops = number("hops", 1)
            target = query.get("to", "/fake/bytes?n=100")
            location = target if hops <= 1 else "/fake/redirect?hops=%d&to=%s" % (hops - 1, target.replace("&", "%26"))
            body = error_page(302, "Found")
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            return
        if name == "stall":
            send = number("send", 0)
            return self.stall(number("n", send), pattern(0, send))
        if name == "reset":
            send = number("send", 0)
            return self.reset(number("n", send * 2), pattern(0, send))
        if name == "short":
            send = number("send", 0)
            return self.short(number("n", send * 2), pattern(0, send))
        if name == "silent":
            return self.wait_for_client()
        return self.send_body(error_page(404, "Not Found"), status=404)

    def headers_for(self, status, content_type, length):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        self.end_headers()

    def send_body(self, body, status=200, content_type="text/html", length="yes", rate=0):
        self.headers_for(status, content_type, len(body) if length == "yes" else None)
        self.write_paced(lambda offset, size: body[offset:offset + size], len(body), rate)

    def send_pattern(self, size, length, rate, status):
        chunked = length == "chunked"
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length == "yes":
            self.send_header("Content-Length", str(size))
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        self.write_paced(lambda offset, n: pattern(offset, n), size, rate, chunked)

    def write_paced(self, piece_at, size, rate, chunked=False):
        """Writes size bytes; with a rate, in small pieces at that many bytes per second."""
        step = len(PATTERN_BLOCK) if rate <= 0 else max(1, min(4096, rate // 16))
        started = time.monotonic()
        offset = 0
        while offset < size and not stopping.is_set():
            piece = piece_at(offset, min(step, size - offset))
            if chunked:
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            else:
                self.wfile.write(piece)
            offset += len(piece)
            if rate > 0:
                self.wfile.flush()
                delay = started + offset / rate - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()

    def endless_page(self, body):
        """The page, then 64 MiB of comment lines (no Content-Length), far beyond any reader's
        need; bounded so that a reader that does not stop cannot fill the disk."""
        self.headers_for(200, "text/html", None)
        self.wfile.write(body)
        filler = b"<!-- more of the page -->\n" * 4096
        for _ in range((64 << 20) // len(filler)):
            if stopping.is_set():
                break
            self.wfile.write(filler)

    def stall(self, length, first):
        """Headers (and the first bytes), then nothing until the client gives up."""
        self.headers_for(200, "application/octet-stream", length)
        self.wfile.write(first)
        self.wfile.flush()
        self.wait_for_client()

    def wait_for_client(self):
        """Sends nothing until the client goes away."""
        sock = self.connection
        while not stopping.is_set():
            readable, _, _ = select.select([sock], [], [], 0.2)
            if readable:
                try:
                    if not sock.recv(4096):
                        return
                except OSError:
                    return

    def short(self, length, first):
        """Headers and the first bytes, then an orderly close before the declared length."""
        self.headers_for(200, "application/octet-stream", length)
        self.wfile.write(first)
        self.wfile.flush()
        self.connection.shutdown(socket.SHUT_WR)

    def reset(self, length, first):
        """Headers and the first bytes, then the connection is reset."""
        self.headers_for(200, "application/octet-stream", length)
        self.wfile.write(first)
        self.wfile.flush()
        time.sleep(0.05)
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


def watch_stdin():
    """The test that started us holds our stdin: when it ends, so do we."""
    try:
        while sys.stdin.buffer.read(4096):
            pass
    except OSError:
        pass
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--state-dir", required=True)
    parser.add_argument("--version-url", default="http://example.org/vidferry/version.txt")
    parser.add_argument("--exit-with-stdin", action="store_true")
    args = parser.parse_args()

    os.makedirs(args.state_dir, exist_ok=True)
    Handler.site = Site(args.state_dir, args.version_url)
    server = Server(("127.0.0.1", args.port), Handler)
    if args.exit_with_stdin:
        threading.Thread(target=watch_stdin, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()


if __name__ == "__main__":
    main()
