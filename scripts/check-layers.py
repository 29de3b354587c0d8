#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the project's #include lines: no cycle among its files, no include against the layers.

A header and its source (Wnd.h, Wnd.cpp) are one unit: a cycle is a unit that reaches itself
through includes. Layers may use only what LAYERS allows them, and the Qt-free ones no Qt.
Tests, benchmarks and fuzz targets may use anything, but take part in the cycle check.

Usage: check-layers.py [SOURCE_DIR]   exit 0 when clean, 1 with every fault listed
       check-layers.py --self-test    runs the check on small trees with known faults
"""
import os
import re
import sys
import tempfile

# Folder of the include's first part ("core/File.h" is framework/core/File.h).
INCLUDE_ROOTS = {
    "res": "res",
    "core": "framework/core",
    "win": "framework/win",
    "record": "record",
    "editor": "editor",
    "app": "app",
    "tools": "tools",
    "support": "tests/support",
}

# What each layer may include besides itself. The editor's exchange list is a layer of its
# own: Qt-free, so the command-line tool can share it. The editor's dialog template and its
# labels read the record's field table, so they stand above the record, apart from the rest
# of res (ids, strings, icons), which uses nothing.
LAYERS = {
    "res": set(),
    "core": {"res"},
    "record": {"core", "res"},
    "labels": {"record", "core", "res"},
    "win": {"core", "res"},
    "exchange": {"labels", "record", "core", "res"},
    "editor": {"exchange", "labels", "record", "core", "win", "res"},
    "app": {"editor", "exchange", "labels", "record", "core", "win", "res"},
    "tools": {"exchange", "labels", "record", "core", "res"},
}
QT_FREE = {"res", "core", "record", "labels", "exchange", "tools"}

# Folders read, and the layer of each; None: may use anything.
FOLDERS = {
    "res": "res",
    "framework/core": "core",
    "framework/win": "win",
    "record": "record",
    "editor": "editor",
    "app": "app",
    "tools": "tools",
    "tests": None,
    "bench": None,
    "fuzz": None,
    "packaging": None,
}
# Units of editor/ in the exchange layer rather than the editor's (a header and its source).
EXCHANGE_UNITS = {"editor/EditorExchange", "editor/FieldTable"}
# Units of res/ that read the record's field table: the editor's template and its labels.
LABEL_UNITS = {"res/FieldLabels", "res/EditorTemplate"}

SOURCE_SUFFIXES = (".h", ".cpp", ".h.in", ".cpp.in")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
QT_HEADER = re.compile(r"^Q[A-Za-z0-9]*(/|$)")


def layer_of(path):
    if unit_of(path) in EXCHANGE_UNITS:
        return "exchange"
    if unit_of(path) in LABEL_UNITS:
        return "labels"
    for folder, layer in FOLDERS.items():
        if path.startswith(folder + "/"):
            return layer
    return None


def unit_of(path):
    """framework/win/Wnd.h and framework/win/Wnd.cpp are the unit framework/win/Wnd."""
    if path.endswith(".in"):
        path = path[:-3]
    return os.path.splitext(path)[0]


def source_files(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for here, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def resolve(root, including, name):
    """The project file that `#include "name"` in `including` names, or None."""
    first = name.split("/", 1)[0]
    candidates = []
    if first in INCLUDE_ROOTS and "/" in name:
        candidates.append(INCLUDE_ROOTS[first] + "/" + name.split("/", 1)[1])
    candidates.append(os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/"))
    for candidate in candidates:
        for path in (candidate, candidate + ".in"):  # generated from a template at build time
            if os.path.isfile(os.path.join(root, path)):
                return path
    return None


def read_includes(root):
    """Per file: [(line number, quoted name, resolved path or None)], [(line number, angled name)]."""
    quoted, angled = {}, {}
    for path in source_files(root):
        quoted[path], angled[path] = [], []
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if m := QUOTED.match(line):
                    quoted[path].append((number, m.group(1), resolve(root, path, m.group(1))))
                elif m := ANGLED.match(line):
                    angled[path].append((number, m.group(1)))
    return quoted, angled


def strongly_connected(graph):
    """Tarjan's components of `graph` (node -> set of nodes), iteratively."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def one_cycle(graph, members):
    """A shortest path from the first member back to itself inside `members`."""
    start = members[0]
    inside = set(members)
    previous = {}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for child in sorted(graph[node] & inside):
                if child == start:
                    path = [node]
                    while path[-1] != start:
                        path.append(previous[path[-1]])
                    return list(reversed(path)) + [start]
                if child not in previous:
                    previous[child] = node
                    following.append(child)
        frontier = following
    return [start]


