// monitor/nfse/impressao_nfse_antiga.cpp — the older component's DANFSe of an NFS-e XML file,
// completed with the point-of-sale program's extra lines, the logos beside the program and the
// city hall caption.
#include "monitor/nfse/impressao_nfse_antiga.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;

// The error of a value of the DANFSe file, as the settings name theirs ("[001] Qtd="abc": não é
// um número"), after the file's name.
[[noreturn]] void ErroDoDanfseIni(void (*erro)(std::string_view, std::string_view, std::string_view),
                                  std::string_view secao, std::string_view chave, std::string_view valor) {
  try {
    erro(secao, chave, valor);
  } catch (const orvo::foundation::EOrvoException& e) {
    throw orvo::foundation::EOrvoException(std::string(kArquivoDanfseIni) + " " + e.what());
  }
  throw orvo::foundation::EOrvoException(std::string(kArquivoDanfseIni));
}

// A decimal number of a service line, in the program's number format (decimal comma, no
// thousands marks), "0" when the key is absent. A value that is no number names where it stands.
double NumeroDaLinhaDanfseIni(const orvo::rtl::TMemIniFile& ini, const std::string& secao, const char* chave) {
  const std::string texto = ini.ReadString(secao, chave, "0");
  try {
    return orvo::foundation::ConverterTextoEmFloatEstrito(texto);
  } catch (const orvo::rtl::EConvertError&) {
    ErroDoDanfseIni(orvo::foundation::ErroDecimalDoIni, secao, chave, texto);
  }
}

// The city halls named on the DANFSe by their IBGE code.
constexpr std::pair<const char*, const char*> kPrefeiturasDoDANFSe[] = {
    {"3504008", "Prefeitura Municipal de Assis/SP"},
    {"3528809", "Prefeitura Municipal de Maracai/SP"},
    {"3535309", "Prefeitura Municipal de Palmital/SP"},
};

// The namespace of the national standard's NFS-e, which the multi-provider component issues.
constexpr std::string_view kNsNFSePadraoNacional = "http://www.sped.fazenda.gov.br/nfse";

// The elements of an NFS-e the DANFSe prints as amounts, dates and codes, by their names in the
// layouts the component reads.
constexpr std::string_view kValoresDoDANFSe[] = {
    "ValorServicos", "ValorDeducoes", "ValorPis",        "ValorCofins",          "ValorInss",
    "ValorIr",       "ValorCsll",     "ValorIss",        "ValorIssRetido",       "OutrasRetencoes",
    "BaseCalculo",   "Aliquota",      "ValorLiquidoNfse", "DescontoIncondicionado", "DescontoCondicionado",
    "ValorCredito",  "ValorTotal",    "ValorUnitario",   "Quantidade",
    // e-Governe's (and São Paulo's) names of the amounts.
    "Valor",         "ValorDeducao",  "ValorPisPasep",   "ValorCOFINS",          "ValorINSS",
    "ValorIR",       "ValorCSLL",     "ValorOutrosImpostos",
    // Assessor Público's.
    "VALORTOTALSERVICOS", "BASECALC", "IMPOSTO", "DEDUCAO", "RETENCAO", "ALIQUOTA", "PIS", "COFINS", "INSS", "IR",
    "CSLL", "VALOR", "QUANTIDADE", "DESCONTO",
    // SigISS's (IPM's and Giap's "valor" too).
    "valor",         "iss",           "aliquota_atividade"};
constexpr std::string_view kDatasDoDANFSe[] = {"DataEmissao", "DataEmissaoRps", "Competencia", "DataEmissaoNFe",
                                               "DATA", "DATACANCEL",
                                               "dt_conversao", "emissao_rps"};
constexpr std::string_view kCodigosDoDANFSe[] = {"CodigoMunicipio", "CidadeTomador", "CidadePrestador",
                                                 "MunicipioIncidencia", "TOMMUNICIPIOCOD", "PRESTMUNICIPIOCOD"};
