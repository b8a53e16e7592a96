#!/usr/bin/python3
"""What a screen reader learns about the real program through AT-SPI.

    atspi_client.py PROGRAM

Run inside a private D-Bus session (dbus-run-session) on an X server of the caller's: starts the
accessibility bus and registry through the session bus, then the program with Qt's accessibility
bridge on, and reads the program's accessible tree as a screen reader does. The application's one
top-level child must be a frame named by the window's caption with no frame inside it, every
field and button must keep its name, and once the window is active "Calculate Total" must be the focused object. Prints what
it found; exits 1 on a mismatch.
"""

import os
import subprocess
import sys
import time

import pyatspi

CAPTION = "Compound interest"

# Role and name of every field and button, as the window's layout gives them.
CONTROLS = [
    ("text", "(1) Final Total in bank"),
    ("text", "(2) Initial principal"),
    ("text", "(3) Interest in %"),
    ("text", "(4) Compounded times/yr"),
    ("text", "(5) tenure (decimal yrs)"),
    ("text", "Total in Bank"),
    ("text", "Result dec years"),
    ("text", "Original principal"),
    ("text", "Result interest %"),
    ("text", "Compound Interest"),
    ("text", "Simple interest for period"),
    ("push button", "Calculate Total"),
    ("push button", "Calculate years"),
    ("push button", "Calculate Principal"),
    ("push button", "Calculate Interest %"),
    ("push button", "Load test defaults"),
    ("push button", "Print results"),
]


def wait_for(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            raise SystemExit(f"timed out waiting for {what}")
        time.sleep(0.2)


def application_of(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    # Asking for the desktop starts the accessibility bus and its registry before the program
    # looks for them.
    pyatspi.Registry.getDesktop(0)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("QT_QPA_PLATFORM", None)
    program = subprocess.Popen([arguments[0]], env=environment)
    failures = []
    try:
        application = wait_for("the program on the accessibility bus",
                               lambda: application_of(program.pid))
        windows = wait_for("the program's window", lambda: [child for child in application])
        print(f"application {application.name!r}: top-level "
              + ", ".join(f"{window.getRoleName()} {window.name!r}" for window in windows))
        if [(window.getRoleName(), window.name) for window in windows] != [("frame", CAPTION)]:
            failures.append(f"expected one top-level frame named {CAPTION!r}")
        window = windows[0]

        found = {(child.getRoleName(), child.name) for child in descendants(window)}
        # A frame inside the window would be taken for another window; its boxes are panels.
        roles = [child.getRoleName() for child in descendants(window)]
        print(f"inside the window: {roles.count('panel')} panels, {roles.count('frame')} frames")
        if "frame" in roles:
            failures.append("a frame inside the window")
        for control in CONTROLS:
            if control not in found:
                failures.append(f"no {control[0]} named {control[1]!r}")
        print(f"{sum(control in found for control in CONTROLS)} of {len(CONTROLS)}"
              " fields and buttons found by role and name")

        # A screen reader announces the focused object when the window becomes active.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                        str(program.pid), "--name", f"^{CAPTION}$", "windowfocus", "--sync"],
                       check=True, stdout=subprocess.DEVNULL)

        def focused():
            return [child for child in descendants(window)
                    if child.getState().contains(pyatspi.STATE_FOCUSED)]
        focus = wait_for("a focused object", focused)
        print("focused: " + ", ".join(f"{child.getRoleName()} {child.name!r}" for child in focus))
        if [(child.getRoleName(), child.name) for child in focus] != [
                ("push button", "Calculate Total")]:
            failures.append("expected the focus on the push button 'Calculate Total'")
        if not window.getState().contains(pyatspi.STATE_ACTIVE):
            failures.append("the active window's frame is not marked active")
    finally:
        program.terminate()
        program.wait(timeout=10)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
