#!/usr/bin/env python3
"""The older NFS-e component's municipality names are what tools/gerar_municipios_nfse_legacy.py
writes from the shared data: written again into a scratch folder, the file is byte for byte the
committed one (a hand edit that the generator does not know would be lost at the next run).

Usage: gerar_municipios_nfse_legacy_test.py <source folder> [<shared data folder>]"""
import filecmp
import os
import subprocess
import sys
import tempfile

fonte = sys.argv[1]
dados = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("ORVO_SHARED_DATA") or \
    os.path.join(os.path.dirname(os.path.abspath(fonte)), "shared", "data")
if not os.path.isdir(os.path.join(dados, "ibge")):
    sys.exit(f"shared data not found: looked in {dados} (set ORVO_SHARED_DATA)")
nome = os.path.join("nfse_legacy", "MunicipiosNomes.txt")
with tempfile.TemporaryDirectory() as saida:
    subprocess.run([sys.executable, os.path.join(fonte, "tools", "gerar_municipios_nfse_legacy.py"), dados, saida],
                   check=True)
    if not filecmp.cmp(os.path.join(saida, nome), os.path.join(fonte, "resources", "data", nome), shallow=False):
        sys.exit(f"written again from the shared data, resources/data/{nome} differs")
