#!/usr/bin/env python3
"""Stands in for the extractor (yt-dlp) where the real one cannot be made to misbehave. It takes
yt-dlp's arguments; the address (the argument after "--") picks what it does by the word in it:
  hang     says nothing and waits until it is killed
  damaged  prints a JSON document that is cut off, exits 0
  fail     prints a warning and an error line on standard error, exits 1
  nostream prints a document whose only stream is an HLS playlist that is not there (404)
  ftpstream a document whose stream is an ftp: address
  pair     a picture and a sound chosen apart (/parts/guarded/: only for the stand-in's agent)
  chunked  the same pair, to be fetched in ranges of 20,000 bytes
  slowpair the same pair served at 32 KiB/s
  expired  the pair with an expire= time in the past on the picture (403), unless asked for its
           format ids with -f: then a time to come
  revoked  the same, but the refused address names a time to come (the site refuses it early)
  hlsfile  an HLS picture (/hls/groups/v0.m3u8) chosen with a plain sound file
  localdash a DASH stream whose second piece is a file: address
  soundonly a page with sound alone
  flatlist a list of three items left unread (item-1, item-2, item-3, each a video of its own)
  fulllist a list of two videos read whole (ids c1, c2)
  selflist a list whose second item is the list itself
  lengthless / cutlengthless  one file of picture and sound whose header declares no length,
           sent without a Content-Length, whole or cut; the answer says it lasts 2 seconds
  extras   the stand-in stream with tags in several scripts, thumbnails (the one of at most
           1280 px is /thumb/cover.jpg, 64x48) and two chapters
  extrasbad the same with a thumbnail that is an HTML page, chapters out of order and past the
           end, control characters in the title and 100 KB of description
  ranked   a video with streams of several heights and sound rates: the real yt-dlp ranks them
           (--load-info-json) with the arguments given
  anything else: a good document whose stream is the fake site's stand-in stream, served only to
           the agent the document names
With --version it prints its version. Every call appends its arguments, one per line and a blank
line after them, to the file named by FAKE_EXTRACTOR_LOG when that is set."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

VERSION = "2099.01.01-stand-in"
AGENT = "StandIn/1.0"
PARTS = "http://videos.example/parts/"
# Titles end in words: the old file-name rule marks a title that ends in a digit.
NUMBERS = {"1": "One", "2": "Two", "3": "Three"}


def picture(word="guarded/", **extra):
    return dict({"format_id": "v120", "url": PARTS + word + "picture.mp4", "protocol": "http",
                 "ext": "mp4", "vcodec": "avc1.42c00d", "acodec": "none", "height": 120,
                 "width": 160, "http_headers": {"User-Agent": AGENT}}, **extra)


def sound(word="guarded/", **extra):
    return dict({"format_id": "a96", "url": PARTS + word + "sound.m4a", "protocol": "http",
                 "ext": "m4a", "vcodec": "none", "acodec": "mp4a.40.2", "abr": 96,
                 "http_headers": {"User-Agent": AGENT}}, **extra)


def pair_document(title, first, second):
    return {"id": "pair", "title": title, "formats": [first, second],
            "requested_formats": [first, second],
            "format_id": first["format_id"] + "+" + second["format_id"]}


def one_file(video_id, title):
    return {"id": video_id, "title": title, "url": "http://videos.example/standin/stream.mp4",
            "protocol": "http", "ext": "mp4", "height": 240, "format_id": "mp4",
            "http_headers": {"User-Agent": AGENT}}


def with_extras(address, bad):
    """The stand-in stream with what comes along: tags, thumbnails, chapters (see extras)."""
    document = dict(one_file("extras", "Stand-in \u65e5\u672c Caf\u00e9 \u05e9\u05dc\u05d5\u05dd"),
                    uploader="Uploader \u00d6", upload_date="20240229", duration=2,
                    webpage_url=address, description="First line\nZweite Zeile \u2014 end")
    thumbs = "http://videos.example/thumb/"
    document["thumbnails"] = [{"url": thumbs + "small.jpg", "width": 32, "height": 24},
                              {"url": thumbs + "cover.jpg", "width": 64, "height": 48},
                              {"url": thumbs + "huge.jpg", "width": 3840, "height": 2160}]
    document["chapters"] = [{"start_time": 0, "end_time": 1, "title": "Erste"},
                            {"start_time": 1, "end_time": 2, "title": "Zweite = 2nd"}]
    if bad:
        document["title"] = "Bad\u0000 \u001b[31mTitle\r\nend"
        document["description"] = "-x " + "\u00e9\u0007" * 50000
        document["thumbnails"] = [{"url": thumbs + "page.jpg", "width": 64, "height": 48}]
        document["chapters"] = [{"start_time": 1, "end_time": 2, "title": "Later"},
                                {"start_time": 0, "end_time": 1, "title": "Earlier"},
                                {"start_time": 7, "end_time": 9, "title": "Past the end"}]
    return document


def flat(address, video_id, title):
    return {"_type": "url", "url": address, "id": video_id, "title": title}


def document_for(address, arguments):
    """The answer for a word of the list above, None for the good document."""
    chosen = arguments[arguments.index("-f") + 1] if "-f" in arguments else ""
    base = address.rsplit("/", 1)[0]
    last = address.rsplit("/", 1)[-1]
    if last == "pair":
        return pair_document("Stand-in Pair", picture(), sound())
    if last == "chunked":
        ranged = {"downloader_options": {"http_chunk_size": 20000}}
        return pair_document("Stand-in Chunked", picture(**ranged), sound(**ranged))
    if last == "slowpair":
        return pair_document("Stand-in Slow Pair", picture("slow/"), sound("slow/"))
    if last in ("expired", "revoked"):
        again = chosen == "v120+a96"
        expire = int(time.time()) + (3600 if again or last == "revoked" else -3600)
        query = "expire=%d" % expire + ("" if again or last == "expired" else "&revoked=1")
        return pair_document("Stand-in Expiring",
                             picture("expired/", url=PARTS + "expired/picture.mp4?" + query),
                             sound())
    if last in ("lengthless", "cutlengthless"):
        word = "nolength/" if last == "lengthless" else "cut/"
        return {"id": last, "title": "Stand-in Lengthless", "duration": 2,
                "url": PARTS + word + "fragments.mp4", "protocol": "http", "ext": "mp4",
                "height": 120, "format_id": "frag"}
    if last == "hlsfile":
        hls = {"format_id": "hls-v", "url": "http://videos.example/hls/groups/v0.m3u8",
               "protocol": "m3u8_native", "ext": "mp4", "vcodec": "avc1.42c00d", "acodec": "none",
               "height": 120}
        return pair_document("Stand-in HLS With File", hls, sound())
    if last == "localdash":
        dash = {"format_id": "dash-v", "url": "http://videos.example/dash/dash/manifest.mpd",
                "protocol": "http_dash_segments", "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a",
                "fragment_base_url": "http://videos.example/dash/dash/",
                "fragments": [{"path": "init-stream0.m4s"}, {"url": "file:///etc/passwd"}]}
        return dict(dash, id="local", title="Stand-in Local File", formats=[dash])
    if last == "soundonly":
        return dict(sound(), id="podcast", title="Stand-in Podcast", formats=[sound()])
    if last == "ftpstream":
        return {"title": "Over FTP", "url": "ftp://videos.example/a.mp4", "protocol": "ftp"}
    if last in ("extras", "extrasbad"):
        return with_extras(address, last == "extrasbad")
    if last.startswith("item-"):
        return one_file("i" + last[5:], "Stand-in Item " + NUMBERS.get(last[5:], last[5:]))
    if last == "flatlist":
        return {"_type": "playlist", "id": "list", "title": "Stand-in List", "webpage_url": address,
                "entries": [flat(base + "/item-%d" % n, "i%d" % n,
                                 "Stand-in Item " + NUMBERS[str(n)]) for n in (1, 2, 3)]}
    if last == "fulllist":
        return {"_type": "playlist", "id": "full", "title": "Stand-in Full List",
                "webpage_url": address,
                "entries": [one_file("c1", "Stand-in Part One"),
                            pair_document("Stand-in Part Two", picture(), sound()) | {"id": "c2"}]}
    if last == "selflist":
        return {"_type": "playlist", "id": "self", "title": "Stand-in Self", "webpage_url": address,
                "entries": [flat(base + "/item-1", "i1", "Stand-in Item One"),
                            flat(address, "self", "Stand-in Self Again")]}
    return None


def ranked(address, arguments):
    """The real yt-dlp chooses among streams of several heights and rates, as for a real site."""
    real = shutil.which("yt-dlp")
    if real is None:
        print("ERROR: yt-dlp is not installed", file=sys.stderr)
        return 1
    formats = [picture("", format_id="v%d" % h, height=h, width=h * 4 // 3,
                       filesize=h * 1000, url=PARTS + "picture.mp4?f=v%d" % h)
               for h in (144, 360, 720, 1080)]
    formats += [sound("", format_id="a%d" % r, abr=r, filesize=r * 100,
                      url=PARTS + "sound.m4a?f=a%d" % r) for r in (64, 160)]
    info = {"id": "ranked", "title": "Stand-in Ranked", "formats": formats, "webpage_url": address,
            "extractor": "generic", "extractor_key": "Generic", "original_url": address}
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(info, f)
    try:
        before = arguments[:arguments.index("--")]
        return subprocess.run([real, "--load-info-json", f.name] + before).returncode
    finally:
        os.unlink(f.name)


def main():
    arguments = sys.argv[1:]
    log = os.environ.get("FAKE_EXTRACTOR_LOG")
    if log:
        with open(log, "a", encoding="utf-8") as f:
            f.write("\n".join(arguments) + "\n\n")
    if arguments == ["--version"]:
        print(VERSION)
        return 0
    address = arguments[arguments.index("--") + 1] if "--" in arguments else ""
    if "hang" in address:
        while True:
            time.sleep(3600)
    if "damaged" in address:
        print('{"title": "Cut Off", "formats": [{"url": "http://')
        return 0
    if "fail" in address:
        print("WARNING: [generic] Falling back on generic information extractor", file=sys.stderr)
        print("ERROR: Unsupported URL: " + address, file=sys.stderr)
        return 1
    if address.endswith("/ranked"):
        return ranked(address, arguments)
    document = document_for(address, arguments)
    if document is not None:
        pass
    elif "nostream" in address:
        document = {"title": "Playlist Only", "formats": [
            {"url": address + "/index.m3u8", "protocol": "m3u8_native", "height": 480}]}
    else:
        document = {"title": "Stand-in Video", "formats": [
            {"url": "http://videos.example/standin/stream.mp4", "protocol": "http", "ext": "mp4",
             "height": 240, "http_headers": {"User-Agent": "StandIn/1.0", "Referer": address}}]}
    print(json.dumps(document))
    return 0


if __name__ == "__main__":
    sys.exit(main())
