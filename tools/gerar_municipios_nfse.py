#!/usr/bin/env python3
"""Writes the built-in NFS-e municipality tables from the public facts of the shared data folder.

  resources/data/ORVONFSEXSERVICOS.ini   the municipality table (INI text, Windows-1252, CRLF):
      one section per IBGE municipality, ascending code, with "Nome" and "UF"; "Provedor",
      "Versao", "Params", endpoints, namespaces and the SOAP action only where a source documents
      them; a ";" comment above each section with a provider names its sources and dates.
  resources/data/nfse/MunicipiosTOM.txt  the IBGE <-> TOM code table: one "IBGE;TOM" line per
      municipality, ascending IBGE code, TOM with four digits.
  resources/data/nfse_legacy/Cidades.ini the older NFS-e component's city list (Windows-1252,
      CRLF): one section per municipality whose provider of the table above has a name in the
      older component (ANTIGOS), with "Provedor", "Nome", "UF", the whole reception addresses as
      "NomeURL_H"/"NomeURL_P" where a source gives them and "VersaoDados" where a source names the
      version; a ";" comment above each section names its sources and dates.

Usage: gerar_municipios_nfse.py <shared data folder> <resources/data folder>

The provider of a municipality comes from its newest dated source; endpoints and namespaces from
the newest source that names the same provider and documents them. The newest of all is the
Receita Federal's sheet of the municipalities' adherence to the national NFS-e (nfse-municipios/raw/
padrao-nacional/nfse-municipios.json, 2026-11-10): a municipality it gives the national issuer
(status 2) names the provider "PadraoNacional" and nothing else, the comment above its section
naming the sheet, the start date the sheet gives and the provider an older source named. The sheet
names no municipal provider, so the older component's city list keeps the older sources' choice. The version written is a
layout version the provider has a class for (see CLASSES); a municipality whose provider has no
class for any version the sources support gets no provider. A municipality its source dropped for
dead links keeps its provider without endpoints.
"""
import csv
import json
import os
import re
import sys
from collections import defaultdict

# Providers with one class for every version: the layout version that class implements ("" when
# the class implements ABRASF 1.00 or an own layout and names no version).
UNICA = {
    "Adm": "2.01", "ADPM": "2.03", "AEG": "2.02", "Asten": "2.02", "BWSistemas": "2.00",
    "Centi": "2.02", "DataSmart": "2.02", "DeISS": "2.03", "Desenvolve": "2.03", "Elmar": "2.02",
    "EloTech": "2.03", "eReceita": "2.02", "Fisco": "2.03", "Futurize": "2.02",
    "GestaoISS": "2.02", "Giss": "2.04", "HM2": "2.03", "iiBrasil": "2.04", "Isaneto": "2.03",
    "ISSCamacari": "2.01", "ISSe": "2.01", "ISSGoiania": "2.00", "ISSJoinville": "2.04",
    "ISSLegal": "2.03", "ISSPortoVelho": "2.00", "ISSVitoria": "2.00", "Libre": "2.04",
    "Link3": "2.00", "MegaSoft": "2.00", "Mitra": "2.00", "NEAInformatica": "2.00",
    "NotaInteligente": "2.00", "Prodata": "2.01", "PRODAUB": "2.04", "PublicSoft": "2.03",
    "SafeWeb": "2.00", "SH3": "2.00", "Siam": "2.00", "SiapNet": "2.00", "SiapSistemas": "2.03",
    "Sigep": "2.00", "Sintese": "2.04", "SisPMJP": "2.02", "Sistemas4R": "2.00",
    "SSInformatica": "2.03", "SysISS": "2.02", "SystemPro": "2.01", "TcheInfo": "2.04",
    "Tecnos": "2.01", "Tributus": "2.04", "Virtual": "2.02",
    "BHISS": "", "CIGA": "", "Contass": "", "FISSLex": "", "geNFe": "", "Ginfes": "",
    "GovBR": "", "Horus": "", "ISSCuritiba": "", "ISSFortaleza": "", "ISSIntel": "",
    "ISSNatal": "", "ISSRecife": "", "ISSRio": "", "ISSSalvador": "", "ISSSJP": "", "Kalana": "",
    "Lexsom": "", "MetropolisWeb": "", "NFEletronica": "", "NFSeBrasil": "", "Publica": "",
    "Thema": "",
    "Agili": "", "Aspec": "", "AssessorPublico": "", "Bauhaus": "", "Conam": "", "CTA": "2.00",
    "CTAConsult": "", "eGoverneISS": "", "eISS": "", "Equiplano": "", "GeisWeb": "",
    "Governa": "", "Intertec": "", "ISSBarueri": "", "ISSCambe": "", "ISSLencois": "",
    "ISSMap": "", "ISSSaoPaulo": "", "Prescon": "", "Siappa": "", "Siat": "", "SigISSWeb": "",
    "Simple": "", "Smart4": "", "SoftPlan": "", "XTRTecnologia": "",
    # Single classes for any version without the own-API flag.
    "ABase": "2.01", "Citta": "2.03", "Coplan": "2.01", "Digifred": "2.00", "Fiorilli": "2.00",
    "ISSDigital": "2.00", "ModernizacaoPublica": "2.02", "SpeedGov": "",
}

