#!/usr/bin/env bash
# A print service (cupsd) of its own for a test, in a folder the test gives, listening only on
# a local socket in that folder; each further argument becomes a queue on a file device in the
# same folder. Prints nothing; the service's socket is <folder>/cups.sock, its process id in
# <folder>/cupsd.pid, its log in <folder>/log/error_log.
# Usage: local_cups.sh <folder> [queue...]
set -euo pipefail
dir=$(realpath "$1")
shift
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/log"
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
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >/dev/null 2>&1 &
echo $! > "$dir/cupsd.pid"
export CUPS_SERVER="$dir/cups.sock"
# The service answers once its socket is there; a queue is retried while it starts up.
for queue in "$@"; do
  for try in $(seq 200); do
    [ -S "$dir/cups.sock" ] && lpadmin -p "$queue" -E -v "file://$dir/$queue.prn" 2>/dev/null && break
    [ "$try" -lt 200 ] || { echo "local_cups.sh: queue $queue not made" >&2; exit 1; }
    sleep 0.05
  done
done
