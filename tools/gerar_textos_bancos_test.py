#!/usr/bin/env python3
"""Checks the writer of the bank texts' headers: what a file of texts becomes, and that a file
that is cut, misspelt or ambiguous stops the build naming the file and the line."""
import os
import subprocess
import sys
import tempfile

GERADOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gerar_textos_bancos.py")


def gerar(texto, outros=None):
    with tempfile.TemporaryDirectory() as pasta:
        for nome, conteudo in (outros or {}).items():
            with open(os.path.join(pasta, nome), "w", encoding="utf-8", newline="") as f:
                f.write(conteudo)
        entrada = os.path.join(pasta, "banco_teste.txt")
        saida = os.path.join(pasta, "sub", "banco_teste.h")
        with open(entrada, "w", encoding="utf-8", newline="") as f:
            f.write(texto)
        r = subprocess.run([sys.executable, GERADOR, entrada, saida], capture_output=True, text=True)
        cabecalho = open(saida, encoding="utf-8").read() if os.path.exists(saida) else None
        return r.returncode, r.stderr, cabecalho


falhas = []


def conferir(condicao, mensagem):
    if not condicao:
        falhas.append(mensagem)


# A file of each kind of table: the texts as written, quotes and backslashes escaped for C++, the
# escapes kept, a trailing blank (written \s) and accented letters kept, an empty description
# allowed.
rc, erro, h = gerar(
    "# Banco de teste\n"
    "\n"
    "@motivos kMotivos\n"
    "01\t01-Código \"inválido\"\\s\n"
    "7\tAgencia\\\\Conta\\r\\n\tfim\n"
    "@textos kTextos\n"
    "P5\tP5-QR Code\n"
    "@ocorrencias kOcorrencias\n"
    "toRetornoRegistroConfirmado\t02\t02-Entrada Confirmada\n"
    "toRemessaBaixar\t02\n"
    "@numeros kNumeros\n"
    "99\ttoRetornoRegistroRecusado\n")
conferir(rc == 0, "a valid file was refused: " + erro)
if h is not None:
    for esperado in [
        "namespace orvo::boleto::textos::banco_teste {",
        # the texts' bytes counted with each one's NUL: "Código" and "inválido" take two more
        "constexpr TMotivosCompactos<2, 44> kMotivos(",
        "    {{1}, {7}},",
        '    "01-Código \\"inválido\\" \\0"',
        '    "Agencia\\\\Conta\\r\\n\tfim");',
        "constexpr TTextosCompactos<1, 14> kTextos(",
        '    "P5\\0"',
        '    "P5-QR Code");',
        'constexpr auto kOcorrencias = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {',
        '    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},',
        '    {toRemessaBaixar, "02", ""},',
        "constexpr TOcorrenciasCompactas<1, 1> kNumeros(",
        "    {{99, toRetornoRegistroRecusado}},",
        '    "");',
    ]:
        conferir(esperado in h.split("\n"), "missing from the header: " + esperado)

# Each fault stops the build with the line it stands on; no header is written.
casos = [
    ("@motivos kA\nx1\tTexto\n", ":2:", "a reason code that is no number"),
    ("@motivos kA\n01\tUm\n1\tOutro\n", ":3:", "a reason code given twice"),
    ("@textos kA\nAA\tUm\nAA\tOutro\n", ":3:", "a letter code given twice"),
    ("@motivos kA\n01\n", ":2:", "a row without its text"),
    ("@motivos kA\n01\tTexto \\x41\n", ":2:", "an escape the format does not have"),
    ("01\tTexto\n", ":1:", "a row before any table"),
    ("@motivo kA\n01\tTexto\n", ":1:", "a misspelt kind of table"),
    ("@motivos kA\n01\tA\n@motivos kA\n02\tB\n", ":3:", "a table name given twice"),
    ("@ocorrencias kA\nRegistroConfirmado\t02\n", ":2:", "a value that is no occurrence"),
    ("@motivos kA\r\n01\tTexto\r\n", ":1:", "lines ended by CR LF (a text would keep the CR)"),
    ("@motivos kA\n01\tTexto \n", ":2:", "a raw trailing blank (an editor would take it away)"),
    ("@ocorrencias kA\ntoRemessaBaixar\t02\t\n", ":2:", "a trailing tab"),
    ("@motivos kA\n@motivos kB\n01\tB\n", "kA", "a table with no rows"),
]
for texto, onde, caso in casos:
    rc, erro, h = gerar(texto)
    conferir(rc == 1 and onde in erro and h is None, "%s: rc=%d, %r" % (caso, rc, erro))