def check(root):
    """Every fault of the tree at `root`, as lines of text."""
    quoted, angled = read_includes(root)
    faults = []
    graph = {}
    where = {}  # (unit, unit) -> "file:line"
    for path, includes in quoted.items():
        unit = unit_of(path)
        graph.setdefault(unit, set())
        for number, name, target in includes:
            if target is None:
                if name.split("/", 1)[0] in INCLUDE_ROOTS:
                    faults.append(f'{path}:{number}: includes "{name}", which is no file of the project')
                continue
            to = unit_of(target)
            graph.setdefault(to, set())
            if to != unit:
                graph[unit].add(to)
                where.setdefault((unit, to), f"{path}:{number}")
            layer, used = layer_of(path), layer_of(target)
            if layer and used != layer and used not in LAYERS[layer]:
                faults.append(f'{path}:{number}: {layer} may not use {used or "that folder"} ("{name}")')
    for path, includes in angled.items():
        layer = layer_of(path)
        if layer in QT_FREE:
            for number, name in includes:
                if QT_HEADER.match(name):
                    faults.append(f"{path}:{number}: {layer} never uses Qt (<{name}>)")
    for component in strongly_connected(graph):
        if len(component) < 2:
            continue
        cycle = one_cycle(graph, component)
        steps = [f"{a} -> {b} ({where[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        faults.append(f"include cycle among {', '.join(component)}:\n    " + "\n    ".join(steps))
    return faults


def self_test():
    """The check on small trees: each case's faults must name what it was given."""
    cases = [
        ("clean", {"framework/core/A.h": '#include "res/R.h"\n', "res/R.h": "", "framework/core/A.cpp": '#include "core/A.h"\n'}, []),
        ("cycle through a header and its source",
         {"framework/win/A.h": "", "framework/win/A.cpp": '#include "win/B.h"\n',
          "framework/win/B.h": "", "framework/win/B.cpp": '#include "win/A.h"\n'},
         ["include cycle among framework/win/A, framework/win/B"]),
        ("cycle of three", {"record/A.h": '#include "record/B.h"\n', "record/B.h": '#include "record/C.h"\n',
                            "record/C.h": "", "record/C.cpp": '#include "record/A.h"\n'},
         ["include cycle among record/A, record/B, record/C"]),
        ("core uses win", {"framework/core/A.cpp": '#include "win/B.h"\n', "framework/win/B.h": ""},
         ['framework/core/A.cpp:1: core may not use win ("win/B.h")']),
        ("win uses the application", {"framework/win/A.cpp": '#include "app/B.h"\n', "app/B.h": ""},
         ['framework/win/A.cpp:1: win may not use app ("app/B.h")']),
        ("tools uses the editor's dialog", {"tools/A.cpp": '#include "editor/Dlg.h"\n', "editor/Dlg.h": ""},
         ['tools/A.cpp:1: tools may not use editor ("editor/Dlg.h")']),
        ("tools uses the editor's exchange", {"tools/A.cpp": '#include "editor/EditorExchange.h"\n',
                                              "editor/EditorExchange.h": ""}, []),
        ("the exchange uses win", {"editor/EditorExchange.cpp": '#include "win/B.h"\n', "framework/win/B.h": ""},
         ['editor/EditorExchange.cpp:1: exchange may not use win ("win/B.h")']),
        ("the labels use the record's table", {"res/FieldLabels.h": '#include "record/RecordFields.h"\n',
                                               "record/RecordFields.h": '#include "res/resource.h"\n',
                                               "res/resource.h": ""}, []),
        ("the rest of res uses the record", {"res/Strings.cpp": '#include "record/A.h"\n', "record/A.h": ""},
         ['res/Strings.cpp:1: res may not use record ("record/A.h")']),
        ("record uses the labels", {"record/A.cpp": '#include "res/FieldLabels.h"\n', "res/FieldLabels.h": ""},
         ['record/A.cpp:1: record may not use labels ("res/FieldLabels.h")']),
        ("record uses Qt", {"record/A.cpp": "#include <QString>\n"}, ["record/A.cpp:1: record never uses Qt (<QString>)"]),
        ("missing header", {"record/A.cpp": '#include "core/Gone.h"\n'},
         ['record/A.cpp:1: includes "core/Gone.h", which is no file of the project']),
        ("tests use anything", {"tests/x/T.cpp": '#include "app/B.h"\n#include <QWidget>\n', "app/B.h": ""}, []),
    ]
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            faults = check(root)
        heads = [fault.split(":\n")[0] for fault in faults]
        if heads != expected:
            failed += 1
            print(f"FAIL {name}: expected {expected}, got {faults}")
    print(f"{len(cases) - failed} of {len(cases)} cases pass")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the includes")
        return 1
    print("includes: no cycle, no include against the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
