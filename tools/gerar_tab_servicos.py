#!/usr/bin/env python3
"""Writes the built-in NFS-e service table resources/data/TabServicos from the LC 116/2003
service list (lc116/lista_servicos.csv of the shared data folder).

The table is an INI text in Windows-1252: one section per sub-item named by the code's digits
("[0101]") holding the key "Descricao" with the sub-item's wording; vetoed sub-items keep
"(VETADO)". Usage: gerar_tab_servicos.py <lista_servicos.csv> <TabServicos>
"""
import csv
import sys


def main(origem: str, destino: str) -> None:
    linhas = []
    with open(origem, encoding="utf-8", newline="") as arquivo:
        leitor = csv.DictReader(arquivo, delimiter=";")
        for registro in leitor:
            codigo = "".join(c for c in registro["item"] if c.isdigit())
            descricao = " ".join(registro["descricao"].split())
            linhas.append(f"[{codigo}]\r\nDescricao={descricao}\r\n\r\n")
    with open(destino, "wb") as saida:
        saida.write("".join(linhas).encode("cp1252"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
