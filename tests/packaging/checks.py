"""What the packaging tests share: the product's identity, read where the program takes it, and
a check that reports each finding by name and counts the failures."""

import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def product():
    """The product's name, version and application identifier."""
    text = (ROOT / "shell/context/shell_config.h").read_text()
    constant = lambda name: re.search(rf'{name} = "([^"]*)"', text).group(1)
    return constant("kProductName"), constant("kProductVersion"), constant("kApplicationIdentifier")


PRODUCT, VERSION, IDENTIFIER = product()
