# shellcheck shell=bash
# The test scripts' harness, sourced by every script that needs a display, a printer or a wait.
# Sourcing it only defines functions; the first function that starts something makes the work
# folder and sets the EXIT trap that ends it all again.
#
# Processes (processes.sh)
#   harness_begin             makes $harness_work (a private temporary folder) and sets the EXIT
#                             trap to stop_harness; every start_* function calls it
#   start_background CMD...   runs CMD in the background (redirections and VAR=value words as for
#                             any command) and keeps its id, in $started_pid, for stop_harness
#   track_process PID         keeps a process started otherwise (a coprocess) for stop_harness
#   stop_process PID          ends one process this script started, by its id, and forgets it
#   on_exit COMMAND           runs COMMAND (a string) in stop_harness, before the processes end
#   stop_harness              runs the on_exit commands, ends every process kept, newest first,
#                             and removes $harness_work (the EXIT trap)
# Waiting (wait.sh)
#   poll_until SECONDS CMD...           runs CMD every tenth of a second until it succeeds
#                                       (SECONDS whole or with one decimal, as 0.5);
#                                       returns 1 when SECONDS passed first
#   wait_until SECONDS MESSAGE CMD...   the same, and fails the test with MESSAGE on time-out
#   wait_for SECONDS WHAT EXPECTED MESSAGE
#                                       waits for the command WHAT to print EXPECTED; fails the
#                                       test with MESSAGE and WHAT's last output when it never does
#   fail MESSAGE                        prints "FAILED: MESSAGE" and exits 1
# Display (display.sh)
#   start_x_server WIDTHxHEIGHT [DPI]   a private Xvfb (-displayfd picks a free display) at DPI,
#                                       96 unless given ("" keeps the server's own); sets DISPLAY
#   start_openbox [MARGIN-BOTTOM]       openbox, waited for until it has set its work area
#   stop_x_server                       ends that X server, and openbox on it
#   skip_without_openbox WANTED         skip_or_fail when WANTED is not empty and openbox is missing
#   await_window SECONDS NAME [PID]     waits for a visible window whose name matches the
#                                       regular expression NAME (of process PID); sets $window_id
#   start_program PROGRAM               PROGRAM on xcb; sets $app and $main_window
#   client_geometry WINDOW, outer WINDOW, read_work_area [WM], off_centre WINDOW
#                                       where windows lie (see display.sh)
#   screenshot FILE [WINDOW]            a picture of WINDOW (the whole screen by default)
#   close_window_program                prints the path of the program that closes a window as a
#                                       window manager does (built by CMake, or here for scripts
#                                       outside the build)
# Printing (cups.sh)
#   private_cups_missing                prints what a private CUPS lacks here (nothing: it can run)
#   start_private_cupsd                 a cupsd of the test's own in $cups_dir, CUPS_SERVER set;
#                                       skip_or_fail when it cannot run here
#   add_pdf_queue NAME [PPD-FILE]       a cups-pdf queue, with cups-pdf's PPD or PPD-FILE
#   wait_for_jobs, mark_pdfs, new_pdfs, wait_for_new_pdf QUEUE, pages_of PDF   (see cups.sh)
# Skipping (skip_or_fail.sh)
#   skip_or_fail REASON                 exit 77 (skipped), or under CI=true a failure
harness_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$harness_dir/skip_or_fail.sh"
. "$harness_dir/processes.sh"
. "$harness_dir/wait.sh"
. "$harness_dir/display.sh"
. "$harness_dir/cups.sh"
