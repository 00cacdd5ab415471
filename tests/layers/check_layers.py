#!/usr/bin/env python3
"""Fails when a source file includes from a room above its own.

The rooms of src/ form a stack; a room may include from itself and from the rooms below it.
"""
import pathlib
import re
import sys

# Top to bottom. app and cli are the two programs on the same core; controls stands beside the
# rest: it needs nothing but the support room.
ALLOWED = {
    "cli": {"cli", "jobs", "site", "convert", "store", "entries", "presets", "support"},
    "app": {"app", "controls", "jobs", "site", "convert", "store", "entries", "presets", "support"},
    "controls": {"controls", "support"},
    "jobs": {"jobs", "site", "convert", "store", "entries", "presets", "support"},
    "site": {"site", "entries", "presets", "support"},
    "convert": {"convert", "entries", "presets", "support"},
    "store": {"store", "entries", "presets", "support"},
    "entries": {"entries", "presets", "support"},
    "presets": {"presets", "support"},
    "support": {"support"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)


def main(source_root: pathlib.Path) -> int:
    faults = []
    rooms = sorted(p.name for p in source_root.iterdir() if p.is_dir())
    for room in rooms:
        if room not in ALLOWED:
            faults.append(f"src/{room}: a room the layer table does not know")
            continue
        for path in sorted((source_root / room).rglob("*")):
            if path.suffix not in {".h", ".cpp", ".in"}:
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                if target not in ALLOWED[room]:
                    faults.append(f"{path.relative_to(source_root.parent)}: includes {target}/ from {room}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
