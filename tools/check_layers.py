#!/usr/bin/env python3
"""Refuses an #include that goes up the layers of the tree or into another library's internals.

Every library gets the repository root as its include path, so the compiler alone would let a
lower folder include a higher one. This check reads the include lines of every source and header
and holds them against the table below; the build runs it as a test, so `make test` fails on:

  - a library file including a folder its layer may not use (upward, or a sibling family that is
    not declared);
  - any file including a header under another library's `internal/` folder;
  - a library file including the test support (only tests and their support headers may);
  - a source in a folder the table does not know (add the folder to the table first).

Usage: check_layers.py [ROOT]   (ROOT: the repository root; default: this file's parent folder)
"""
import os
import re
import sys

# Each library folder and the library folders its own files may include directly (besides
# itself). What those may include follows: the table is closed transitively. The order of the
# layers is platform -> foundation -> dfe -> nfe -> reports -> the other families -> monitor.
# A new family adds its line here, naming only what it needs.
LAYERS = {
    # the run-time layer: its folders in the order platform/CMakeLists.txt declares them
    "platform/rtl": [],
    "platform/openssl": [],
    "platform/net": ["platform/openssl"],
    "platform/barcode": [],
    "platform/http": ["platform/net"],
    "platform/certstore": ["platform/net"],
    "platform/report": ["platform/rtl", "platform/barcode"],
    "platform/web": [],
    "resources": [],
    "tools": [],
    # the test support (stand-in servers, test PKI): used by tests only
    "tests/support": ["platform/net"],
    "tests": ["tests/support"],
    # the test kit of the fiscal-document families (signing with the test PKI): over their core
    "tests/support/dfe": ["tests/support", "dfe"],
    "foundation": ["platform/rtl", "platform/net", "platform/http", "resources"],
    "dfe": ["foundation", "platform/certstore", "resources"],
    "nfe": ["dfe"],
    # the families to come, each on the core and the shared report utilities
    "reports": ["nfe", "platform/report"],
    "cte": ["dfe", "reports"],
    "mdfe": ["dfe", "reports"],
    "sat": ["dfe", "reports"],
    "nfse": ["dfe", "reports"],
    "nfse_legacy": ["dfe", "reports"],
    "legacy_readers": ["nfe", "cte", "mdfe"],
    "boleto": ["dfe", "reports"],
    "devices": ["foundation"],
    "ecf": ["devices"],
    "tef": ["devices"],
    # the shell's core sits under the handlers of the families (the store receipts use it)
    "monitor/core": ["nfe", "platform/report", "reports", "legacy_readers"],
    "receipts": ["reports", "monitor/core"],
    # the local web console: the shell's pages over the web page server
    "monitor/console": ["monitor/core", "platform/web"],
    # the program: may include every library
    "monitor": ["*"],
    # fuzz targets of the outside-input readers (command parser, INI, XML loader)
    "fuzz": ["monitor/core"],
}

# What the tests of a folder may include besides what the folder may: the test support, and
# the libraries their test program links on top (TEST_DEPS in the folder's CMakeLists.txt).
TEST_EXTRA = {
    "platform/certstore": ["platform/http"],
}

# The test kits over a library layer: the tests of a folder may use a kit when their folder
# stands on everything the kit stands on.
TEST_KITS = ["tests/support/dfe"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# Test programs, benchmarks and the headers only they include (named *_test_support.h,
# *_test_builder.h, test_*.h...).
TEST_FILE = re.compile(r"(^|_)(test|tests|bench)(_|\.)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def library_of(path):
    """The table entry a repository path belongs to: its longest folder prefix in LAYERS."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in LAYERS:
            return folder
    return None


def allowed_folders(library, layers=LAYERS):
    """The folders `library` may include, itself included, closed transitively."""
    seen = {library}
    todo = list(layers.get(library, []))
    while todo:
        folder = todo.pop()
        if folder in seen:
            continue
        seen.add(folder)
        todo.extend(layers.get(folder, []))
    return seen


def is_test_file(path):
    return path.startswith("tests/") or bool(TEST_FILE.search(os.path.basename(path)))


def check_file(path, lines):
    """The findings of one repository file (path relative to the root, with '/')."""
    library = library_of(path)
    if library is None:
        return [f"{path}: the folder is not in the layer table of tools/check_layers.py"]
    test_side = is_test_file(path)
    allowed = allowed_folders(library)
    if test_side:
        allowed |= allowed_folders("tests/support")
        for extra in TEST_EXTRA.get(library, []):
            allowed |= allowed_folders(extra)
        for kit in TEST_KITS:
            if library != kit and allowed_folders(kit) - {kit} <= allowed:
                allowed.add(kit)
    findings = []
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(1)
        target = library_of(header)
        if target is None:
            continue  # a system header, or one beside the including file
        where = f"{path}:{number}: #include \"{header}\""
        parts = header.split("/")
        if "internal" in parts[:-1] and target != library:
            findings.append(f"{where}: a private header of {target}/ (its internal/ folder)")
        elif (target == "tests" or target.startswith("tests/support")) and not test_side:
            findings.append(f"{where}: the test support is for tests only")
        elif "*" not in allowed and target not in allowed:
            findings.append(f"{where}: {library}/ may not include {target}/ (it is not below it "
                            f"in the layer table of tools/check_layers.py)")
    return findings


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        # build trees, the run folder, hidden folders and test data hold no sources of ours
        subfolders[:] = [s for s in subfolders
                         if not s.startswith(".") and s != "testdata"
                         and not (relative == "." and (s.startswith("build") or s == "run"))]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(relative, name).replace(os.sep, "/").removeprefix("./")


def check_tree(root):
    findings = []
    for path in sorted(source_files(root)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            findings.extend(check_file(path, f))
    return findings


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    findings = check_tree(root)
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} include(s) break the layers")
        return 1
    print("includes respect the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
