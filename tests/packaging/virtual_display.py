"""An Xvfb display of a test's own, on a number Xvfb picks itself."""

import contextlib
import os
import subprocess


@contextlib.contextmanager
def virtual_display(log):
    """Yields the display's name (":<number>") once Xvfb is ready; stops Xvfb afterwards."""
    reader, writer = os.pipe()
    with open(log, "wb") as errors:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1920x1080x24",
                                 "-nolisten", "tcp"], pass_fds=(writer,), stderr=errors)
    os.close(writer)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(reader, 16)
        if not chunk:
            break
        number += chunk
    os.close(reader)
    try:
        yield ":" + number.decode().strip()
    finally:
        xvfb.terminate()
        xvfb.wait()
