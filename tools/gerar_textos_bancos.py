#!/usr/bin/env python3
"""Writes the C++ header of one file of bank texts (boleto/bancos/textos/*.txt) at build time.

The banks' occurrence and reason texts are data: each file holds the tables of one bank or bank
family, every text as the bank's layout gives it, letter for letter (a trailing blank included,
written "\\s" so that no editor takes it away).

  # a comment; blank lines are passed over
  @motivos NAME          a list of reasons by number: rows "code<TAB>text"
  @textos NAME          a list of reasons by a code of letters or digits ("AA", "P5", "06"): rows
                         "code<TAB>text"
  @numeros NAME          the return codes of a layout by number: rows "code<TAB>value[<TAB>text]"
  @ocorrencias NAME      a code table of TOrvoTipoOcorrencia: rows "value<TAB>code[<TAB>text]"

A motivos, textos or ocorrencias table may name a base, a table of its bank family in this or
another file of the folder ("@motivos NAME = FILE.LIST"): its rows are then only where the bank
departs from the base, a row of a code the base has (in its other wording, or another value) or
lacks, a code alone taking the base's row of that code out; the header holds the table whole.

A text runs from after its tab to the end of the line; a backslash starts one of the escapes
"\\\\" (a backslash), "\\r", "\\n", "\\t" and "\\s" (a blank), and no other. No line ends in a
blank or a tab: a text's last blank is written "\\s", and an empty text is left out with its tab.
The header defines each table in the namespace orvo::boleto::textos::<file name>, all kept without
pointers: a motivos list as `constexpr TMotivosCompactos<N, T> NAME`, a textos list as
`constexpr TTextosCompactos<N, T> NAME`, a numeros list as `constexpr TOcorrenciasCompactas<N, T>
NAME` (boleto/bancos/tabelas_ocorrencias_banco.h: their rows read as TMotivoBanco, TTextoDoCodigo
and TOcorrenciaDoNumero), an ocorrencias table as `constexpr auto NAME = dfe::TabelaCompacta(...)`
(dfe/tabela_codigos_compacta.h).
A row that is not of its table's form, a code that is no number in a list of reasons, a code
given twice in one list or a table with no rows stops the build, naming the file and the line.

Usage: gerar_textos_bancos.py INPUT.txt OUTPUT.h
"""
import os
import re
import sys

NOME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class ErroDeTexto(Exception):
    pass


ESCAPE = re.compile(r"\\(.?)")


def literal(texto, onde):
    """The C++ string literal of a text of the file (its escapes kept, UTF-8 bytes as they are)."""
    for m in ESCAPE.finditer(texto):
        if m.group(1) not in ("\\", "r", "n", "t", "s"):
            raise ErroDeTexto(onde + ": escape inválido \"\\" + m.group(1) + "\" no texto")
    partes = re.split(r"(\\.)", texto)
    return '"' + "".join((" " if p == "\\s" else p) if p.startswith("\\") else p.replace('"', '\\"')
                         for p in partes) + '"'