# Providers whose class depends on the version: the versions that have a class.
POR_VERSAO = {
    "Abaco": ["1.00", "1.01", "2.04"], "Actcon": ["2.01", "2.02"], "Betha": ["1.00", "2.02"],
    "DBSeller": ["1.00", "2.04"], "DSF": ["1.00", "2.00", "2.03"], "EL": ["1.00", "2.04"],
    "Etherium": ["2.03", "2.04"], "Facundo": ["1.00", "1.01"], "FGMaiss": ["1.00", "1.01"],
    "fintelISS": ["2.00", "2.02", "2.04"], "Giap": ["1.00", "1.01"],
    "GovDigital": ["2.00", "2.01"], "Infisc": ["1.00", "1.01", "2.01", "2.03"],
    "IPM": ["1.00", "1.01", "2.04"], "ISSCampinas": ["1.00", "2.03"],
    "ISSDSF": ["1.00", "2.03"], "ISSNet": ["1.00", "2.04"], "PriMax": ["1.00", "1.01"],
    "Pronim": ["1.00", "2.02", "2.03"], "RLZ": ["1.00", "2.03"], "Sam": ["1.00", "1.01"],
    "Saatri": ["2.01", "2.03"], "SigCorp": ["2.03", "2.04"],
    "SigISS": ["1.00", "1.01", "1.03"], "SilTecnologia": ["1.00", "2.03"],
    "SimplISS": ["1.00", "2.03"], "SmarAPD": ["1.00", "2.03", "2.04"],
    "Sudoeste": ["2.02", "3.02"], "Tinus": ["1.00", "1.01", "1.02", "2.03"],
    "Tiplan": ["1.00", "2.03"], "VersaTecnologia": ["2.00", "2.01", "2.02", "2.04"],
    "WebFisco": ["1.00", "1.01"], "WebISS": ["1.00", "2.02"],
}

VERSOES = {"1.00", "1.01", "1.02", "1.03", "2.00", "2.01", "2.02", "2.03", "2.04", "3.02"}

# Service names of the peer's per-service endpoints and the table's names for them.
SERVICOS = {
    "RecepcionarLoteRps": "Recepcionar", "ConsultarSituacaoLoteRps": "ConsultarSituacao",
    "ConsultarLoteRps": "ConsultarLote", "ConsultarNfsePorRps": "ConsultarNFSeRps",
    "ConsultarNfse": "ConsultarNFSe", "ConsultarURLNfse": "ConsultarLinkNFSe",
    "CancelarNfse": "CancelarNFSe", "GerarNFSe": "GerarNFSe", "SubstituirNfse": "SubstituirNFSe",
}
ORDEM_SERVICOS = ["Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps",
                  "ConsultarNFSe", "ConsultarLinkNFSe", "CancelarNFSe", "GerarNFSe",
                  "SubstituirNFSe"]

CABECALHO = """\
; Tabela de municipios da NFS-e: o provedor, a versao do leiaute e os enderecos de cada municipio
; Secoes de provedor, com o nome do provedor (ex.: [Betha], [PadraoNacional]): Versao, Params e
;   enderecos que valem para todos os municipios do provedor
; Secoes de municipio, com o codigo IBGE de sete digitos (ex.: [4106902]):
;   Nome, UF, Provedor (nome do provedor), Versao ("1.00" ... "3.02"; "***" mantem a versao em uso),
;   Params (Nome:valor|Indicador:|Lista:a,b; "*" sozinho nao acrescenta os Params do provedor),
;   Pro<Servico> e Hom<Servico> (endereco do servico em producao e em homologacao; o de
;   Recepcionar vale para os servicos sem endereco proprio),
;   ProLinkURL, HomLinkURL, ProNameSpace, HomNameSpace, ProXMLNameSpace, HomXMLNameSpace,
;   ProSoapAction, HomSoapAction
; Arquivo em Windows-1252
; Municipios com Provedor=PadraoNacional: aderentes ao emissor nacional na planilha da Receita
;   Federal (Monitoramento das Adesoes) de 2026-11-10, com a data de inicio que ela traz
; Municipios sem Provedor ainda nao tem provedor conhecido: informe-o num arquivo proprio
;   (Arquivos.IniServicos) ou force o padrao nacional (LayoutNFSe)
"""