# A bank's list on its family's: the base's rows in the base's order, the bank's wording where it
# differs, the codes it takes out missing, the codes it adds at the end; a base in the same file.
FAMILIA = ("@motivos kBase\n01\tUm\n02\tDois\n03\tTres\n@textos kLetras\nAA\tA\nAB\tB\n"
           "@ocorrencias kCodigos\ntoRetornoRegistroConfirmado\t02\t02-Entrada\ntoRetornoLiquidado\t06\t06-Liquidação\n"
           "toRetornoBaixado\t09\t09-Baixa\n"
           "@ocorrencias kDobrada\ntoRetornoLiquidado\t06\ntoRetornoLiquidadoPorConta\t06\n")
rc, erro, h = gerar(
    "@motivos kBanco = familia.kBase\n"
    "02\tDois, do banco\n"
    "03\n"
    "09\tNove\n"
    "@textos kBancoLetras = familia.kLetras\n"
    "@motivos kLocal\n05\tCinco\n"
    "@motivos kDoLocal = banco_teste.kLocal\n06\tSeis\n"
    "@ocorrencias kBancoCodigos = familia.kCodigos\n09\ntoRetornoLiquidadoPorConta\t06\t06-Por conta\n"
    "toRetornoTituloEmSer\t11\t11-Em ser\n",
    {"familia.txt": FAMILIA})
conferir(rc == 0, "a list on its family's was refused: " + erro)
if h is not None:
    linhas = h.split("\n")
    inicio = linhas.index("constexpr TMotivosCompactos<3, 23> kBanco(")
    conferir(linhas[inicio + 1:inicio + 5] == ["    {{1}, {2}, {9}},", '    "Um\\0"', '    "Dois, do banco\\0"', '    "Nove");'],
             "the bank's list on its family's: %r" % linhas[inicio + 1:inicio + 5])
    inicio = linhas.index("constexpr TTextosCompactos<2, 10> kBancoLetras(")
    conferir(linhas[inicio + 1:inicio + 5] == ['    "AA\\0"', '    "A\\0"', '    "AB\\0"', '    "B");'],
             "a list that is its family's whole: %r" % linhas[inicio + 1:inicio + 5])
    inicio = linhas.index("constexpr TMotivosCompactos<2, 11> kDoLocal(")
    conferir(linhas[inicio + 1:inicio + 4] == ["    {{5}, {6}},", '    "Cinco\\0"', '    "Seis");'],
             "a base in the same file: %r" % linhas[inicio + 1:inicio + 4])
    inicio = linhas.index('constexpr auto kBancoCodigos = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {')
    conferir(linhas[inicio + 1:inicio + 5] == ['    {toRetornoRegistroConfirmado, "02", "02-Entrada"},',
                                                '    {toRetornoLiquidadoPorConta, "06", "06-Por conta"},',
                                                '    {toRetornoTituloEmSer, "11", "11-Em ser"},', "}); });"],
             "a code table on its family's: %r" % linhas[inicio + 1:inicio + 5])

# A bank's list states only where it departs, from a base that is there and is a plain list of
# its kind.
casos_de_base = [
    ("@motivos kB = familia.kBase\n01\tUm\n", "repete a linha da base", "a row that repeats the base"),
    ("@motivos kB = familia.kBase\n07\n", "tira o código 07", "a code taken out that the base lacks"),
    ("@motivos kB = outra.kBase\n", "não existe", "a base in a file that is not there"),
    ("@motivos kB = familia.kNenhuma\n", "familia.kNenhuma", "a base the file does not have"),
    ("@motivos kB = familia.kLetras\n", "familia.kLetras", "a base of another kind"),
    ("@motivos kB = banco_teste.kC\n@motivos kC = familia.kBase\n", "banco_teste.kC", "a base that has a base"),
    ("@motivos kB = familia.kBase\n01\n02\n03\n", "fica sem linhas", "a list left with no rows"),
    ("@ocorrencias kB = familia.kBase\n", "familia.kBase", "a code table on a list"),
    ("@ocorrencias kB = familia.kDobrada\n", "mais de uma vez", "a base that gives a code twice"),
    ("@numeros kB = familia.kBase\n", ":1:", "a kind of table that takes no base"),
]
for texto, onde, caso in casos_de_base:
    rc, erro, h = gerar(texto, {"familia.txt": FAMILIA})
    conferir(rc == 1 and onde in erro and h is None, "%s: rc=%d, %r" % (caso, rc, erro))

if falhas:
    print("\n".join(falhas))
    sys.exit(1)
print("the bank texts' headers are written as the files say")
