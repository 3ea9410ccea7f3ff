#!/usr/bin/env python3
"""The Windows installer, installed, run and removed under Wine in a prefix of its own.

    installer_test.py <program folder> <scratch folder>

The program folder holds the built orvanta.exe and WebView2Loader.dll. The test builds the
installer from them twice with the bootstrapper's address pointed at a loopback server (the
product's version and an older one to upgrade from) and the bootstrapper's expected signer set to
a test publisher, and a stand-in for Microsoft's bootstrapper (bootstrapper_standin.cpp) that
records how it was run and writes the registry value a real runtime writes, signed by that
publisher with a throwaway certificate (code_signing.py) whose root the prefix trusts. Then, in a
fresh prefix:

  - a download that fails, and a bootstrapper that fails, each end the installer with status 3
    and leave the prefix's files and keys as they were;
  - so does a bootstrapper that is unsigned, signed by another publisher, signed by the expected
    one through a root the prefix does not trust, or changed after it was signed: and it never
    runs;
  - a silent install downloads and runs the bootstrapper once, with its silent arguments, and
    installs the files, the shortcut and the Uninstall entry;
  - the current version installed over that one, with the runtime now present, downloads nothing
    and leaves one entry, of the new version;
  - the installed program starts and, as Wine has no real WebView2 runtime, shows the
    missing-runtime dialog and ends with 101 (missing_runtime_test.sh);
  - the quiet uninstaller takes away every file and key the installer made and keeps the profile
    folder; asked with /DeleteProfile, it takes the profile too.

Where Wine differs from Windows: Wine's shell link keeps no properties (its property store's
SetValue and Commit answer S_OK and store nothing), so the shortcut file cannot show its
AppUserModelID there. The test then checks, from Wine's own trace, that the installer set the
property on the shortcut's property store and committed it; a shortcut that does carry a property
store (as on Windows) must name the application identifier. Wine's WinVerifyTrust checks a
signature and the file's digest but lets a chain through whose root is untrusted or missing; the
installer's checker refuses those from the chain's own status, as the untrusted-root case shows.
"""

import http.server
import os
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

import pefile

import code_signing
import windows_files
from checks import IDENTIFIER, PRODUCT, ROOT, VERSION, check, failures
from virtual_display import virtual_display
from wine_prefix import WinePrefix, cached_bootstrapper, differences

HERE = Path(__file__).resolve().parent
BOOTSTRAPPER_PATH = "/MicrosoftEdgeWebview2Setup.exe"
WEBVIEW2_CLIENT = r"Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
OLD_VERSION = "1.0.1"
SIGNER = "Orvanta Test Publisher"


class Bootstrapper(http.server.BaseHTTPRequestHandler):
    """Serves the stand-in, or refuses it while `refuse` is set; counts every request."""

    body = b""
    refuse = False
    requests = 0

    def do_GET(self):
        type(self).requests += 1
        if self.path != BOOTSTRAPPER_PATH or type(self).refuse:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(self.body)))
        self.end_headers()
        self.wfile.write(self.body)

    def log_message(self, *_):
        pass


UNINSTALL = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def uninstall_key():
    return UNINSTALL + "\\" + IDENTIFIER


def check_resources(installer):
    """The installer's icon is the product's (every image of icon.ico), its version block names
    the product, its publisher and version, and it asks for no elevation."""
    pe = pefile.PE(str(installer))
    strings = windows_files.version_strings(pe)
    for key, value in (("CompanyName", "vorix"), ("ProductName", PRODUCT),
                       ("ProductVersion", VERSION), ("FileVersion", VERSION)):
        check(strings.get(key) == value, f"the installer's {key} is {value} ({strings.get(key)})")
    fixed = pe.VS_FIXEDFILEINFO[0]
    major, minor, patch = (int(part) for part in VERSION.split("."))
    check((fixed.ProductVersionMS, fixed.ProductVersionLS) == (major << 16 | minor, patch << 16),
          f"the installer's fixed product version is {VERSION}.0")
    check(sorted(windows_files.resources(pe, "RT_ICON")) ==
          sorted(windows_files.ico_images(ROOT / "shell/icons/icon.ico")),
          "the installer's icon is the product's icon.ico")
    manifest = b"".join(windows_files.resources(pe, "RT_MANIFEST"))
    check(b'requestedExecutionLevel level="asInvoker"' in manifest,
          "the installer asks for no elevation (asInvoker)")


def check_program_needs(program_dir, install_dir, system32):
    """Every library the program imports is the system's or installed beside it."""
    present = {p.name.lower() for p in [*system32.iterdir(), *install_dir.iterdir()]}
    missing = [dll for dll in windows_files.imported_libraries(program_dir / "orvanta.exe")
               if dll.lower() not in present]
    check(not missing, f"every library the program imports is there {missing if missing else ''}")


