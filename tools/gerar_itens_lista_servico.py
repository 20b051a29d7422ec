#!/usr/bin/env python3
"""Writes the built-in sub-item descriptions of the older NFS-e component,
resources/data/nfse_legacy/ItensListaServico.txt, from the LC 116/2003 service list
(lc116/lista_servicos.csv of the shared data folder).

The table holds 208 keys: the key is the group times 100 plus the sub-item (01.01 is 101). Its
texts are the official wording without accents or cedillas ("Programacao."), blanks as written;
the rows below keep the older wording the component has always answered with, and four keys that
are not sub-items of the list (1520, 2798, 4030, 6491) keep theirs. 11.05 is not among the keys.

Output: UTF-8, LF line ends, one row a line: the key in decimal, ";", the text.
Usage: gerar_itens_lista_servico.py <lista_servicos.csv> <ItensListaServico.txt>
"""
import csv
import sys
import unicodedata

# The keys of the table, by group: ranges of sub-items and the keys outside the list.
FAIXAS = [
    (101, 109), (201, 201), (301, 305), (401, 423), (501, 509), (601, 606), (701, 722), (801, 802),
    (901, 903), (1001, 1010), (1101, 1104), (1201, 1217), (1301, 1305), (1401, 1414), (1501, 1518),
    (1520, 1520), (1601, 1602), (1701, 1725), (1801, 1801), (1901, 1901), (2001, 2003), (2101, 2101),
    (2201, 2201), (2301, 2301), (2401, 2401), (2501, 2505), (2601, 2601), (2701, 2701), (2798, 2798),
    (2801, 2801), (2901, 2901), (3001, 3001), (3101, 3101), (3201, 3201), (3301, 3301), (3401, 3401),
    (3501, 3501), (3601, 3601), (3701, 3701), (3801, 3801), (3901, 3901), (4001, 4001), (4030, 4030),
    (6491, 6491),
]

VETADO = "(VETADO)"
INSEMINACAO = "Inseminacao artificial, fertilizacao in vitro e congeneres."
COLETA = "Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer especie."

# The rows whose text is fixed character for character; they win over the derived wording.
FIXOS = {
    101: "Analise e desenvolvimento de sistemas.",
    102: "Programacao.",
    109: "Disponibilizacao, sem cessao definitiva, de conteudos de audio, video, imagem e texto por meio"
         " da internet, respeitada a imunidade de livros, jornais e periodicos (exceto a distribuicao de"
         " conteudos pelas prestadoras de Servico de Acesso Condicionado, de que trata a Lei no 12.485,"
         " de 12 de setembro de 2011, sujeita ao ICMS).",
    301: VETADO, 714: VETADO, 715: VETADO, 1301: VETADO, 1707: VETADO,
    303: "Exploracao de saloes de festas, centro de convencoes, escritorios virtuais, stands,quadras"
         " esportivas, estadios, ginasios, auditorios, casas de espetaculos, parques de diversoes,"
         " canchas e congeneres, para realizacao de eventos ou negocios de qualquer natureza.",
    401: "Medicina e biomedicina.",
    418: INSEMINACAO, 504: INSEMINACAO,
    420: COLETA, 506: COLETA,
    421: "Unidade de atendimento, assistencia ou tratamento movel, e congeneres.",
    507: "Unidade de atendimento, assistencia ou tratamento movel e congeneres.",
    606: "Aplicacao de tatuagens, piercings e congeneres.",
    722: "Nucleacao e bombardeamento de nuvens e congeneres.",
    901: "Hospedagem de qualquer natureza em hoteis, apartservice condominiais, flat , apart-hoteis,"
         " hoteis residencia, residence-service , suite service , hotelaria maritima, moteis, pensoes e"
         " congeneres; ocupacao por temporada com fornecimento de servico (o valor da alimentacao e"
         " gorjeta, quando incluido no preco da diaria, fica sujeito ao Imposto Sobre Servicos).",
    1102: "Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes",
    1414: "Guincho intramunicipal, guindaste e icamento.",
    1520: "Engenharia, agronomia, arquitetura, urbanismo e congêneres.",
    2505: "Cessao de uso de espacos em cemiterios para sepultamento.",
    2798: "Licenciamento ou cessão de direito de uso de programas de computação, inclusive distribuição.",
    4001: "Obras de arte sob encomenda.",
    4030: "Medicina e biomedicina",
    6491: "Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou"
          " trabalhadores, avulsos ou temporários, contratados pelo prestador de serviço.",
}

# Characters of the official wording that are no accented letter, written in ASCII.
OUTROS = {"º": "o", "\u2013": "-"}


def sem_acentos(texto: str) -> str:
    """The text without accents and cedillas; anything else outside ASCII stops the script."""
    saida = []
    for c in unicodedata.normalize("NFD", texto):
        if unicodedata.combining(c):
            continue
        c = OUTROS.get(c, c)
        if ord(c[0]) > 127:
            raise SystemExit(f"character without an ASCII form: {c!r} in {texto!r}")
        saida.append(c)
    return "".join(saida)


def main(origem: str, destino: str) -> None:
    chaves = [k for a, b in FAIXAS for k in range(a, b + 1)]
    assert len(chaves) == 208, len(chaves)
    derivados = {}
    with open(origem, encoding="utf-8", newline="") as arquivo:
        for registro in csv.DictReader(arquivo, delimiter=";"):
            grupo, sub = registro["item"].split(".")
            derivados[int(grupo) * 100 + int(sub)] = sem_acentos(registro["descricao"])
    linhas = []
    for chave in chaves:
        texto = FIXOS.get(chave, derivados.get(chave))
        if texto is None:
            raise SystemExit(f"no text for key {chave}")
        linhas.append(f"{chave};{texto}\n")
    with open(destino, "w", encoding="utf-8", newline="") as saida:
        saida.write("".join(linhas))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