REMOVIDO = "removed_from_list_2026-04-27"

# The national sheet's status of a municipality on the national issuer (1 is the national data
# environment only, the issuing still the municipality's; 0 not active).
EMISSOR_NACIONAL = 2


def ler_padrao_nacional(dados):
    """{IBGE code: start date ("" when the sheet gives none)} of the municipalities the national
    sheet gives the national issuer, and the sheet's date. A row that is not [code, name, UF,
    status, start] with a seven-digit code, a known status and a start date "AAAA-MM-DD" or empty
    stops the generation naming it: the table is never written from a sheet it misread."""
    caminho = os.path.join(dados, "nfse-municipios", "raw", "padrao-nacional", "nfse-municipios.json")
    with open(caminho, encoding="utf-8") as arquivo:
        planilha = json.load(arquivo)
    data = planilha["source"]["date"]
    aderentes = {}
    for i, linha in enumerate(planilha["rows"]):
        if (not isinstance(linha, list) or len(linha) != 5 or not re.fullmatch(r"\d{7}", str(linha[0]))
                or linha[3] not in (0, 1, 2) or not re.fullmatch(r"(\d{4}-\d{2}-\d{2})?", linha[4])):
            sys.exit(f"{caminho}: row {i + 1} is not [IBGE, name, UF, status, start]: {linha!r}")
        if linha[3] == EMISSOR_NACIONAL:
            aderentes[str(linha[0])] = linha[4]
    return aderentes, data

# Campinas and Fortaleza run their own systems, which the sources file under the DSF and Ginfes
# families; the project serves each with its own provider.
PROVEDOR_PROPRIO = {"3509502": "ISSCampinas", "2304400": "ISSFortaleza"}

# The older NFS-e component's provider for a provider of the table and the layout version chosen
# for it ("" where the provider's class names no version: ABRASF 1.00 or the provider's own
# layout). Written as the older component's provider table spells the names, since each names a
# provider file. No row: the municipality gets no section in the older city list. Fortaleza speaks
# Ginfes with addresses of its own, which its section carries whole.
ANTIGOS = {
    ("Abaco", ""): "Abaco", ("Abaco", "2.04"): "Abacov2",
    ("ABase", "2.01"): "ABase",
    ("Actcon", ""): "Actcon", ("Actcon", "2.01"): "Actconv201", ("Actcon", "2.02"): "Actconv202",
    ("Adm", "2.01"): "Adm",
    ("Agili", ""): "Agili",
    ("Asten", "2.02"): "Asten",
    ("AssessorPublico", ""): "AssessorPublico",
    ("Betha", ""): "Betha", ("Betha", "1.00"): "Betha", ("Betha", "2.02"): "Bethav2",
    ("BHISS", ""): "BHISS", ("BHISS", "1.00"): "BHISS",
    ("Centi", "2.02"): "Centi",
    ("Conam", ""): "CONAM", ("Conam", "2.00"): "CONAM",
    ("Coplan", "2.01"): "Coplan",
    ("DBSeller", ""): "DBSeller", ("DBSeller", "1.00"): "DBSeller",
    ("Desenvolve", "2.03"): "Desenvolve",
    ("Digifred", "2.00"): "Digifred",
    ("eGoverneISS", ""): "EgoverneISS",
    ("EL", ""): "EL", ("EL", "1.00"): "EL", ("EL", "2.04"): "ELv2",
    ("EloTech", "2.03"): "Elotech",
    ("Equiplano", ""): "Equiplano",
    ("eReceita", "2.02"): "EReceita",
    ("Fiorilli", "2.00"): "Fiorilli", ("Fiorilli", "2.01"): "Fiorilli",
    ("Giap", ""): "Giap",
    ("Ginfes", ""): "Ginfes", ("ISSFortaleza", ""): "Ginfes",
    ("Giss", "2.04"): "Giss",
    ("iiBrasil", "2.04"): "iiBrasilv2",
    ("Infisc", ""): "Infisc", ("Infisc", "1.00"): "Infisc",
    ("IPM", ""): "IPM", ("IPM", "1.00"): "IPM", ("IPM", "1.01"): "IPM",
    ("ISSCampinas", ""): "IssDSF", ("ISSCampinas", "1.00"): "IssDSF",
    ("ISSCuritiba", ""): "ISSCuritiba",
    ("ISSDSF", ""): "IssDSF", ("ISSDSF", "1.00"): "IssDSF",
    ("ISSNatal", ""): "Natal",
    ("ISSNet", ""): "ISSNet", ("ISSNet", "1.00"): "ISSNet",
    ("ISSRio", ""): "RJ",
    ("ISSSalvador", ""): "Salvador",
    ("ISSSaoPaulo", ""): "SP",
    ("ISSVitoria", "2.00"): "Vitoria",
    ("MegaSoft", "2.00"): "MegaSoft",
    ("MetropolisWeb", ""): "MetropolisWeb",
    ("ModernizacaoPublica", "2.02"): "ModernizacaoPublica",
    ("NotaInteligente", "2.00"): "NotaInteligente",
    ("Prodata", "2.01"): "Prodata",
    ("Pronim", ""): "Pronim", ("Pronim", "1.00"): "Pronim", ("Pronim", "2.02"): "Pronimv2",
    ("Pronim", "2.03"): "Pronimv2",
    ("Publica", ""): "Publica", ("Publica", "1.00"): "Publica",
    ("RLZ", "2.03"): "RLZ",
    ("SH3", "2.00"): "SH3",
    ("SigCorp", "2.03"): "SigCorp", ("SigCorp", "2.04"): "SigCorp",
    ("SimplISS", ""): "SimplISS", ("SimplISS", "1.00"): "SimplISS", ("SimplISS", "2.03"): "SimplISSv2",
    ("Sistemas4R", "2.00"): "4R",
    ("SmarAPD", ""): "Smarapd", ("SmarAPD", "2.03"): "SmarAPDv23",
    ("SpeedGov", ""): "SpeedGov",
    ("SystemPro", "2.01"): "SystemPro",
    ("Tecnos", "2.01"): "Tecnos",
    ("Thema", ""): "Thema",
    ("Tinus", ""): "Tinus", ("Tinus", "1.00"): "Tinus",
    ("Tiplan", ""): "Tiplan", ("Tiplan", "1.00"): "Tiplan", ("Tiplan", "2.03"): "Tiplanv2",
    ("WebFisco", ""): "WEBFISCO", ("WebFisco", "1.00"): "WEBFISCO",
    ("WebISS", ""): "WebISS", ("WebISS", "1.00"): "WebISS", ("WebISS", "2.02"): "WebISSv2",
}

