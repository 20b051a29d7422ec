#!/usr/bin/env python3
"""Refuses an #include that goes up the layers of the tree or into another library's internals.

Every library gets the repository root as its include path, so the compiler alone would let a
lower folder include a higher one. This check reads the include lines of every source and header
and holds them against the table below; the build runs it as a test, so `make test` fails on:

  - a library file including a folder its layer may not use (upward, or a sibling family that is
    not declared);
  - any file including a header under another library's `internal/` folder;
  - a library file including the test support (only tests and their support headers may);
  - a library file including a folder of its own library that stands on a higher floor (FLOORS);
  - a source in a folder the table does not know (add the folder to the table first);
  - a table that lets the shell's core or the shared form utilities reach a family, a command
    handler name anything but the shell's core and families, or a family other than the NF-e
    reach the NF-e or its printed forms;
  - inside boleto/: a file of the facade or the component including a bank header (only the bank
    registry names the banks), or a bank in a circle of includes;
  - anywhere in the product tree (tests and their support aside): files that include one another in
    a circle, named from one of its files round to it again.

Usage: check_layers.py [ROOT]   (ROOT: the repository root; default: this file's parent folder)
"""
import os
import re
import sys

# Each library folder and the library folders its own files may include directly (besides
# itself). What those may include follows: the table is closed transitively. The order of the
# layers is platform -> foundation -> dfe -> reports/common -> nfe -> nfe/reports -> the other families
# -> monitor/core -> the command handlers (monitor/<object>) -> monitor.
# A new family adds its line here, naming only what it needs.
LAYERS = {
    # the run-time layer: its folders in the order platform/CMakeLists.txt declares them
    "platform/dynlib": [],
    "platform/rtl": [],
    "platform/openssl": [],
    "platform/net": ["platform/openssl", "platform/rtl"],
    "platform/barcode": ["platform/dynlib"],
    "platform/http": ["platform/net", "platform/dynlib"],
    "platform/certstore": ["platform/net", "platform/rtl"],
    "platform/report": ["platform/rtl", "platform/barcode", "platform/dynlib", "platform/print"],
    "platform/print": ["platform/dynlib", "platform/rtl", "platform/net"],
    "platform/web": ["platform/rtl"],
    "resources": [],
    "tools": [],
    # the test support (stand-in servers, test PKI, the program folder as `make run` makes it): used
    # by tests only
    "tests/support": ["platform/net", "tools"],
    # (the local homologation program also serves the national NFS-e API: the monitor's stand-in
    # of it and the NFS-e library that stand-in issues with; the event texts are tried across the
    # NF-e, CT-e and MDF-e families)
    "tests": ["tests/support", "monitor/nfse", "nfse", "nfse/providers/registro", "nfe", "cte", "mdfe"],
    "foundation": ["platform/rtl", "platform/net", "platform/http", "resources"],
    "dfe": ["foundation", "platform/certstore", "resources"],
    "nfe": ["dfe"],
    # the report-form utilities every family's forms use; they name no family
    "reports/common": ["dfe", "platform/report"],
    # the NF-e printed forms (DANFE, NFC-e receipt, event and voided-range printouts)
    "nfe/reports": ["nfe", "reports/common"],
    # the other families, each on the core and the shared form utilities (never the NF-e forms)
    "cte": ["dfe", "reports/common"],
    # the DACTE printer and its forms, on the CT-e component and the shared form utilities
    "cte/reports": ["cte", "reports/common"],
    "mdfe": ["dfe", "reports/common"],
    # the MDF-e printed forms (DAMDFE, event printout), over the MDF-e and the shared utilities
    "mdfe/reports": ["mdfe", "reports/common"],
    "sat": ["dfe", "reports/common"],
    "sat/reports": ["sat", "reports/common"],
    "nfse": ["dfe", "reports/common"],
    # the NFS-e provider catalogue: the one place that names every provider class, above the
    # component, which takes its rows at start-up and includes no provider
    "nfse/providers/registro": ["nfse"],
    # the DANFSe printer and its forms, over the NFS-e and the shared form utilities
    "nfse/danfse": ["nfse", "reports/common"],
    "nfse_legacy": ["dfe", "reports/common"],
    "legacy_readers": ["nfe", "cte", "mdfe"],
    "boleto": ["dfe", "reports/common"],
    # the printed bank slips, on the slip component and the shared form utilities
    "boleto/reports": ["boleto", "reports/common"],
    "devices": ["foundation", "platform/print"],
    "ecf": ["devices"],
    "tef": ["devices"],
    # the shell's core: intake, routing, answers, settings, database, the pieces every handler
    # shares; it names no family, so every handler can sit on it
    "monitor/core": ["dfe"],
    # the command handlers, one folder each: the shell's core and their own family only
    "monitor/nfe": ["monitor/core", "nfe", "nfe/reports", "legacy_readers"],
    # (the MDFE handler reads MDF-e XML with the older tag reader for its INI form)
    "monitor/mdfe": ["monitor/core", "mdfe", "mdfe/reports", "legacy_readers"],
    "monitor/cte": ["monitor/core", "cte", "cte/reports", "legacy_readers"],
    "monitor/nfse": ["monitor/core", "nfse", "nfse/danfse", "nfse_legacy"],
    # the bank-slip commands: the slip component and its print component
    "monitor/cob": ["monitor/core", "boleto", "boleto/reports"],
    # the store receipts' forms
    "receipts": ["reports/common"],
    # the CPE handler over the store receipts' forms
    "monitor/cpe": ["monitor/core", "receipts"],
    # the SAT commands: the CF-e SAT family (its forms' utilities come with it); the card
    # payments through a TEF-dial payment manager need only the shell's core and those utilities
    "monitor/sat": ["monitor/core", "sat", "tef"],
    # the scale and label commands (BAL, ETQ): the scale component and the raw print job
    "monitor/bal": ["monitor/core", "devices"],
    # the window's fiscal printer: the fiscal printer component behind the window's interface
    "monitor/ecf": ["monitor/core", "ecf"],
    "monitor/tef": ["monitor/core", "tef"],
    # the local web console: the shell's pages over the web page server
    # (its settings page shows and tests the NF-e component's folders and certificate, and offers
    # the fiscal printer component's models)
    "monitor/console": ["monitor/core", "monitor/nfe", "nfe", "platform/web", "ecf"],
    # the program: may include every library
    "monitor": ["*"],
    # fuzz targets of the outside-input readers (command parser, INI, XML loader, the document
    # forms and readers of every family, the replies, the receipt files, the console, the CF-e SAT,
    # the NFS-e replies and form, the scale, the bank return files, the card managers' and the
    # fiscal printers' replies)
    "fuzz": ["monitor/core", "monitor/nfe", "monitor/console", "monitor/nfse", "nfe", "cte", "mdfe", "legacy_readers",
             "receipts", "sat", "nfse", "nfse/providers/registro", "devices", "boleto", "tef", "ecf"],
}

