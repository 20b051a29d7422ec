#!/usr/bin/env python3
"""Runs every shell line of the README and docs/development.md that names tests and fails when one
selects none: a `ctest ... -R <regex>` line is listed (`ctest -N`), a test program run with
`--gtest_filter` lists its cases (`--gtest_list_tests`). A line a reader copies must run tests.

  conferir_testes_da_documentacao.py ROOT BUILD
"""
import os
import re
import shlex
import subprocess
import sys

PAGINAS = ["README.md", "docs/development.md"]


def linhas_de_codigo(texto):
    """The lines inside the page's fenced blocks."""
    dentro = False
    for linha in texto.splitlines():
        if linha.strip().startswith("```"):
            dentro = not dentro
            continue
        if dentro:
            yield linha.strip()


def sem_ambiente(palavras):
    """The command's words after its leading NAME=value assignments, and those assignments."""
    ambiente = {}
    while palavras and re.match(r"^[A-Z_][A-Z0-9_]*=", palavras[0]):
        nome, valor = palavras.pop(0).split("=", 1)
        ambiente[nome] = valor
    return palavras, ambiente


def selecionados(palavras, ambiente, raiz, build):
    """How many tests the line selects; None when it names no tests."""
    env = dict(os.environ, **ambiente)
    if palavras[0] == "ctest" and "-R" in palavras:
        regex = palavras[palavras.index("-R") + 1]
        saida = subprocess.run(["ctest", "--test-dir", build, "-N", "-R", regex], capture_output=True, text=True,
                               env=env).stdout
        m = re.search(r"Total Tests: (\d+)", saida)
        return int(m.group(1)) if m else 0
    programa = palavras[0]
    if programa.startswith("./"):
        programa = programa[2:]
    if programa.startswith("build/") and programa.endswith("_tests"):
        caminho = os.path.join(build, programa[len("build/"):])
        if not os.access(caminho, os.X_OK):
            return 0
        filtros = [p for p in palavras[1:] if p.startswith("--gtest_filter=")]
        saida = subprocess.run([caminho, "--gtest_list_tests"] + filtros, capture_output=True, text=True, env=env,
                               cwd=raiz).stdout
        return sum(1 for l in saida.splitlines() if l.startswith("  "))
    return None


def main():
    raiz, build = sys.argv[1], sys.argv[2]
    falhas = []
    vistas = 0
    for pagina in PAGINAS:
        texto = open(os.path.join(raiz, pagina), encoding="utf-8").read()
        for linha in linhas_de_codigo(texto):
            try:
                palavras, ambiente = sem_ambiente(shlex.split(linha, comments=True))
            except ValueError:
                continue
            if not palavras:
                continue
            n = selecionados(palavras, ambiente, raiz, build)
            if n is None:
                continue
            vistas += 1
            if n == 0:
                falhas.append("%s: `%s` selects no test" % (pagina, linha))
    if vistas == 0:
        falhas.append("no line of %s names tests" % ", ".join(PAGINAS))
    for f in falhas:
        print(f)
    sys.exit(1 if falhas else 0)


if __name__ == "__main__":
    main()
