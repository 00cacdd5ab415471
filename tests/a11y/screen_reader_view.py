#!/usr/bin/env python3
"""What a screen reader finds of the window, read through the desktop's accessibility bus.

Run inside a private session bus (dbus-run-session): starts the accessibility bus, a virtual X
display and the program with one file that cannot be converted, then reads the program's tree
through AT-SPI as Orca does: every focusable control has a name, the address box and the entry
table are found by role and name, the row's cells read their texts, and the failed entry is
announced on the table.

usage: screen_reader_view.py PROGRAM
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Generous: a loaded machine (or a sanitizer build) starts the window slowly; a pass is quick.
DEADLINE_SECONDS = 90


def wait_for(what, condition):
    """Polls until condition() gives a true value and returns it; fails after the deadline."""
    end = time.monotonic() + DEADLINE_SECONDS
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.05)


def start_display():
    """Xvfb on the first free display; it names the display on a pipe once it listens."""
    reader, writer = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    number = b""
    with os.fdopen(reader, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                sys.exit("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return []
    found = []
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def walk(node):
    yield node
    # A table's cells are reached through its rows; walking thousands of them is no use here.
    if node.get_role() == Atspi.Role.TABLE:
        return
    for child in children(node):
        yield from walk(child)


def has_state(node, state):
    return node.get_state_set().contains(state)


def labelled_by(node):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return relation.get_target(0).get_name()
    return None


def find_program(name):
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    for app in children(desktop):
        if app.get_name() == name and children(app):
            return app
    return None


def find(app, role, name):
    for node in walk(app):
        if node.get_role() in role and node.get_name() == name:
            return node
    return None


def main():
    program = sys.argv[1]
    failures = []
    work = tempfile.mkdtemp(prefix="vidferry-a11y-")
    for folder in ("data", "run", "home"):
        os.makedirs(os.path.join(work, folder), mode=0o700)
    not_a_video = os.path.join(work, "not-a-video.mp4")
    with open(not_a_video, "w") as text:
        text.write("This is text, not a video.\n")

    # The accessibility bus puts its socket in the runtime folder: one of its own, so that runs
    # side by side never share a bus.
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(work, "run")
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display, display_name = start_display()
    environment = dict(os.environ, DISPLAY=display_name, QT_QPA_PLATFORM="xcb",
                       QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       XDG_DATA_HOME=os.path.join(work, "data"), HOME=os.path.join(work, "home"),
                       XDG_RUNTIME_DIR=os.path.join(work, "run"), LANG="C.UTF-8",
                       http_proxy="http://127.0.0.1:9", no_proxy="")
    # In English, whatever the machine's languages: the checks read English names.
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        environment.pop(name, None)
    window = subprocess.Popen([program, not_a_video], env=environment, cwd=work)
    try:
        app = wait_for("the program on the accessibility bus", lambda: find_program("Vidferry"))

        address = wait_for("the address box",
                           lambda: find(app, (Atspi.Role.ENTRY, Atspi.Role.TEXT), "URL Video"))
        if not address.get_description():
            failures.append("the address box has no description")
        # A combo box's name is its current choice on AT-SPI; its label comes by relation.
        formats = [node for node in walk(app) if node.get_role() == Atspi.Role.COMBO_BOX]
        if not any(labelled_by(node) == "Video Format:" for node in formats):
            failures.append("no combo box is labelled by \"Video Format:\"")
        table = wait_for("the entry table", lambda: find(app, (Atspi.Role.TABLE,), "Entries"))

        def failed_row():
            table.clear_cache()
            if table.get_n_rows() < 1:
                return None
            status = table.get_accessible_at(0, 2).get_name()
            return status if status.startswith("Conversion Error") else None

        status = wait_for("the row's Status cell to read the failure", failed_row)
        headers = [table.get_column_header(column).get_name() for column in range(3)]
        if headers != ["Source", "Name", "Status"]:
            failures.append(f"column headers read {headers}")
        source = table.get_accessible_at(0, 0).get_name()
        if source != not_a_video:
            failures.append(f"the Source cell reads {source!r}, not the file")
        if ":" not in status:
            failures.append(f"the Status cell reads {status!r}, without its reason")
        wait_for("the failure to be announced on the table",
                 lambda: "Entry failed" in (table.clear_cache() or table.get_description()))

        nameless = []
        for node in walk(app):
            if has_state(node, Atspi.StateType.FOCUSABLE) and has_state(
                    node, Atspi.StateType.SHOWING) and not node.get_name().strip():
                nameless.append(f"{node.get_role_name()} in {node.get_parent().get_name()!r}")
        focusable = [node for node in walk(app) if has_state(node, Atspi.StateType.FOCUSABLE)
                     and has_state(node, Atspi.StateType.SHOWING)]
        if len(focusable) < 6:
            failures.append(f"only {len(focusable)} focusable controls were found")
        failures += [f"a focusable {what} has no name" for what in nameless]
        print(f"{len(focusable)} focusable controls, all named: {not nameless}; "
              f"row 0 reads {source!r} | {status!r}; headers {headers}")
    finally:
        window.send_signal(signal.SIGTERM)
        try:
            window.wait(30)
        except subprocess.TimeoutExpired:
            window.kill()
            failures.append("the program did not end on SIGTERM")
        for process in (display, launcher):
            process.terminate()
            process.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