# The document families, their printed forms and the device families. A folder reaches one only
# by naming it in its own line, never through another folder: the NFE handler names the NF-e
# readers of legacy_readers, which does not let it include the CT-e.
FAMILIES = {"nfe", "nfe/reports", "cte", "mdfe", "sat", "nfse", "nfse_legacy", "boleto", "legacy_readers",
            "receipts", "devices", "ecf", "tef", "mdfe/reports", "sat/reports", "cte/reports", "nfse/danfse",
            "nfse/providers/registro", "boleto/reports"}
# What sits below every family and must reach none: the shell's core (every command handler sits
# on it) and the report-form utilities (every family's forms use them).
SHARED = ("monitor/core", "reports/common")
# The families whose forms use the shared form utilities and never the NF-e's.
NOT_NFE = ("cte", "cte/reports", "mdfe", "mdfe/reports", "sat", "sat/reports", "nfse", "nfse/danfse",
           "nfse/providers/registro", "nfse_legacy", "boleto", "boleto/reports")
# The folders of the program that are no command handler.
SHELL = ("monitor", "monitor/core", "monitor/console")

# What the tests of a folder may include besides what the folder may: the test support, and
# the libraries their test program links on top (TEST_DEPS in the folder's CMakeLists.txt).
TEST_EXTRA = {
    "platform/certstore": ["platform/http"],
    # the SAT commands are tried with the real CF-e receipt the program links at start-up
    "monitor/sat": ["sat/reports"],
    # the console's card-payment test runs on the window's fiscal printer with its test driver
    "monitor/tef": ["monitor/ecf", "ecf"],
    # the receipt forms are printed in their tests through the CPE handler, as the monitor does
    "receipts": ["monitor/cpe", "monitor/core"],
    # the NFS-e tests' components take the provider catalogue, as the program's do
    "nfse": ["nfse/providers/registro"],
    "monitor/nfse": ["nfse/providers/registro"],
}