CABECALHO_CIDADES = """\
; Lista de cidades do componente NFS-e antigo: o provedor de cada municipio e seus enderecos
; Secoes com o codigo IBGE de sete digitos: Provedor (nome do arquivo de provedor, sem ".ini"),
;   Nome, UF, NomeURL_H e NomeURL_P (enderecos inteiros de homologacao e de producao, postos no
;   lugar de %NomeURL_H% e %NomeURL_P% nos arquivos de provedor), VersaoDados (versao do leiaute
;   nomeada pela fonte)
; Enderecos de fontes publicas de 2019 a 2026, nao conferidos nos servicos; um municipio sem
;   endereco nas fontes fica sem NomeURL_H/NomeURL_P
; Smarapd: NomeURL_H e NomeURL_P sao a pasta dos servicos (ate ".../services/"), a que o arquivo
;   do provedor junta o nome de cada servico (WSEntrada, WSSaida, WSUtil)
; Arquivo em Windows-1252
"""

# Older-component providers whose services sit side by side under one folder, each under its own
# name: the city list holds that folder (the reception address less the service's name), and the
# provider file adds the name of each service.
PASTA_DOS_SERVICOS = {"Smarapd": "WSEntrada"}

# Municipalities whose older-component provider is not the one their system's name gives: the
# provider file, and the comment that says why. Belém's Siat serves DSF's layout on the operations
# its own WSDL publishes (the asynchronous batch only, with a homologation server), which
# "IssDSF.ini" would not send there.
ANTIGO_DO_MUNICIPIO = {
    "1501402": ("Siat", ["; provedor: Siat, o leiaute DSF do sistema Siat de Belem (o WSDL da cidade: so o lote assincrono, com",
                         ";   servidor de homologacao, espaco de nomes http://siat.nota.belem.pa.gov.br/WsNFe/LoteRps)"]),
}

# SigCorp's own SigISS service ("/ws/sigiss_ws.php", SOAP namespace urn:sigiss_ws) names no layout
# version, so the table gives its municipalities no provider; the older component writes that
# layout as its own provider "SigIss", which its city list gives them, with the addresses of the
# source that documents that service. A municipality on SigCorp's ABRASF service (a version known)
# stays SigCorp.
SERVICO_SIGISS = "/ws/sigiss_ws.php"
NOTA_SIGISS = ["; provedor: SigIss, o leiaute proprio do SigISS (sigiss_ws.php, espaco de nomes urn:sigiss_ws)"]


def servico_sigiss(provedor, versao, mesmas):
    """Whether the municipality's SigCorp is the SigISS own-layout service."""
    return provedor == "SigCorp" and not versao and any(
        SERVICO_SIGISS in l["url_producao"] + l["url_homologacao"] for l in mesmas)