// The same in the national standard's NFS-e.
constexpr std::string_view kValoresDoDANFSeNacional[] = {
    "vServ", "vBC",       "pAliqAplic", "vISSQN", "vTotalRet", "vLiq",        "vDescIncond", "vDescCond",
    "vDR",   "pDR",       "vRetCP",     "vRetIRRF", "vRetCSLL", "vPis",       "vCofins",     "vReceb",
    "pAliq", "vTotTribFed", "vTotTribEst", "vTotTribMun", "vIBSTot", "vCBS"};
constexpr std::string_view kDatasDoDANFSeNacional[] = {"dhEmi", "dhProc", "dCompet"};
// WebFisco's, whose short names only its notes use: the city's answer, then the RPS sent.
constexpr std::string_view kValoresDoDANFSeWebFisco[] = {
    "nfevalor", "nfevaltributavel", "nfevaliss", "nfevalissretido", "nfevaldescincondicional", "nfevaldescoutros",
    "nfevalpis", "nfevalcofins", "nfevalcsll", "nfevalinss", "nfevalirrf", "val", "valtrib", "iss", "issret",
    "desci", "desco", "inss", "pis", "cofins", "aliq1", "val1"};
constexpr std::string_view kDatasDoDANFSeWebFisco[] = {"nfedata", "dat"};
// GeisWeb's, the federal taxes of its "OutrosImpostos" and the note's date "DataLancamento".
constexpr std::string_view kValoresDoDANFSeGeisWeb[] = {"Pis", "Cofins", "Csll", "Irrf", "Inss"};
// Governa's, its amounts (the note's, then each item's quantity and unit value).
constexpr std::string_view kValoresDoDANFSeGoverna[] = {"VlrUnt", "VlrPIS", "VlrCofins", "VlrINSS", "VlrIR", "QdeSvc"};
// Lencois's, the withheld amounts and the base and ISS of its note.
constexpr std::string_view kValoresDoDANFSeLencois[] = {"BaseDeCalculo", "ValorISS", "ValorPIS", "RetencaoIRRF",
                                                        "RetencaoINSS", "RetencaoPIS", "RetencaoCOFINS", "RetencaoCSLL"};
constexpr std::string_view kCodigosDoDANFSeNacional[] = {"cLocIncid", "cLocEmi", "cLocPrestacao", "cMun"};

bool SoDigitosDanfse(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An amount as the layouts write it: digits with "." or "," before the decimals.
bool ValorLegivelDanfse(std::string_view t) {
  static const std::regex valor("-?[0-9]+([.,][0-9]+)?");
  return std::regex_match(t.begin(), t.end(), valor);
}

// A date (and time) from 1900 on, "aaaa-mm-dd[Thh:mm[:ss[.f]]][zone]" (an xs:date or xs:dateTime,
// either with its zone or without) or "dd/mm/aaaa".
bool DataLegivelDanfse(std::string_view t) {
  static const std::regex iso(
      "([0-9]{4})-([0-9]{2})-([0-9]{2})(T[0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]+)?)?)?(Z|[+-][0-9]{2}:[0-9]{2})?");
  static const std::regex br("([0-9]{2})/([0-9]{2})/([0-9]{4})");
  // A month of competence: "aaaa-mm" or "mm/aaaa".
  static const std::regex mes_iso("([0-9]{4})-([0-9]{2})");
  static const std::regex mes_br("([0-9]{2})/([0-9]{4})");
  std::cmatch m;
  int ano = 0, mes = 0, dia = 1;
  if (std::regex_match(t.begin(), t.end(), m, mes_iso)) {
    ano = std::stoi(m[1].str());
    mes = std::stoi(m[2].str());
  } else if (std::regex_match(t.begin(), t.end(), m, mes_br)) {
    mes = std::stoi(m[1].str());
    ano = std::stoi(m[2].str());
  } else if (std::regex_match(t.begin(), t.end(), m, iso)) {
    ano = std::stoi(m[1].str());
    mes = std::stoi(m[2].str());
    dia = std::stoi(m[3].str());
  } else if (std::regex_match(t.begin(), t.end(), m, br)) {
    dia = std::stoi(m[1].str());
    mes = std::stoi(m[2].str());
    ano = std::stoi(m[3].str());
  } else {
    return false;
  }
  orvo::rtl::TDateTime data = 0;
  return ano > 1900 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31 &&
         orvo::rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia),
                                  data);
}

