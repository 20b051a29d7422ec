#!/usr/bin/env bash
# A print service (cupsd) of its own for a test, in a folder the test gives, listening only on
# a local socket in that folder; each further argument becomes a queue whose jobs are appended,
# byte for byte, to <folder>/<queue>.prn. The script becomes the service (its process is the
# service's, so the test that started it stops it and waits for it); the file <folder>/ready
# appears once the queues are made, <folder>/failed when one could not be. The socket is <folder>/cups.sock, the log
# <folder>/log/error_log.
# Usage: local_cups.sh <folder> [queue...]
set -euo pipefail
dir=$(realpath "$1")
shift
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/bin/backend"
# The service's programs are the system's, and one device of its own: "testfile:<path>" appends
# the bytes of every job, unchanged, to the file (the scheduler's own file devices print nothing
# where the system has no filters). It runs as root (mode 0700), as the folder is root's.
for sub in daemon filter notifier; do [ -e "/usr/lib/cups/$sub" ] && ln -sfn "/usr/lib/cups/$sub" "$dir/bin/$sub"; done
for f in /usr/lib/cups/backend/*; do [ -e "$f" ] && ln -sfn "$f" "$dir/bin/backend/"; done
cat > "$dir/bin/backend/testfile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct testfile "Unknown" "Arquivo de teste"'; exit 0; fi
out="${DEVICE_URI#testfile:}"
if [ -n "$6" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
BACKEND
chmod 700 "$dir/bin/backend/testfile"
cat > "$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
# The queues are made once the service answers, by a helper that outlives the exec below.
(
  export CUPS_SERVER="$dir/cups.sock"
  for queue in "$@"; do
    for try in $(seq 200); do
      [ -S "$dir/cups.sock" ] && lpadmin -p "$queue" -E -v "testfile:$dir/$queue.prn" 2>/dev/null && break
      if [ "$try" -eq 200 ]; then echo "queue $queue not made" > "$dir/failed"; exit 1; fi
      sleep 0.05
    done
  done
  for _ in $(seq 200); do [ -S "$dir/cups.sock" ] && break; sleep 0.05; done
  touch "$dir/ready"
) </dev/null >/dev/null 2>&1 &
exec /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >/dev/null 2>&1
