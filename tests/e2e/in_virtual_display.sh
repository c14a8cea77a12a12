#!/usr/bin/env bash
# Usage: in_virtual_display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# Runs COMMAND under a virtual X server of its own and exits with COMMAND's status. xvfb-run now
# and then fails on its way out, after the command has finished (it cannot remove its temporary
# folder while the server goes away); that says nothing about the command, so its own status is
# kept aside and given back. Where the server never started, xvfb-run's status is given instead.
set -u
screen=$1
shift
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
xvfb-run -a -s "-screen 0 $screen" sh -c '"$@"; echo $? > "$0"' "$status_file" "$@"
xvfb_status=$?
if [[ -s $status_file ]]; then
  exit "$(cat "$status_file")"
fi
exit "$xvfb_status"
