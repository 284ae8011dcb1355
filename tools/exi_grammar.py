#!/usr/bin/env python3
"""Writes the EXI grammar tables of the vehicle-side schema sets as C++.

    exi_grammar.py SCHEMA_DIR OUTPUT.cpp

For each schema set (root XSD plus everything it imports): the global elements sorted by local
name then URI (the document grammar), and per element type its normalized grammar (states with
their first-level productions in event-code order and the code width of strict = false), the
simple types' value representations with their facets, and the enumeration literals.

Proto-grammars are built as an epsilon-NFA (attributes sorted, then the content particle) and
normalized by subset construction; productions with the same terminal merge into one state.
"""

import math
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

XS = "http://www.w3.org/2001/XMLSchema"

SCHEMA_SETS = [
    ("AppProtocol", "apphandshake/V2G_CI_AppProtocol.xsd"),
    ("Din", "din70121/V2G_CI_MsgDef.xsd"),
    ("Iso2", "iso15118-2/V2G_CI_MsgDef.xsd"),
    ("Iso20Common", "iso15118-20/V2G_CI_CommonMessages.xsd"),
    ("Iso20Ac", "iso15118-20/V2G_CI_AC.xsd"),
    ("Iso20Dc", "iso15118-20/V2G_CI_DC.xsd"),
    ("Iso20Acdp", "iso15118-20/V2G_CI_ACDP.xsd"),
    ("Iso20Wpt", "iso15118-20/V2G_CI_WPT.xsd"),
]

# Children reserved for an element before its first child; lists beyond it grow as needed.
CHILDREN_HINT_CAP = 16

INT64_MIN, INT64_MAX, UINT64_MAX = -(2**63), 2**63 - 1, 2**64 - 1

# Built-in simple types these schemas use: (kind, minimum, maximum).
BUILTINS = {
    "string": ("string", None, None), "normalizedString": ("string", None, None),
    "token": ("string", None, None), "anyURI": ("string", None, None),
    "ID": ("string", None, None), "IDREF": ("string", None, None),
    "boolean": ("boolean", None, None),
    "hexBinary": ("binary", None, None), "base64Binary": ("binary", None, None),
    "byte": ("integer", -128, 127), "unsignedByte": ("integer", 0, 255),
    "short": ("integer", -32768, 32767), "unsignedShort": ("integer", 0, 65535),
    "int": ("integer", -(2**31), 2**31 - 1), "unsignedInt": ("integer", 0, 2**32 - 1),
    "long": ("integer", INT64_MIN, INT64_MAX), "unsignedLong": ("integer", 0, UINT64_MAX),
    "integer": ("integer", None, None), "nonNegativeInteger": ("integer", 0, None),
    "positiveInteger": ("integer", 1, None),
}


def fail(message):
    raise SystemExit(f"exi_grammar: {message}")


def width(count):
    """Bits of an n-valued field: ceil(log2 n)."""
    return 0 if count <= 1 else math.ceil(math.log2(count))


class SchemaFile:
    def __init__(self, path):
        self.path = path
        self.prefixes = {}
        for event, item in ET.iterparse(path, events=("start-ns", "start")):
            if event == "start-ns":
                self.prefixes.setdefault(item[0], item[1])
            else:
                break
        self.root = ET.parse(path).getroot()
        self.tns = self.root.get("targetNamespace", "")
        self.elements_qualified = self.root.get("elementFormDefault") == "qualified"
        self.attributes_qualified = self.root.get("attributeFormDefault") == "qualified"

    def qname(self, text):
        prefix, _, local = text.rpartition(":")
        if prefix not in self.prefixes and prefix != "":
            fail(f"{self.path}: unknown prefix in {text}")
        return (self.prefixes.get(prefix, ""), local)


def tag(node):
    return node.tag.split("}")[1] if node.tag.startswith("{" + XS + "}") else None


# ---------------------------------------------------------------------------------------------
# Content models: a tree of particles with each leaf's schema order.

class Leaf:
    def __init__(self, kind, payload, occurs):
        self.kind, self.payload, self.occurs = kind, payload, occurs  # "element" | "any"
        self.order = 0


class Group:
    def __init__(self, kind, children, occurs):
        self.kind, self.children, self.occurs = kind, children, occurs  # "sequence" | "choice"


def occurs(node):
    low = int(node.get("minOccurs", "1"))
    high = node.get("maxOccurs", "1")
    return (low, None if high == "unbounded" else int(high))


