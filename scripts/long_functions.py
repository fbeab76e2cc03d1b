#!/usr/bin/env python3
"""Lists every function of the tree longer than a bound (default 100 lines).

A function is a body whose '{' stands alone on its line (the tree's style for function
bodies, at any indent: free functions, member functions defined in a class body), closed
by the first '}' (or '};') at the same indent; its signature is the lines above it at
that indent, back to a blank line, a comment or a line ending in ';', '{' or '}', and
must hold a '('. Control statements (if, for, while, switch, else, do, try, catch),
classes, structs, enums, namespaces and initializer lists are not functions. The length
counts from the signature's first line to the closing brace.
Usage: python3 scripts/long_functions.py [REPO] [BOUND]   (every .cpp/.h/.hpp, build* and dot folders left out)
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else '.'
bound = int(sys.argv[2]) if len(sys.argv) > 2 else 100
control = re.compile(r'^\s*(if|for|while|switch|else|do|try|catch|case|default)\b|^\s*(class|struct|enum|namespace|union)\b')
rows = []
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [d for d in dirnames if not d.startswith('build') and not d.startswith('.')]
    for f in filenames:
        if not f.endswith(('.cpp', '.h', '.hpp')):
            continue
        path = os.path.join(dirpath, f)
        lines = open(path, encoding='utf-8', errors='replace').read().split('\n')
        for i, line in enumerate(lines):
            m = re.fullmatch(r'(\s*)\{', line)
            if not m:
                continue
            indent = m.group(1)
            s = i
            while s > 0:
                prev = lines[s - 1]
                stripped = prev.strip()
                if (not stripped or stripped.startswith('//') or stripped.startswith('#')
                        or stripped.endswith((';', '{', '}')) or stripped.endswith(':')
                        or not prev.startswith(indent) or prev[len(indent):len(indent) + 1] == '}'):
                    break
                # a line less indented than the body's brace belongs to something else
                if len(prev) - len(prev.lstrip()) < len(indent):
                    break
                s -= 1
            sig = ' '.join(l.strip() for l in lines[s:i])
            if '(' not in sig or control.match(lines[s]) or sig.rstrip().endswith('='):
                continue
            j = i + 1
            while j < len(lines) and not re.fullmatch(re.escape(indent) + r'\};?', lines[j]):
                j += 1
            if j >= len(lines):
                continue
            name = re.sub(r'\s*\(.*', '', sig).split()
            name = name[-1] if name else sig
            length = j - s + 1
            if length > bound:
                rows.append((length, os.path.relpath(path, root), s + 1, name))
for length, path, line, name in sorted(rows, reverse=True):
    print(f'{length:5d}  {path}:{line}  {name}')
