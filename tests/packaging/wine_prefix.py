"""A Wine prefix of a test's own: running programs in it to their end, reading its registry,
and a picture of its files and keys to compare before and after."""

import contextlib
import os
import re
import subprocess
import time


class WinePrefix:
    def __init__(self, scratch):
        self.scratch = scratch
        self.env = dict(os.environ)
        self.env.update(WINEPREFIX=str(scratch / "prefix"), HOME=str(scratch / "home"),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.env.pop("DISPLAY", None)  # installing needs no display; the program's test brings one
        self.drive = scratch / "prefix/drive_c"
        self.runs = 0

    def run(self, *arguments, extra_env=None, timeout=120, wait_for_server=True):
        """Runs a Windows program to its end, then (unless told otherwise, while another program
        is meant to go on) waits for the prefix's server to finish, so that the programs it
        started (the uninstaller's copy) are done too. Output goes to files: Wine's helpers keep
        inherited pipes open."""
        self.runs += 1
        out = self.scratch / f"run{self.runs}.out"
        err = self.scratch / f"run{self.runs}.err"
        env = dict(self.env, **(extra_env or {}))
        with open(out, "wb") as stdout, open(err, "wb") as stderr:
            status = subprocess.run(["wine", *arguments], stdout=stdout, stderr=stderr, env=env,
                                    timeout=timeout).returncode
        if wait_for_server:
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=timeout)
        return status, err.read_text(errors="replace")

    def user_folder(self):
        users = [p for p in (self.drive / "users").iterdir() if p.name != "Public" and p.is_dir()]
        return users[0]

    def registry(self, root):
        """Every key below a root, with its values, read from a fresh export."""
        exported = self.scratch / "export.reg"
        exported.unlink(missing_ok=True)
        subprocess.run(["wine", "reg", "export", root, str(exported), "/y"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        keys = {}
        current = None
        if not exported.exists():
            return keys
        for line in exported.read_bytes().decode("utf-16").splitlines():
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
                keys[current] = {}
            elif current is not None and "=" in line:
                name, value = line.split("=", 1)
                keys[current][name.strip('"')] = value
        return keys

    def restart_server(self):
        """Ends the prefix's programs and its server. Wine's desktop belongs to the display it was
        made on, so a program that must show a window on another display needs a new one."""
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    @contextlib.contextmanager
    def running(self, program, display, window_name, log):
        """Yields once the program shows the window, whose name is given as a pattern; ends every
        program of the prefix afterwards."""
        self.restart_server()
        env = dict(self.env, DISPLAY=display)
        with open(log, "wb") as output:
            process = subprocess.Popen(["wine", str(program)], env=env, stdout=output,
                                       stderr=subprocess.STDOUT)
        try:
            shown = False
            deadline = time.monotonic() + 60
            while not shown and time.monotonic() < deadline and process.poll() is None:
                time.sleep(0.2)
                found = subprocess.run(["xdotool", "search", "--name", window_name], env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                shown = bool(found.stdout.split())
            yield shown
        finally:
            self.restart_server()
            process.wait(timeout=60)

    def finish_uninstall(self, install_dir):
        """The uninstaller runs from a copy of itself, which it starts and leaves, and that copy can
        delete itself only at the system's next start; a restart of the prefix plays that start."""
        for _ in range(100):
            if not install_dir.exists():
                break
            time.sleep(0.1)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)
        subprocess.run(["wineboot", "-r"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)

    def snapshot(self):
        """The prefix's files and the keys of the current user's and the machine's software
        hives. Left out: Wine's own folder and settings keys, which Wine itself changes, and
        folders (not files) in the temporary folder, where the uninstaller leaves the empty folder
        its copy ran in."""
        files = set()
        for path in self.drive.rglob("*"):
            relative = path.relative_to(self.drive).as_posix()
            if relative.startswith("windows/") or ("/Temp/" in relative and path.is_dir()):
                continue
            files.add(relative)
        keys = set()
        for root in (r"HKEY_CURRENT_USER\Software", r"HKEY_LOCAL_MACHINE\Software"):
            keys |= {key for key in self.registry(root) if "\\Software\\Wine" not in key}
        return files, keys


# The system's download cache, which urlmon makes on its first use (Windows always has it). The
# installer leaves no entry in it; `cached_bootstrapper` checks that.
SYSTEM_CACHE = ("AppData/Local/Microsoft/Windows/INetCache/",
                "AppData/Local/Microsoft/Windows/INetCookies/")


# The system's certificate stores and Authenticode policy, whose keys crypt32 and wintrust make on
# their first use (Windows always has them): the empty stores are the system's, a certificate in
# one of them would not be.
SYSTEM_KEYS = re.compile(
    r"HKEY_(CURRENT_USER|LOCAL_MACHINE)\\Software\\(Wow6432Node\\)?Microsoft\\("
    r"SystemCertificates\\[^\\]+(\\(Certificates|CRLs|CTLs))?|"
    r"Windows\\CurrentVersion\\Wintrust(\\Trust Providers(\\Software Publishing)?)?)",
    re.IGNORECASE)


def cached_bootstrapper(wine):
    cache = wine.user_folder() / "AppData/Local/Microsoft/Windows/INetCache"
    if not cache.exists():
        return []
    return [p.name for p in cache.rglob("*") if "webview2" in p.name.lower()]


def differences(before, after, allowed_files=(), allowed_keys=()):
    files_before, keys_before = before
    files_after, keys_after = after
    files_before = {f for f in files_before if not any(c in f + "/" for c in SYSTEM_CACHE)}
    files_after = {f for f in files_after if not any(c in f + "/" for c in SYSTEM_CACHE)}
    allowed = lambda item, prefixes: any(item.lower().startswith(p.lower()) for p in prefixes)
    changed_files = sorted(f for f in files_before ^ files_after if not allowed(f, allowed_files))
    changed_keys = sorted(k for k in keys_before ^ keys_after
                          if not allowed(k, allowed_keys) and not SYSTEM_KEYS.fullmatch(k))
    return changed_files + changed_keys
