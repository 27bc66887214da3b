#!/usr/bin/env python3
"""Turns a saved session into one as the build with LV2 property parameters saved it: the plug-in's
processor node becomes old_lv2_processor.xml, keeping the processor's id and state folder (the
state chunk, which both builds write alike).

Usage: old_session.py SESSION_FILE
"""
import os
import re
import sys

path = sys.argv[1]
with open(path) as f:
    session = f.read()
found = re.search(r'( *)<Processor id="(\d+)" name="Vantrel TR8140"[^>]*type="lv2".*?</Processor>\n', session, re.S)
if not found:
    sys.exit("old_session: no LV2 Vantrel TR8140 processor in " + path)
indent, processor_id = found.group(1), found.group(2)
state_dir = re.search(r'<lv2 [^>]*state-dir="([^"]*)"', found.group(0)).group(1)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "old_lv2_processor.xml")) as f:
    node = re.sub(r"<!--.*?-->\n", "", f.read(), flags=re.S)
node = node.replace("@PROCESSOR_ID@", processor_id).replace("@STATE_DIR@", state_dir)
node = "".join(indent + line if line.strip() else line for line in node.splitlines(True))

with open(path, "w") as f:
    f.write(session[: found.start()] + node + session[found.end():])
print(f"old_session: processor {processor_id} in {path} is now the property-parameter build's (state {state_dir})")