// Every occurrence of the element (any prefix) with its text; a text holding child elements is
// not a value and is left out.
void CadaElementoDanfse(const std::string& xml, std::string_view nome,
                        const std::function<void(const std::string&)>& conferir) {
  const std::regex elemento("<(?:[A-Za-z0-9_]+:)?" + std::string(nome) + "(?:\\s[^>]*)?>([^<]*)</");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), elemento); it != std::sregex_iterator(); ++it)
    conferir(orvo::rtl::Trim((*it)[1].str()));
}

// The namespace addresses a document declares ("xmlns" and "xmlns:x").
std::vector<std::string> NamespacesDeclaradosDanfse(const std::string& xml) {
  static const std::regex declaracao("xmlns(?::[A-Za-z0-9_.-]+)?\\s*=\\s*[\"']([^\"']*)[\"']");
  std::vector<std::string> uris;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), declaracao); it != std::sregex_iterator(); ++it)
    if (const std::string uri = orvo::rtl::Trim((*it)[1].str()); !uri.empty()) uris.push_back(uri);
  return uris;
}

// Whether a namespace is one of the W3C's a signed or typed document carries.
bool NamespacePadraoDanfse(const std::string& uri) { return uri.starts_with("http://www.w3.org/"); }

// A note of the shop's own municipality (or one naming none) is the configured provider's layout:
// a namespace that layout's provider file declares nowhere means a document of another system,
// which the layout's reader would misread. Notes of other municipalities are left to their reader.
void ConferirNamespacesDoLeiauteDanfse(const orvo::nfse_legacy::TGeralConfNFSe& geral, const std::string& ArquivoXML,
                                       const std::string& xml) {
  // A note written in another provider's own layout (its namespace and root say which) is read
  // with that layout, wherever it was issued.
  if (const orvo::nfse_legacy::TnfseProvedor proprio = orvo::nfse_legacy::ProvedorPelaFormaNFSe(
          orvo::nfse_legacy::RetirarPrefixosDosElementosNFSe(xml));
      proprio != orvo::nfse_legacy::proNenhum && orvo::nfse_legacy::ProvedorParaLayOutXMLNFSe(proprio) !=
                                                      orvo::nfse_legacy::ProvedorParaLayOutXMLNFSe(geral.Provedor()))
    return;
  std::vector<std::string> do_leiaute = NamespacesDeclaradosDanfse(geral.ConfigGeral.RetornoNFSe);
  for (const std::string& uri : {geral.ConfigXML.NameSpace, geral.ConfigNameSpace.Producao,
                                 geral.ConfigNameSpace.Homologacao})
    if (!uri.empty()) do_leiaute.push_back(uri);
  if (do_leiaute.empty()) return;
  std::smatch m;
  if (std::regex_search(xml, m, std::regex("<(?:[A-Za-z0-9_]+:)?CodigoMunicipio>\\s*([0-9]+)\\s*</")) &&
      m[1].str() != std::to_string(geral.CodigoMunicipio()))
    return;
  for (const std::string& uri : NamespacesDeclaradosDanfse(xml)) {
    if (NamespacePadraoDanfse(uri)) continue;
    const bool conhecido = std::any_of(do_leiaute.begin(), do_leiaute.end(), [&uri](const std::string& ns) {
      return ns.find(uri) != std::string::npos || uri.find(ns) != std::string::npos;
    });
    if (!conhecido)
      throw orvo::foundation::EOrvoException("Arquivo " + ArquivoXML + ": o espaço de nomes '" + uri +
                                             "' não é o do leiaute " + geral.xProvedor() +
                                             " da prefeitura; nenhum DANFSe foi impresso");
  }
}