class SchemaSet:
    def __init__(self, name, root_path):
        self.name = name
        self.files = {}
        self.global_elements = {}   # qname -> (node, file)
        self.complex_types = {}
        self.simple_types = {}
        self.load(Path(root_path).resolve())
        # Output tables
        self.qnames = {}            # (uri, local) -> id
        self.elements = []          # dict(name, qname, type_key, abstract)
        self.element_ids = {}       # declaration key -> index
        self.attributes = []        # dict(name, qname, simple)
        self.attribute_ids = {}
        self.simples = []           # representation tuples
        self.simple_ids = {}
        self.enum_names = []
        self.grammars = {}          # type key -> grammar index
        self.grammar_list = []      # (states, children) per grammar: productions per state, and
                                    # how many children its element has without repeats
        self.pending = []
        self.substitutions = {}     # head qname -> [member qnames]
        for q, (node, f) in self.global_elements.items():
            head = node.get("substitutionGroup")
            if head:
                self.substitutions.setdefault(f.qname(head), []).append(q)

    def load(self, path):
        if path in self.files:
            return
        f = SchemaFile(path)
        self.files[path] = f
        for child in f.root:
            kind = tag(child)
            if kind == "import" or kind == "include":
                self.load((path.parent / child.get("schemaLocation")).resolve())
            elif kind == "element":
                self.global_elements[(f.tns, child.get("name"))] = (child, f)
            elif kind == "complexType":
                self.complex_types[(f.tns, child.get("name"))] = (child, f)
            elif kind == "simpleType":
                self.simple_types[(f.tns, child.get("name"))] = (child, f)
            elif kind in ("annotation", None):
                pass
            else:
                fail(f"{path}: top-level {kind} is not supported")

    def qname_id(self, q):
        return self.qnames.setdefault(q, len(self.qnames))

    # --- simple types ------------------------------------------------------------------------

    def simple_facts(self, node, f):
        """Walks a restriction chain from the derived end; the nearest declaration of a facet wins.
        Gives (built-in kind, enumerations or None, minimum, maximum, maxLength)."""
        enums, low, high, max_length = None, None, None, None
        while True:
            restriction = node.find(f"{{{XS}}}restriction") if node is not None else None
            if restriction is None:
                fail(f"{f.path}: only restrictions of simple types are supported")
            level_enums = []
            for facet in restriction:
                kind, value = tag(facet), facet.get("value")
                if kind == "enumeration":
                    level_enums.append(value)
                elif kind == "minInclusive" and low is None:
                    low = int(value)
                elif kind == "minExclusive" and low is None:
                    low = int(value) + 1
                elif kind == "maxInclusive" and high is None:
                    high = int(value)
                elif kind == "maxExclusive" and high is None:
                    high = int(value) - 1
                elif kind in ("maxLength", "length") and max_length is None:
                    max_length = int(value)
                elif kind == "pattern":
                    fail(f"{f.path}: pattern facets change the string representation")
            if level_enums and enums is None:
                enums = level_enums
            base = restriction.get("base")
            if base is None:
                node = restriction.find(f"{{{XS}}}simpleType")
                continue
            q = f.qname(base)
            if q[0] == XS:
                if q[1] not in BUILTINS:
                    fail(f"{f.path}: built-in type {q[1]} is not supported")
                kind, bmin, bmax = BUILTINS[q[1]]
                return kind, enums, (bmin if low is None else low), (bmax if high is None else high), max_length
            if q not in self.simple_types:
                fail(f"{f.path}: unknown simple type {q}")
            node, f = self.simple_types[q]

    def simple_id(self, q=None, node=None, f=None):
        if q is not None and q[0] == XS:
            if q[1] not in BUILTINS:
                fail(f"built-in type {q[1]} is not supported")
            kind, low, high = BUILTINS[q[1]]
            enums, max_length = None, None
        else:
            if q is not None:
                node, f = self.simple_types[q]
            kind, enums, low, high, max_length = self.simple_facts(node, f)
        if enums is not None:
            rep = ("Enumeration", width(len(enums)), tuple(enums))
        elif kind == "string":
            rep = ("String", 0, max_length)
        elif kind == "binary":
            rep = ("Binary", 0, max_length)
        elif kind == "boolean":
            rep = ("Boolean", 1)
        else:
            if low is not None and high is not None and high - low + 1 <= 4096:
                rep = ("NBit", width(high - low + 1), low, high)
            elif low is not None and low >= 0:
                rep = ("Unsigned", 0, low, UINT64_MAX if high is None else high)
            else:
                rep = ("Signed", 0, INT64_MIN if low is None else max(low, INT64_MIN),
                       INT64_MAX if high is None else min(high, INT64_MAX))
        if rep not in self.simple_ids:
            self.simple_ids[rep] = len(self.simples)
            self.simples.append(rep)
        return self.simple_ids[rep]

    def type_is_simple(self, q):
        return q[0] == XS and q[1] != "anyType" or q in self.simple_types

    # --- elements and attributes -------------------------------------------------------------

    def element_type(self, node, f):
        """Type key of an element declaration: ("complex", q) | ("anon", node) | ("simple", id)."""
        if node.get("type"):
            q = f.qname(node.get("type"))
            if self.type_is_simple(q):
                return ("simple", self.simple_id(q=q))
            if q not in self.complex_types:
                fail(f"{f.path}: unknown type {q}")
            return ("complex", q)
        inline = node.find(f"{{{XS}}}complexType")
        if inline is not None:
            return ("anon", inline, f)
        inline = node.find(f"{{{XS}}}simpleType")
        if inline is not None:
            return ("simple", self.simple_id(node=inline, f=f))
        head = node.get("substitutionGroup")
        if head:
            hnode, hf = self.global_elements[f.qname(head)]
            return self.element_type(hnode, hf)
        fail(f"{f.path}: element {node.get('name')} without a type (anyType) is not supported")

    def type_abstract(self, key):
        if key[0] == "complex":
            return self.complex_types[key[1]][0].get("abstract") == "true"
        if key[0] == "anon":
            return key[1].get("abstract") == "true"
        return False

    def element_id(self, node, f, global_q=None):
        key = ("global", global_q) if global_q else ("local", id(node))
        if key in self.element_ids:
            return self.element_ids[key]
        if global_q:
            q = global_q
        else:
            form = node.get("form")
            qualified = form == "qualified" if form else f.elements_qualified
            q = (f.tns if qualified else "", node.get("name"))
        type_key = self.element_type(node, f)
        index = len(self.elements)
        self.element_ids[key] = index
        self.elements.append({"name": q[1], "uri": q[0], "qname": self.qname_id(q),
                              "grammar": self.grammar_id(type_key),
                              "abstract": node.get("abstract") == "true" or self.type_abstract(type_key)})
        return index

    def global_element_id(self, q):
        node, f = self.global_elements[q]
        return self.element_id(node, f, global_q=q)

    def attribute_uses(self, type_node, f):
        """Attribute uses of a complex type including its extension bases, sorted by name then URI."""
        uses = []
        for attr in (c for c in type_node if tag(c) == "attribute"):
            if attr.get("ref"):
                fail(f"{f.path}: attribute references are not supported")
            form = attr.get("form")
            qualified = form == "qualified" if form else f.attributes_qualified
            q = (f.tns if qualified else "", attr.get("name"))
            if attr.get("type"):
                simple = self.simple_id(q=f.qname(attr.get("type")))
            else:
                inner = attr.find(f"{{{XS}}}simpleType")
                simple = self.simple_id(node=inner, f=f) if inner is not None else self.simple_id(q=(XS, "string"))
            key = (q, simple)
            if key not in self.attribute_ids:
                self.attribute_ids[key] = len(self.attributes)
                self.attributes.append({"name": q[1], "uri": q[0], "qname": self.qname_id(q), "simple": simple})
            uses.append((q, self.attribute_ids[key], attr.get("use") == "required"))
        return uses

    # --- content models ----------------------------------------------------------------------

    def particle(self, node, f):
        kind = tag(node)
        if kind == "element":
            if node.get("ref"):
                q = f.qname(node.get("ref"))
                members = [q] + self.all_members(q)
                members.sort(key=lambda m: (m[1], m[0]))
                return Leaf("element", [self.global_element_id(m) for m in members], occurs(node))
            return Leaf("element", [self.element_id(node, f)], occurs(node))
        if kind == "any":
            return Leaf("any", None, occurs(node))
        if kind in ("sequence", "choice"):
            children = [self.particle(c, f) for c in node if tag(c) not in ("annotation", None)]
            return Group(kind, children, occurs(node))
        fail(f"{f.path}: particle {kind} is not supported")

    def all_members(self, head):
        out = []
        for m in self.substitutions.get(head, []):
            out.append(m)
            out.extend(self.all_members(m))
        return out

    def complex_model(self, node, f):
        """(attribute uses, content particle list, mixed, simple content type id or None)."""
        mixed = node.get("mixed") == "true"
        attrs, particles, simple = [], [], None
        for child in node:
            kind = tag(child)
            if kind in ("sequence", "choice"):
                particles.append(self.particle(child, f))
            elif kind == "attribute":
                pass
            elif kind in ("complexContent", "simpleContent"):
                if child.get("mixed") == "true":
                    mixed = True
                ext = child.find(f"{{{XS}}}extension")
                if ext is None:
                    fail(f"{f.path}: only extensions are supported in {kind}")
                base = f.qname(ext.get("base"))
                if kind == "complexContent":
                    if base[0] == XS and base[1] == "anyType":
                        base_model = ([], [], False, None)
                    else:
                        bnode, bf = self.complex_types[base]
                        base_model = self.complex_model(bnode, bf)
                    attrs.extend(base_model[0])
                    particles.extend(base_model[1])
                    mixed = mixed or base_model[2]
                    for c in ext:
                        if tag(c) in ("sequence", "choice"):
                            particles.append(self.particle(c, f))
                else:
                    simple = self.simple_id(q=base) if self.type_is_simple(base) else fail("simple content base")
                attrs.extend(self.attribute_uses(ext, f))
            elif kind in ("annotation", None, "anyAttribute"):
                if kind == "anyAttribute":
                    fail(f"{f.path}: attribute wildcards are not supported")
            else:
                fail(f"{f.path}: {kind} in a complex type is not supported")
        attrs.extend(self.attribute_uses(node, f))
        return attrs, particles, mixed, simple

    # --- grammars ----------------------------------------------------------------------------

    def grammar_id(self, key):
        gkey = key if key[0] != "anon" else ("anon", id(key[1]))
        if gkey not in self.grammars:
            self.grammars[gkey] = len(self.grammar_list)
            self.grammar_list.append(None)
            self.pending.append((gkey, key))
        return self.grammars[gkey]

    def build_pending(self):
        while self.pending:
            gkey, key = self.pending.pop()
            self.grammar_list[self.grammars[gkey]] = self.build_grammar(key)

    def build_grammar(self, key):
        nfa = NFA()
        start = nfa.state()
        if key[0] == "simple":
            end = nfa.state()
            nfa.edge(start, ("CH", key[1]), end)
            nfa.final.add(end)
            return nfa.determinize(start), 0
        if key[0] == "complex":
            node, f = self.complex_types[key[1]]
        else:
            node, f = key[1], key[2]
        attrs, particles, mixed, simple = self.complex_model(node, f)
        attrs.sort(key=lambda a: (a[0][1], a[0][0]))
        leaves = [0]
        seen = set()
        cur = start
        for q, attr_id, required in attrs:
            if q in seen:
                fail(f"{f.path}: attribute {q} declared twice")
            seen.add(q)
            nxt = nfa.state()
            nfa.edge(cur, ("AT", attr_id, q), nxt)
            if not required:
                nfa.eps(cur, nxt)
            cur = nxt
        content_first = len(nfa.states)
        content_start = nfa.state()
        nfa.eps(cur, content_start)
        if simple is not None:
            end = nfa.state()
            nfa.edge(content_start, ("CH", simple), end)
        else:
            for p in particles:
                number_leaves(p, leaves)
            end = content_start
            for p in particles:
                end = build(nfa, p, end)
        nfa.final.add(end)
        if mixed:
            for s in range(content_first, len(nfa.states)):
                nfa.edge(s, ("CHU",), s)
        return nfa.determinize(start), len(attrs) + leaves[0]