# Providers of one municipality whose addresses the provider's section holds (the Recepcionar
# address of each environment, the one every operation takes), the municipality naming only the
# provider.
ENDERECOS_NA_SECAO = {"ISSFortaleza"}


def ler_csv(caminho):
    with open(caminho, encoding="utf-8-sig", newline="") as arquivo:
        return list(csv.DictReader(arquivo))


def primeiro_endereco(texto):
    """The first address of a list of alternatives, an https one when there is one; a source's
    address without scheme and host (a bare path), or whose host is no host name or IP address with
    an optional port (a database connection string a source copied from a WSDL), is no address."""
    enderecos = [e.strip() for e in texto.split("|")
                 if re.match(r"https?://[A-Za-z0-9._-]+(:[0-9]+)?(/|$)", e.strip(), re.IGNORECASE)]
    if not enderecos:
        return ""
    seguros = [e for e in enderecos if e.lower().startswith("https://")]
    return (seguros or enderecos)[0]


def extra(linha, chave):
    for parte in linha["extra"].split(";"):
        nome, _, valor = parte.strip().partition("=")
        if nome == chave:
            return valor.strip()
    return ""


def dica_de_versao(linha):
    """A layout version the source states: its own version field or a "_NNN" suffix of its name."""
    versao = linha["version"].strip()
    if versao in VERSOES:
        return versao
    achado = re.search(r"_(\d)(\d\d)$", linha["provider_source_name"])
    if achado:
        candidata = f"{achado.group(1)}.{achado.group(2)}"
        if candidata in VERSOES:
            return candidata
    return ""


def escolher_versao(provedor, dicas):
    """(version to write, reason when the provider must be left out)."""
    if provedor in UNICA:
        for dica in dicas:
            return dica, ""
        return UNICA[provedor], ""
    if provedor in POR_VERSAO:
        for dica in dicas:
            if dica in POR_VERSAO[provedor]:
                return dica, ""
        if "1.00" in POR_VERSAO[provedor]:
            return "", ""
        return "", f"{provedor} sem versao de leiaute conhecida"
    return "", f"{provedor} sem classe de provedor"


def acoes_soap(operacoes, wsdl, commit):
    """The SOAP action prefix shared by every operation of a service description, when one is."""
    prefixos = set()
    for nome, acao in operacoes.get((wsdl, commit), []):
        if not acao or not acao.endswith(nome):
            return ""
        prefixos.add(acao[: len(acao) - len(nome)])
    return prefixos.pop() if len(prefixos) == 1 else ""


# The national-standard provider: every municipality that issues through the national environment
# takes these addresses. Sefin Nacional (issue, DPS and NFS-e queries, events) from the base URLs
# the shared data README lists; the ADN host for the DANFSe and the municipal parameters, whose
# OpenAPI files put "/danfse" and "/parametrizacao" before their paths (the provider appends them);
# the ADN contributor API (DF-e by NSU, events by key) has no "servers" entry in its OpenAPI file,
# so its prefix "/contribuintes" is our choice, beside the municipalities' "/municipios".
PADRAO_NACIONAL_HOSTS = {
    "Pro": ("https://sefin.nfse.gov.br/SefinNacional", "https://adn.nfse.gov.br"),
    "Hom": ("https://sefin.producaorestrita.nfse.gov.br/SefinNacional",
            "https://adn.producaorestrita.nfse.gov.br"),
}


def secao_padrao_nacional():
    linhas = ["; PadraoNacional: enderecos publicos da Sefin Nacional e do ADN (Ambiente de Dados "
              "Nacional);",
              "; o prefixo /contribuintes da API do contribuinte do ADN e escolha nossa: o arquivo "
              "OpenAPI dela nao o traz;",
              "; o link da nota e a consulta publica do portal nacional pela chave de acesso (o codigo "
              "QR do DANFSe)",
              "[PadraoNacional]", "Versao=1.01"]
    for ambiente, (sefin, adn) in PADRAO_NACIONAL_HOSTS.items():
        for servico, url in (("Recepcionar", sefin), ("GerarNFSe", sefin), ("ConsultarNFSeRps", sefin),
                             ("ConsultarNFSePorChave", sefin), ("EnviarEvento", sefin),
                             ("ConsultarEvento", sefin), ("ConsultarDFe", adn + "/contribuintes"),
                             ("ConsultarParam", adn), ("ObterDANFSE", adn)):
            linhas.append(f"{ambiente}{servico}={url}")
    linhas += ["ProLinkURL=https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%ChaveAcesso%",
               "HomLinkURL=https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave=%ChaveAcesso%"]
    return "\n".join(linhas) + "\n\n"


# Providers whose own national-layout API serves every municipality without a version of its own:
# the section's comment, then its Params (what the provider's class asks of the national interface)
# and, when not 1.01, its Versao.
_NACIONAL_COMPLETO = ("APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,"
                      "ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE")
