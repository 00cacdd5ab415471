#!/usr/bin/env python3
"""Fails when a translation catalogue is not complete and sound.

Each catalogue in the folder must hold every text of the sources (lupdate, run on a copy, adds
none and drops none), with no unfinished, obsolete or empty entry, and each translation must keep
what the program relies on: the printf conversions and %1-style places in their order (a message
box formats the translated text with the English text's arguments), one mnemonic where the
English has one and unique within each menu, and the spaces at the ends.

usage: check_catalogues.py LUPDATE SOURCE_FOLDER CATALOGUE_FOLDER
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PRINTF = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:ll|l|h)?[sdicuxXfp%]")
PLACES = re.compile(r"%(?:\d+|n)")
# The menus of the main window and the list's menu, by their items' English texts.
MENUS = {
    "File": ["&Add URL Video", "&Convert Local Videos", "&Delete Entry", "&Stop Download",
             "&Resume Download", "&Open Destination Folder", "&Play Video", "&Exit"],
    "Options": ["&Settings", "Show &Toolbar", "Show &URL Entry", "Show &Main Settings"],
    "Help": ["&Index", "&Tip of the Day", "&Program Home Page", "&Update the Extractor...",
             "&About"],
    "List": ["&Add URL Video", "&Convert Local Videos", "&Delete Entry", "&Stop Download",
             "&Resume Download", "&Open Destination Folder", "&Play Video", "De&tails"],
    "Bar": ["&File", "&Options", "&Help"],
}


def mnemonic(text):
    found = re.findall(r"&(?!&)(.)", text)
    return found[0].lower() if len(found) == 1 else None


def check_catalogue(path):
    faults = []
    root = ET.parse(path).getroot()
    main_window = {}
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            where = f"{path.name}: {name}: {source!r}"
            kind = translation.get("type")
            if kind is not None:
                faults.append(f"{where}: {kind}")
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
            else:
                forms = [translation.text or ""]
            for text in forms:
                if not text.strip():
                    faults.append(f"{where}: empty translation")
                    continue
                if PRINTF.findall(text) != PRINTF.findall(source):
                    faults.append(f"{where}: conversions {PRINTF.findall(text)}")
                if sorted(set(PLACES.findall(text))) != sorted(set(PLACES.findall(source))):
                    faults.append(f"{where}: places {PLACES.findall(text)}")
                if ("&" in source) != (mnemonic(text) is not None) and "&" in source:
                    faults.append(f"{where}: no single mnemonic in {text!r}")
                if len(source) - len(source.rstrip()) != len(text) - len(text.rstrip()):
                    faults.append(f"{where}: trailing spaces differ in {text!r}")
            if name == "TFMain":
                main_window[source] = forms[0]
    for menu, items in MENUS.items():
        keys = [mnemonic(main_window.get(item, "")) for item in items]
        if len(set(keys)) != len(keys) or None in keys:
            faults.append(f"{path.name}: the {menu} menu's mnemonics clash: {keys}")
    return faults


def main(lupdate, sources, catalogues):
    faults = []
    paths = sorted(pathlib.Path(catalogues).glob("vidferry_*.ts"))
    if len(paths) < 4:
        faults.append(f"only {len(paths)} catalogues in {catalogues}")
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for path in paths:
            copy = pathlib.Path(work) / path.name
            shutil.copyfile(path, copy)
            copies.append(str(copy))
        # As scripts/update-translations runs it, but keeping what it would drop as obsolete.
        subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h,in",
                        sources, "-ts", *copies], check=True)
        for path in paths:
            faults += check_catalogue(pathlib.Path(work) / path.name)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