def number_leaves(p, counter):
    if isinstance(p, Leaf):
        p.order = counter[0]
        counter[0] += 1
    else:
        for c in p.children:
            number_leaves(c, counter)


def build(nfa, p, s):
    """Adds particle p from state s; returns its end state."""
    def term(from_state):
        if isinstance(p, Leaf):
            to = nfa.state()
            if p.kind == "element":
                for rank, element in enumerate(p.payload):
                    nfa.edge(from_state, ("SE", element, p.order, rank), to)
            else:
                nfa.edge(from_state, ("SEANY",), to)
            return to
        if p.kind == "sequence":
            cur = from_state
            for c in p.children:
                cur = build(nfa, c, cur)
            return cur
        to = nfa.state()
        for c in p.children:
            branch = nfa.state()
            nfa.eps(from_state, branch)
            nfa.eps(build(nfa, c, branch), to)
        return to

    low, high = p.occurs
    cur = s
    for _ in range(low):
        cur = term(cur)
    if high is None:
        loop = nfa.state()
        nfa.eps(cur, loop)
        nfa.eps(term(loop), loop)
        return loop
    end = nfa.state()
    for _ in range(high - low):
        nfa.eps(cur, end)
        cur = term(cur)
    nfa.eps(cur, end)
    return end


def terminal(label):
    """Productions with the same terminal merge; SE terminals are keyed by element index."""
    if label[0] == "SE":
        return ("SE", label[1])
    if label[0] == "AT":
        return ("AT", label[1])
    return label