SECOES_API_PROPRIA = [
    ("Betha", ["; Betha: API propria do DPS; as consultas nacionais pela interface nacional"],
     _NACIONAL_COMPLETO),
    ("SpeedGov", ["; SpeedGov: API propria do leiaute nacional para os municipios sem versao propria; "
                  "os municipios",
                  ";   do leiaute ABRASF 1.00 trazem Versao=1.00 e Params=*"], _NACIONAL_COMPLETO),
    ("DBSeller", ["; DBSeller: API propria para os municipios sem versao propria; os tres municipios "
                  "da tabela, no",
                  ";   servico ABRASF 1.00, trazem Versao=1.00 e Params=*"], _NACIONAL_COMPLETO),
    ("Pronim", ["; Pronim: API propria do leiaute nacional; DF-e, parametros e DANFSe pela interface "
                "nacional"], "APIPropria:|ServicosPadraoNacional:ConsultarDFe,ConsultarParam,ObterDANFSE"),
    ("Infisc", ["; Infisc: API propria do leiaute nacional; so a consulta de parametros vai ao servico "
                "nacional"], "APIPropria:|ServicosPadraoNacional:ConsultarParam"),
    ("Coplan", ["; Coplan: API propria do leiaute nacional pelo toolkit SOAP da Coplan para os municipios "
                "sem versao", ";   propria; os municipios da tabela trazem Versao=2.01"], "APIPropria:"),
    ("Digifred", ["; Digifred: API propria do leiaute nacional pelo SOAP da Digifred para os municipios sem "
                  "versao", ";   propria; os municipios da tabela trazem Versao=2.00"], "APIPropria:"),
    ("Tiplan", ["; Tiplan: API propria do leiaute nacional para os municipios sem versao propria; os "
                "municipios", ";   do leiaute ABRASF 1.00 trazem Versao=1.00 e Params=*"], "APIPropria:"),
    ("ABase", ["; ABase: API propria do DPS para os municipios sem versao propria; os municipios da "
               "tabela trazem", ";   Versao=2.01"], "APIPropria:"),
    ("Citta", ["; Citta: API propria do leiaute nacional para os municipios sem versao propria"],
     "APIPropria:"),
    ("Fiorilli", ["; Fiorilli: API propria do leiaute nacional (1.00; 1.01 quando o municipio a nomeia) "
                  "para os", ";   municipios sem versao propria; os municipios da tabela trazem sua versao ABRASF (2.00, 2.01)"],
     "APIPropria:", "1.00"),
]
# Of those, the providers whose municipalities named by the sources are on ABRASF 1.00: each such
# municipality keeps version 1.00 and none of the section's Params ("*").
ABRASF_SOBRE_API_PROPRIA = {"SpeedGov", "DBSeller", "Tiplan"}


# Providers whose own national-layout API stays off: the section holds its settings commented out,
# for a shop to try them (its municipalities keep their ABRASF version).
SECOES_API_PROPRIA_DESLIGADAS = [
    ("ISSNet", ["; ISSNet: API propria do leiaute nacional desligada; para experimenta-la, tire o \";\" das "
                "duas linhas", ";   abaixo (as consultas nacionais vao a interface nacional)"],
     "APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,"
     "ObterDANFSE"),
]


def secoes_api_propria():
    return "".join("\n".join(comentario + [f"[{nome}]", f"Versao={versao[0] if versao else '1.01'}",
                                            f"Params={params}"]) + "\n\n"
                   for nome, comentario, params, *versao in SECOES_API_PROPRIA) + \
        "".join("\n".join(comentario + [f"[{nome}]", ";Versao=1.01", f";Params={params}"]) + "\n\n"
                for nome, comentario, params in SECOES_API_PROPRIA_DESLIGADAS)


