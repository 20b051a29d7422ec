#!/usr/bin/env python3
"""The built-in NFS-e municipality tables are what tools/gerar_municipios_nfse.py writes from the
shared data: written again into a scratch folder, the three files are byte for byte the committed
ones (a hand edit of the table that the generator does not know would be lost at the next
regeneration). The municipalities with a system of their own name their own provider, whose section
holds the addresses the shared data has for them. The older component's city list names each
municipality and its state as the IBGE list does. Without the shared data folder only the checks of
the committed files run.

Usage: gerar_municipios_nfse_test.py <source folder> [<shared data folder>]"""
import configparser
import csv
import filecmp
import os
import re
import subprocess
import sys
import tempfile

fonte = sys.argv[1]
dados = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("ORVO_SHARED_DATA") or \
    os.path.join(os.path.dirname(os.path.abspath(fonte)), "shared", "data")
GERADOS = ("ORVONFSEXSERVICOS.ini", os.path.join("nfse", "MunicipiosTOM.txt"),
           os.path.join("nfse_legacy", "Cidades.ini"))
com_dados = os.path.isdir(os.path.join(dados, "nfse-municipios"))
if com_dados:
    with tempfile.TemporaryDirectory() as saida:
        subprocess.run([sys.executable, os.path.join(fonte, "tools", "gerar_municipios_nfse.py"), dados, saida],
                       check=True)
        diferentes = [nome for nome in GERADOS
                      if not filecmp.cmp(os.path.join(saida, nome), os.path.join(fonte, "resources", "data", nome),
                                         shallow=False)]
    if diferentes:
        sys.exit("written again from the shared data, these differ from resources/data: " + ", ".join(diferentes))
else:
    print(f"no shared data folder at {dados}: the tables are not written again")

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

# The older city list: CR LF lines in Windows-1252, one section per municipality, each with a
# provider, and the name and state of the IBGE list.
with open(os.path.join(fonte, "resources", "data", "nfse_legacy", "Cidades.ini"), "rb") as arquivo:
    bruto = arquivo.read()
if b"\n" in bruto.replace(b"\r\n", b""):
    sys.exit("Cidades.ini: a line not ended by CR LF")
cidades = configparser.ConfigParser(interpolation=None, strict=True, comment_prefixes=(";",))
cidades.optionxform = str
cidades.read_string(bruto.decode("cp1252"))
if not cidades.sections():
    sys.exit("Cidades.ini: no municipality")
sem_provedor = [codigo for codigo in cidades.sections() if not cidades.get(codigo, "Provedor", fallback="")]
if sem_provedor:
    sys.exit("Cidades.ini: sections without Provedor: " + ", ".join(sem_provedor))
# An address is a whole one (the provider files put it in place of %NomeURL_H%/%NomeURL_P%).
enderecos_ruins = [f"[{codigo}] {chave}={cidades.get(codigo, chave)}" for codigo in cidades.sections()
                   for chave in ("NomeURL_H", "NomeURL_P")
                   if cidades.has_option(codigo, chave)
                   and not re.match(r"https?://[^/\s]+", cidades.get(codigo, chave), re.IGNORECASE)]
if enderecos_ruins:
    sys.exit("Cidades.ini: addresses that are not whole:\n" + "\n".join(enderecos_ruins))
if com_dados:
    with open(os.path.join(dados, "ibge", "estados.csv"), encoding="utf-8-sig", newline="") as arquivo:
        estados = {linha["codigo_uf"]: linha["uf"] for linha in csv.DictReader(arquivo)}
    with open(os.path.join(dados, "ibge", "municipios.csv"), encoding="utf-8-sig", newline="") as arquivo:
        ibge = {linha["codigo_ibge"]: (linha["nome"], estados[linha["codigo_uf"]]) for linha in csv.DictReader(arquivo)}
    erros = [f"[{codigo}] {cidades.get(codigo, 'Nome', fallback='')}/{cidades.get(codigo, 'UF', fallback='')}, "
             f"IBGE {ibge.get(codigo)}" for codigo in cidades.sections()
             if (cidades.get(codigo, "Nome", fallback=""), cidades.get(codigo, "UF", fallback="")) != ibge.get(codigo)]
    if erros:
        sys.exit("Cidades.ini: names or states not those of the IBGE list:\n" + "\n".join(erros))