bool ArquivoExisteDanfse(const std::string& caminho) {
  std::error_code erro;
  return fs::is_regular_file(caminho, erro);
}

}  // namespace

bool NFSeDoPadraoNacional(const std::string& xml) { return xml.find(kNsNFSePadraoNacional) != std::string::npos; }

std::string MunicipioDaNFSeParaDANFSe(const std::string& texto) {
  const std::string xml = orvo::nfse_legacy::RetirarPrefixosDosElementosNFSe(texto);
  static const std::regex codigo("<CodigoMunicipio>\\s*([0-9]+)\\s*</CodigoMunicipio>");
  for (const std::string_view grupo : {"OrgaoGerador", "PrestadorServico"}) {
    const std::size_t inicio = xml.find("<" + std::string(grupo) + ">");
    if (inicio == std::string::npos) continue;
    const std::size_t fim = xml.find("</" + std::string(grupo) + ">", inicio);
    if (fim == std::string::npos) continue;
    std::smatch m;
    const std::string conteudo = xml.substr(inicio, fim - inicio);
    if (std::regex_search(conteudo, m, codigo)) return m[1].str();
  }
  return "";
}

bool NFSeComValorDeServicos(const std::string& texto) {
  bool achou = false;
  CadaElementoDanfse(orvo::nfse_legacy::RetirarPrefixosDosElementosNFSe(texto), "ValorServicos",
                     [&achou](const std::string& v) {
                       achou = achou || v.find_first_of("123456789") != std::string::npos;
                     });
  return achou;
}

void RecusarDANFSe(const std::string& ArquivoXML, const std::string& motivo) {
  throw orvo::foundation::EOrvoException("Arquivo " + ArquivoXML + ": " + motivo + "; nenhum DANFSe foi impresso");
}

void ConferirNFSeParaDANFSe(const std::string& ArquivoXML, const std::string& texto) {
  // A note's elements may carry namespace prefixes, as other systems write them.
  const std::string xml = orvo::nfse_legacy::RetirarPrefixosDosElementosNFSe(texto);
  if (NFSeDoPadraoNacional(xml))
    RecusarDANFSe(ArquivoXML,
                  "é uma NFS-e do padrão nacional, do componente multi-provedor: NFSE.Imprimir a imprime com "
                  "[NFSe] UsarPadraoNac=1 e o município configurado ([NFSe] CodMunicipio) no padrão nacional");
  // SMARAPD's batch shares its root ("tbnfd") with the city's NFS-e, which is its "nfdok" record.
  const bool lote_smarapd = xml.find("<tbnfd") != std::string::npos && xml.find("<nfdok") == std::string::npos;
  // Lencois's RPS is a "Nota" like its city's NFS-e, told apart by its "PASNF".
  const bool rps_lencois = xml.find("<Nota") != std::string::npos && xml.find("<PASNF>") != std::string::npos;
  if (!orvo::nfse_legacy::TNotasFiscais::PosicaoFimNFSe(xml).Achou() || lote_smarapd || rps_lencois) {
    // An empty file, or one cut before its note ends, is said as such (with the parser's line),
    // never taken for an RPS.
    std::string motivo;
    if (!lote_smarapd && !rps_lencois && orvo::dfe::ElementoRaizDoDocumento(texto, motivo).empty() && !motivo.empty())
      RecusarDANFSe(ArquivoXML, motivo);
    RecusarDANFSe(ArquivoXML, "não traz NFS-e emitida pela prefeitura (um RPS ou lote de RPS não é uma NFS-e)");
  }
  ConferirValoresDoDANFSe(ArquivoXML, xml);
}