def event_order(label, elements):
    kind = label[0]
    if kind == "AT":
        return (0, label[2][1], label[2][0])
    if kind == "SE":
        return (3, label[2], label[3])
    if kind == "SEANY":
        return (5,)
    if kind == "EE":
        return (6,)
    return (7,)  # CH typed or untyped


class NFA:
    def __init__(self):
        self.states = []
        self.final = set()

    def state(self):
        self.states.append(([], []))  # (epsilon targets, labelled edges)
        return len(self.states) - 1

    def eps(self, a, b):
        self.states[a][0].append(b)

    def edge(self, a, label, b):
        self.states[a][1].append((label, b))

    def closure(self, seeds):
        out, stack = set(seeds), list(seeds)
        while stack:
            for t in self.states[stack.pop()][0]:
                if t not in out:
                    out.add(t)
                    stack.append(t)
        return frozenset(out)

    def determinize(self, start):
        """States of the normalized grammar: each a list of (label, next state or -1 for EE)."""
        first = self.closure([start])
        index = {first: 0}
        queue = [first]
        result = []
        while len(result) < len(queue):
            current = queue[len(result)]
            grouped = {}
            for s in sorted(current):
                for label, target in self.states[s][1]:
                    key = terminal(label)
                    if key not in grouped:
                        grouped[key] = [label, set()]
                    else:
                        # the earliest leaf in schema order names the merged production
                        if label[0] == "SE" and (label[2], label[3]) < (grouped[key][0][2], grouped[key][0][3]):
                            grouped[key][0] = label
                    grouped[key][1].add(target)
            productions = []
            for key, (label, targets) in grouped.items():
                nxt = self.closure(targets)
                if nxt not in index:
                    index[nxt] = len(queue)
                    queue.append(nxt)
                productions.append((label, index[nxt]))
            if current & self.final:
                productions.append((("EE",), -1))
            result.append(productions)
        return result


