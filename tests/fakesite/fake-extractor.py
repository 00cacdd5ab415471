#!/usr/bin/env python3
"""Stands in for the extractor (yt-dlp) where the real one cannot be made to misbehave. It takes
yt-dlp's arguments; the address (the argument after "--") picks what it does by the word in it:
  hang     says nothing and waits until it is killed
  damaged  prints a JSON document that is cut off, exits 0
  fail     prints a warning and an error line on standard error, exits 1
  nostream prints a document whose only stream is a playlist (m3u8)
  anything else: a good document whose stream is the fake site's stand-in stream, served only to
           the agent the document names
With --version it prints its version. Every call appends its arguments, one per line and a blank
line after them, to the file named by FAKE_EXTRACTOR_LOG when that is set."""

import json
import os
import sys
import time

VERSION = "2099.01.01-stand-in"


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
    if "nostream" in address:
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
