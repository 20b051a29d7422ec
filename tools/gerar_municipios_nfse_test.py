#!/usr/bin/env python3
"""The built-in NFS-e municipality tables are what tools/gerar_municipios_nfse.py writes from the
shared data: written again into a scratch folder, both files are byte for byte the committed ones
(a hand edit of the table that the generator does not know would be lost at the next regeneration).
The municipalities with a system of their own name their own provider, whose section holds the
addresses the shared data has for them.

Usage: gerar_municipios_nfse_test.py <source folder> [<shared data folder>]"""
import configparser
import filecmp
import os
import subprocess
import sys
import tempfile

fonte = sys.argv[1]
dados = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("ORVO_SHARED_DATA") or \
    os.path.join(os.path.dirname(os.path.abspath(fonte)), "shared", "data")
with tempfile.TemporaryDirectory() as saida:
    subprocess.run([sys.executable, os.path.join(fonte, "tools", "gerar_municipios_nfse.py"), dados, saida],
                   check=True)
    diferentes = [nome for nome in ("ORVONFSEXSERVICOS.ini", os.path.join("nfse", "MunicipiosTOM.txt"))
                  if not filecmp.cmp(os.path.join(saida, nome), os.path.join(fonte, "resources", "data", nome),
                                     shallow=False)]
if diferentes:
    sys.exit("written again from the shared data, these differ from resources/data: " + ", ".join(diferentes))

# Municipality -> (provider, the provider section's keys that must be there, with their values).
PROPRIOS = {
    "3509502": ("ISSCampinas", {}),
    "2304400": ("ISSFortaleza", {
        "prorecepcionar": "https://iss.fortaleza.ce.gov.br/grpfor-iss/ServiceGinfesImplService",
        "homrecepcionar": "http://isshomo.sefin.fortaleza.ce.gov.br:80/grpfor-iss/ServiceGinfesImplService"}),
}
tabela = configparser.ConfigParser(interpolation=None, strict=False, comment_prefixes=(";",))
with open(os.path.join(fonte, "resources", "data", "ORVONFSEXSERVICOS.ini"), encoding="cp1252") as arquivo:
    tabela.read_file(arquivo)
erros = []
for codigo, (provedor, secao) in PROPRIOS.items():
    if tabela.get(codigo, "Provedor", fallback="") != provedor:
        erros.append(f"{codigo}: Provedor={tabela.get(codigo, 'Provedor', fallback='')}, not {provedor}")
    for chave, valor in secao.items():
        if tabela.get(provedor, chave, fallback="") != valor:
            erros.append(f"[{provedor}] {chave}={tabela.get(provedor, chave, fallback='')}, not {valor}")
if erros:
    sys.exit("\n".join(erros))