# The floors inside a library, lowest first: a file of a folder on one floor includes only the
# folders of its own floor or of a lower one. The files at the library's root stand on no floor,
# nor do the tests (a test sits above what it tries). The NFS-e notes' readers and writers and
# the web-service clients stand below the provider base and the INI form, which stand below the
# layouts' families, which stand below the municipal providers.
FLOORS = {
    "nfse": [["nfse/codes"], ["nfse/model", "nfse/config"], ["nfse/xml", "nfse/webservice"],
             ["nfse/provider", "nfse/ini"], ["nfse/abrasf", "nfse/national"], ["nfse/providers"]],
    # The older component stands above the parts it holds (its note list, its DANFSe and its web
    # services), which reach it through its owner class (config/pnfs_dono.h); the DANFSe prints
    # the notes of the list, the services send and read them.
    "nfse_legacy": [["nfse_legacy/codes", "nfse_legacy/municipios"], ["nfse_legacy/model", "nfse_legacy/config"],
                    ["nfse_legacy/escrita", "nfse_legacy/leitura"],
                    ["nfse_legacy/mensagens", "nfse_legacy/retorno", "nfse_legacy/notas"],
                    ["nfse_legacy/danfse", "nfse_legacy/servicos"], ["nfse_legacy/componente"]],
}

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


def floor_of(library, path):
    """The floor (0 the lowest) and the folder that `path` stands on inside `library`; None on none."""
    best = None
    for number, floor in enumerate(FLOORS.get(library, [])):
        for folder in floor:
            if path.startswith(folder + "/") and (best is None or len(folder) > len(best[1])):
                best = (number, folder)
    return best


def allowed_folders(library, layers=LAYERS):
    """The folders `library` may include, itself included, closed transitively; a family only
    when `library` names it (or is it)."""
    named = set(layers.get(library, []))
    seen = {library}
    todo = list(named)
    while todo:
        folder = todo.pop()
        if folder in seen or (folder in FAMILIES and folder not in named):
            continue
        seen.add(folder)
        todo.extend(layers.get(folder, []))
    return seen


def check_table(layers=LAYERS):
    """The findings of the table itself: what the shell's core, the shared form utilities, the
    command handlers (monitor/<object>) and the families other than the NF-e may reach."""
    findings = []
    for shared in SHARED:
        for family in sorted(allowed_folders(shared, layers) & FAMILIES):
            findings.append(f"{shared}/ reaches the family {family}/: it must stay below every family")
    for folder, named in sorted(layers.items()):
        if folder.startswith("monitor/") and folder not in SHELL:
            for other in named:
                if other != "monitor/core" and other not in FAMILIES:
                    findings.append(f"{folder}/ is a command handler: it names only monitor/core/ and "
                                    f"families, not {other}/")
    for family in NOT_NFE:
        for nfe in sorted(allowed_folders(family, layers) & {"nfe", "nfe/reports"}):
            findings.append(f"{family}/ reaches {nfe}/: its forms use reports/common/, never the NF-e's")
    return [f"tools/check_layers.py: {finding}" for finding in findings]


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
    own_floor = floor_of(library, path)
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
        elif target in ("tests/support", "tests") and not test_side:
            findings.append(f"{where}: the test support is for tests only")
        elif "*" not in allowed and target not in allowed:
            findings.append(f"{where}: {library}/ may not include {target}/ (it is not below it "
                            f"in the layer table of tools/check_layers.py)")
        elif target == library and not test_side and own_floor and (upper := floor_of(library, header)) \
                and upper[0] > own_floor[0]:
            findings.append(f"{where}: {own_floor[1]}/ stands below {upper[1]}/ (the floors of {library}/ "
                            f"in tools/check_layers.py)")
    return findings


# Inside boleto/: the bank registry is the one file that names the bank classes (boleto/bancos/);
# the facade and the component, every other file of boleto/, include no bank header. A bank (a
# source with the header of its name, under boleto/bancos/) stands in no circle of includes: the
# banks stand above the facade, the registry above the banks. The component's own files tie with
# one another (the component, its facade, the layouts' base and the return reader reach each
# other through their owners); that tie takes in no bank.
BANK_REGISTRY = "boleto/bancos/registro_bancos.cpp"
BANKS = "boleto/bancos/"


def check_bank_includes(path, lines):
    """The findings of one boleto/ file: a bank header included outside the banks and their registry."""
    if not path.startswith("boleto/") or path.startswith(BANKS) or is_test_file(path):
        return []
    findings = []
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if match and match.group(1).startswith(BANKS):
            findings.append(f"{path}:{number}: #include \"{match.group(1)}\": the facade and the component "
                            f"include no bank; the banks are named in {BANK_REGISTRY} alone")
    return findings


def room_of(path):
    return os.path.splitext(path)[0]


