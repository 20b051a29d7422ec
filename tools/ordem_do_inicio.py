#!/usr/bin/env python3
"""Writes the list of the program's functions its start runs, in the order they first run.

    tools/ordem_do_inicio.py PROGRAMA [SAIDA]
    tools/ordem_do_inicio.py --conferir PROGRAMA [LISTA]

Starts PROGRAMA (a Release orvo_monitor, as `make bench` builds it) under valgrind's lackey in a
new program folder whose settings name only the console's port, as a point-of-sale program
starts it, sends it "NFE.Ativo" once it says "Aguardando comandos", and stops it when the answer
is in place. Every block of code the program ran until then is named after the function it lies
in (the program's symbol table), and the functions are written one a line, in the order each
first ran (SAIDA, by default monitor/ordem_do_inicio.txt beside this folder). The linker places
those functions together, in that order, at the start of the program's code (monitor's
CMakeLists.txt), so that the code the start reads in falls in as few pages as it can.

A name the program no longer has is skipped by the linker: a stale list costs speed, never the
link. Make the list again after changes to what the start runs.

--conferir checks a program the build linked (any build type): it has the start's code section,
and every function of the list that the program has lies in it (a name standing for no section,
as a compiler's alias would, places nothing and is reported). The C runtime's entry point
(`_start`) lies in an object with no section of its own and stays where the C runtime puts it.
"""
import bisect
import os
import signal
import subprocess
import sys
import tempfile
import time

AGUARDANDO = b"Aguardando comandos"


def simbolos(programa, com_aliases_locais=False):
    """The program's functions: (sorted start addresses, [(start, end, names)]).

    A function can have several names at one address (a constructor's complete and base
    variants, an alias the compiler adds): all are kept, since its section is named after one of
    them only. The compiler's local aliases ("f.localalias") lie in the section of the function
    they alias, which has its own name there (kept only when `com_aliases_locais`).
    """
    saida = subprocess.run(["nm", "--defined-only", "-n", "-S", programa], check=True, capture_output=True,
                           text=True).stdout
    por_inicio = {}
    for linha in saida.splitlines():
        partes = linha.split()
        alias_local = partes[3].endswith(".localalias") if len(partes) == 4 else False
        if len(partes) != 4 or partes[2] not in "tTwWiI" or (alias_local and not com_aliases_locais):
            continue
        inicio, tamanho = int(partes[0], 16), int(partes[1], 16)
        if tamanho > 0:
            fim, nomes = por_inicio.setdefault(inicio, [inicio + tamanho, []])
            por_inicio[inicio][0] = max(fim, inicio + tamanho)
            nomes.append(partes[3])
    funcoes = sorted((inicio, fim, nomes) for inicio, (fim, nomes) in por_inicio.items())
    return [f[0] for f in funcoes], funcoes


def base_do_programa(pid, programa):
    """Where the program's file is mapped in process `pid` (its first mapping, offset 0)."""
    real = os.path.realpath(programa)
    with open(f"/proc/{pid}/maps") as mapas:
        for linha in mapas:
            partes = linha.split()
            if len(partes) >= 6 and os.path.realpath(partes[5]) == real and int(partes[2], 16) == 0:
                return int(partes[0].split("-")[0], 16)
    raise SystemExit(f"{programa} is not mapped in process {pid}")


def esperar(condicao, segundos, o_que):
    fim = time.monotonic() + segundos
    while not condicao():
        if time.monotonic() > fim:
            raise SystemExit(f"no {o_que} after {segundos} s")
        time.sleep(0.01)


