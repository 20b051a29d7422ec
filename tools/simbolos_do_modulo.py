#!/usr/bin/env python3
"""The symbols a library loaded by the program at run time takes from the program.

    tools/simbolos_do_modulo.py --escrever MODULO EXTERNOS LISTA
    tools/simbolos_do_modulo.py --conferir PROGRAMA MODULO

The NFS-e family's library is linked with only the family's own code: every other function and
object it uses (the foundation, the settings, the log, the shell's core, the C++ runtime) is left
undefined in it and taken from the program when it is loaded, so the process holds one copy of
each.

--escrever reads MODULO's dynamic symbols and writes two files for the program's link: EXTERNOS, a
linker script naming each symbol MODULO leaves undefined (EXTERN: the linker pulls the archive
members that define them into the program even when the program itself never calls them), and
LISTA, the program's dynamic list: those symbols and every one MODULO defines, so that a function
or object both hold (an inline function's static, a template's instance, a type's information)
is the program's, not a second copy. Symbols with a version (the C library's) are the system
libraries' and are left out.

--conferir checks a program as linked: every symbol MODULO leaves undefined is defined by the
program's dynamic symbols or by a library the program is linked with; otherwise the load would
fail (or find the symbol in a library loaded later), and the names are printed.
"""
import os
import subprocess
import sys


def simbolos(arquivo, *opcoes):
    saida = subprocess.run(["nm", "-D", "--format=posix", *opcoes, arquivo], check=True, capture_output=True,
                           text=True).stdout
    for linha in saida.splitlines():
        partes = linha.split()
        if len(partes) >= 2:
            yield partes[0], partes[1]


def indefinidos(modulo):
    return sorted({nome for nome, tipo in simbolos(modulo, "--undefined-only") if "@" not in nome and tipo in "Uw"})


def definidos(arquivo):
    return {nome.split("@")[0] for nome, tipo in simbolos(arquivo, "--defined-only")}


def escrever_se_mudou(caminho, texto):
    try:
        with open(caminho, encoding="utf-8") as f:
            if f.read() == texto:
                return
    except FileNotFoundError:
        pass
    with open(caminho + ".tmp", "w", encoding="utf-8") as f:
        f.write(texto)
    os.replace(caminho + ".tmp", caminho)


def escrever(modulo, externos, lista):
    fora = indefinidos(modulo)
    dentro = sorted(n for n in definidos(modulo) if n != "orvo_familia_nfse")
    escrever_se_mudou(externos, "EXTERN(\n" + "".join(f"  {n}\n" for n in fora if not n.startswith("_ITM_")
                                                         and n not in ("__gmon_start__",)) + ")\n")
    escrever_se_mudou(lista, "{\n" + "".join(f'  "{n}";\n' for n in sorted(set(fora) | set(dentro))) + "};\n")


def bibliotecas_do_programa(programa):
    saida = subprocess.run(["ldd", programa], check=True, capture_output=True, text=True).stdout
    for linha in saida.splitlines():
        if "=>" in linha:
            caminho = linha.split("=>")[1].split("(")[0].strip()
            if caminho.startswith("/"):
                yield caminho


def conferir(programa, modulo):
    achados = definidos(programa)
    for biblioteca in bibliotecas_do_programa(programa):
        achados |= definidos(biblioteca)
    # Symbols a library may leave undefined by design (weak references nothing needs).
    opcionais = {nome for nome, tipo in simbolos(modulo, "--undefined-only") if tipo == "w"}
    faltam = [n for n in indefinidos(modulo) if n not in achados and n not in opcionais]
    if faltam:
        print(f"{programa} não define {len(faltam)} símbolo(s) de que {modulo} precisa:", file=sys.stderr)
        for nome in faltam[:50]:
            print("  " + nome, file=sys.stderr)
        return 1
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == "--escrever":
        escrever(argv[2], argv[3], argv[4])
        return 0
    if len(argv) == 4 and argv[1] == "--conferir":
        return conferir(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
