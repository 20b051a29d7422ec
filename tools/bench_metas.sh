#!/usr/bin/env bash
# tools/bench_metas.sh LOG — after `make bench`: every figure the speed work is held to, read from
# the benchmarks' output in LOG (the counters they print in the same run), beside its aim.
# A row names the benchmark (the start of its output line), the counter, "<=" or ">=" and the aim.
set -euo pipefail
log=${1:?usage: bench_metas.sh LOG}
awk -F'\t' -v saida="$log" '
  function valor(linha, contador,    n, i, campos, par, v) {
    n = split(linha, campos, /[ \t]+/)
    for (i = 1; i <= n; i++) {
      if (index(campos[i], contador "=") != 1) continue
      v = substr(campos[i], length(contador) + 2)
      if (v ~ /k$/) return substr(v, 1, length(v) - 1) * 1000
      if (v ~ /M$/) return substr(v, 1, length(v) - 1) * 1000000
      if (v ~ /m$/) return substr(v, 1, length(v) - 1) / 1000
      if (v ~ /u$/) return substr(v, 1, length(v) - 1) / 1000000
      return v + 0
    }
    return ""
  }
  BEGIN {
    while ((getline linha < saida) > 0) linhas[++total] = linha
    printf "%-84s %12s %10s  %s\n", "figure (benchmark counter)", "measured", "aim", ""
  }
  /^#/ || NF < 5 { next }
  {
    achado = ""
    for (i = 1; i <= total; i++)
      if (index(linhas[i], $1) == 1 && substr(linhas[i], length($1) + 1, 1) ~ /[ \/]/) {
        achado = valor(linhas[i], $2)
        if (achado != "") break
      }
    rotulo = $5 " (" $2 ")"
    if (achado == "") { printf "%-84s %12s %10s  %s\n", rotulo, "-", $3 " " $4, "not run"; next }
    cumprida = ($3 == "<=") ? (achado <= $4 + 0) : (achado >= $4 + 0)
    printf "%-84s %12.3f %10s  %s\n", rotulo, achado, $3 " " $4, cumprida ? "met" : "NOT MET"
  }
' <<'METAS'
# benchmark	counter	op	aim	figure
InicioAtePrimeiraResposta	sobre_referencia	<=	2	start to the first answer over the small C program
InicioAtePrimeiraResposta	mediana_ms	<=	100	start to the first answer, ms (idle machine)
InicioAtePrimeiraResposta	parada_ms	<=	10	stop, ms
BM_NFe1ItemLeiturasDeUmaThreadNova	primeiras_sobre_seguintes	<=	1.2	a new thread's first 300 reads over its later ones
CriarNFe990ItensPeloManipulador	comando_sobre_construcao	<=	1.5	NFE.CriarNFe of 990 items over build, sign, validate
AtivoComoOsTerminais	sobre_referencia	<=	1.2	NFE.Ativo by a running monitor over the C program's answer
BM_DpsLer	vezes_o_par	>=	10	national DPS read, times as fast as the peer
BM_NfseLer	vezes_o_par	>=	10	national NFS-e read, times as fast as the peer
BM_DpsEscrever	vezes_o_par	>=	10	national DPS written, times as fast as the peer
BM_NfseEscrever	vezes_o_par	>=	10	national NFS-e written, times as fast as the peer
BM_Validar_ContraLibXml2/10	razao	<=	0.8	validation of 10 items over libxml2's streaming validation
BM_Validar_ContraLibXml2/100	razao	<=	0.8	validation of 100 items over libxml2's streaming validation
BM_Validar_ContraLibXml2/990	razao	<=	0.8	validation of 990 items over libxml2's streaming validation
BM_Validar_ContraLeitorDeTexto/10	razao	<=	0.8	validation of 10 items over libxml2's text reader with the schema
BM_Validar_ContraLeitorDeTexto/100	razao	<=	0.8	validation of 100 items over libxml2's text reader with the schema
BM_Validar_ContraLeitorDeTexto/990	razao	<=	0.8	validation of 990 items over libxml2's text reader with the schema
BM_NFe990ItensGerarXmlContraLibXml2	razao	<=	0.5	writing 990 items to text over libxml2's validation
CriarEnviarNFCeHomologacao	envio_sobre_criacao	<=	2	NFC-e send over its build alone, interleaved
CriarEnviarNFCeHomologacao	envio_ms	<=	10	NFC-e send median, ms (idle machine)
METAS
