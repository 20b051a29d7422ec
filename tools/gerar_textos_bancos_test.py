#!/usr/bin/env python3
"""Checks the writer of the bank texts' headers: what a file of texts becomes, and that a file
that is cut, misspelt or ambiguous stops the build naming the file and the line."""
import os
import subprocess
import sys
import tempfile

GERADOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gerar_textos_bancos.py")


def gerar(texto):
    with tempfile.TemporaryDirectory() as pasta:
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
# four escapes kept, a trailing blank and accented letters kept, an empty description allowed.
rc, erro, h = gerar(
    "# Banco de teste\n"
    "\n"
    "@motivos kMotivos\n"
    "01\t01-Código \"inválido\" \n"
    "7\tAgencia\\\\Conta\\r\\n\tfim\n"
    "@textos kTextos\n"
    "P5\tP5-QR Code\n"
    "@ocorrencias kOcorrencias\n"
    "toRetornoRegistroConfirmado\t02\t02-Entrada Confirmada\n"
    "toRemessaBaixar\t02\n")
conferir(rc == 0, "a valid file was refused: " + erro)
if h is not None:
    for esperado in [
        "namespace orvo::boleto::textos::banco_teste {",
        "constexpr TMotivoBanco kMotivos[] = {",
        '    {1, "01-Código \\"inválido\\" "},',
        '    {7, "Agencia\\\\Conta\\r\\n\tfim"},',
        "constexpr TTextoDoCodigo kTextos[] = {",
        '    {"P5", "P5-QR Code"},',
        'constexpr auto kOcorrencias = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {',
        '    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},',
        '    {toRemessaBaixar, "02", ""},',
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
    ("@motivos kA\n@motivos kB\n01\tB\n", "kA", "a table with no rows"),
]
for texto, onde, caso in casos:
    rc, erro, h = gerar(texto)
    conferir(rc == 1 and onde in erro and h is None, "%s: rc=%d, %r" % (caso, rc, erro))

if falhas:
    print("\n".join(falhas))
    sys.exit(1)
print("the bank texts' headers are written as the files say")
