#!/usr/bin/env python3
"""Lists the member functions declared in the headers of engine/, game/, ozk_*/, rilv_utils/ and app/
that no other line of the repository names: every line naming one is its declaration or its
out-of-line definition ("Type Class::Name(" at the start of a line).

Every tracked text file counts as a reader (sources, tests, benchmarks, fuzz targets, scene and
solution files, scripts, docs), so a method that a scene event calls by name (bound with
`t.Method("Name", ...)`, named in assets/**/*.json) is kept. A name is matched as a word, not by
its class: two classes' methods of one name keep each other. Review the list before removing:
what a component is meant to offer may stay though nothing calls it yet.

Usage: scripts/find-unused-methods.py [repository root]
"""
import collections
import os
import re
import subprocess
import sys

ROOTS = ('engine/', 'game/', 'ozk_', 'rilv_utils/', 'app/')
TEXT = ('.cpp', '.h', '.c', '.json', '.py', '.md', '.timeline', '.txt', '.sh', '.js', '.html', '.cmake')
# Names whose callers are the language or the framework: coroutine promises and awaiters.
FRAMEWORK = ('await_', 'get_return_object', 'initial_suspend', 'final_suspend', 'return_', 'unhandled_exception')
DECLARATION = re.compile(r'^\s+(?:static\s+|virtual\s+|inline\s+|constexpr\s+|explicit\s+|\[\[nodiscard\]\]\s+)*'
                         r'[A-Za-z_:<>,\s\*&]+?[\s\*&]([A-Za-z_][A-Za-z0-9_]*)\s*\(')
WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
NOT_METHODS = {'operator', 'if', 'for', 'while', 'switch', 'return', 'sizeof', 'Describe'}
MANY = 50  # a name on this many lines is used somewhere: stop collecting its lines


def main():
    os.chdir(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    files = subprocess.run(['git', 'ls-files'], capture_output=True, text=True, check=True).stdout.split('\n')
    lines_naming = collections.defaultdict(list)  # name -> [(file, line number, text)]
    for f in files:
        if not (f.endswith(TEXT) or os.path.basename(f) == 'CMakeLists.txt') or not os.path.isfile(f):
            continue
        with open(f, encoding='utf-8', errors='replace') as h:
            for number, text in enumerate(h, 1):
                for name in set(WORD.findall(text)):
                    if len(lines_naming[name]) < MANY:
                        lines_naming[name].append((f, number, text))
    found = 0
    for f in files:
        if not f.endswith('.h') or not f.startswith(ROOTS):
            continue
        with open(f, encoding='utf-8', errors='replace') as h:
            for number, text in enumerate(h, 1):
                m = DECLARATION.match(text)
                if not m or 'override' in text:
                    continue
                name = m.group(1)
                if name in NOT_METHODS or name.startswith(FRAMEWORK) or len(lines_naming[name]) >= MANY:
                    continue
                definition = re.compile(r'::' + name + r'\s*\(')
                readers = [o for o in lines_naming[name]
                           if (o[0], o[1]) != (f, number) and not (re.match(r'\S', o[2]) and definition.search(o[2]))]
                if not readers:
                    print(f'{f}:{number}: {name}: {text.strip()}')
                    found += 1
    print(f'{found} unused', file=sys.stderr)


if __name__ == '__main__':
    main()
