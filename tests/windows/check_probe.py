#!/usr/bin/env python3
"""Checks what probed_calculator reported under wine against what the program must show (the
stored layout, the worked example, the input-error and failure boxes, the print dialog).

usage: check_probe.py PROBE.jsonl EXPECTED_LAYOUT.tsv [--print]
Prints one line per check and, last, "probe: N passed, N failed, of E expected"; exits 1 on a
failure, and when fewer checks ran than expected (a report cut short ends the checks early).
"""
import json
import sys

events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
layout = [line.rstrip("\n").split("\t") for line in open(sys.argv[2], encoding="utf-8")
          if line.strip() and not line.startswith("#")]
printing = "--print" in sys.argv[3:]
# Every check() below runs on every run (the printing ones with --print only): a change that adds
# or removes one changes these figures with it.
EXPECTED_CHECKS = 24 + (6 if printing else 0)
passed = failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok      {what}")
    else:
        failed += 1
        print(f"FAILED  {what}{': ' + detail if detail else ''}")


def first(kind, **match):
    for event in events:
        if event.get("event") == kind and all(event.get(k) == v for k, v in match.items()):
            return event
    return None


def after(event, kind):
    """The events of a kind that follow the given event, up to the next click."""
    found = []
    for later in events[events.index(event) + 1:]:
        if later.get("event") == "clicked":
            break
        if later.get("event") == kind:
            found.append(later)
    return found


def finish():
    ran = passed + failed
    print(f"probe: {passed} passed, {failed} failed, of {EXPECTED_CHECKS} expected")
    if ran != EXPECTED_CHECKS:
        print(f"FAILED  {ran} checks ran, {EXPECTED_CHECKS} expected")
    sys.exit(0 if failed == 0 and ran == EXPECTED_CHECKS else 1)


window = first("window")
check(window is not None, "the window was reported")
if window is None:
    finish()

# --- the window -------------------------------------------------------------------------------
check(window["caption"] == "Compound interest", "caption \"Compound interest\"", window["caption"])
check(window["native_caption"] == "Compound interest",
      "the native window's text is the caption", window["native_caption"])
check(window["platform"] == "windows", "Qt's windows platform", window["platform"])
client = window["client_area"]
check((client["w"], client["h"]) == (613, 439), "client area 613 x 439", str(client))
check((client["x"], client["y"]) == (20, 20), "20-pixel margin around the client area", str(client))
frame, screen = window["frame"], window["screen"]
centre_x = screen["x"] + screen["w"] // 2 - frame["w"] // 2
centre_y = screen["y"] + screen["h"] // 2 - frame["h"] // 2
# Qt places the window from its own estimate of the frame, which under wine (framing its windows)
# is a few pixels off the frame wine gives it.
check(abs(frame["x"] - centre_x) <= 3 and abs(frame["y"] - centre_y) <= 3,
      "centred on the desktop (within 3 pixels)", f"frame {frame}, screen {screen}")
check(window["focus"] == "Button1", "focus on Calculate Total", window["focus"])

controls = {c["name"]: c for c in window["controls"]}
kinds = {}
for c in window["controls"]:
    kinds[c["kind"]] = kinds.get(c["kind"], 0) + 1
check(len(controls) == 46, "46 controls", f"{len(controls)}: {kinds}")
check(kinds == {"label": 24, "field": 11, "button": 6, "panel": 5}, "24 labels, 11 fields, 6 buttons, 5 panels",
      str(kinds))

wrong = []
wider = []
for name, parent, left, top, width, height, caption, hint, points, bold, _colour in layout:
    c = controls.get(name)
    if c is None:
        wrong.append(f"{name} missing")
        continue
    g = c["geometry"]
    want = (int(left), int(top), int(width), int(height))
    if c["parent"] != parent:
        wrong.append(f"{name} in {c['parent']}, not {parent}")
    if (g["x"], g["y"]) != want[:2]:
        wrong.append(f"{name} at ({g['x']}, {g['y']}), not {want[:2]}")
    if c["kind"] == "label":
        # As on Linux: a label is as large as the layout makes it, and larger only where the
        # face needs a few more pixels for its caption; Label9 keeps its size.
        # Under wine, DirectWrite measures Tahoma up to about 11 % wider than the layout's
        # extents (made with GDI's hinted metrics): those widths are listed, not failed.
        grow_w, grow_h = g["w"] - want[2], g["h"] - want[3]
        fits = (grow_w, grow_h) == (0, 0) if name == "Label9" else 0 <= grow_w <= want[2] // 8 + 8 and 0 <= grow_h <= 3
        if fits and grow_w > 8:
            wider.append(f"{name} +{grow_w}")
        if not fits:
            wrong.append(f"{name} {g['w']} x {g['h']}, not {want[2]} x {want[3]}")
        pixels = round(int(points) * 96 / 72)
        if c["font_pixels"] != pixels or c["bold"] != (bold == "true"):
            wrong.append(f"{name} font {c['font_pixels']} px bold {c['bold']}")
    elif (g["w"], g["h"]) != want[2:]:
        wrong.append(f"{name} {g['w']} x {g['h']}, not {want[2]} x {want[3]}")
    if c["kind"] in ("label", "button") and c["text"] != caption:
        wrong.append(f"{name} reads {c['text']!r}, not {caption!r}")
    if c["hint"] != hint:
        wrong.append(f"{name} hint {c['hint']!r}, not {hint!r}")
    if not c["visible"]:
        wrong.append(f"{name} not visible")
    if c["family"] != "Tahoma":
        wrong.append(f"{name} in {c['family']}, not Tahoma")
