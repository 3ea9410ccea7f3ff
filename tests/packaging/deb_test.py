#!/usr/bin/env python3
"""The Debian package: lintian finds no error, it holds exactly its files and names its
dependencies, and installed with dpkg into a scratch root its program's installer kind reads
"DEB", the program starts under Xvfb and shows a window of the class its desktop entry names,
and removing the package takes every file away.

    deb_test.py <package.deb> <scratch folder>

The program loads the remote application's real address; a proxy on a closed loopback port keeps
the test off the network (Chromium never sends loopback addresses, its own launch page, to a proxy).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

from checks import IDENTIFIER, ROOT, VERSION, check, failures
from virtual_display import virtual_display


def expected_files(engine):
    extension = ["./usr/lib/orvanta/webkit-extensions/liborvanta-webkit-extension.so"]
    return sorted([
        *(extension if engine == "webkitgtk" else []),
        "./usr/bin/orvanta",
        f"./usr/share/applications/{IDENTIFIER}.desktop",
        "./usr/share/doc/orvanta/changelog.gz",
        "./usr/share/doc/orvanta/copyright",
        "./usr/share/doc/orvanta/effective-permissions.md",
        f"./usr/share/icons/hicolor/128x128/apps/{IDENTIFIER}.png",
        f"./usr/share/icons/hicolor/256x256/apps/{IDENTIFIER}.png",
        f"./usr/share/icons/hicolor/32x32/apps/{IDENTIFIER}.png",
        "./usr/share/man/man1/orvanta.1.gz",
    ])


def section(program, name, scratch):
    dump = scratch / f"section{name}"
    subprocess.run(["objcopy", "-O", "binary", f"--only-section={name}", str(program), str(dump)],
                   check=True)
    return dump.read_bytes()


def installer_kind(program, scratch):
    """The code text of the marker, read with binutils rather than with the script that wrote
    it: the length stands in the marker's second word, the text at the start of its room."""
    length = int.from_bytes(section(program, ".orvmark", scratch)[8:16], "little")
    return section(program, ".orvkind", scratch)[:length].decode(errors="replace")


def desktop_entry(path):
    entry = {}
    for line in path.read_text().splitlines():
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            entry[key] = value
    return entry


def window_of_class(display, wm_class):
    """A mapped window whose WM_CLASS class is exactly `wm_class`, if one is up."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                            "^" + re.escape(wm_class) + "$"],
                           env=dict(os.environ, DISPLAY=display), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    windows = found.stdout.split()
    return windows[0] if windows else None


def run_program(program, scratch, wm_class):
    home = scratch / "home"
    home.mkdir(exist_ok=True)
    closed_port = "http://127.0.0.1:9"
    with virtual_display(scratch / "xvfb.log") as display:
        env = dict(os.environ, DISPLAY=display, HOME=str(home), XDG_DATA_HOME=str(home / "share"),
                   XDG_CONFIG_HOME=str(home / "config"), https_proxy=closed_port,
                   http_proxy=closed_port, all_proxy=closed_port)
        env.pop("WAYLAND_DISPLAY", None)
        with open(scratch / "program.out", "wb") as out, open(scratch / "program.err", "wb") as err:
            process = subprocess.Popen([str(program)], env=env, stdout=out, stderr=err)
        try:
            window = None
            deadline = time.monotonic() + 60
            while window is None and time.monotonic() < deadline and process.poll() is None:
                time.sleep(0.25)
                window = window_of_class(display, wm_class)
            check(window is not None, f"the program shows a window of the class {wm_class}")
            # SIGTERM ends the program as closing its last window does.
            process.send_signal(signal.SIGTERM)
            status = process.wait(timeout=30)
            check(status == 0, f"the program ends with status 0 on SIGTERM ({status})")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    if failures:
        print("--- the program's standard error:")
        print((scratch / "program.err").read_text(errors="replace"))


def main(deb, scratch):
    deb = Path(deb).resolve()
    scratch = Path(scratch).resolve()
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    check(deb.name == f"orvanta_{VERSION}_amd64.deb", f"the package is named {deb.name}")

    lintian = subprocess.run(["lintian", "--fail-on", "error", str(deb)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(lintian.stdout.strip())
    check(lintian.returncode == 0, "lintian reports no error")

    listing = subprocess.run(["dpkg-deb", "--contents", str(deb)], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    files = sorted(line.split()[-1] for line in listing.splitlines() if not line.startswith("d"))
    # The package follows the engine the program was built with.
    engine = "webkitgtk" if any("webkit-extensions" in f for f in files) else "chromium"
    check(files == expected_files(engine), f"the package holds exactly its files {files}")
    modes = {line.split()[-1]: line.split()[0] for line in listing.splitlines()}
    check(modes.get("./usr/bin/orvanta") == "-rwxr-xr-x", "the program is executable")
    check(all(line.split()[1] == "root/root" for line in listing.splitlines()),
          "every file belongs to root")

    fields = subprocess.run(["dpkg-deb", "--field", str(deb), "Package", "Version", "Depends"],
                            check=True, stdout=subprocess.PIPE, text=True).stdout
    check(f"Version: {VERSION}" in fields, f"the package's version is {VERSION}")
    depends = [d.split()[0] for d in re.search(r"Depends: (.*)", fields).group(1).split(", ")]
    engine_packages = {"webkitgtk": ["libwebkit2gtk-4.1-0", "libgtk-3-0"], "chromium": ["libx11-6", "chromium"]}
    for needed in ("libc6", "libstdc++6", "libbrotli1", "libpng16-16", *engine_packages[engine],
                   "xdg-utils", "libglib2.0-bin"):
        check(needed in depends, f"the package depends on {needed}")
    if engine == "webkitgtk":
        check("chromium" not in depends, "the WebKitGTK program does not depend on chromium")

    # dpkg's own install into a root of its own, with an empty package database.
    root = scratch / "root"
    for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates"):
        (root / folder).mkdir(parents=True)
    (root / "var/lib/dpkg/status").touch()
    dpkg = ["dpkg", f"--root={root}", "--force-depends", "--force-not-root",
            "--force-script-chrootless", f"--log={scratch / 'dpkg.log'}"]
    installed = subprocess.run([*dpkg, "--install", str(deb)], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    if not check(installed.returncode == 0, "dpkg installs the package"):
        print(installed.stdout)

    program = root / "usr/bin/orvanta"
    check(installer_kind(program, scratch) == "DEB", "the installed program's installer kind reads DEB")
    entry = desktop_entry(root / f"usr/share/applications/{IDENTIFIER}.desktop")
    check(entry.get("Exec") == "orvanta" and entry.get("Icon") == IDENTIFIER,
          "the desktop entry starts orvanta with the product's icon")
    check((root / f"usr/share/icons/hicolor/256x256/apps/{IDENTIFIER}.png").read_bytes() ==
          (ROOT / "shell/icons/128x128@2x.png").read_bytes(), "the icons are the product's")
    run_program(program, scratch, entry.get("StartupWMClass", ""))

    removed = subprocess.run([*dpkg, "--purge", "orvanta"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
    if not check(removed.returncode == 0, "dpkg removes the package"):
        print(removed.stdout)
    left = sorted(str(p.relative_to(root)) for p in (root / "usr").rglob("*") if not p.is_dir())
    check(not left, f"removing the package takes every file away {left if left else ''}")

    print(f"package: {len(failures)} failed" if failures else "package: every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
