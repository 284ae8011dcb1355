#!/usr/bin/env python3
"""Builds the station catalogue and the vehicle studies into the program.

    tools/make-reference-data.py DATA_DIR SOURCES_JSON OUT_DIR UI_MODULE

DATA_DIR holds catalog.json, studies.json and PROVENANCE.md as published (third_party/reference-data);
SOURCES_JSON (data/reference-sources.json) names each source's credit and licence. The script checks
every row before anything is written and stops with the first fault it finds:

- a catalogue row is nine texts with a source and an https source address in its last column;
- a study has a car, a known mode and axis, numeric [x, y] points and the data set's own reference;
- every source of a row is credited in SOURCES_JSON, and every study group has its label and credits;
- the number of rows per source and in all equals the counts that PROVENANCE.md states.

It then writes OUT_DIR/station-catalog.json and OUT_DIR/vehicle-studies.json (the same values as
compact JSON, which the native side serves as they are) and UI_MODULE, the page's list of credits.
CMake runs it whenever one of its inputs changes (cmake/reference.cmake).
"""
import collections
import json
import os
import re
import sys

CATALOG_COLUMNS = 9
MODES = {'AC', 'DC'}
AXES = {'%', 'min'}


class DataFault(Exception):
    pass


def load(path):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise DataFault(f'{path}: {e}') from e


def is_text(value):
    return isinstance(value, str)


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and value == value


def check_address(address, where):
    if not is_text(address) or not re.match(r'^https://[^\s/]+\.[^\s/]+/\S*$', address):
        raise DataFault(f'{where}: no source address')


def check_catalog(rows):
    if not isinstance(rows, list) or not rows:
        raise DataFault('catalog.json: expected a list of rows')
    for i, row in enumerate(rows):
        where = f'catalog.json row {i}'
        if not isinstance(row, list) or len(row) != CATALOG_COLUMNS or not all(map(is_text, row)):
            raise DataFault(f'{where}: expected {CATALOG_COLUMNS} texts')
        if not row[0].strip():
            raise DataFault(f'{where}: no source')
        check_address(row[8], where)


def check_pair_or_text(value, where, name):
    if is_text(value):
        return
    if isinstance(value, list) and len(value) == 2 and all(is_text(v) or is_number(v) for v in value):
        return
    raise DataFault(f'{where}: {name} must be a text or a pair')


def check_studies(studies):
    if not isinstance(studies, list) or not studies:
        raise DataFault('studies.json: expected a list of studies')
    for i, s in enumerate(studies):
        where = f'studies.json study {i}'
        if not isinstance(s, dict):
            raise DataFault(f'{where}: expected a record')
        for name in ('car', 'source', 'ref'):
            if not is_text(s.get(name)) or not s[name].strip():
                raise DataFault(f'{where}: no {name}')
        if s.get('mode') not in MODES:
            raise DataFault(f'{where}: mode must be AC or DC')
        if s.get('axis') not in AXES:
            raise DataFault(f'{where}: axis must be % or min')
        points = s.get('points')
        if (not isinstance(points, list) or len(points) < 2
                or not all(isinstance(p, list) and len(p) == 2 and all(map(is_number, p)) for p in points)):
            raise DataFault(f'{where}: points must be at least two [x, y] numbers')
        for name in ('limit', 'plug', 'test', 'date'):
            if s.get(name) is not None and not is_text(s[name]):
                raise DataFault(f'{where}: {name} must be a text')
        for name in ('soc', 'temp'):
            if s.get(name) is not None:
                check_pair_or_text(s[name], where, name)


def study_group(study):
    # Digitised curves are over the battery's state; timed sessions are grouped by who measured them.
    if study['axis'] == '%':
        return 'curve'
    return 'kit' if study['source'] == 'KIT' else 'lab'


