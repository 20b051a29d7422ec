#!/usr/bin/env python3
"""Writes the generated parts of docs/ from the monitor's code.

- docs/commands.md: each command object's handler names the methods it answers in its own routing
  code (a table of names, or a chain of comparisons); this program reads those names, in routing
  order, and writes them between the marks of each object, each with the guide section that
  describes it.
- docs/settings.md: the keys of Vestrel_DFe.ini the monitor reads, section by section, with the
  default the code gives each and the section of the documentation that describes it.

The text outside the marks is written by hand and kept as it stands.

  gerar_docs.py ROOT             rewrites those pages (`make docs`)
  gerar_docs.py ROOT --conferir  fails, saying what differs, when a page is not what this program
                                 would write (a test of `make test`)
"""
import os
import re
import sys

# Object, the handler's routing code, how its names are written there, its guide.
FAMILIAS = [
    ("NFE", "monitor/nfe/comando_nfe.cpp", "tabela", "guides/nfe-nfce.md"),
    ("CTE", "monitor/cte/comando_cte.cpp", "comparacoes", "guides/cte.md"),
    ("MDFE", "monitor/mdfe/comando_mdfe.cpp", "comparacoes", "guides/mdfe.md"),
    ("NFSE", "monitor/nfse/comando_nfse.cpp", "comparacoes", "guides/nfse-national.md"),
    ("SAT", "monitor/sat/comando_sat.cpp", "comparacoes", "guides/sat.md"),
    ("CPE", "monitor/cpe/do_cpe.cpp", "tabela_cpe", "guides/store-receipts.md"),
    ("COB", "monitor/cob/comando_cob.cpp", "comparacoes", "guides/bank-slips.md"),
    ("BAL", "monitor/bal/comandos_balanca.cpp", "lerpeso", "guides/scale-labels.md"),
    ("ETQ", "monitor/bal/comandos_balanca.cpp", "imprime", "guides/scale-labels.md"),
]
# The code that reads the monitor's settings file: the configuration load and the components that
# read their own keys from it.
LEITORES_DE_AJUSTES = [
    "monitor/core/controles_configuracao.cpp",
    "monitor/core/configuracao_ini.cpp",
    "monitor/core/nfe_monitor.cpp",
    "monitor/nfe/monitor_nfe.cpp",
    "monitor/sat/configurar_sat.cpp",
    "monitor/tef/componente_tef.cpp",
    "monitor/core/pasta_unidade_c.cpp",
    "monitor/ecf/componente_ecf.cpp",
    "monitor/bal/comandos_balanca.cpp",
    "monitor/nfse/comando_nfse.cpp",
    "monitor/console/console_web.cpp",
]
# Besides those, every source of these folders that opens the settings file by its name reads its
# own keys from it (the drawer script of the receipts, the card manager's time limit of the SAT
# sale), so a reader added there is listed without being named here.
PASTAS_DOS_LEITORES = ["monitor", "receipts"]
ABRE_OS_AJUSTES = re.compile(r'\bkArquivoConfiguracao\b|"Vestrel_DFe\.ini"')
# The code that writes the monitor's settings file (the configuration saved).
ESCRITOR_DE_AJUSTES = "monitor/core/controles_configuracao.cpp"
# Sections of the sale form read by the same code, which are not settings.
SECOES_DE_FORMULARIO = {"ide"}
CONSTANTES_DE_SECAO = {"kMonitor": "VestrelNFe"}


def metodos(raiz, arquivo, forma):
    texto = open(os.path.join(raiz, arquivo), encoding="utf-8").read()
    if forma == "tabela":
        bloco = texto[texto.index("kRotas[] = {"):]
        bloco = bloco[:bloco.index("\n};")]
        nomes = re.findall(r'"([a-z0-9]+)"', bloco)
    elif forma == "tabela_cpe":
        bloco = texto[texto.index("kMetodos[] = {"):]
        bloco = bloco[:bloco.index("\n};")]
        nomes = re.findall(r'^\s*\{"([a-z0-9]+)"', bloco, re.M)
    elif forma in ("lerpeso", "imprime"):
        nomes = [forma] if re.search(r'Metodo\(\) != "%s"' % forma, texto) else []
    else:
        nomes = re.findall(r'\b(?:m|metodo)\s*==\s*"([a-z0-9]+)"', texto)
    # The closing words ("sair"...) the general commands answer, where the handler hands them on.
    if "EhPalavraDeEncerramento(" in texto or "if (!ExecutarComandoGeral(" in texto:
        gerais = open(os.path.join(raiz, "monitor/core/comandos_gerais.cpp"), encoding="utf-8").read()
        nomes += re.search(r'kPalavras = "\|([a-z|]+)\|"', gerais).group(1).split("|")
    vistos = []
    for n in nomes:
        if n not in vistos:
            vistos.append(n)
    return vistos