# ---------------------------------------------------------------------------------------------
# Output

def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit_set(out, s):
    roots = sorted(s.global_elements, key=lambda q: (q[1], q[0]))
    root_ids = [s.global_element_id(q) for q in roots]
    s.build_pending()
    ns = s.name
    # Flatten grammars into one state array; element start = first state of its grammar.
    grammar_first, states, productions = [], [], []
    for g, _ in s.grammar_list:
        grammar_first.append(len(states))
        states.extend(g)
    for e in s.elements:
        e["start"] = grammar_first[e["grammar"]]
        e["children"] = min(s.grammar_list[e["grammar"]][1], CHILDREN_HINT_CAP)
    state_rows, production_rows = [], []
    for gi, (g, _) in enumerate(s.grammar_list):
        base = grammar_first[gi]
        for local_index, prods in enumerate(g):
            prods = sorted(prods, key=lambda p: event_order(p[0], s.elements))
            has_at = any(p[0][0] == "AT" for p in prods)
            has_ee = any(p[0][0] == "EE" for p in prods)
            flags = (1 if local_index == 0 else 0) | (2 if has_at or local_index == 0 else 0) | (4 if has_ee else 0)
            state_rows.append(f"{{{len(production_rows)}, {len(prods)}, {width(len(prods) + 1)}, {flags}}}")
            for label, nxt in prods:
                nxt_abs = 0xFFFFFFFF if nxt < 0 else base + nxt
                kind = label[0]
                if kind == "SE":
                    production_rows.append(f"{{Event::StartElement, {label[1]}, {nxt_abs}u}}")
                elif kind == "SEANY":
                    production_rows.append(f"{{Event::StartAny, 0, {nxt_abs}u}}")
                elif kind == "AT":
                    production_rows.append(f"{{Event::Attribute, {label[1]}, {nxt_abs}u}}")
                elif kind == "CH":
                    production_rows.append(f"{{Event::Characters, {label[1]}, {nxt_abs}u}}")
                elif kind == "CHU":
                    production_rows.append(f"{{Event::CharactersUntyped, 0, {nxt_abs}u}}")
                else:
                    production_rows.append(f"{{Event::EndElement, 0, {nxt_abs}u}}")
    simple_rows = []
    for rep in s.simples:
        kind = rep[0]
        if kind == "Enumeration":
            first = len(s.enum_names)
            s.enum_names.extend(rep[2])
            simple_rows.append(f"{{Representation::Enumeration, {rep[1]}, 0, 0, {first}, {len(rep[2])}, 0}}")
        elif kind in ("String", "Binary"):
            limit = 0 if rep[2] is None else rep[2]
            simple_rows.append(f"{{Representation::{kind}, 0, 0, 0, 0, 0, {limit}}}")
        elif kind == "Boolean":
            simple_rows.append("{Representation::Boolean, 1, 0, 1, 0, 0, 0}")
        else:
            low, high = rep[2], rep[3]
            if high > INT64_MAX and low >= 0:
                high_text = f"{high}ull"
            else:
                high_text = f"static_cast<std::uint64_t>({high}ll)" if high < 0 else f"{high}ull"
            low_text = "INT64_MIN" if low == INT64_MIN else f"{low}ll"
            simple_rows.append(f"{{Representation::{kind}, {rep[1]}, {low_text}, {high_text}, 0, 0, 0}}")
    out.append(f"namespace {ns.lower()} {{")
    out.append(f"const Element elements[] = {{")
    for e in s.elements:
        out.append(f"  {{{cpp_string(e['name'])}, {e['qname']}, {e['start']}, {e['children']}, {'true' if e['abstract'] else 'false'}}},")
    out.append("};")
    out.append(f"const Attribute attributes[] = {{")
    for a in s.attributes:
        out.append(f"  {{{cpp_string(a['name'])}, {a['qname']}, {a['simple']}}},")
    if not s.attributes:
        out.append('  {"", 0, 0},')
    out.append("};")
    out.append(f"const SimpleType simpleTypes[] = {{")
    out.extend("  " + r + "," for r in simple_rows)
    out.append("};")
    out.append(f"const std::string_view enumNames[] = {{")
    out.extend("  " + cpp_string(n) + "," for n in s.enum_names)
    if not s.enum_names:
        out.append('  "",')
    out.append("};")
    out.append(f"const std::uint32_t roots[] = {{{', '.join(str(r) for r in root_ids)}}};")
    out.append(f"const State states[] = {{")
    for i in range(0, len(state_rows), 8):
        out.append("  " + ", ".join(state_rows[i:i + 8]) + ",")
    out.append("};")
    out.append(f"const Production productions[] = {{")
    for i in range(0, len(production_rows), 6):
        out.append("  " + ", ".join(production_rows[i:i + 6]) + ",")
    out.append("};")
    out.append(f"}}  // namespace {ns.lower()}")
    out.append("")
    return (ns, len(root_ids), len(s.qnames), width(len(root_ids) + 1))