def check_boleto_circles(files):
    """The findings of the circles of boleto/ rooms (a source with its header) that take in a bank.
    `files` maps each boleto/ file (not a test) to its include lines."""
    arrows = {}
    for path, lines in files.items():
        room = room_of(path)
        arrows.setdefault(room, set())
        for line in lines:
            match = INCLUDE.match(line)
            if match and match.group(1) in files and room_of(match.group(1)) != room:
                arrows[room].add(room_of(match.group(1)))
    circles = strongly_connected(arrows)
    return [f"{circle[0]}: the rooms {', '.join(circle)} include one another in a circle that takes in "
            f"a bank: a bank stands above the facade and the component"
            for circle in circles if any(room.startswith(BANKS) for room in circle)]


# A part its owner holds and that calls the owner back (the NFS-e note list asks its component for
# the settings, the provider, the DANFSe, the mail, files and names) reaches it through an interface
# of its own level (IDonoNotasNFSe, nfse/nfse_dono_notas.h) and includes nothing of the owner, so the
# owner stands above its part. Each pair: the part and its owner, each a folder (ending in "/") or a
# room (a source with its header).
OWNED_PARTS = [
    ("nfse/nfse_notas_fiscais", "nfse/orvo_nfsex"),
]


def in_place(path, place):
    return path.startswith(place) if place.endswith("/") else room_of(path) == place


def check_owned_parts(path, lines, parts=OWNED_PARTS):
    """The findings of one file of a part that includes its owner (tests stand above both)."""
    if is_test_file(path):
        return []
    findings = []
    for part, owner in parts:
        if not in_place(path, part):
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if match and in_place(match.group(1), owner):
                findings.append(f"{path}:{number}: #include \"{match.group(1)}\": {part} is held by {owner}, "
                                f"which stands above it: the part reaches its owner through an interface of "
                                f"its own level (OWNED_PARTS in tools/check_layers.py)")
    return findings


# A header includes only what stands below it: no file of the product includes, through any chain of
# includes, a file that includes it back. #pragma once hides such a circle from the compiler, which then
# sees one of the files before the other, whichever was included first: a circle is refused wherever it
# stands. The tests and their support headers are left out (a test stands above what it tries).


def resolve_include(path, header, files, quoted=True):
    """The repository file an include names: for a quoted include the file beside the including one
    first, then the path from the root; None for a system header or a file the tree does not hold."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
        if beside in files:
            return beside
    return header if header in files else None


def shortest_circle(start, arrows, part):
    """The shortest circle of files inside `part` from `start` round to it again, as a list of files
    (the first not repeated at the end)."""
    came_from = {start: None}
    queue = [start]
    while queue:
        current = queue.pop(0)
        for other in sorted(arrows.get(current, ())):
            if other not in part:
                continue
            if other == start:
                circle = [current]
                while came_from[circle[-1]] is not None:
                    circle.append(came_from[circle[-1]])
                return list(reversed(circle))
            if other not in came_from:
                came_from[other] = current
                queue.append(other)
    return [start]


def check_include_circles(files):
    """The findings of the circles of includes among `files` (each product file of the tree, not a
    test, mapped to its lines): one a circle, at the include that closes it."""
    arrows, lines_of = {}, {}
    for path, lines in files.items():
        arrows.setdefault(path, set())
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = line.split("include", 1)[1].lstrip().startswith('"')
            target = resolve_include(path, match.group(1), files, quoted)
            if target is not None and target != path:
                arrows[path].add(target)
                lines_of.setdefault((path, target), number)
    findings = []
    for part in strongly_connected(arrows):
        circle = shortest_circle(part[0], arrows, set(part))
        last, first = circle[-1], circle[0]
        findings.append(f"{last}:{lines_of[(last, first)]}: #include \"{first}\": the files "
                        f"{' -> '.join(circle + [first])} include one another in a circle: a header stands "
                        f"above what it includes")
    return findings


def strongly_connected(arrows):
    """The parts of more than one node that reach one another (Tarjan's algorithm, without recursion),
    each sorted, in the order of their smallest node."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    for root in sorted(arrows):
        if root in index:
            continue
        work = [(root, iter(sorted(arrows.get(root, ()))))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(arrows.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    part.append(top)
                    if top == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))
    return sorted(parts)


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
    findings = check_table()
    boleto, product = {}, {}
    for path in sorted(source_files(root)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        findings.extend(check_file(path, lines))
        findings.extend(check_bank_includes(path, lines))
        findings.extend(check_owned_parts(path, lines))
        if not is_test_file(path):
            product[path] = lines
            if path.startswith("boleto/"):
                boleto[path] = lines
    findings.extend(check_boleto_circles(boleto))
    findings.extend(check_include_circles(product))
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