def build(program_dir, scratch, port):
    url = f"http://127.0.0.1:{port}{BOOTSTRAPPER_PATH}"
    installers = {}
    for version in (OLD_VERSION, VERSION):
        env = dict(os.environ, ORVANTA_INSTALLER_VERSION=version)
        output = subprocess.run(["bash", str(ROOT / "packaging/windows/build-installer.sh"),
                                 str(program_dir), str(scratch / "installers"), url, SIGNER],
                                env=env, check=True, stdout=subprocess.PIPE, text=True).stdout
        installers[version] = Path(output.strip().splitlines()[-1])
    check(installers[VERSION].name == f"{PRODUCT}_{VERSION}_x64-setup.exe",
          f"the installer is named {installers[VERSION].name}")
    standin = scratch / "bootstrapper_standin.exe"
    subprocess.run(["x86_64-w64-mingw32-g++-posix", "-std=c++20", "-O2", "-Wall", "-Wextra",
                    "-Werror", "-municode", "-mwindows", "-static",
                    str(HERE / "bootstrapper_standin.cpp"), "-o", str(standin)], check=True)
    return installers, standin.read_bytes()


def signed_standins(scratch, program):
    """The stand-in as served in each case, and the .reg file that makes the prefix trust the
    root of the expected publisher's certificate."""
    signing = code_signing.CodeSigning(scratch / "signing")
    trusted = signing.root("Orvanta Test Root")
    stranger = signing.root("Orvanta Unknown Root")
    publisher = signing.publisher(SIGNER, trusted)
    signed = signing.sign(program, publisher)
    standins = {
        "signed": signed,
        "unsigned": program,
        "other signer": signing.sign(program, signing.publisher("Someone Else", trusted)),
        "untrusted root": signing.sign(program, signing.publisher(SIGNER, stranger)),
        "altered": code_signing.altered(signed),
    }
    return standins, signing.trusted_root_registration(trusted, scratch / "trusted-root.reg")


