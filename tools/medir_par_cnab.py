#!/usr/bin/python3
"""Times a Node.js peer writing CNAB remittances and reading CNAB returns of 10,000 titles, in the
same sitting as orvo_boleto_bench's BM_RemessaBB and BM_RetornoBB, and prints both and their ratio.

The peer is @banco-br/nodejs-cnab (the version pinned below), which lays each record out from the
YAML layouts of @banco-br/cnab_yaml. It is installed by this script with Debian's npm into a cache
folder of its own (ORVO_PAR_CNAB_DIR, else ~/.cache/orvo-par-cnab) the first time; node and npm
come from Debian's nodejs and npm packages (not in packages.txt: the build and the tests do not use
them).

  tools/medir_par_cnab.py BENCH [ROUNDS]

BENCH is orvo_boleto_bench of a Release build (`make bench` makes build-bench/boleto/orvo_boleto_bench).
Each round runs the peer once (every job timed several times in one Node.js process, the median
taken) and then the benchmark once; the ratio printed is the median over the rounds of each
round's ratio (default 3 rounds). What each side does:

- CNAB 400 remittance: ours, Banco do Brasil; the peer's own helper for a CNAB 400 file, on the
  Bradesco layout (its Banco do Brasil layout has no trailer record, so its helper fails there).
- CNAB 240 remittance: ours, Banco do Brasil (segments P and Q, with the records a bank takes);
  the peer's helper for a CNAB 240 file (segments P and Q) on the Banrisul layout, the only one it
  has whole.
- CNAB 400 return: both read the same Banco do Brasil file of 10,000 details; the peer cuts every
  line into its fields (strings), ours reads each title, its occurrence and amounts.
- CNAB 240 return: ours reads the whole Banco do Brasil file (segments T and U); the peer is given
  its 20,000 segment lines alone, cut by the Caixa segment T and U layouts (it has no header or
  trailer layouts for a return).
A job of the peer whose text has not the record count it should is reported as failed, not timed.
"""

import json
import os
import pathlib
import statistics
import subprocess
import sys

PACOTE = "@banco-br/nodejs-cnab@0.2.0"
TITULOS = 10000

# The peer's side: prints one JSON object, each job's median milliseconds (or its error).
PAR_JS = r"""
const { helperGenerateRemessaCNAB400, helperGenerateRemessaCNAB240, parseRemessaCnab } =
  require('@banco-br/nodejs-cnab');
const TITULOS = Number(process.argv[2]);
const VEZES = Number(process.argv[3]);

function pad(n, w) { return String(n).padStart(w, '0'); }
function linha(largura, campos) {
  const l = Array(largura).fill(' ');
  for (const [col, texto] of campos) for (let i = 0; i < texto.length; i++) l[col - 1 + i] = texto[i];
  return l.join('');
}

const dados = {
  codigo_inscricao: 2, numero_inscricao: '11222333000181', codigo_convenio: '1234567',
  agencia: '1234', conta_corrente: '56789', conta_corrente_dv: '0', nome_empresa: 'Empresa de Teste',
  data_geracao: new Date(2025, 0, 10), numero_sequencial_arquivo: 1,
  detalhe_segmento: [],
};
for (let i = 0; i < TITULOS; i++) {
  dados.detalhe_segmento.push({
    nosso_numero: String(i + 1), numero_documento: String(i + 1), uso_empresa: '',
    mensagem: '', vencimento: new Date(2025, 2, 10 + (i % 400)), valor_titulo: 10 + i * 0.37,
    data_emissao: new Date(2025, 0, 10), sacado_numero_inscricao: '12345678909',
    nome: 'Cliente ' + i, logradouro: 'Rua A', bairro: 'Centro', cep: '70000000',
    cidade: 'Brasilia', estado: 'DF',
  });
}

let ret400 = linha(400, [[1, '02RETORNO'], [27, '12345000567890'], [77, '001'], [95, '100125'],
                         [150, '1234567']]) + '\r\n';
const base400 = linha(400, [[1, '7'], [107, '1706'], [111, '100325'], [147, '1003250000000001050']]);
for (let i = 0; i < TITULOS; i++)
  ret400 += base400.slice(0, 70) + pad(i, 10) + base400.slice(80) + '\r\n';
ret400 += '9' + ' '.repeat(399) + '\r\n';
const nomes400 = ['header_arquivo'].concat(Array(TITULOS).fill('detalhe'), ['trailer_arquivo']);

let seg240 = '';
let registro = 0;
for (let i = 0; i < TITULOS; i++) {
  seg240 += linha(240, [[1, '00100013' + pad(++registro, 5) + 'T 06'], [38, '123456' + pad(i + 1, 5)],
                        [58, '7' + pad(i + 1, 9)], [74, '05032025' + pad(15050 + i, 15)],
                        [106, 'SEU' + (i + 1)], [199, '000000000000250']]) + '\r\n';
  seg240 += linha(240, [[1, '00100013' + pad(++registro, 5) + 'U 06'], [18, '000000000000050'],
                        [78, pad(15100 + i, 15)], [93, pad(15000 + i, 15)],
                        [138, '0603202507032025']]) + '\r\n';
}
const nomes240 = [];
for (let i = 0; i < TITULOS; i++) nomes240.push('detalhe_segmento_t', 'detalhe_segmento_u');

const trabalhos = {
  remessa400: [() => helperGenerateRemessaCNAB400(dados, '237'), TITULOS + 2],
  remessa240: [() => helperGenerateRemessaCNAB240(dados, '041'), 2 * TITULOS + 4],
  retorno400: [() => parseRemessaCnab(nomes400, 400, '001', ret400), TITULOS + 2],
  retorno240: [() => parseRemessaCnab(nomes240, 240, '104', seg240), 2 * TITULOS],
};

// The records a job's result holds: the lines of a remittance's text, the objects of a return.
function registros(r) {
  if (typeof r === 'string') return r.split('\n').length;
  if (Array.isArray(r)) return r.filter((o) => o && Object.keys(o).length > 0).length;
  return -1;
}

const saida = {};
for (const [nome, [trabalho, esperados]] of Object.entries(trabalhos)) {
  const achados = registros(trabalho());
  if (achados !== esperados) {
    saida[nome] = { erro: `${achados} records, ${esperados} expected` };
    continue;
  }
  const medidas = [];
  for (let v = 0; v < VEZES; v++) {
    const inicio = process.hrtime.bigint();
    trabalho();
    medidas.push(Number(process.hrtime.bigint() - inicio) / 1e6);
  }
  medidas.sort((a, b) => a - b);
  saida[nome] = { ms: medidas[Math.floor(medidas.length / 2)] };
}
console.log(JSON.stringify(saida));
"""