def ancora(titulo):
    s = re.sub(r"[^\w\- ]", "", titulo.strip().lower())
    return s.replace(" ", "-")


def secoes(raiz, caminho):
    """(anchor, text) of each section of a page, in order."""
    atual, linhas, saida, cerca = "", [], [], False
    for linha in open(os.path.join(raiz, "docs", caminho), encoding="utf-8").read().split("\n"):
        if linha.startswith("```"):
            cerca = not cerca
        m = None if cerca else re.match(r"^#{1,6} (.*)$", linha)
        if m:
            saida.append((atual, "\n".join(linhas)))
            atual, linhas = ancora(m.group(1)), []
        else:
            linhas.append(linha)
    saida.append((atual, "\n".join(linhas)))
    return saida


def onde(raiz, objeto, metodo, guia):
    """The name as the pages spell it and the section that first shows it: the guides naming it with
    its object (the family's guide first), then the family's guide naming the method alone (in
    backticks or double quotes), then the hand-written part of this page."""
    guias = [guia] + sorted(
        "guides/" + f for f in os.listdir(os.path.join(raiz, "docs", "guides")) if "guides/" + f != guia
    )
    com_objeto = re.compile(r"\b%s\.(%s)\b" % (objeto, metodo), re.I)
    sozinho = re.compile(r"[`\"](%s)\b(?![.-])" % metodo, re.I)
    buscas = [(g, com_objeto) for g in guias] + [(guia, sozinho)]
    for g, padrao in buscas:
        for anc, texto in secoes(raiz, g):
            m = padrao.search(texto)
            if m:
                return m.group(1), g + ("#" + anc if anc else "")
    for anc, texto in secoes(raiz, "commands.md"):
        if anc == "the-commands-of-each-object":
            break
        m = com_objeto.search(texto)
        if m:
            return m.group(1), "commands.md#" + anc
    return None, None


def linhas_do_bloco(texto, nome):
    """The rows of a generated block as they stand: the first cell (letter case ignored) gives the
    whole row's cells, so what was written by hand in a row is kept when the block is written
    again."""
    inicio = "<!-- generated: %s (make docs) -->\n" % nome
    fim = "<!-- end of generated: %s -->" % nome
    if inicio not in texto or fim not in texto:
        return {}
    bloco = texto[texto.index(inicio) + len(inicio):texto.index(fim)]
    linhas, secao = {}, ""
    for linha in bloco.split("\n"):
        m = re.match(r"^#### \[(.*)\]$", linha)
        if m:
            secao = m.group(1)
        if linha.startswith("| `"):
            celulas = [c.strip() for c in re.split(r"(?<!\\)\|", linha)[1:-1]]
            linhas[(secao.lower(), celulas[0].lower())] = celulas
    return linhas


def lista(raiz, objeto, nomes, guia, antes):
    """The table of an object's methods. The second cell of a row is written by hand (the
    parameters and the answer, and where they are described); a new method starts with a link to
    the section of the guides that first names it, or to the family's guide."""
    linhas = ["| command | parameters, answer, where described |", "|---|---|"]
    for n in nomes:
        feita = antes.get(("", "`%s.%s`" % (objeto.lower(), n)))
        # A row that said "not described yet" is looked for again: a guide may describe it now.
        if feita and "not described yet" in feita[1] and onde(raiz, objeto, n, guia)[1]:
            feita = None
        if feita:
            linhas.append("| %s | %s |" % (feita[0], feita[1]))
            continue
        nome, alvo = onde(raiz, objeto, n, guia)
        if alvo:
            pagina = alvo.split("#")[0]
            alvo = alvo[len("commands.md"):] if pagina == "commands.md" else alvo
            linhas.append("| `%s.%s` | [%s](%s) |" % (objeto, nome, "this page" if pagina == "commands.md" else pagina, alvo))
        else:
            linhas.append("| `%s.%s` | not described yet; [the family's guide](%s) |" % (objeto, n, guia))
    return "\n".join(linhas)


def trocar_bloco(pagina, texto, nome, corpo):
    inicio = "<!-- generated: %s (make docs) -->\n" % nome
    fim = "<!-- end of generated: %s -->" % nome
    if inicio not in texto or fim not in texto:
        raise SystemExit("%s has no marks for %s: %s ... %s" % (pagina, nome, inicio.strip(), fim))
    a = texto.index(inicio) + len(inicio)
    b = texto.index(fim)
    return texto[:a] + corpo + "\n" + texto[b:]