def main(program_dir, scratch):
    program_dir = Path(program_dir).resolve()
    scratch = Path(scratch).resolve()
    shutil.rmtree(scratch, ignore_errors=True)
    (scratch / "home").mkdir(parents=True)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Bootstrapper)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    installers, standin = build(program_dir, scratch, server.server_address[1])
    standins, trusted_root = signed_standins(scratch, standin)
    check_resources(installers[VERSION])

    wine = WinePrefix(scratch)
    started = time.monotonic()
    subprocess.run(["wineboot", "-i"], env=wine.env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=180)
    wine.run("reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog", "/t",
             "REG_DWORD", "/d", "0", "/f")
    wine.run("reg", "import", str(trusted_root))
    print(f"fresh prefix in {time.monotonic() - started:.0f} s", flush=True)

    record = scratch / "bootstrapper-runs.txt"
    record_env = {"ORVANTA_BOOTSTRAPPER_RECORD": "Z:" + str(record).replace("/", "\\")}
    user = wine.user_folder()
    install_dir = user / "AppData/Local/Programs" / PRODUCT
    shortcut = user / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs" / f"{PRODUCT}.lnk"
    profile = user / "AppData/Local" / IDENTIFIER
    user_prefix = user.relative_to(wine.drive).as_posix()
    # A version of "0.0.0.0" means no runtime, as Microsoft's check says: the installs below
    # must still fetch the bootstrapper.
    wine.run("reg", "add", "HKCU\\" + WEBVIEW2_CLIENT, "/v", "pv", "/t", "REG_SZ", "/d",
             "0.0.0.0", "/f")
    before = wine.snapshot()
    started = time.monotonic()

    # Failures leave nothing behind; a bootstrapper that is not the expected publisher's, with a
    # valid signature through a trusted root, is not run at all.
    failing = (
        # what fails, the server refuses, the stand-in's status, the stand-in served, it runs
        ("a download that fails", True, None, "signed", False),
        ("a bootstrapper that fails", False, "1", "signed", True),
        ("an unsigned bootstrapper", False, None, "unsigned", False),
        ("a bootstrapper signed by another publisher", False, None, "other signer", False),
        ("a bootstrapper signed through an untrusted root", False, None, "untrusted root", False),
        ("a bootstrapper changed after it was signed", False, None, "altered", False),
    )
    for name, refuse, standin_status, served, runs in failing:
        Bootstrapper.refuse = refuse
        Bootstrapper.body = standins[served]
        record.unlink(missing_ok=True)
        env = dict(record_env)
        if standin_status is not None:
            env["ORVANTA_BOOTSTRAPPER_STATUS"] = standin_status
        requests = Bootstrapper.requests
        status, _ = wine.run(str(installers[VERSION]), "/S", extra_env=env)
        check(status == 3, f"{name}: the installer ends with status 3 ({status})")
        check(Bootstrapper.requests == requests + 1,
              f"{name}: a runtime of version 0.0.0.0 counts as none, so the download was tried")
        ran = record.read_text().splitlines() if record.exists() else []
        check(len(ran) == (1 if runs else 0),
              f"{name}: the bootstrapper {'ran once' if runs else 'did not run'} ({len(ran)})")
        left = differences(before, wine.snapshot()) + cached_bootstrapper(wine)
        check(not left, f"{name}: nothing is left installed {left if left else ''}")
    Bootstrapper.refuse = False
    Bootstrapper.body = standins["signed"]
    print(f"failures checked in {time.monotonic() - started:.0f} s", flush=True)
    record.unlink(missing_ok=True)
    requests_before = Bootstrapper.requests

    # A first install brings the runtime.
    status, _ = wine.run(str(installers[OLD_VERSION]), "/S", extra_env=record_env)
    check(status == 0, f"a silent install of {OLD_VERSION} ends with status 0 ({status})")
    check(Bootstrapper.requests - requests_before == 1, "the bootstrapper was downloaded once")
    runs = record.read_text().splitlines() if record.exists() else []
    check(len(runs) == 1, f"the bootstrapper ran once ({len(runs)})")
    check(bool(runs) and runs[0].split()[-2:] == ["/silent", "/install"],
          f"the bootstrapper ran with /silent /install ({runs[0] if runs else ''})")
    pv = wine.registry("HKEY_CURRENT_USER\\" + WEBVIEW2_CLIENT).get(
        "HKEY_CURRENT_USER\\" + WEBVIEW2_CLIENT, {}).get("pv")
    check(pv == '"120.0.2210.91"', f"the runtime's version is in the registry ({pv})")
    check(not cached_bootstrapper(wine), "no copy of the bootstrapper stays in the system's cache")
    entry = wine.registry(uninstall_key()).get(uninstall_key(), {})
    check(entry.get("DisplayVersion") == f'"{OLD_VERSION}"', f"the entry names {OLD_VERSION}")

    # The current version over it: the runtime is there, so nothing is downloaded.
    status, trace = wine.run(str(installers[VERSION]), "/S",
                             extra_env=dict(record_env, WINEDEBUG="fixme+shell"))
    check(status == 0, f"installing {VERSION} over {OLD_VERSION} ends with status 0 ({status})")
    check(Bootstrapper.requests - requests_before == 1, "the second install downloaded nothing")
    check(len(record.read_text().splitlines()) == 1, "the second install ran no bootstrapper")
    for name in ("orvanta.exe", "WebView2Loader.dll", "effective-permissions.md"):
        installed = install_dir / name
        check(installed.is_file() and installed.read_bytes() == (program_dir / name).read_bytes(),
              f"{name} is installed in the user's programs folder")
    check(sorted(p.name for p in install_dir.iterdir()) ==
          ["WebView2Loader.dll", "effective-permissions.md", "orvanta.exe", "uninstall.exe"],
          "the program's folder holds the program, its loader, its permission listing and the "
          "uninstaller")
    check_program_needs(program_dir, install_dir, wine.drive / "windows/system32")
    check(shortcut.is_file() and "orvanta.exe".encode("utf-16-le") in shortcut.read_bytes(),
          "the Start-menu shortcut starts orvanta.exe")
    app_id = windows_files.shortcut_app_id(shortcut) if shortcut.is_file() else None
    if app_id is not None:
        check(app_id == IDENTIFIER, f"the shortcut's AppUserModelID is {IDENTIFIER} ({app_id})")
    else:
        print("note: Wine keeps no shortcut properties; checking the installer's calls instead")
        check("propertystore_SetValue" in trace and "propertystore_Commit" in trace,
              "the installer set and committed the shortcut's AppUserModelID")

    windows_dir = "C:\\" + str(install_dir.relative_to(wine.drive)).replace("/", "\\")
    entry = wine.registry(uninstall_key()).get(uninstall_key(), {})
    expected = {
        "DisplayName": f'"{PRODUCT}"',
        "DisplayVersion": f'"{VERSION}"',
        "Publisher": '"vorix"',
        "DisplayIcon": '"\\"' + windows_dir.replace("\\", "\\\\") + '\\\\orvanta.exe\\",0"',
        "InstallLocation": '"' + windows_dir.replace("\\", "\\\\") + '"',
        "UninstallString": '"\\"' + windows_dir.replace("\\", "\\\\") + '\\\\uninstall.exe\\""',
        "QuietUninstallString":
            '"\\"' + windows_dir.replace("\\", "\\\\") + '\\\\uninstall.exe\\" /S"',
    }
    for name, value in expected.items():
        check(entry.get(name) == value,
              f"the Uninstall entry's {name} is {value} ({entry.get(name)})")
    size = entry.get("EstimatedSize", "")
    total = sum(p.stat().st_size for p in install_dir.iterdir()) // 1024
    check(size.startswith("dword:") and abs(int(size[6:], 16) - total) <= 4,
          f"the Uninstall entry's EstimatedSize is the folder's size in KiB ({size}, {total})")
    entries = [k for k in wine.registry(UNINSTALL)
               if k.lower().endswith("\\" + IDENTIFIER.lower())]
    check(len(entries) == 1, "one Uninstall entry after the upgrade")

    # The installed program itself.
    status = subprocess.run(["bash", str(ROOT / "tests/windows/missing_runtime_test.sh"),
                             str(install_dir / "orvanta.exe"), str(scratch / "program")],
                            env=wine.env, timeout=300).returncode
    check(status == 0, "the installed program shows the missing-runtime dialog and ends with 101")

    # A running program's files cannot be replaced or removed: an install over it and its
    # uninstaller (run in place, so that its status is seen) refuse it and change nothing.
    with virtual_display(scratch / "xvfb.log") as display:
        with wine.running(install_dir / "orvanta.exe", display, "^Error$",
                          scratch / "running.log") as shown:
            check(shown, "the installed program is running (its dialog is up)")
            held = wine.snapshot()
            status, _ = wine.run(str(installers[VERSION]), "/S", extra_env={"DISPLAY": display},
                                 wait_for_server=False)
            check(status != 0, f"an install over the running program ends with status {status}")
            status, _ = wine.run(str(install_dir / "uninstall.exe"), "/S",
                                 "_?=" + windows_dir, extra_env={"DISPLAY": display},
                                 wait_for_server=False)
            check(status != 0, f"the uninstaller ends with status {status} while it runs")
            left = differences(held, wine.snapshot())
            check(not left, f"neither changed anything {left if left else ''}")

    # The user's data, which the uninstaller keeps.
    (profile / "EBWebView/Default").mkdir(parents=True, exist_ok=True)
    (profile / "EBWebView/Default/Cookies").write_bytes(b"the user's cookies")
    status, _ = wine.run(str(install_dir / "uninstall.exe"), "/S")
    check(status == 0, f"the quiet uninstaller ends with status 0 ({status})")
    wine.finish_uninstall(install_dir)
    left = differences(before, wine.snapshot(),
                       allowed_files=(f"{user_prefix}/AppData/Local/{IDENTIFIER}",))
    check(not left,
          f"the uninstaller removed every file and key the installer made {left if left else ''}")
    check((profile / "EBWebView/Default/Cookies").is_file(), "the profile folder stays")

    # Asked, the uninstaller takes the profile as well.
    requests = Bootstrapper.requests
    status, _ = wine.run(str(installers[VERSION]), "/S", extra_env=record_env)
    check(status == 0 and Bootstrapper.requests == requests,
          "a reinstall ends with status 0 and downloads nothing")
    wine.run(str(install_dir / "uninstall.exe"), "/S", "/DeleteProfile")
    wine.finish_uninstall(install_dir)
    check(not profile.exists() and not install_dir.exists(),
          "with /DeleteProfile the profile goes too")
    left = differences(before, wine.snapshot())
    check(not left, f"after it, the prefix is as before the install {left if left else ''}")

    # A runtime installed for the whole machine (the 32-bit view: WOW6432Node) is found too.
    machine_client = "HKLM\\" + WEBVIEW2_CLIENT.replace("Software\\", "Software\\WOW6432Node\\", 1)
    wine.run("reg", "delete", "HKCU\\" + WEBVIEW2_CLIENT, "/v", "pv", "/f")
    wine.run("reg", "add", machine_client, "/v", "pv", "/t", "REG_SZ", "/d", "120.0.2210.91", "/f")
    requests = Bootstrapper.requests
    status, _ = wine.run(str(installers[VERSION]), "/S", extra_env=record_env)
    check(status == 0 and Bootstrapper.requests == requests,
          "with a machine-wide runtime the install ends with status 0 and downloads nothing")

    server.shutdown()
    if not failures:  # a prefix takes some 700 MB; a failed run keeps it to be looked into
        wine.restart_server()
        shutil.rmtree(scratch / "prefix")
    print(f"installer: {len(failures)} failed" if failures else "installer: every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