void ConferirValoresDoDANFSe(const std::string& ArquivoXML, const std::string& xml) {
  const auto recusar = [&](const std::string& motivo) { RecusarDANFSe(ArquivoXML, motivo); };
  const bool nacional = NFSeDoPadraoNacional(xml);
  const std::span<const std::string_view> valores = nacional ? std::span<const std::string_view>(kValoresDoDANFSeNacional) : std::span<const std::string_view>(kValoresDoDANFSe);
  const std::span<const std::string_view> datas = nacional ? std::span<const std::string_view>(kDatasDoDANFSeNacional) : std::span<const std::string_view>(kDatasDoDANFSe);
  const std::span<const std::string_view> codigos =
      nacional ? std::span<const std::string_view>(kCodigosDoDANFSeNacional) : std::span<const std::string_view>(kCodigosDoDANFSe);
  // The emission date is the note's own: also empty it is no date.
  const std::string_view emissao = nacional ? "dhEmi" : "DataEmissao";
  // An amount element with nothing in it is no amount either (an xs:decimal is never empty): the
  // DANFSe would print it as 0,00 beside the others.
  for (const std::string_view nome : valores)
    CadaElementoDanfse(xml, nome, [&](const std::string& v) {
      if (v.empty()) recusar("o elemento <" + std::string(nome) + "> está vazio, que não é um valor");
      if (!ValorLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um valor");
    });
  for (const std::string_view nome : datas)
    CadaElementoDanfse(xml, nome, [&](const std::string& v) {
      if ((!v.empty() || nome == emissao) && !DataLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é uma data");
    });
  for (const std::string_view nome : codigos)
    CadaElementoDanfse(xml, nome, [&](const std::string& v) {
      if (!v.empty() && !SoDigitosDanfse(v))
        recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um código de município");
    });
  if (xml.find("<OrgaoGerador>") != std::string::npos && xml.find("<IdentificacaoNfse>") != std::string::npos) {
    for (const std::string_view nome : kValoresDoDANFSeGeisWeb)
      CadaElementoDanfse(xml, nome, [&](const std::string& v) {
        if (!v.empty() && !ValorLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um valor");
      });
    CadaElementoDanfse(xml, "DataLancamento", [&](const std::string& v) {
      if (!DataLegivelDanfse(v)) recusar("o elemento <DataLancamento> traz '" + v + "', que não é uma data");
    });
  }
  // Governa's note: its amounts, and its date "DtemiNfse", which its reader takes as "aaaa-mm-dd"
  // alone (also empty it is no date).
  if (xml.find("<NumNot>") != std::string::npos && xml.find("<RzSocialPr") != std::string::npos) {
    for (const std::string_view nome : kValoresDoDANFSeGoverna)
      CadaElementoDanfse(xml, nome, [&](const std::string& v) {
        if (!ValorLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um valor");
      });
    static const std::regex iso("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    CadaElementoDanfse(xml, "DtemiNfse", [&](const std::string& v) {
      if (!std::regex_match(v, iso) || !DataLegivelDanfse(v))
        recusar("o elemento <DtemiNfse> traz '" + v + "', que não é uma data");
    });
  }
  // Lencois's, the withheld amounts and the base and ISS of its note, and the note's date
  // "EmissaoData".
  if (xml.find("<Nota>") != std::string::npos && xml.find("<CodigoValidacao>") != std::string::npos) {
    for (const std::string_view nome : kValoresDoDANFSeLencois)
      CadaElementoDanfse(xml, nome, [&](const std::string& v) {
        if (!v.empty() && !ValorLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um valor");
      });
    for (const std::string_view nome : {"EmissaoData", "DataGeracao", "DataProcessamento"})
      CadaElementoDanfse(xml, nome, [&](const std::string& v) {
        if ((!v.empty() || nome == "EmissaoData") && !DataLegivelDanfse(v))
          recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é uma data");
      });
  }
  if (xml.find("<EnvNfe") == std::string::npos && xml.find("<nfenumero") == std::string::npos) return;
  for (const std::string_view nome : kValoresDoDANFSeWebFisco)
    CadaElementoDanfse(xml, nome, [&](const std::string& v) {
      if (!v.empty() && !ValorLegivelDanfse(v)) recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é um valor");
    });
  // The NFS-e's own date is "nfedata": also empty it is no date.
  for (const std::string_view nome : kDatasDoDANFSeWebFisco)
    CadaElementoDanfse(xml, nome, [&](const std::string& v) {
      if ((!v.empty() || nome == "nfedata") && !DataLegivelDanfse(v))
        recusar("o elemento <" + std::string(nome) + "> traz '" + v + "', que não é uma data");
    });
}

std::string SecaoDaLinhaDeServico(int i) {
  std::string numero = std::to_string(i);
  if (numero.size() < 3) numero.insert(0, 3 - numero.size(), '0');
  return numero;
}

void CompletarNotaComDanfseIni(orvo::nfse_legacy::TNFSe& nota, const orvo::rtl::TMemIniFile& ini) {
  // Every line is read before the note changes, so a value that is no number leaves it whole.
  std::vector<orvo::nfse_legacy::TItemServicoCollectionItem> linhas;
  // A count that is no number is the file's error like its other numbers, never a note printed
  // without the lines the file gives.
  const std::string contagem = orvo::rtl::Trim(ini.ReadString("SERVICOS", "Quantidade", ""));
  int32_t quantidade = 0;
  if (!contagem.empty() && !orvo::rtl::TryStrToInt(contagem, quantidade))
    ErroDoDanfseIni(orvo::foundation::ErroInteiroDoIni, "SERVICOS", "Quantidade", contagem);
  for (int i = 1; i <= quantidade; ++i) {
    const std::string secao = SecaoDaLinhaDeServico(i);
    orvo::nfse_legacy::TItemServicoCollectionItem linha;
    linha.Codigo = secao;
    linha.Descricao = ini.ReadString(secao, "Descr", "");
    linha.Quantidade = NumeroDaLinhaDanfseIni(ini, secao, "Qtd");
    linha.ValorUnitario = NumeroDaLinhaDanfseIni(ini, secao, "VUnit");
    linhas.push_back(std::move(linha));
  }
  std::string outras;
  const auto acrescentar = [&](const char* secao, int ultima) {
    for (int n = 1; n <= ultima; ++n) {
      const std::string linha = ini.ReadString(secao, "Linha" + std::to_string(n), "");
      if (!orvo::rtl::Trim(linha).empty()) outras += linha + ";";
    }
  };
  acrescentar("CPG", 3);
  acrescentar("OBS", 9);

  // What the file gives completes the note: a file that gives no lines leaves the note's own, and
  // the note's own other information stays before the file's, never lost on the print.
  if (!linhas.empty()) {
    nota.Servico.ItemServico.Clear();
    for (const orvo::nfse_legacy::TItemServicoCollectionItem& linha : linhas) *nota.Servico.ItemServico.Add() = linha;
  }
  if (outras.empty()) return;
  const std::string propria = orvo::rtl::Trim(nota.OutrasInformacoes);
  nota.OutrasInformacoes = propria.empty() ? outras : propria + (propria.ends_with(";") ? "" : ";") + outras;
}

std::string PrefeituraDoDANFSe(const std::string& CodigoMunicipio) {
  const std::string codigo = orvo::rtl::Trim(CodigoMunicipio);
  for (const auto& [ibge, prefeitura] : kPrefeiturasDoDANFSe)
    if (codigo == ibge) return prefeitura;
  // Any other municipality is captioned by its own name: a DANFSe never names another city hall
  // than the one of the note's provider. A code the table does not know gives no caption.
  if (codigo.size() != 7 || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "";
  const std::string cidade = orvo::nfse_legacy::CodigoIBGEParaCidadeNFSe(static_cast<int32_t>(std::stol(codigo)));
  return cidade.empty() ? std::string() : "Prefeitura Municipal de " + cidade;
}

void AplicarLogosDoPrograma(orvo::nfse_legacy::TOrvoNFSeDANFSeClass& danfse, const std::string& PastaPrograma) {
  if (const std::string logo = PastaPrograma + kLogoPrefeitura; ArquivoExisteDanfse(logo)) danfse.Logo = logo;
  if (const std::string logo = PastaPrograma + kLogoPrestador; ArquivoExisteDanfse(logo)) danfse.PrestLogo = logo;
}

std::string ImprimirNFSeAntigaEmPDF(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& ArquivoXML,
                                    const std::string& ArquivoDanfseIni, const std::string& PastaPrograma,
                                    bool EmPapel) {
  orvo::nfse_legacy::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  {
    std::ifstream arquivo(ArquivoXML, std::ios::binary);
    if (arquivo) {
      const std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
      orvo::rtl::TTextEncoding codificacao;
      const std::string xml = orvo::rtl::DecodeTextFile(bytes, codificacao);
      ConferirNFSeParaDANFSe(ArquivoXML, xml);
      ConferirNamespacesDoLeiauteDanfse(nfse.Configuracoes().Geral(), ArquivoXML, xml);
    }
  }
  // A field whose text is no value of its type is named with the file it stands in.
  bool carregado = false;
  try {
    carregado = notas.LoadFromFile(ArquivoXML, true);
  } catch (const orvo::rtl::EConvertError& e) {
    notas.Clear();
    RecusarDANFSe(ArquivoXML, e.what());
  }
  if (!carregado) throw orvo::foundation::EOrvoException("Nenhuma NFS-e encontrada no arquivo " + ArquivoXML);
  // A note the city issued has its number: without it the DANFSe would show a note nobody issued.
  // Each note is the file's: a note saved beside another of its number names its DANFSe as its
  // file, never over the other's.
  for (int i = 0; i < notas.Count(); ++i) {
    if (orvo::rtl::Trim(notas.Items(i).NFSe().Numero).empty())
      throw orvo::foundation::EOrvoException("Arquivo " + ArquivoXML +
                                             ": a NFS-e não traz o seu número; nenhum DANFSe foi impresso");
    notas.Items(i).NomeArq = ArquivoXML;
  }
  orvo::nfse_legacy::TOrvoNFSeDANFSeClass* danfse = nfse.DANFSE();
  if (danfse == nullptr) throw orvo::foundation::EOrvoException("Componente DANFSE não associado.");
  AplicarLogosDoPrograma(*danfse, PastaPrograma);

  orvo::nfse_legacy::TNFSe& primeira = notas.Items(0).NFSe();
  CompletarNotaComDanfseIni(primeira, orvo::rtl::TMemIniFile(ArquivoDanfseIni));
  danfse->Prefeitura = PrefeituraDoDANFSe(primeira.PrestadorServico.Endereco.CodigoMunicipio);
  danfse->MostraPreview = EmPapel;

  // The form prints the service lines only as its table of items: with lines in the note the
  // table is printed, else the service's description as before.
  auto* formulario = dynamic_cast<orvo::nfse_legacy::TOrvoNFSeDANFSeRL*>(danfse);
  const bool detalhar = formulario != nullptr ? formulario->DetalharServico : false;
  const orvo::rtl::ScopeExit restaurar([&]() noexcept {
    if (formulario != nullptr) formulario->DetalharServico = detalhar;
  });
  if (formulario != nullptr && primeira.Servico.ItemServico.Count() > 0) formulario->DetalharServico = true;
  if (EmPapel) {
    notas.Imprimir();
    return "";
  }
  notas.ImprimirPDF();
  return danfse->ArquivoPDF();
}

}  // namespace orvo::monitor