def ler(caminho):
    """The tables of the file: a list of (kind, name, rows), rows as lists of columns."""
    tabelas = []
    with open(caminho, encoding="utf-8", newline="") as f:
        linhas = f.read().split("\n")
    if linhas and linhas[-1] == "":
        linhas.pop()
    for numero, linha in enumerate(linhas, 1):
        onde = "%s:%d" % (caminho, numero)
        if linha.endswith("\r"):
            raise ErroDeTexto(onde + ": a linha termina em CR")
        if not linha.strip() or linha.startswith("#"):
            continue
        if linha[-1] in " \t":
            raise ErroDeTexto(onde + ": a linha termina em branco ou tabulação (um branco no fim do texto é escrito \\s)")
        if linha.startswith("@"):
            partes = linha[1:].split()
            base = None
            if len(partes) == 4 and partes[2] == "=" and partes[0] in ("motivos", "textos", "ocorrencias"):
                base = partes[3].split(".")
                if len(base) != 2 or not NOME.match(base[0]) or not NOME.match(base[1]):
                    raise ErroDeTexto(onde + ": lista de base inválida: " + partes[3])
                partes = partes[:2]
            if len(partes) != 2 or partes[0] not in ("motivos", "textos", "numeros", "ocorrencias") or not NOME.match(partes[1]):
                raise ErroDeTexto(onde + ": cabeçalho de tabela inválido: " + linha)
            if any(t[1] == partes[1] for t in tabelas):
                raise ErroDeTexto(onde + ": tabela repetida: " + partes[1])
            tabelas.append((partes[0], partes[1], [], base, onde))
            continue
        if not tabelas:
            raise ErroDeTexto(onde + ": linha fora de uma tabela")
        tipo, nome, linhas_tabela, base, _ = tabelas[-1]
        if base is not None and "\t" not in linha:
            # a code alone takes the base's row of that code out
            if any(c[0] == linha for c in linhas_tabela) or not linha.isalnum():
                raise ErroDeTexto(onde + ": código inválido ou repetido em " + nome + ": " + linha)
            linhas_tabela.append([linha])
            continue
        if tipo == "motivos":
            colunas = linha.split("\t", 1)
            if len(colunas) != 2 or not colunas[0].isdigit():
                raise ErroDeTexto(onde + ": esperado \"código<TAB>texto\" com o código em algarismos")
            if any(c[0].isdigit() and int(c[0]) == int(colunas[0]) for c in linhas_tabela):
                raise ErroDeTexto(onde + ": código repetido em " + nome + ": " + colunas[0])
        elif tipo == "textos":
            colunas = linha.split("\t", 1)
            if len(colunas) != 2 or not colunas[0] or not colunas[0].isalnum():
                raise ErroDeTexto(onde + ": esperado \"código<TAB>texto\" com o código em letras ou algarismos")
            if any(c[0] == colunas[0] for c in linhas_tabela):
                raise ErroDeTexto(onde + ": código repetido em " + nome + ": " + colunas[0])
        elif tipo == "numeros":
            colunas = linha.split("\t", 2)
            if len(colunas) < 2 or not colunas[0].isdigit() or not NOME.match(colunas[1]) \
                    or not colunas[1].startswith("to"):
                raise ErroDeTexto(onde + ": esperado \"código<TAB>valor[<TAB>texto]\" com o código em algarismos")
            if len(colunas) == 2:
                colunas.append("")
        else:
            colunas = linha.split("\t", 2)
            if len(colunas) < 2 or not NOME.match(colunas[0]) or not colunas[0].startswith("to"):
                raise ErroDeTexto(onde + ": esperado \"valor<TAB>código[<TAB>texto]\"")
            if len(colunas) == 2:
                colunas.append("")
        literal(colunas[-1], onde)
        linhas_tabela.append(colunas)
    for tipo, nome, linhas_tabela, base, onde in tabelas:
        if not linhas_tabela and base is None:
            raise ErroDeTexto("%s: a tabela %s não tem linhas" % (caminho, nome))
    return tabelas


def chave(tipo, codigo):
    return int(codigo) if tipo == "motivos" else codigo


def chave_da_linha(tipo, linha):
    """The code a row stands for: a code table's second column, a list's first."""
    if len(linha) == 1:
        return chave(tipo, linha[0])
    return chave(tipo, linha[1] if tipo == "ocorrencias" else linha[0])


def resolver(caminho, tabelas):
    """The tables with every one that names a base written whole: the base's rows in its order,
    each as the bank has it where the bank has it otherwise and without the codes the bank takes
    out, then the bank's rows of codes the base lacks. A base is a table of the same kind that
    names no base itself and gives each code once; a row that repeats its base's, or takes out a
    code the base lacks, is an error (the bank's table states only where it departs)."""
    pasta = os.path.dirname(caminho)
    final = []
    for tipo, nome, linhas, base, onde in tabelas:
        if base is None:
            final.append((tipo, nome, linhas))
            continue
        arquivo = os.path.join(pasta, base[0] + ".txt")
        if not os.path.exists(arquivo):
            raise ErroDeTexto(onde + ": a lista de base está num arquivo que não existe: " + arquivo)
        outras = tabelas if os.path.abspath(arquivo) == os.path.abspath(caminho) else ler(arquivo)
        achada = [t for t in outras if t[1] == base[1]]
        if not achada or achada[0][0] != tipo or achada[0][3] is not None:
            raise ErroDeTexto(onde + ": a base %s.%s não é uma lista de %s sem base" % (base[0], base[1], tipo))
        da_base = [(chave_da_linha(tipo, l), l) for l in achada[0][2]]
        codigos_base = dict(da_base)
        if len(codigos_base) != len(da_base):
            raise ErroDeTexto(onde + ": a base %s.%s dá um código mais de uma vez" % (base[0], base[1]))
        trocas, fora, novas = {}, set(), []
        for linha in linhas:
            k = chave_da_linha(tipo, linha)
            if len(linha) == 1:
                if k not in codigos_base:
                    raise ErroDeTexto(onde + ": %s tira o código %s, que a base não tem" % (nome, linha[0]))
                fora.add(k)
            elif k in codigos_base:
                if codigos_base[k] == linha:
                    raise ErroDeTexto(onde + ": %s repete a linha da base no código %s" % (nome, k))
                trocas[k] = linha
            else:
                novas.append(linha)
        escrita = [trocas.get(k, l) for k, l in da_base if k not in fora] + novas
        if not escrita:
            raise ErroDeTexto(onde + ": a tabela %s fica sem linhas" % nome)
        final.append((tipo, nome, escrita))
    return final


