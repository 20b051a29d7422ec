#!/usr/bin/env bash
# The monitor program end to end, in a temporary program folder: start-up on the
# configuration of an older install (carried over to the current file name), a second copy
# refused under the single-instance option, one command file and its answer, the command
# that ends the monitor, and a start without any configuration file.
# Usage: monitor_end_to_end.sh <monitor program>
set -euo pipefail
prog=$(realpath "$1")
dir=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- monitor output:" >&2
  cat "$dir/monitor.out" >&2 || true
  exit 1
}
# Waits up to 10 s for a file to exist.
wait_file() {
  for _ in $(seq 200); do [ -e "$1" ] && return 0; sleep 0.05; done
  fail "no $1"
}

cd "$dir"
printf '[VestrelNFe]\r\nIntervalo=50\r\n' > Pelmora.ini
printf '[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n' > OrvoNFeMonitor.ini
"$prog" > monitor.out 2>&1 &
pid=$!
for _ in $(seq 200); do grep -q 'Aguardando comandos' monitor.out && break; sleep 0.05; done
grep -q 'Aguardando comandos' monitor.out || fail "start-up did not finish"
[ "$(cat Vestrel_DFe.ini)" = "$(cat Pelmora.ini)" ] || fail "configuration not carried over: $(ls)"
[ "$(stat -c %a Vestrel_DFe.ini)" = 600 ] || fail "configuration readable by others: $(stat -c %a Vestrel_DFe.ini)"

if "$prog" > second.out 2>&1; then fail "a second copy started"; fi
grep -q 'OrvoNFeMonitor já está em execução!' second.out || fail "second copy: $(cat second.out)"

# Written as a point-of-sale program should: under another name, then renamed into place.
printf 'NFE.Ativo' > comando.part && mv comando.part ENTNFE.TXT
wait_file SAINFE.TXT
[ "$(od -An -c SAINFE.TXT | tr -s ' ')" = "$(printf 'OK: Ativo\r\n' | od -An -c | tr -s ' ')" ] ||
  fail "answer: $(od -c SAINFE.TXT)"
rm SAINFE.TXT

# The general commands, through the program's NF-e handler; answers in Windows-1252.
while IFS='|' read -r comando resposta; do
  printf '%s' "$comando" > comando.part && mv comando.part ENTNFE.TXT
  wait_file SAINFE.TXT
  [ "$(od -An -c SAINFE.TXT | tr -s ' ')" = "$(printf "$resposta\r\n" | od -An -c | tr -s ' ')" ] ||
    fail "answer to $comando: $(od -c SAINFE.TXT)"
  rm SAINFE.TXT
done <<'CASOS'
versao|OK: 0.9.03.2
NFE.VersaoNome|OK: CAPICOM
ocultar|OK: 
NFE.Restaurar|OK: 
bye|OK: Obrigado por usar o OrvoNFeMonitor
NFE.Xi|ERRO: Comando inv\341lido (NFE.Xi)
CASOS
# A closing word written with a bar inside it.
printf 'NFE.bye|fim' > comando.part && mv comando.part ENTNFE.TXT
wait_file SAINFE.TXT
[ "$(cat SAINFE.TXT)" = $'OK: Obrigado por usar o OrvoNFeMonitor\r' ] || fail "answer to NFE.bye|fim: $(od -c SAINFE.TXT)"
rm SAINFE.TXT

printf 'NFE.EncerrarMonitor' > ENTNFE.TXT
wait_file SAINFE.TXT
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the monitor did not end"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(cat SAINFE.TXT)" = $'OK: \r' ] || fail "answer to encerrarmonitor: $(od -c SAINFE.TXT)"
grep -q ' - NFE.Ativo' LOG.TXT || fail "command log: $(cat LOG.TXT)"
grep -q ' - NFE.EncerrarMonitor' LOG.TXT || fail "command log: $(cat LOG.TXT)"
ls | grep -qE '\.(tmp|processando)$' && fail "left over: $(ls)"

# Without any configuration file the monitor runs on the defaults and says where the file
# belongs, on the console and in the command log.
rm -f Vestrel_DFe.ini Pelmora.ini OrvoNFeMonitor.ini LOG.TXT SAINFE.TXT
"$prog" > monitor.out 2>&1 &
pid=$!
for _ in $(seq 200); do grep -q 'Aguardando comandos' monitor.out && break; sleep 0.05; done
grep -q "Arquivo de configuração não encontrado: $dir/Vestrel_DFe.ini" monitor.out || fail "no notice of the missing file"
iconv -f CP1252 -t UTF-8 LOG.TXT | grep -q "Arquivo de configuração não encontrado: $dir/Vestrel_DFe.ini" ||
  fail "command log: $(cat LOG.TXT)"
printf 'NFE.Ativo' > comando.part && mv comando.part ENTNFE.TXT
wait_file SAINFE.TXT
kill "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
[ ! -e Vestrel_DFe.ini ] || fail "a start without configuration wrote one"
echo "monitor end to end: ok"