def main(dados, destino):
    municipios = ler_csv(os.path.join(dados, "ibge", "municipios.csv"))
    estados = {e["codigo_uf"]: e["uf"] for e in ler_csv(os.path.join(dados, "ibge", "estados.csv"))}
    base = os.path.join(dados, "nfse-municipios", "derived")
    fontes = defaultdict(list)
    for linha in ler_csv(os.path.join(base, "municipios_provedores.csv")):
        fontes[linha["ibge"]].append(linha)
    por_servico = defaultdict(dict)  # ibge -> {(ambiente, servico): (url, wsdl, commit)}
    for linha in ler_csv(os.path.join(base, "uninfe_endpoints_2024.csv")):
        servico = SERVICOS.get(linha["servico"])
        url = primeiro_endereco(linha["soap_address"])
        if servico and url:
            por_servico[linha["ibge"]].setdefault((linha["ambiente"], servico),
                                                  (url, linha["wsdl_file"], linha["wsdl_commit"]))
    nacionais, data_nacional = ler_padrao_nacional(dados)
    operacoes = defaultdict(list)
    for linha in ler_csv(os.path.join(base, "uninfe_wsdl_operations_2024.csv")):
        operacoes[(linha["wsdl_file"], linha["wsdl_commit"])].append(
            (linha["operation"], linha["soap_action"]))

    municipios.sort(key=lambda m: int(m["codigo_ibge"]))
    texto = [CABECALHO, secao_padrao_nacional(), secoes_api_propria()]
    secoes_com_enderecos = {}
    tom = []
    cidades = [CABECALHO_CIDADES]
    for m in municipios:
        codigo = m["codigo_ibge"]
        tom_codigo = "0000" if codigo == "5101837" else f"{int(m['siafi_id']):04d}"
        tom.append(f"{codigo};{tom_codigo}\n")

        chaves = [("Nome", m["nome"]), ("UF", estados[m["codigo_uf"]])]
        comentario = []
        linhas = sorted(fontes.get(codigo, []), key=lambda l: l["source_date"], reverse=True)
        com_provedor = [l for l in linhas if l["provider_guess"]]
        if linhas:
            atual = linhas[0]
            provedor = atual["provider_guess"]
            if codigo in PROVEDOR_PROPRIO and provedor:
                provedor = PROVEDOR_PROPRIO[codigo]
            mesmas = [l for l in com_provedor if l["provider_guess"] == atual["provider_guess"]]
            comentario.append(f"; {atual['source']} {atual['source_date']}: "
                              f"{atual['provider_source_name']}")
            if not provedor:
                comentario[-1] += " (sistema sem provedor correspondente)"
            dicas = [(dica_de_versao(l), l) for l in mesmas if dica_de_versao(l)]
            versao, motivo = escolher_versao(provedor, [d for d, _ in dicas]) if provedor else ("", "")
            origem = next((l for d, l in dicas if d == versao), None)
            if versao and origem is not None and origem is not atual:
                comentario.append(f"; versao: {origem['source']} {origem['source_date']}")
            if motivo:
                comentario.append(f"; sem Provedor: {motivo}")
                if servico_sigiss(provedor, versao, mesmas):
                    secao_sigiss = [l for l in mesmas if SERVICO_SIGISS in l["url_producao"] + l["url_homologacao"]]
                    comentario_enderecos = []
                    recepcao = {} if REMOVIDO in atual["extra"] else {
                        k: v for k, v in enderecos(codigo, secao_sigiss, por_servico, operacoes, comentario_enderecos)
                        if k in ("ProRecepcionar", "HomRecepcionar")}
                    cidades.append(secao_antiga("SigIss", codigo, m["nome"], estados[m["codigo_uf"]], recepcao,
                                                comentario + comentario_enderecos + NOTA_SIGISS))
                provedor = ""
            if provedor:
                chaves.append(("Provedor", provedor))
                if versao:
                    chaves.append(("Versao", versao))
                elif provedor in ABRASF_SOBRE_API_PROPRIA:
                    chaves += [("Versao", "1.00"), ("Params", "*")]
                entidade = next((extra(l, "entidade") for l in mesmas if extra(l, "entidade")), "")
                if provedor == "Equiplano" and entidade:
                    chaves.append(("Params", f"CodigoCidade:{entidade}"))
                recepcao = {}
                comentario_enderecos = []
                if REMOVIDO in atual["extra"]:
                    comentario.append("; sem enderecos: retirado da lista da fonte por enderecos "
                                      "que nao respondiam")
                else:
                    achados = enderecos(codigo, mesmas, por_servico, operacoes, comentario_enderecos)
                    recepcao = {k: v for k, v in achados if k in ("ProRecepcionar", "HomRecepcionar")}
                    if provedor in ENDERECOS_NA_SECAO:
                        secoes_com_enderecos[provedor] = (
                            [f"; {provedor}: enderecos de {m['nome']}/{estados[m['codigo_uf']]} ({codigo})"],
                            [(k, v) for k, v in achados if k in ("ProRecepcionar", "HomRecepcionar")])
                    else:
                        chaves += achados
                        comentario += comentario_enderecos
                # The older component's city list: the same provider under its older name, the
                # reception addresses whole (its provider files hold only the placeholders).
                antigo = ANTIGOS.get((provedor, versao))
                notas_do_antigo = []
                if antigo and codigo in ANTIGO_DO_MUNICIPIO:
                    antigo, notas_do_antigo = ANTIGO_DO_MUNICIPIO[codigo]
                if antigo:
                    if provedor not in ENDERECOS_NA_SECAO:
                        comentario_enderecos = []
                    cidades.append(secao_antiga(antigo, codigo, m["nome"], estados[m["codigo_uf"]], recepcao,
                                                comentario + comentario_enderecos + notas_do_antigo,
                                                versao if origem is not None else ""))
        if codigo in nacionais:
            # The sheet is newer than every other source: the national standard, whatever an
            # older source named (said in the comment).
            inicio = nacionais[codigo]
            antes = [c for c in comentario if c.startswith("; ") and ":" in c][:1]
            comentario = [f"; Receita Federal {data_nacional}: emissor nacional "
                          + (f"desde {inicio}" if inicio else "(a planilha nao traz a data de inicio)")]
            if antes and linhas and linhas[0]["provider_guess"]:
                comentario.append(f"; antes: {antes[0][2:]}")
            chaves = chaves[:2] + [("Provedor", "PadraoNacional")]
        if comentario:
            texto.append("\n".join(comentario) + "\n")
        texto.append(f"[{codigo}]\n" + "".join(f"{k}={v}\n" for k, v in chaves) + "\n")
    # The provider sections holding their municipality's addresses, after the provider sections
    # above (the municipalities are read first, so they are known).
    texto[3:3] = ["\n".join(comentario + [f"[{nome}]"] + [f"{k}={v}" for k, v in chaves]) + "\n\n"
                  for nome, (comentario, chaves) in sorted(secoes_com_enderecos.items())]

    with open(os.path.join(destino, "ORVONFSEXSERVICOS.ini"), "wb") as saida:
        saida.write("".join(texto).replace("\n", "\r\n").encode("cp1252"))
    os.makedirs(os.path.join(destino, "nfse_legacy"), exist_ok=True)
    with open(os.path.join(destino, "nfse_legacy", "Cidades.ini"), "wb") as saida:
        saida.write("".join(cidades).replace("\n", "\r\n").encode("cp1252"))
    os.makedirs(os.path.join(destino, "nfse"), exist_ok=True)
    with open(os.path.join(destino, "nfse", "MunicipiosTOM.txt"), "w", encoding="ascii",
              newline="\n") as saida:
        saida.write("".join(tom))


