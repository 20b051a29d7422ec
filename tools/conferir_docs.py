#!/usr/bin/env python3
"""Checks the README and the pages under docs/ as a reader and the tests rely on them:

- every relative link resolves: its file exists and, when it names a section (`#anchor`), the file
  has a heading with that anchor;
- every example form of the guides (a block fenced as "```ini <name>") and every answer they show
  as a block of its own ("```ini <name>" when it is INI-shaped, "```text <name>" otherwise) is read
  by a test through the program (a test source that reads the guides' forms names it), and each
  name is fenced once, so the tests find the form a user copies and hold the program's answer
  against the one the guide shows;
- a block of a guide that shows an answer of the monitor (its first line an "OK:" or "ERRO:"
  answer, an NFS-e result "Sucesso   = ...", a bank slip's "[Titulo1]") has such a name, unless it
  is the answer of the NFS-e send the paragraph before it gives
  (`NFSE.CriarEnviar("<full path of run/...>",1)`), which the guides' test reads by that command;
- every form the README tells a user to copy from a guide is there.

  conferir_docs.py ROOT     prints each fault with its file and line; fails when there is one
"""
import os
import re
import sys

# Pages another step writes (the NFS-e city catalogue, generated from the provider catalogue by its
# own program): a link to one is checked once the page is there.
PAGINAS_DE_OUTRO_GERADOR = {"docs/nfse-cities.md"}

# The test sources that read the guides' forms, and the reader they call.
PASTA_DOS_TESTES = "monitor/tests"
LEITOR = "FormularioDoLeiame("


def ancora(titulo):
    s = re.sub(r"[^\w\- ]", "", titulo.strip().lower())
    return s.replace(" ", "-")


def paginas(raiz):
    saida = ["README.md"]
    for pasta, _, arquivos in os.walk(os.path.join(raiz, "docs")):
        for a in sorted(arquivos):
            if a.endswith(".md"):
                saida.append(os.path.relpath(os.path.join(pasta, a), raiz))
    return sorted(saida)


def linhas_fora_de_cercas(texto):
    """(line number, line) of each line outside fenced blocks."""
    cerca = False
    for n, linha in enumerate(texto.split("\n"), 1):
        if linha.startswith("```"):
            cerca = not cerca
            continue
        if not cerca:
            yield n, linha


def ancoras(texto):
    vistas = {}
    for _, linha in linhas_fora_de_cercas(texto):
        m = re.match(r"^#{1,6} (.*)$", linha)
        if m:
            a = ancora(m.group(1))
            vezes = vistas.get(a, 0)
            vistas[a] = vezes + 1
            if vezes:
                vistas[a + "-" + str(vezes)] = 1
    return set(vistas)


def conferir_links(raiz, textos):
    faltas = []
    for pagina, texto in textos.items():
        for n, linha in linhas_fora_de_cercas(texto):
            sem_codigo = re.sub(r"`[^`]*`", "", linha)
            for alvo in re.findall(r"\]\(([^)\s]+)\)", sem_codigo):
                if re.match(r"^[a-z]+:", alvo):
                    continue  # an address outside the repository
                caminho, _, anc = alvo.partition("#")
                destino = os.path.normpath(os.path.join(os.path.dirname(pagina), caminho)) if caminho else pagina
                if destino not in textos:
                    if destino in PAGINAS_DE_OUTRO_GERADOR and not os.path.exists(os.path.join(raiz, destino)):
                        continue
                    if not destino.endswith(".md") and os.path.exists(os.path.join(raiz, destino)):
                        continue  # a file or folder of the tree
                    faltas.append("%s:%d: link to %s: no such file" % (pagina, n, alvo))
                    continue
                if anc and anc not in ancoras(textos[destino]):
                    faltas.append("%s:%d: link to %s: %s has no section with that anchor" % (pagina, n, alvo, destino))
    return faltas


def conferir_formularios(raiz, textos):
    faltas = []
    lidos = ""
    pasta = os.path.join(raiz, PASTA_DOS_TESTES)
    for a in sorted(os.listdir(pasta)):
        if a.endswith((".cpp", ".h")):
            fonte = open(os.path.join(pasta, a), encoding="utf-8").read()
            if LEITOR in fonte:
                lidos += fonte
    onde = {}
    for pagina, texto in textos.items():
        if not pagina.startswith("docs/guides/"):
            continue
        for n, linha in enumerate(texto.split("\n"), 1):
            m = re.match(r"^```(?:ini|text) (\S+)$", linha)
            if not m:
                continue
            nome = m.group(1)
            if nome in onde:
                faltas.append("%s:%d: the form %s is fenced already in %s" % (pagina, n, nome, onde[nome]))
            onde[nome] = "%s:%d" % (pagina, n)
            if '"%s"' % nome not in lidos:
                faltas.append("%s:%d: no test in %s reads the form %s" % (pagina, n, PASTA_DOS_TESTES, nome))
    for pagina, texto in textos.items():
        for n, linha in enumerate(texto.split("\n"), 1):
            for nome, guia in re.findall(r"```ini ([^$\s]+)\$[^\n]*?(docs/guides/\S+\.md)", linha):
                if nome not in onde or not onde[nome].startswith(guia + ":"):
                    faltas.append("%s:%d: %s has no form %s to copy" % (pagina, n, guia, nome))
    return faltas


# The first line of a block that shows an answer of the monitor.
PRIMEIRA_LINHA_DE_RESPOSTA = re.compile(r"^(?:(?:OK|ERRO): |OK:$|Sucesso +=|\[Titulo\d+\]$)")
# The command whose answer the guides' test takes from the block after it.
ENVIO_DE_NFSE_LIDO = '`NFSE.CriarEnviar("<full path of run/'


def conferir_respostas_sem_nome(textos):
    faltas = []
    for pagina, texto in textos.items():
        if not pagina.startswith("docs/guides/"):
            continue
        linhas = texto.split("\n")
        n = 0
        while n < len(linhas):
            if not linhas[n].startswith("```"):
                n += 1
                continue
            fim = n + 1
            while fim < len(linhas) and not linhas[fim].startswith("```"):
                fim += 1
            corpo = [l for l in linhas[n + 1:fim] if l.strip()]
            if linhas[n].strip() == "```" and corpo and PRIMEIRA_LINHA_DE_RESPOSTA.match(corpo[0].strip()):
                # The paragraph before the block (a blank line may stand between them).
                k = n - 1
                while k >= 0 and not linhas[k].strip():
                    k -= 1
                antes = []
                while k >= 0 and linhas[k].strip():
                    antes.append(linhas[k])
                    k -= 1
                if ENVIO_DE_NFSE_LIDO not in " ".join(antes):
                    faltas.append("%s:%d: an answer shown in a block without a name (fence it as "
                                  "\"```text <name>\" or \"```ini <name>\" and hold it against the program's "
                                  "answer in a test)" % (pagina, n + 1))
            n = fim + 1
    return faltas


def main():
    raiz = sys.argv[1]
    textos = {p: open(os.path.join(raiz, p), encoding="utf-8").read() for p in paginas(raiz)}
    faltas = conferir_links(raiz, textos) + conferir_formularios(raiz, textos) + conferir_respostas_sem_nome(textos)
    for f in faltas:
        print(f)
    return 1 if faltas else 0


if __name__ == "__main__":
    sys.exit(main())