def blocos_do_inicio(programa, pasta, registro):
    """Runs the program to its first answer; the trace's length then and the program's base."""
    with open(os.path.join(pasta, "Vestrel_DFe.ini"), "w", newline="") as ini:
        ini.write("[VestrelNFe]\r\nPorta_Console=0\r\n")
    processo = subprocess.Popen(
        # (each block of code a superblock of its own: by default the translator carries a block on
        # into the code a direct jump or call leads to, which then never shows as a block's start)
        ["valgrind", "--tool=lackey", "--trace-superblocks=yes", "--vex-guest-chase=no", f"--log-file={registro}",
         os.path.realpath(programa)], cwd=pasta, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        lido = b""
        while AGUARDANDO not in lido:
            bloco = os.read(processo.stdout.fileno(), 4096)
            if not bloco:
                raise SystemExit(f"the program never waited for commands: {lido.decode(errors='replace')}")
            lido += bloco
        base = base_do_programa(processo.pid, programa)
        with open(os.path.join(pasta, "ENTNFE.tmp"), "w") as comando:
            comando.write("NFE.Ativo")
        os.rename(os.path.join(pasta, "ENTNFE.tmp"), os.path.join(pasta, "ENTNFE.TXT"))
        resposta = os.path.join(pasta, "SAINFE.TXT")
        esperar(lambda: os.path.exists(resposta), 120, "answer to NFE.Ativo")
        with open(resposta, "rb") as arquivo:
            texto = arquivo.read()
        if texto != b"OK: Ativo\r\n":
            raise SystemExit(f"unexpected answer: {texto!r}")
        tamanho = os.path.getsize(registro)
    finally:
        processo.send_signal(signal.SIGTERM)
        # (its panel read meanwhile: a program whose output is full cannot end)
        processo.communicate(timeout=120)
    return tamanho, base


def ordem(programa, registro, tamanho, base):
    inicios, funcoes = simbolos(programa)
    vistos, lista = set(), []
    with open(registro, "rb") as trilha:
        for linha in trilha.read(tamanho).splitlines():
            if not linha.startswith(b"SB "):
                continue
            endereco = int(linha[3:], 16) - base
            i = bisect.bisect_right(inicios, endereco) - 1
            if i < 0 or endereco >= funcoes[i][1]:
                continue
            for nome in funcoes[i][2]:
                if nome not in vistos:
                    vistos.add(nome)
                    lista.append(nome)
    return lista


LISTA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "monitor",
                                     "ordem_do_inicio.txt"))
FORA_DE_SECOES = {"_start"}


def secao_do_inicio(programa):
    """The start's code section of the program: (start, end), or None."""
    saida = subprocess.run(["readelf", "-SW", programa], check=True, capture_output=True, text=True).stdout
    for linha in saida.splitlines():
        partes = linha.replace("[ ", "[").split()
        if len(partes) > 5 and partes[1] == ".text.inicio":
            inicio = int(partes[3], 16)
            return inicio, inicio + int(partes[5], 16)
    return None


def conferir(programa, lista):
    secao = secao_do_inicio(programa)
    if secao is None:
        return [f"{programa} has no .text.inicio section: the start's order was not applied at its link"]
    enderecos = {}
    for inicio, _, nomes in simbolos(programa, com_aliases_locais=True)[1]:
        for nome in nomes:
            enderecos.setdefault(nome, []).append(inicio)
    with open(lista) as arquivo:
        nomes = [linha.strip() for linha in arquivo if linha.strip()]
    falhas = [f"{nome} is not placed with the start's code" for nome in nomes
              if nome in enderecos and nome not in FORA_DE_SECOES
              and not any(secao[0] <= e < secao[1] for e in enderecos[nome])]
    if "main" not in nomes:
        falhas.append(f"{lista} does not name main")
    return falhas


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--conferir":
        if len(sys.argv) not in (3, 4):
            raise SystemExit(__doc__)
        falhas = conferir(sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else LISTA)
        for falha in falhas:
            print(falha, file=sys.stderr)
        sys.exit(1 if falhas else 0)
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    programa = sys.argv[1]
    saida = sys.argv[2] if len(sys.argv) == 3 else LISTA
    with tempfile.TemporaryDirectory(prefix="orvo-ordem-") as pasta:
        registro = os.path.join(pasta, "..", os.path.basename(pasta) + ".lackey")
        try:
            tamanho, base = blocos_do_inicio(programa, pasta, registro)
            lista = ordem(programa, registro, tamanho, base)
        finally:
            if os.path.exists(registro):
                os.remove(registro)
    if not lista:
        raise SystemExit("no function of the program ran: is it the program the trace ran?")
    with open(saida, "w") as arquivo:
        arquivo.write("".join(nome + "\n" for nome in lista))
    print(f"{len(lista)} functions written to {saida}")


if __name__ == "__main__":
    main()