def provenance_counts(text):
    """{file: (total, {source: count})} from the headings of PROVENANCE.md."""
    counts = {}
    current = None
    for line in text.splitlines():
        top = re.match(r'^## \d+\. (\S+) — (\d+) (?:rows|records)\b', line)
        if top:
            current = top.group(1)
            counts[current] = (int(top.group(2)), {})
            continue
        if line.startswith('## '):
            current = None
            continue
        sub = re.match(r'^### (?:[a-z]\) )?(.+?): (\d+) (?:rows?|records?)\b(.*)$', line)
        if sub and current:
            label = re.search(r'source label "([^"]+)"', sub.group(3))
            name = label.group(1) if label else sub.group(1)
            counts[current][1][name] = int(sub.group(2))
    return counts


def check_counts(name, sources, stated):
    if name not in stated:
        raise DataFault(f'PROVENANCE.md: no count for {name}')
    total, by_source = stated[name]
    actual = collections.Counter(sources)
    if len(sources) != total:
        raise DataFault(f'{name}: {len(sources)} rows, PROVENANCE.md states {total}')
    for source, count in actual.items():
        if source not in by_source:
            raise DataFault(f'{name}: source {source!r} has no count in PROVENANCE.md')
        if by_source[source] != count:
            raise DataFault(f'{name}: {count} rows of {source!r}, PROVENANCE.md states {by_source[source]}')
    for source in by_source:
        if source not in actual:
            raise DataFault(f'{name}: PROVENANCE.md counts {source!r}, which has no rows')


def check_sources(credits, catalog, studies):
    listed = {entry.get('source') for entry in credits.get('catalog', [])}
    for entry in credits.get('catalog', []):
        check_address(entry.get('address'), f'credit of {entry.get("source")!r}')
        check_address(entry.get('licenceAddress'), f'licence of {entry.get("source")!r}')
    for source in sorted({row[0] for row in catalog}):
        if source not in listed:
            raise DataFault(f'catalog.json: source {source!r} has no credit in the sources file')
    groups = {entry.get('group'): entry for entry in credits.get('studies', [])}
    for entry in groups.values():
        for label, address in entry.get('fields', []):
            check_address(address, f'credit field {label!r} of group {entry.get("group")!r}')
        if not entry.get('fields'):
            raise DataFault(f'group {entry.get("group")!r}: no source address')
    for i, study in enumerate(studies):
        group = groups.get(study_group(study))
        if group is None or study['source'] not in group.get('sources', []):
            raise DataFault(f'studies.json study {i}: source {study["source"]!r} is not credited in its group')


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


def write(path, text):
    # An unchanged file keeps its time, so the build does not embed the page again.
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    temp = path + '.tmp'
    with open(temp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
    os.replace(temp, path)


def ui_module(credits):
    catalog = [{k: e[k] for k in ('source', 'credit', 'licence', 'licenceAddress', 'address', 'snapshot')}
               for e in credits['catalog']]
    studies = [{k: e[k] for k in ('group', 'label', 'credit', 'licence', 'note', 'limit', 'fields')}
               for e in credits['studies']]
    return ('// Generated by tools/make-reference-data.py from data/reference-sources.json; do not edit.\n'
            '// Who published the built-in station catalogue and vehicle studies, and the credit each licence asks for.\n'
            f'export const catalogSources = {json.dumps(catalog, ensure_ascii=False, indent=2)};\n\n'
            f'export const studyGroups = {json.dumps(studies, ensure_ascii=False, indent=2)};\n')


def build(data_dir, sources_path, out_dir, module_path):
    catalog = load(os.path.join(data_dir, 'catalog.json'))
    studies = load(os.path.join(data_dir, 'studies.json'))
    credits = load(sources_path)
    try:
        with open(os.path.join(data_dir, 'PROVENANCE.md'), encoding='utf-8') as f:
            stated = provenance_counts(f.read())
    except OSError as e:
        raise DataFault(f'PROVENANCE.md: {e}') from e
    check_catalog(catalog)
    check_studies(studies)
    check_counts('catalog.json', [row[0] for row in catalog], stated)
    check_counts('studies.json', [s['source'] for s in studies], stated)
    check_sources(credits, catalog, studies)
    write(os.path.join(out_dir, 'station-catalog.json'), compact(catalog))
    write(os.path.join(out_dir, 'vehicle-studies.json'), compact(studies))
    write(module_path, ui_module(credits))


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        build(*argv[1:])
    except DataFault as e:
        print(f'make-reference-data: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
