#!/usr/bin/env python3
"""The symbols a library loaded by the program at run time takes from the program.

    tools/simbolos_do_modulo.py --escrever MODULO EXTERNOS LISTA VERSOES
    tools/simbolos_do_modulo.py --conferir PROGRAMA MODULO
    tools/simbolos_do_modulo.py --conferir-ligacoes PROGRAMA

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
libraries' and are left out. VERSOES, the program's version script, puts every name of LISTA in a
version of the program's own ("ORVO_MONITOR"): the library's references carry no version and bind
to them, while a system library's references to the C++ runtime (libstdc++ and ICU, opened later
behind libxml2, asking for "GLIBCXX_3.4" or "CXXABI_1.3") do not match them and stay with the
system's runtime. Without it, libstdc++ would take the program's copies of its own type
information, locale facet identifiers, `call_once` state and allocation functions: two runtimes'
halves mixed in one process.

--conferir checks a program as linked: every symbol MODULO leaves undefined is defined by the
program's dynamic symbols or by a library the program is linked with; otherwise the load would
fail (or find the symbol in a library loaded later), and the names are printed.

--conferir-ligacoes runs PROGRAMA (with the library beside it) in a new program folder under the
loader's record of its bindings, has it validate an XML file (which opens libxml2 and, behind it,
ICU and the system's libstdc++) and answer an NFS-e command (which loads the library), and fails
when a system library bound a versioned symbol of the C++ runtime to the program, or when the
library bound nothing to it.
"""
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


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


VERSAO_DO_PROGRAMA = "ORVO_MONITOR"


def escrever(modulo, externos, lista, versoes):
    fora = indefinidos(modulo)
    dentro = sorted(n for n in definidos(modulo) if n != "orvo_familia_nfse")
    escrever_se_mudou(externos, "EXTERN(\n" + "".join(f"  {n}\n" for n in fora if not n.startswith("_ITM_")
                                                         and n not in ("__gmon_start__",)) + ")\n")
    exportados = sorted(set(fora) | set(dentro))
    escrever_se_mudou(lista, "{\n" + "".join(f'  "{n}";\n' for n in exportados) + "};\n")
    escrever_se_mudou(versoes, VERSAO_DO_PROGRAMA + " {\n  global:\n" + "".join(f'    "{n}";\n' for n in exportados)
                      + "};\n")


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


LIGACAO = re.compile(r"binding file (\S+) \[\d+\] to (\S+) \[\d+\]: \S+ symbol `([^']+)'(?: \[([^]]+)\])?")


def comando(pasta, texto, segundos=60):
    """Sends one command through the command file and returns its answer."""
    with open(os.path.join(pasta, "ENTNFE.tmp"), "w", newline="") as arquivo:
        arquivo.write(texto + "\r\n")
    os.rename(os.path.join(pasta, "ENTNFE.tmp"), os.path.join(pasta, "ENTNFE.TXT"))
    resposta = os.path.join(pasta, "SAINFE.TXT")
    fim = time.monotonic() + segundos
    while not os.path.exists(resposta):
        if time.monotonic() > fim:
            raise SystemExit(f"no answer to {texto} after {segundos} s")
        time.sleep(0.02)
    time.sleep(0.1)
    with open(resposta, "rb") as arquivo:
        texto_resposta = arquivo.read().decode("cp1252", errors="replace")
    os.remove(resposta)
    return texto_resposta


def ligacoes_do_programa(programa, pasta):
    """The loader's bindings while the program validates an XML file and answers an NFS-e command."""
    with open(os.path.join(pasta, "Vestrel_DFe.ini"), "w", newline="") as ini:
        ini.write("[VestrelNFe]\r\nPorta_Console=0\r\n")
    xml = os.path.join(pasta, "nota.xml")
    with open(xml, "w") as arquivo:
        arquivo.write('<?xml version="1.0"?><NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe1" versao="4.00"/></NFe>')
    ambiente = dict(os.environ, LD_DEBUG="bindings", LD_DEBUG_OUTPUT=os.path.join(pasta, "ligacoes"))
    processo = subprocess.Popen([os.path.realpath(programa)], cwd=pasta, env=ambiente, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
    respostas = []
    try:
        lido = b""
        fim = time.monotonic() + 60
        while b"Aguardando comandos" not in lido:
            bloco = os.read(processo.stdout.fileno(), 4096)
            if not bloco or time.monotonic() > fim:
                raise SystemExit(f"the program never waited for commands: {lido.decode(errors='replace')}")
            lido += bloco
        respostas.append(comando(pasta, f'NFE.ValidarNFe("{xml}")'))
        respostas.append(comando(pasta, f'NFSE.Imprimir("{os.path.join(pasta, "nenhuma.xml")}")'))
    finally:
        processo.send_signal(signal.SIGTERM)
        processo.communicate(timeout=60)
    ligacoes = []
    for registro in glob.glob(os.path.join(pasta, "ligacoes.*")):
        with open(registro, errors="replace") as arquivo:
            ligacoes += [m.groups() for m in map(LIGACAO.search, arquivo) if m]
    return respostas, ligacoes


def runtime_do_sistema(programa):
    """Whether the program is linked with the system's libstdc++ rather than a copy of its own."""
    saida = subprocess.run(["readelf", "-dW", programa], check=True, capture_output=True, text=True).stdout
    return "[libstdc++.so" in saida


def conferir_ligacoes(programa):
    real = os.path.realpath(programa)
    with tempfile.TemporaryDirectory(prefix="orvo-ligacoes-") as pasta:
        respostas, ligacoes = ligacoes_do_programa(programa, pasta)
    falhas = [f"the NFS-e command was not answered by the library: {r.strip()}" for r in respostas[1:]
              if "Módulo NFS-e não carregado" in r]
    carregados = {os.path.basename(de) for de, _, _, _ in ligacoes}
    if not any(nome.startswith("libstdc++") for nome in carregados):
        falhas.append("the system's libstdc++ was never loaded: nothing was checked (" + respostas[0].strip() + ")")
    if not any(os.path.realpath(de) != real and para == real and de.endswith("orvo_monitor_nfse.so")
               for de, para, _, _ in ligacoes):
        falhas.append("the NFS-e library bound no symbol to the program")
    # The program's only versioned definitions are the C library's data it holds by copy
    # (stderr, __libc_single_threaded...). A program linked with the system's C++ runtime (the
    # sanitized build) has no copy of its own: a template's instance both hold is then the one the
    # loader takes first, as in any program.
    for de, para, simbolo, versao in ([] if runtime_do_sistema(programa) else sorted(set(ligacoes), key=str)):
        if para == real and os.path.realpath(de) != real and versao and not versao.startswith("GLIBC_"):
            falhas.append(f"{os.path.basename(de)} takes {simbolo} [{versao}] from the program")
    for falha in falhas:
        print(falha, file=sys.stderr)
    return 1 if falhas else 0


def main(argv):
    if len(argv) == 6 and argv[1] == "--escrever":
        escrever(argv[2], argv[3], argv[4], argv[5])
        return 0
    if len(argv) == 4 and argv[1] == "--conferir":
        return conferir(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == "--conferir-ligacoes":
        return conferir_ligacoes(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