def comandos(raiz, texto):
    for objeto, arquivo, forma, guia in FAMILIAS:
        antes = linhas_do_bloco(texto, objeto)
        texto = trocar_bloco("docs/commands.md", texto, objeto, lista(raiz, objeto, metodos(raiz, arquivo, forma), guia, antes))
    return texto


def nome_da_secao(texto):
    """The section a read or a write names: a literal, or one of the code's constants."""
    return texto.strip('"') if texto.startswith('"') else CONSTANTES_DE_SECAO.get(texto)


CABECALHO_DOS_CONTROLES = "monitor/core/controles_configuracao.h"


def leitores_de_ajustes(raiz):
    """The sources that read the settings file: the listed ones first (the first reader of a key
    gives its default), then the others that open the file, in the order of their paths."""
    achados = []
    for pasta in PASTAS_DOS_LEITORES:
        for dentro, _, arquivos in os.walk(os.path.join(raiz, pasta)):
            for a in arquivos:
                if not a.endswith(".cpp") or a.endswith(("_test.cpp", "_bench.cpp", "_fuzz.cpp")):
                    continue
                caminho = os.path.relpath(os.path.join(dentro, a), raiz)
                if "/tests/" in "/" + caminho or caminho in LEITORES_DE_AJUSTES:
                    continue
                if ABRE_OS_AJUSTES.search(open(os.path.join(raiz, caminho), encoding="utf-8").read()):
                    achados.append(caminho)
    return LEITORES_DE_AJUSTES + sorted(achados)


def valor_do_padrao(raiz, padrao, leitor=None):
    """A default the reader names by a field of a fresh configuration ("padrao.edtVerProc") or by a
    constant ("kNomeDLLPadraoSAT", in the configuration's header or in the reader's own) as the
    value it holds; the program folder's "Logs" as its path; another key's value as that key;
    anything else as the code writes it."""
    cabecalho = open(os.path.join(raiz, CABECALHO_DOS_CONTROLES), encoding="utf-8").read()
    if leitor:
        proprio = os.path.join(raiz, leitor[:-len(".cpp")] + ".h")
        if os.path.exists(proprio):
            cabecalho += open(proprio, encoding="utf-8").read()
    campo = re.fullmatch(r"padrao\.(\w+)", padrao)
    constante = re.fullmatch(r"k\w+", padrao)
    nome = campo.group(1) if campo else padrao if constante else None
    if nome:
        valor = re.search(r"\b%s\s*=\s*([^;]+);" % re.escape(nome), cabecalho)
        if valor:
            return valor.group(1).strip()
    if padrao == 'pasta_programa + "Logs"':
        return "<program folder>/Logs"
    if padrao == "cbEmailSSL":
        return "(as `SSL`)"
    return padrao


def padrao_do_leitor(raiz, arquivo):
    """(section, key, type, default as the code writes it) of each read of a literal key; a secret
    read unscrambled (LerIniEmbaralhado...) is a text without a default."""
    texto = open(os.path.join(raiz, arquivo), encoding="utf-8").read()
    # A key named by a constant of the reader or of its header ("kChavePortaConsole").
    cabecalho = os.path.join(raiz, arquivo[:-len(".cpp")] + ".h")
    proprio = texto + (open(cabecalho, encoding="utf-8").read() if os.path.exists(cabecalho) else "")
    constantes = dict(re.findall(r'\b(k\w+)\s*=\s*"([^"]+)"', proprio))
    # The INI object's own reads, and the settings' strict readers (InteiroDaConfiguracao(ini, ...)).
    leitura = re.compile(r'\b(?:Read(String|Integer|Bool|Float|DateTime)\(|(Inteiro|Logico)DaConfiguracao\(\s*\w+\s*,)'
                         r'\s*(\w+|"[^"]+")\s*,\s*(?:"([^"]+)"|(k[A-Z]\w*))\s*,\s*')
    estrito = {"Inteiro": "Integer", "Logico": "Bool"}
    for m in leitura.finditer(texto):
        secao = nome_da_secao(m.group(3))
        if secao is None or secao in SECOES_DE_FORMULARIO:
            continue
        chave = m.group(4) or constantes.get(m.group(5))
        if chave is None:
            continue
        nivel, i = 1, m.end()
        while nivel and i < len(texto):
            nivel += {"(": 1, ")": -1}.get(texto[i], 0)
            i += 1
        padrao = valor_do_padrao(raiz, " ".join(texto[m.end():i - 1].split()), arquivo)
        yield secao, chave, m.group(1) or estrito[m.group(2)], padrao
    segredo = re.compile(r'\bLerIniEmbaralhado(?:ComMarca)?\(\s*\w+\s*,\s*(\w+|"[^"]+")\s*,\s*"([^"]+)"')
    for m in segredo.finditer(texto):
        secao = nome_da_secao(m.group(1))
        if secao is not None and secao not in SECOES_DE_FORMULARIO:
            yield secao, m.group(2), "String", ""