def tamanho(texto):
    """The bytes a text of the file takes in the program, its escapes read."""
    return sum(1 if p.startswith("\\") else len(p.encode("utf-8")) for p in re.split(r"(\\.)", texto) if p)


def lista_compacta(classe, nome, campos, textos, onde, linhas=None):
    """A list kept without pointers (boleto/bancos/tabelas_ocorrencias_banco.h): the rows' fixed
    fields, then every text in order in one literal, each ended by its NUL (the last by the
    literal's own)."""
    n = len(campos) if campos is not None else linhas
    t = sum(tamanho(x) + 1 for x in textos)
    saida = ["constexpr %s<%d, %d> %s(" % (classe, n, t, nome)]
    if campos is not None:
        grupos = [", ".join(campos[i:i + 8]) for i in range(0, len(campos), 8)]
        saida.append("    {" + (",\n     ".join(grupos)) + "},")
    partes = [literal(x, onde) for x in textos]
    partes = [p[:-1] + '\\0"' for p in partes[:-1]] + partes[-1:]
    saida += ["    " + p for p in partes]
    saida[-1] += ");"
    return saida


def cabecalho(caminho, tabelas):
    espaco = os.path.splitext(os.path.basename(caminho))[0]
    if not NOME.match(espaco):
        raise ErroDeTexto(caminho + ": o nome do arquivo não serve de nome C++")
    saida = [
        "// Written at build time from boleto/bancos/textos/%s by tools/gerar_textos_bancos.py."
        % os.path.basename(caminho),
        "#pragma once",
        '#include "boleto/bancos/tabelas_ocorrencias_banco.h"',
        '#include "dfe/tabela_codigos.h"',
        '#include "dfe/tabela_codigos_compacta.h"',
        "",
        "namespace orvo::boleto::textos::%s {" % espaco,
        "",
    ]
    for tipo, nome, linhas in tabelas:
        if tipo == "motivos":
            saida += lista_compacta("TMotivosCompactos", nome, ["{%d}" % int(c) for c, _ in linhas],
                                    [t for _, t in linhas], caminho)
        elif tipo == "textos":
            saida += lista_compacta("TTextosCompactos", nome, None, [x for c, t in linhas for x in (c, t)], caminho,
                                    len(linhas))
        elif tipo == "numeros":
            saida += lista_compacta("TOcorrenciasCompactas", nome, ["{%d, %s}" % (int(c), v) for c, v, _ in linhas],
                                    [t for _, _, t in linhas], caminho)
        else:
            saida.append(
                'constexpr auto %s = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {'
                % nome)
            saida += ["    {%s, %s, %s}," % (v, literal(c, caminho), literal(t, caminho)) for v, c, t in linhas]
            saida.append("}); });")
        saida.append("")
    saida.append("}  // namespace orvo::boleto::textos::%s" % espaco)
    return "\n".join(saida) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("uso: gerar_textos_bancos.py ENTRADA.txt SAIDA.h\n")
        return 2
    try:
        texto = cabecalho(argv[1], resolver(argv[1], ler(argv[1])))
    except ErroDeTexto as e:
        sys.stderr.write("gerar_textos_bancos: %s\n" % e)
        return 1
    os.makedirs(os.path.dirname(argv[2]) or ".", exist_ok=True)
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(texto)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