# The benchmark of ours beside each job of the peer.
NOSSOS = {
    "remessa400": "BM_RemessaBB/cnab400",
    "remessa240": "BM_RemessaBB/cnab240",
    "retorno400": "BM_RetornoBB/cnab400",
    "retorno240": "BM_RetornoBB/cnab240",
}


def pasta_do_par() -> pathlib.Path:
    pasta = os.environ.get("ORVO_PAR_CNAB_DIR")
    if pasta:
        return pathlib.Path(pasta)
    return pathlib.Path.home() / ".cache" / "orvo-par-cnab"


def instalar_par(pasta: pathlib.Path) -> None:
    if (pasta / "node_modules" / "@banco-br" / "nodejs-cnab" / "package.json").exists():
        return
    pasta.mkdir(parents=True, exist_ok=True)
    subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", str(pasta), PACOTE],
                   check=True, stdout=subprocess.DEVNULL, timeout=600)


def rodar_par(pasta: pathlib.Path) -> dict:
    # The peer finds its layouts under ./node_modules: it runs in its own folder.
    script = pasta / "medir_par_cnab.js"
    script.write_text(PAR_JS, encoding="utf-8")
    saida = subprocess.run(["node", str(script), str(TITULOS), "3"], cwd=pasta, check=True,
                           capture_output=True, text=True, timeout=600)
    return json.loads(saida.stdout.strip().splitlines()[-1])


def rodar_nossos(bench: str) -> dict:
    saida = subprocess.run([bench, "--benchmark_filter=BM_RemessaBB|BM_RetornoBB", "--benchmark_format=json"],
                           check=True, capture_output=True, text=True, timeout=600)
    medidas = {}
    for b in json.loads(saida.stdout)["benchmarks"]:
        if b.get("error_occurred"):
            continue
        fator = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        medidas[b["name"]] = (b["real_time"] * fator, b.get("pico_MiB"), b.get("retida_MiB"))
    return medidas


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench = sys.argv[1]
    rodadas = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    pasta = pasta_do_par()
    instalar_par(pasta)
    par = {nome: [] for nome in NOSSOS}
    nossos = {nome: [] for nome in NOSSOS}
    razoes = {nome: [] for nome in NOSSOS}
    memoria = {}
    erros = {}
    for _ in range(rodadas):
        do_par = rodar_par(pasta)
        dos_nossos = rodar_nossos(bench)
        for nome, benchmark in NOSSOS.items():
            medida_par = do_par.get(nome, {})
            if "erro" in medida_par:
                erros[nome] = medida_par["erro"]
            if benchmark not in dos_nossos:
                erros[nome] = f"{benchmark} did not run"
            if nome in erros:
                continue
            ms, pico, retida = dos_nossos[benchmark]
            par[nome].append(medida_par["ms"])
            nossos[nome].append(ms)
            razoes[nome].append(medida_par["ms"] / ms)
            memoria[nome] = (pico, retida)
    print(f"{'job (10,000 titles)':<22}{'ours ms':>10}{'peer ms':>11}{'times':>9}{'peak MiB':>10}{'held MiB':>10}")
    for nome in NOSSOS:
        if nome in erros:
            print(f"{nome:<22}failed: {erros[nome]}")
            continue
        pico, retida = memoria[nome]
        print(f"{nome:<22}{statistics.median(nossos[nome]):>10.2f}{statistics.median(par[nome]):>11.1f}"
              f"{statistics.median(razoes[nome]):>9.1f}{pico or 0:>10.1f}{retida or 0:>10.1f}")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
