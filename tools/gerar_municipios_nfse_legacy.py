#!/usr/bin/env python3
"""Writes the municipality names of the older NFS-e component from the shared data folder.

  resources/data/nfse_legacy/MunicipiosNomes.txt   one "IBGE;Name/UF" line per municipality,
      ascending IBGE code, ASCII, LF.

The name is the IBGE list's name written as the older component's callers expect it: accents and
the cedilla dropped, an apostrophe turned into one blank (the elided article stands as a one-letter
word: "Alta Floresta D Oeste"), every word and every part of a hyphenated word capitalised, the
joining words included ("Rio De Janeiro", "Nao-Me-Toque"), one blank between words, then "/" and
the state's letters. A name the list gives with its former name in parentheses keeps the name
before them ("Augusto Severo (Campo Grande)" gives "Augusto Severo"): the older table is of the
edition before the renaming, like its other renamed rows below. The municipalities created after
that edition have no row; the rows below keep the older table's text as it stands.

Usage: gerar_municipios_nfse_legacy.py <shared data folder> <resources/data folder>
"""
import csv
import os
import sys
import unicodedata

# Municipalities newer than the older table's edition: no name, no TOM code.
SEM_LINHA = {1504752, 2206720, 4212650, 4220000, 5101837}

# Rows whose text the older table keeps as it stands, where the list's current name renders
# otherwise: two renamed municipalities and three spellings of the older table's own.
FIXOS = {
    1100130: "Machadinho Doeste/RO",
    2513653: "Santarem/PB",
    3145455: "Olhos-D Agua/MG",
    3515004: "Embu/SP",
    4317103: "Sant  Ana Do Livramento/RS",
}


def sem_acentos(texto):
    return "".join(c for c in unicodedata.normalize("NFD", texto) if not unicodedata.combining(c))


def nome_da_tabela(nome):
    nome = nome.split(" (")[0]
    nome = sem_acentos(nome).replace("'", " ")
    palavras = []
    for palavra in nome.split():
        partes = palavra.split("-")
        palavras.append("-".join(p[:1].upper() + p[1:].lower() for p in partes))
    texto = " ".join(palavras)
    if not all(c.isascii() and (c.isalpha() or c in " -") for c in texto):
        sys.exit(f"nome com caractere fora de letras, brancos e hífens: {nome!r}")
    return texto


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    dados, saida = sys.argv[1], sys.argv[2]
    with open(os.path.join(dados, "ibge", "estados.csv"), encoding="utf-8-sig", newline="") as f:
        estados = {linha["codigo_uf"]: linha["uf"] for linha in csv.DictReader(f)}
    linhas = {}
    with open(os.path.join(dados, "ibge", "municipios.csv"), encoding="utf-8", newline="") as f:
        for linha in csv.DictReader(f):
            codigo = int(linha["codigo_ibge"])
            if codigo in SEM_LINHA:
                continue
            linhas[codigo] = nome_da_tabela(linha["nome"]) + "/" + estados[linha["codigo_uf"]]
    faltam = set(FIXOS) - set(linhas)
    if faltam:
        sys.exit(f"linhas fixas sem município na lista: {sorted(faltam)}")
    linhas.update(FIXOS)
    destino = os.path.join(saida, "nfse_legacy", "MunicipiosNomes.txt")
    os.makedirs(os.path.dirname(destino), exist_ok=True)
    with open(destino, "w", encoding="ascii", newline="\n") as f:
        for codigo in sorted(linhas):
            f.write(f"{codigo};{linhas[codigo]}\n")


if __name__ == "__main__":
    main()
