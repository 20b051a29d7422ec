#!/usr/bin/env bash
# tools/bench_metas.sh LOG — after `make bench`: every figure the speed work is held to, read from
# the benchmarks' output in LOG (the counters they print in the same run), beside its aim.
# A row names the benchmark program, the benchmark (the start of its output line), the counter,
# "<=" or ">=" and the aim.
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
    # Each line with the program whose output it is (the loop of `make bench` heads each with "== ").
    while ((getline linha < saida) > 0) {
      if (linha ~ /^== /) { n = split(linha, partes, "/"); programa = partes[n]; continue }
      linhas[++total] = linha
      programas[total] = programa
    }
    printf "%-84s %12s %10s  %s\n", "figure (benchmark counter)", "measured", "aim", ""
  }
  /^#/ || NF < 6 { next }
  {
    achado = ""
    for (i = 1; i <= total; i++)
      if (programas[i] == $1 && index(linhas[i], $2) == 1 && substr(linhas[i], length($2) + 1, 1) ~ /[ \/]/) {
        achado = valor(linhas[i], $3)
        if (achado != "") break
      }
    rotulo = $6 " (" $3 ")"
    if (achado == "") { printf "%-84s %12s %10s  %s\n", rotulo, "-", $4 " " $5, "not run"; next }
    cumprida = ($4 == "<=") ? (achado <= $5 + 0) : (achado >= $5 + 0)
    printf "%-84s %12.3f %10s  %s\n", rotulo, achado, $4 " " $5, cumprida ? "met" : "NOT MET"
  }
' <<'METAS'
# program	benchmark	counter	op	aim	figure
orvo_monitor_inicio_bench	InicioAtePrimeiraResposta	sobre_referencia	<=	2	start to the first answer over the small C program
orvo_monitor_inicio_bench	InicioAtePrimeiraResposta	mediana_ms	<=	100	start to the first answer, ms (idle machine)
orvo_monitor_inicio_bench	InicioAtePrimeiraResposta	parada_ms	<=	10	stop, ms
orvo_nfe_bench	BM_NFe1ItemLeiturasDeUmaThreadNova	primeiras_sobre_seguintes	<=	1.2	a new thread's first 300 reads over its later ones
orvo_monitor_nfe_bench	CriarNFe990ItensPeloManipulador	comando_sobre_construcao	<=	1.5	NFE.CriarNFe of 990 items over build, sign, validate
orvo_monitor_inicio_bench	TerminaisEnfileirados/100	comandos_por_s	>=	100	100 terminals' commands queued at once, answered per second
orvo_monitor_inicio_bench	Remessa10000TitulosMemoria/cnab400	retida_MiB	<=	10	COB.remessa of 10,000 titles, CNAB 400: idle MiB kept over idle before (peak in pico_MiB)
orvo_monitor_inicio_bench	Remessa10000TitulosMemoria/cnab240	retida_MiB	<=	10	COB.remessa of 10,000 titles, CNAB 240: idle MiB kept over idle before (peak in pico_MiB)
orvo_monitor_inicio_bench	CobPdfPeloComando/pdf/1	mediana_ms	<=	3.4	slip PDF of 1 title through COB.pdf, ms (a peer measured 3.4 ms)
orvo_boleto_reports_bench	BM_BoletoPdfEmProcesso/1	mediana_ms	<=	1.13	slip PDF of 1 title in the process, ms (3 times as fast as the peer)
orvo_nfse_bench	BM_LoteGinfesDe50RpsAssinadoNoEnvelope	ms_por_lote	<=	1.85	Ginfes batch of 50 RPS signed in its envelope, ms (twice as fast as the peer)
orvo_monitor_inicio_bench	AtivoComoOsTerminais	sobre_referencia	<=	1.2	NFE.Ativo by a running monitor over the C program's answer
orvo_nfse_bench	BM_DpsLer	vezes_o_par	>=	10	national DPS read, times as fast as the peer
orvo_nfse_bench	BM_NfseLer	vezes_o_par	>=	10	national NFS-e read, times as fast as the peer
orvo_nfse_bench	BM_DpsEscrever	vezes_o_par	>=	10	national DPS written, times as fast as the peer
orvo_nfse_bench	BM_NfseEscrever	vezes_o_par	>=	10	national NFS-e written, times as fast as the peer
orvo_dfe_bench	BM_Validar_ContraLibXml2/10	razao	<=	0.8	validation of 10 items over libxml2's streaming validation
orvo_dfe_bench	BM_Validar_ContraLibXml2/100	razao	<=	0.8	validation of 100 items over libxml2's streaming validation
orvo_dfe_bench	BM_Validar_ContraLibXml2/990	razao	<=	0.8	validation of 990 items over libxml2's streaming validation
orvo_dfe_bench	BM_Validar_ContraLeitorDeTexto/10	razao	<=	0.8	validation of 10 items over libxml2's text reader with the schema
orvo_dfe_bench	BM_Validar_ContraLeitorDeTexto/100	razao	<=	0.8	validation of 100 items over libxml2's text reader with the schema
orvo_dfe_bench	BM_Validar_ContraLeitorDeTexto/990	razao	<=	0.8	validation of 990 items over libxml2's text reader with the schema
orvo_nfe_bench	BM_NFe990ItensGerarXmlContraLibXml2	razao	<=	0.5	writing 990 items to text over libxml2's validation
orvo_monitor_nfe_bench	CriarEnviarNFCeHomologacao	envio_sobre_criacao	<=	2	NFC-e send over its build alone, interleaved
orvo_monitor_nfe_bench	CriarEnviarNFCeHomologacao	envio_ms	<=	10	NFC-e send median, ms (idle machine)
METAS
