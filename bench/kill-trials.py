#!/usr/bin/env python3
"""kill -9 at random moments while entries are added and finish, then a restart: are the entries
added more than a second before the kill still there, and is the list file whole?

usage: bench/kill-trials.py BUILD_DIR [TRIALS]   (BUILD_DIR/bench/KillTrialDriver must exist)

Each trial starts the real main window (offscreen) on one data folder that all trials share, lets
it add an entry every 40 ms (local conversions of a short WAV and watch addresses that fail at
once), kills it with SIGKILL after a random 0.3 to 4 s, and starts it again as a user would. It
counts the trials in which every entry added more than a second before the kill came back, the
restarts that found a damaged file (the program says so in a message), and the unfinished saves
found beside the data files before and after the restart."""

import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

SIGNATURE = b"VidferryList"


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def parse_list(path):
    """The sources of a whole entry-list file, or None when the file is not whole."""
    try:
        data = open(path, "rb").read()
    except FileNotFoundError:
        return None
    if not data.startswith(SIGNATURE) or len(data) < 18:
        return None
    (count,) = struct.unpack_from("<h", data, 16)
    at, sources = 18, []
    for _ in range(count):
        at += 12 + 4
        texts = []
        for _ in range(3):
            if at + 4 > len(data):
                return None
            (length,) = struct.unpack_from("<I", data, at)
            at += 4
            texts.append(data[at:at + length])
            at += length
        at += 4
        if at > len(data):
            return None
        sources.append(texts[0].decode("utf-8", "replace"))
    return sources


def save_leftovers(folder):
    return [n for n in os.listdir(folder)
            for f in ("options.dat", "entries.dat")
            if n.startswith(f + ".") and len(n) == len(f) + 7]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    driver = os.path.join(os.path.abspath(sys.argv[1]), "bench", "KillTrialDriver")
    trials = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    random.seed(int(os.environ.get("KILL_TRIALS_SEED", "13")))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", http_proxy="http://127.0.0.1:9")
    env.pop("no_proxy", None)
    env.pop("NO_PROXY", None)

    with tempfile.TemporaryDirectory(prefix="vidferry-kill-") as work:
        data, program = os.path.join(work, "data"), os.path.join(work, "program")
        os.makedirs(data)
        os.makedirs(program)
        media = os.path.join(work, "in.wav")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=0.3", media], check=True)

        kept_all = damaged = leftovers_before = leftovers_after = added_total = 0
        for trial in range(1, trials + 1):
            child = subprocess.Popen([driver, "run", data, program, media], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            added = []

            def read(pipe=child.stdout, into=added):
                for line in pipe:
                    parts = line.split(" ", 2)
                    if parts[0] == "added":
                        into.append((float(parts[1]), parts[2].rstrip("\n")))

            reader = threading.Thread(target=read)
            reader.start()
            time.sleep(random.uniform(0.3, 4.0))
            killed_at = now_ms()
            child.send_signal(signal.SIGKILL)
            child.wait()
            reader.join()

            before = save_leftovers(data)
            leftovers_before += len(before)
            check = subprocess.run([driver, "check", data, program], env=env, text=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
            lines = check.stdout.splitlines()
            entries = {line[6:] for line in lines if line.startswith("entry ")}
            messages = [line for line in lines if line.startswith("message ")]
            after = [line for line in lines if line.startswith("leftover ")]
            old = [source for at, source in added if at < killed_at - 1000]
            missing = [source for source in old if source not in entries]
            whole = parse_list(os.path.join(data, "entries.dat")) is not None
            damaged += 1 if messages or not whole else 0
            leftovers_after += len(after)
            added_total += len(added)
            kept = not missing
            kept_all += 1 if kept else 0
            print("trial %2d: killed after %4d added, %4d older than 1 s, %d of them missing, "
                  "%d entries after restart, save leftovers %d before restart, %d after%s"
                  % (trial, len(added), len(old), len(missing), len(entries), len(before),
                     len(after), "; " + "; ".join(messages) if messages else ""), flush=True)

        print("entries added more than 1 s before the kill kept: %d of %d trials" % (kept_all, trials))
        print("restarts that found a damaged file: %d of %d" % (damaged, trials))
        print("unfinished saves left beside the data files: %d at the kills, %d after the restarts"
              % (leftovers_before, leftovers_after))
        print("entries added in all: %d" % added_total)
        return 0 if kept_all == trials and damaged == 0 and leftovers_after == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
