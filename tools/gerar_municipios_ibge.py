#!/usr/bin/env python3
"""Writes the built-in city lists resources/data/MunIBGE/MunIBGE-UF<state code>.txt from the
IBGE municipality table (ibge/municipios.csv of the shared data folder).

Each list holds the cities of one state, in the table's order (by name), one a line: the
seven-digit IBGE city code, a blank and the city's name, lines ended by CR LF, in
Windows-1252 as the city lists of a program folder ship, so a file can be copied into the
program's "MunIBGE" folder as it is. Usage: gerar_municipios_ibge.py <municipios.csv> <folder>
"""
import csv
import os
import sys


def main(origem: str, pasta: str) -> None:
    por_uf: dict[str, list[str]] = {}
    with open(origem, encoding="utf-8-sig", newline="") as arquivo:
        for registro in csv.DictReader(arquivo):
            codigo = registro["codigo_ibge"].strip()
            if len(codigo) != 7 or not codigo.isdigit():
                sys.exit(f"código IBGE inválido: {codigo!r}")
            por_uf.setdefault(registro["codigo_uf"].strip(), []).append(f"{codigo} {registro['nome'].strip()}\r\n")
    os.makedirs(pasta, exist_ok=True)
    for uf, linhas in sorted(por_uf.items()):
        with open(os.path.join(pasta, f"MunIBGE-UF{uf}.txt"), "wb") as saida:
            saida.write("".join(linhas).encode("cp1252"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