def secao_antiga(antigo, codigo, nome, uf, recepcao, comentario, versao=""):
    """The older component's city list section of a municipality: its provider file, name and UF,
    the reception addresses whole (its provider files hold only the placeholders) and the layout
    version a source named."""
    secao = [("Provedor", antigo), ("Nome", nome), ("UF", uf)]
    secao += [(chave, recepcao[fonte]) for chave, fonte in
              (("NomeURL_H", "HomRecepcionar"), ("NomeURL_P", "ProRecepcionar")) if fonte in recepcao]
    servico = PASTA_DOS_SERVICOS.get(antigo)
    if servico:
        secao = [(k, v[:-len(servico)] if k.startswith("NomeURL") and v.endswith("/" + servico) else v)
                 for k, v in secao]
    if versao:
        secao.append(("VersaoDados", versao))
    return "\n".join(comentario) + f"\n[{codigo}]\n" + "".join(f"{k}={v}\n" for k, v in secao) + "\n"


def enderecos(codigo, mesmas, por_servico, operacoes, comentario):
    """Endpoint, namespace and SOAP action keys from the newest source that documents them."""
    chaves = []
    for linha in mesmas:
        if not (primeiro_endereco(linha["url_producao"]) or primeiro_endereco(linha["url_homologacao"])):
            continue
        if linha not in mesmas[:1]:
            comentario.append(f"; enderecos: {linha['source']} {linha['source_date']}")
        servicos = por_servico.get(codigo, {}) if linha["source"] == "uninfe-wsdl" else {}
        for prefixo, ambiente, campo in (("Pro", "producao", "url_producao"),
                                         ("Hom", "homologacao", "url_homologacao")):
            url = primeiro_endereco(linha[campo])
            if not url:
                continue
            chaves.append((f"{prefixo}Recepcionar", url))
            for servico in ORDEM_SERVICOS[1:]:
                outro = servicos.get((ambiente, servico))
                if outro and outro[0] != url:
                    chaves.append((f"{prefixo}{servico}", outro[0]))
            soapns = linha["soap_namespace"]
            if prefixo == "Hom" and extra(linha, "homologacao_soapns"):
                soapns = extra(linha, "homologacao_soapns")
            if soapns:
                chaves.append((f"{prefixo}NameSpace", soapns))
            if linha["msg_namespace"]:
                chaves.append((f"{prefixo}XMLNameSpace", linha["msg_namespace"]))
            recepcionar = servicos.get((ambiente, "Recepcionar"))
            acao = acoes_soap(operacoes, recepcionar[1], recepcionar[2]) if recepcionar else ""
            if acao:
                chaves.append((f"{prefixo}SoapAction", acao))
        break
    return chaves


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