check(not wrong, "every control where the stored layout puts it, with its caption, hint and font",
      "; ".join(wrong))
if wider:
    print("note    labels wider than on Linux (DirectWrite's Tahoma): " + ", ".join(wider))
check(all(c["text"] == "" for c in window["controls"] if c["kind"] == "field"), "every field empty")

# --- the worked example ----------------------------------------------------------------------
example = first("clicked", what="Load test defaults")
check(example is not None and example["fields"] == ["5851.562", "5000.0", "3.50", "12", "4.5"] + [""] * 6,
      "Load test defaults fills in the example", str(example and example["fields"]))
total = first("clicked", what="Calculate Total")
check(total is not None and total["fields"] == ["5851.562", "5000.0", "3.50", "12", "4.5", "5851.562",
                                               "", "", "", "851.562", "787.500"],
      "Calculate Total: 5851.562, compound interest 851.562, simple interest 787.500",
      str(total and total["fields"]))
check(total is not None and not after(first("click", what="Calculate Total"), "box"),
      "no box after Calculate Total")

# --- input errors: four message dialogs, one after the other -----------------------------------
errors_click = first("click", what="Calculate Total, empty fields")
boxes = after(errors_click, "box") if errors_click else []
expected = ['Input error in (2) "Initial principal"', 'Input error in (3) "Interest in %"',
            'Input error in (4) "Compounded times/yr"', 'Input error in (5) "Tenure"']
check([b["text"] for b in boxes] == expected, "empty fields: the four input-error dialogs in order",
      str([b["text"] for b in boxes]))
check(all(b["caption"] == "compound-interest" and b["native_caption"] == "compound-interest" for b in boxes),
      "each captioned with the application title \"compound-interest\"",
      str([b["caption"] for b in boxes]))
check(all(b["icon"] == 0 and b["buttons"] == ["OK"] for b in boxes),
      "each with no icon and one OK button", str([(b["icon"], b["buttons"]) for b in boxes]))
check(all(b["owner"] == "Form1" for b in boxes), "each over the main window",
      str([b["owner"] for b in boxes]))
keys = [k["key"] for k in after(errors_click, "key")] if errors_click else []
check(keys == ["Return", "Esc", "Space", "Return"], "dismissed by Enter, Esc, Space and Enter", str(keys))
errors = first("clicked", what="Calculate Total, empty fields")
check(errors is not None and errors["fields"] == [""] * 11 and errors["error_flag"] == 1,
      "the fields unchanged and ErrorFlag set", str(errors))

failure_click = first("click", what="Calculate Total, 0 times a year")
failures = after(failure_click, "box") if failure_click else []
check([(b["text"], b["icon"], b["caption"], b["buttons"]) for b in failures]
      == [("Floating point division by zero.", 3, "compound-interest", ["OK"])],
      "0 times a year: the failure box \"Floating point division by zero.\" with the error icon",
      str(failures))
failure = first("clicked", what="Calculate Total, 0 times a year")
check(failure is not None and failure["fields"][5:] == [""] * 6,
      "no result written after the failure", str(failure and failure["fields"]))

# --- printing --------------------------------------------------------------------------------
if printing:
    dialogs = [e for e in events if e.get("event") == "print_dialog"]
    check(len(dialogs) == 2 and all(d["found"] for d in dialogs),
          "Print results opens the native print dialog, twice", str(dialogs))
    check(bool(dialogs) and all(d.get("owner_is_window") for d in dialogs),
          "the print dialog belongs to the window")
    check(bool(dialogs) and any("PDF" in text for text in dialogs[0].get("controls", [])),
          "the dialog offers the CUPS queue PDF", str(dialogs and dialogs[0].get("controls")))
    check(bool(dialogs) and not any("to fi&le" in text.lower() or "to file" in text.lower()
                                    for text in dialogs[0].get("controls", [])),
          "the dialog shows no Print to file box", str(dialogs and dialogs[0].get("controls")))
    answers = [e["answer"] for e in events if e.get("event") == "print_dialog_answer"]
    check(answers == ["Cancel", "Print"], "answered Cancel, then Print", str(answers))
    printed = [e for e in events if e.get("event") == "clicked" and e.get("button") == "Button6"]
    check(len(printed) == 2 and not [e for e in events if e.get("event") == "box"
                                      and events.index(e) > events.index(dialogs[0])] if dialogs else False,
          "no failure box from either print", str(printed))

check(first("end") is not None, "the probe ran to its end")
finish()
