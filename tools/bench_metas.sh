#!/usr/bin/env bash
# tools/bench_metas.sh LOG — after `make bench`: every figure the speed work is held to, read from
# the benchmarks' output in LOG (the counters they print in the same run), beside its aim.
# A row names the benchmark program, the benchmark (the start of its output line), the counter,
# "<=" or ">=" and the aim (or "-" and "-": a figure printed beside the others for what it is,
# held to no aim), the figure's words and, for a figure over a crash-safe floor measured in the
# same rounds, the floor's counter on the same line. The rows of the program "pares" are the peers
# timed beside our figure in the same run (tools/medir_pares.py). A row whose figure the run did
# not measure (its program crashed or was skipped, its benchmark or counter is missing, its peer
# or its floor did not run) fails, and the script ends non-zero naming every such row: an aim is
# never passed unmeasured. An aim measured and not met is shown as such (the figures move with the
# machine's load) and does not fail. Each row shows the machine's load average its figure was
# taken at, and its floor.
set -euo pipefail
log=${1:?usage: bench_metas.sh LOG}
awk -F'\t' -v saida="$log" '
  function valor(linha, contador,    n, i, campos, par, v) {
    n = split(linha, campos, /[ \t]+/)
    for (i = 1; i <= n; i++) {
      if (index(campos[i], contador "=") != 1) continue
      v = substr(campos[i], length(contador) + 2)
      # (a cut or non-number value, "nan" among them, is no figure: the row fails naming it)
      if (v !~ /^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?[kMmu]?$/) {
        ilegivel = contador "=" v
        return ""
      }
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
      if (linha ~ /^== /) {
        carga_do_programa = ""
        if (match(linha, / carga=[0-9.]+/)) carga_do_programa = substr(linha, RSTART + 7, RLENGTH - 7)
        sub(/ carga=.*/, "", linha)
        sub(/^== /, "", linha)
        n = split(linha, partes, "/"); programa = partes[n]; continue
      }
      linhas[++total] = linha
      programas[total] = programa
      cargas[total] = carga_do_programa
    }
    printf "%-84s %12s %10s %6s %10s  %s\n", "figure (benchmark counter)", "measured", "aim", "load", "floor", ""
    falhas = 0
  }
  /^#/ || NF < 6 { next }
  {
    achado = ""; carga = "-"; motivo = ""; piso = ""; ilegivel = ""
    for (i = 1; i <= total; i++)
      if (programas[i] == $1 && index(linhas[i], $2) == 1 && substr(linhas[i], length($2) + 1, 1) ~ /[ \/]/) {
        if (match(linhas[i], /((peer|floor) )?not run.*/)) motivo = substr(linhas[i], RSTART)
        achado = valor(linhas[i], $3)
        if (achado == "") continue
        if ($7 != "") piso = valor(linhas[i], $7)
        if ($7 != "" && piso == "" && ilegivel != "") motivo = "unreadable floor (" ilegivel ")"
        carga = valor(linhas[i], "carga")
        if (carga == "") carga = cargas[i]
        if (carga == "") carga = "-"
        break
      }
    rotulo = $6 " (" $3 ")"
    meta = ($4 == "-") ? "-" : $4 " " $5
    # (a figure over a floor stands only with its floor measured beside it)
    if (achado != "" && $7 != "" && (piso == "" || piso <= 0)) {
      achado = ""
      if (motivo == "") motivo = "floor not run (no " $7 ")"
    }
    if (achado == "") {
      if (motivo == "" && ilegivel != "") motivo = "unreadable figure (" ilegivel ")"
      if (motivo == "") motivo = ($1 == "pares") ? "peer not run" : "not run"
      sem_figura[++falhas] = $1 " " $2 " " $3 ": " motivo
      printf "%-84s %12s %10s %6s %10s  %s\n", rotulo, "-", meta, "-", "-", "FAILED: " motivo
      next
    }
    coluna_do_piso = ($7 != "") ? sprintf("%.3f", piso) : "-"
    if ($4 == "-") estado = "beside, no aim"
    else estado = (($4 == "<=") ? (achado <= $5 + 0) : (achado >= $5 + 0)) ? "met" : "NOT MET"
    printf "%-84s %12.3f %10s %6s %10s  %s\n", rotulo, achado, meta, carga, coluna_do_piso, estado
  }
  END {
    if (falhas == 0) exit 0
    printf "%d figure(s) held to an aim not measured in this run:\n", falhas
    for (i = 1; i <= falhas; i++) printf "  %s\n", sem_figura[i]
    exit 1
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
pares	cob_remessa400_sobre_processo_e_piso	razao	<=	1.5	COB.remessa of 10,000 titles, CNAB 400, over the remittance in the process plus its floor (ms)	piso_ms
orvo_monitor_inicio_bench	Remessa10000TitulosMemoria/cnab400_fresco	retida_MiB	<=	5	COB.remessa of 10,000 titles by a fresh monitor: idle MiB after over its idle after the start
orvo_monitor_inicio_bench	Remessa10000TitulosMemoria/cnab400_fresco	retida_anonima_MiB	<=	5	the same, the program's own memory only (without the file pages of code and tables)
orvo_monitor_inicio_bench	PastaComOutrosArquivos	ativo_cheia_sobre_vazia	-	-	NFE.Ativo with 5,000 other files in the program folder over an empty folder (the disk's share in it)
orvo_monitor_inicio_bench	PastaComOutrosArquivos	ativo_sobre_a_referencia	<=	1.1	the same over the C program's own ratio in those folders, the floor (the intake's share)	referencia_cheia_sobre_vazia
orvo_monitor_inicio_bench	PastaComOutrosArquivos	fila_cheia_sobre_vazia	<=	1.1	100 queued terminals with 5,000 other files in the folder over an empty folder (time)
orvo_monitor_inicio_bench	AtivoComoOsTerminais	sobre_referencia	<=	1.2	NFE.Ativo by a running monitor over the C program's answer
orvo_monitor_inicio_bench	CobPdfPeloComando/pdf/1	sobre_piso	<=	1.5	slip PDF of 1 title through COB.pdf over its crash-safe floor, same rounds (floor ms)	piso_ms
pares	cob_pdf_1_pelo_comando	vezes_o_par	-	-	the same, times as fast as pyboleto (a peer writing to memory: no file, no flush)
pares	boleto_pdf_1_em_processo	vezes_o_par	>=	3	slip PDF of 1 title in the process, times as fast as pyboleto (same run)
pares	boleto_pdf_10_em_processo	vezes_o_par	>=	3	slip PDF of 10 titles in the process, times as fast as pyboleto (same run)
pares	lote_ginfes_50_rps_assinado	vezes_o_par	>=	2	Ginfes batch of 50 RPS signed in its envelope, times as fast as nfselib.ginfes unsigned
pares	lote_abrasf202_50_rps_assinados	vezes_o_par	>=	1	ABRASF 2.02 batch of 50 RPS each signed, validated, times as fast as nfselib's Betha unsigned
pares	nfe_ler	vezes_o_par	>=	10	NF-e read (the peers' test document), times as fast as nfelib (same run)
pares	nfe_escrever	vezes_o_par	>=	10	NF-e written back to its text, times as fast as nfelib (same run)
pares	danfe	vezes_o_par	>=	10	DANFE PDF from the XML, times as fast as BrazilFiscalReport (same run)
pares	dacte	vezes_o_par	>=	10	DACTE PDF from the XML, times as fast as BrazilFiscalReport (same run)
pares	damdfe	vezes_o_par	>=	10	DAMDFE PDF from the XML, times as fast as BrazilFiscalReport (same run)
pares	nfse_nacional_dps_ler	vezes_o_par	>=	10	national DPS read, times as fast as xsdata's classes (same run)
pares	nfse_nacional_dps_da_amostra_ler	vezes_o_par	>=	10	the sample DPS read, times as fast as xsdata's classes (same run)
pares	nfse_nacional_nfse_ler	vezes_o_par	>=	10	national NFS-e read, times as fast as xsdata's classes (same run)
pares	nfse_nacional_dps_escrever	vezes_o_par	>=	10	national DPS written, times as fast as xsdata's classes (same run)
pares	nfse_nacional_nfse_escrever	vezes_o_par	>=	10	national NFS-e written, times as fast as xsdata's classes (same run)
pares	assinar_nfce_4kb	vezes_o_par	>=	1	signing a 4 KB NFC-e (read, signed, written), times as fast as libxmlsec1 (same run)
pares	cnab_remessa400	vezes_o_par	>=	1	CNAB 400 remittance of 10,000 titles, times as fast as @banco-br/nodejs-cnab
pares	cnab_remessa240	vezes_o_par	>=	1	CNAB 240 remittance of 10,000 titles, times as fast as @banco-br/nodejs-cnab
pares	cnab_retorno400	vezes_o_par	>=	1	CNAB 400 return of 10,000 titles, times as fast as @banco-br/nodejs-cnab
pares	cnab_retorno240	vezes_o_par	>=	1	CNAB 240 return of 10,000 titles, times as fast as @banco-br/nodejs-cnab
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
