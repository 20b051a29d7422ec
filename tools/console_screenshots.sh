#!/usr/bin/env bash
# Screenshots of every panel of the monitor's local web console, by headless Chromium.
#
# Usage: tools/console_screenshots.sh [OUTPUT_FOLDER]   (default: console-screenshots)
# The monitor (MONITOR, default build/monitor/orvo_monitor) runs in a temporary program folder
# with its console on a free port; it is ended when the pictures are taken.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
saida=$(realpath -m "${1:-console-screenshots}")
monitor=${MONITOR:-$raiz/build/monitor/orvo_monitor}
pasta=$(mktemp -d)
porta=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[VestrelNFe]\r\nModo_TXT=1\r\nModo_TCP=0\r\nMonitorarPasta=0\r\nIntervalo=50\r\nPorta_Console=%s\r\n' \
  "$porta" > "$pasta/Vestrel_DFe.ini"
(cd "$pasta" && exec "$monitor" > "$pasta/saida.txt" 2>&1) &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$pasta"' EXIT
# The console answers (with its sign-in page) once it runs; the access code is in the folder.
python3 - "$porta" <<'PY'
import sys, time, urllib.error, urllib.request
for _ in range(200):
    try:
        urllib.request.urlopen("http://127.0.0.1:%s/" % sys.argv[1], timeout=1)
        sys.exit(0)
    except urllib.error.HTTPError as e:
        if e.code == 401:
            sys.exit(0)
    except Exception:
        pass
    time.sleep(0.1)
sys.exit("the console did not answer")
PY
# The console signs in by its form only: a page of another port of 127.0.0.1 (the same site,
# so the session cookie goes along) sends the code from the folder and names the panel.
segredo=$(cat "$pasta/Console_Segredo.txt")
mkdir -p "$pasta/formularios" "$saida"
for painel in pComandos pConfig pWebservices pCertificados pSATECF pImpressos pEmail pCaminhos; do
  printf '<!DOCTYPE html><form method="post" action="http://127.0.0.1:%s/entrar"><input name="segredo" value="%s"><input name="pagina" value="/painel/%s"></form><script>document.forms[0].submit()</script>' \
    "$porta" "$segredo" "$painel" > "$pasta/formularios/$painel.html"
done
porta_formularios=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$pasta/formularios" "$porta_formularios" > /dev/null 2>&1 &
formularios=$!
trap 'kill "$pid" "$formularios" 2>/dev/null || true; wait "$pid" "$formularios" 2>/dev/null || true; rm -rf "$pasta"' EXIT
sleep 0.5
for painel in pComandos pConfig pWebservices pCertificados pSATECF pImpressos pEmail pCaminhos; do
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --user-data-dir="$pasta/perfil" \
    --window-size=1280,1700 --screenshot="$saida/$painel.png" "http://127.0.0.1:$porta_formularios/$painel.html" 2>/dev/null
done
ls "$saida"