def escritas(raiz, arquivo):
    """(section, key, type) of each key the settings writer writes (a secret written scrambled by
    GravarIniEmbaralhado... is a text)."""
    texto = open(os.path.join(raiz, arquivo), encoding="utf-8").read()
    escrita = re.compile(r'\bWrite(String|Integer|Bool|Float|DateTime)\(\s*(\w+|"[^"]+")\s*,\s*"([^"]+)"')
    for m in escrita.finditer(texto):
        secao = nome_da_secao(m.group(2))
        if secao is not None and secao not in SECOES_DE_FORMULARIO:
            yield secao, m.group(3), m.group(1)
    segredo = re.compile(r'\bGravarIniEmbaralhado(?:ComMarca)?\(\s*\w+\s*,\s*(\w+|"[^"]+")\s*,\s*"([^"]+)"')
    for m in segredo.finditer(texto):
        secao = nome_da_secao(m.group(1))
        if secao is not None and secao not in SECOES_DE_FORMULARIO:
            yield secao, m.group(2), "String"


def ajustes(raiz, texto):
    """The table of the settings keys, section by section. The key, the type it is read as and its
    default come from the code; the last cell of a row (what the key does, and where it is
    described) is written by hand and kept; a new key starts with a link to the first section of
    the pages that names it with its section."""
    chaves = {}
    for arquivo in leitores_de_ajustes(raiz):
        for secao, chave, tipo, padrao in padrao_do_leitor(raiz, arquivo):
            chaves.setdefault((secao, chave), (tipo, padrao))
    # What the settings writer writes is a setting too, read or not.
    for secao, chave, tipo in escritas(raiz, ESCRITOR_DE_AJUSTES):
        chaves.setdefault((secao, chave), (tipo, None))
    antes = linhas_do_bloco(texto, "settings")
    paginas = ["settings.md", "operations.md"] + sorted(
        "guides/" + f for f in os.listdir(os.path.join(raiz, "docs", "guides")))
    linhas = []
    for secao in sorted({s for s, _ in chaves}, key=str.lower):
        linhas += ["", "#### [%s]" % secao, "", "| key | read as | default | what it does, where described |",
                   "|---|---|---|---|"]
        for (s, chave), (tipo, padrao) in sorted(chaves.items(), key=lambda kv: kv[0][1].lower()):
            if s != secao:
                continue
            if padrao is None:
                padrao_texto = "(written, not read)"
            else:
                padrao_texto = ("`%s`" % padrao.replace("|", "\\|")) if padrao else "(none)"
                if padrao.startswith("("):
                    padrao_texto = padrao
            feita = antes.get((secao.lower(), "`%s`" % chave.lower()))
            # A row that said "not described yet" is looked for again: a page may describe it now.
            if feita and "not described yet" not in feita[-1]:
                onde_esta = feita[-1]
            else:
                alvo = None
                padrao_chave = re.compile(r"`%s`|`%s=" % (re.escape(chave), re.escape(chave)))
                for p in paginas:
                    for anc, corpo in secoes(raiz, p):
                        if p == "settings.md" and anc == "every-key":
                            break
                        if padrao_chave.search(corpo) and secao in corpo:
                            alvo = p + "#" + anc if anc else p
                            break
                    if alvo:
                        break
                if alvo and alvo.startswith("settings.md"):
                    onde_esta = "[this page](%s)" % alvo[len("settings.md"):]
                else:
                    onde_esta = "[%s](%s)" % (alvo.split("#")[0], alvo) if alvo else "not described yet"
            linhas.append("| `%s` | %s | %s | %s |" % (chave, tipo.lower(), padrao_texto, onde_esta))
    return trocar_bloco("docs/settings.md", texto, "settings", "\n".join(linhas).lstrip("\n"))


PAGINAS_GERADAS = [("docs/commands.md", comandos), ("docs/settings.md", ajustes)]


def main():
    raiz = sys.argv[1]
    conferir = "--conferir" in sys.argv[2:]
    falhou = False
    for pagina, gerar in PAGINAS_GERADAS:
        caminho = os.path.join(raiz, pagina)
        atual = open(caminho, encoding="utf-8").read()
        novo = gerar(raiz, atual)
        if novo == atual:
            continue
        if conferir:
            import difflib
            sys.stdout.writelines(difflib.unified_diff(atual.splitlines(True), novo.splitlines(True), pagina, "generated"))
            print("\n%s is stale: run `make docs` and commit it" % pagina)
            falhou = True
        else:
            open(caminho, "w", encoding="utf-8").write(novo)
    return 1 if falhou else 0


if __name__ == "__main__":
    sys.exit(main())