def main():
    if len(sys.argv) != 3:
        fail("usage: exi_grammar.py SCHEMA_DIR OUTPUT.cpp")
    schema_dir, output = Path(sys.argv[1]), Path(sys.argv[2])
    out = ["// Generated by tools/exi_grammar.py from the XSDs; do not edit.",
           '#include "v2g/exi/grammar.h"', "", "#include <cstdint>", "",
           "namespace ohmbrook::v2g::exi::grammar {", "namespace {", ""]
    summaries = []
    for name, root in SCHEMA_SETS:
        summaries.append(emit_set(out, SchemaSet(name, schema_dir / root)))
    out.append("}  // namespace")
    out.append("")
    out.append("const Tables& tables(SchemaSet set) {")
    out.append("  static const Tables all[] = {")
    for ns, roots, qnames, doc_width in summaries:
        n = ns.lower()
        out.append(f"    {{{n}::elements, {n}::attributes, {n}::simpleTypes, {n}::enumNames, {n}::roots, "
                   f"{n}::states, {n}::productions, {qnames}, {doc_width}}},")
    out.append("  };")
    out.append("  return all[static_cast<std::size_t>(set)];")
    out.append("}")
    out.append("")
    out.append("}  // namespace ohmbrook::v2g::exi::grammar")
    text = "\n".join(out) + "\n"
    if not output.exists() or output.read_text() != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text)


if __name__ == "__main__":
    main()
