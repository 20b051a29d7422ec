#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_abrasf2.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_util.h"
#include "dfe/qzd_auxiliar.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/codes/pnfs_tab_servicos.h"
#include "nfse_legacy/config/pnfs_arquivos_parametro.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The markers that tell an NFS-e text, tried before those of an RPS. They are plain substrings
// compared with case; those without ">" also hit longer names ("<nfs" hits "<nfse"), and an
// NFS-e carrying its RPS is an NFS-e because these come first.
constexpr std::array<std::string_view, 20> kMarcasLeituraNfse = {
    "<Nfse", "<Notas>", "<Nota>", "<NFS-e>", "<nfse", "NumNot", "<ConsultaNFSe>", "<Reg20Item>",
    "<CompNfse", "<NFe", "<notasFiscais>", "<nfeRpsNotaFiscal>", "<infNFSe ", "<nfs", "<nota>",
    "<nota_recebida>", "NotaFiscalRelatorioDTO", "</autenticidade>", "<nfdok", "<notaFiscal"};
// "<NOTA>": Assessor Público's RPS, which carries no element of the other marks (its city's NFS-e is a
// "NOTA" holding the note's number, "COD"); "<EnvNfe>": WebFisco's.
constexpr std::array<std::string_view, 6> kMarcasLeituraRps = {"<Rps", "<rps", "<RPS", "<nfd", "<NOTA>", "<EnvNfe>"};

bool LeituraTemMarca(std::string_view texto, auto const& marcas) {
  return std::any_of(marcas.begin(), marcas.end(),
                     [texto](std::string_view m) { return texto.find(m) != std::string_view::npos; });
}

// Providers whose header "DataEmissao" is a plain date.
constexpr std::array kLeituraDataEmissaoSoData = {proFreire,   proSpeedGov,  proVitoria, proDBSeller,
                                                  proFriburgo, proTcheInfov2, proElotech};

template <size_t N>
bool LeituraProvedorEm(TnfseProvedor p, const std::array<TnfseProvedor, N>& lista) {
  return std::find(lista.begin(), lista.end(), p) != lista.end();
}

// SigCorp's cancellation moment, written "DD/MM/YYYY hh:nn:ss".
TDateTime DataHoraCancelamentoSigCorp(dfe::TLeitor& l) {
  const std::string texto = rtl::VarToStr(l.rCampo(tcStr, "DataHoraCancelamento"));
  return leitura::ConversaoDaLeitura(l, "DataHoraCancelamento", texto,
                                     [&] { return foundation::TextoParaDataHora(texto, "DD/MM/YYYY hh:nn:ss"); });
}

// The DSF family's providers, whose notes are one document.
bool ProvedorDSF(TnfseProvedor p) { return p == proIssDSF || p == proCTA || p == proSiat; }

}  // namespace

TnfseProvedor ProvedorPelaFormaNFSe(std::string_view texto) {
  const auto tem = [texto](std::string_view marca) { return texto.find(marca) != std::string_view::npos; };
  // By the namespace of the layout's own schema.
  if (tem("http://www.equiplano.com.br/esnfs")) return proEquiplano;
  if (tem("http://www.el.com.br/nfse/xsd/el-nfse.xsd")) return proEL;
  if (tem("http://nfse.blumenau.sc.gov.br")) return proNotaBlu;
  if (tem("http://www.prefeitura.sp.gov.br/nfe")) return proSP;
  // By the root and the elements only that layout has.
  if (tem("<nfdok")) return proSMARAPD;
  if (tem("<Reg20Item>")) return proCONAM;
  if (tem("<DadosNota>") && tem("<autenticidade>")) return proSigIss;
  if (tem("<NumNot>") && tem("<RzSocialPr")) return proGoverna;
  if (tem("<nfenumero>") || tem("<EnvNfe")) return proWebFisco;
  if (tem("<numero_nfse>") && tem("<serie_nfse>") && !tem("<Nfse")) return proIPM;
  if (tem("<notaFiscal>") && tem("<dadosPrestador>")) return proGiap;
  if (tem("<NFS-e>") && tem("<infNFSe versao=\"1.1\"")) return proInfiscv11;
  if (tem("<NFS-e>") && tem("<infNFSe")) return proInfisc;
  if (tem("<Nota>") && tem("<CodigoValidacao>")) return proLencois;
  if ((tem("<Nota>") || tem("<Notas>") || tem("<ConsultaNFSe>")) && tem("<NumeroNota>") &&
      (tem("<InscricaoMunicipalPrestador>") || tem("<Tributacao>")))
    return proIssDSF;
  if (NotaDaCidadeAssessorPublico(texto)) return proAssessorPublico;
  if (tem("<Nfse>") && tem("<Autenticador>") && tem("<NotaFiscal>")) return proEgoverneISS;
  if (tem("<Nfse>") && tem("<CodigoAutenticidade>")) return tem("<CodigoMunicipioIBGE>") ? proAgili : proAgiliv2;
  if (tem("<Nfse>") && tem("<DataLancamento>") && tem("<IdentificacaoNfse>")) return proGeisWeb;
  return proNenhum;
}

const TNFSeR::TEntradaLayout TNFSeR::kLeitoresRps[12] = {
    {loABRASFv1, &TNFSeR::LerRpsLayoutABRASFv1},
    {loABRASFv2, &TNFSeR::LerRpsLayoutABRASFv2},
    {loEL, &TNFSeR::LerRpsLayoutEL},
    {loEquiplano, &TNFSeR::LerRpsLayoutEquiplano},
    {loISSDSF, &TNFSeR::LerRpsLayoutISSDSF},
    {loGoverna, &TNFSeR::LerRpsLayoutGoverna},
    {loSP, &TNFSeR::LerRpsLayoutSP},
    {loAgili, &TNFSeR::LerRpsLayoutAgili},
    {loSMARAPD, &TNFSeR::LerRpsLayoutSMARAPD},
    {loAssessorPublico, &TNFSeR::LerRpsLayoutAssessorPublico},
    {loSiat, &TNFSeR::LerRpsLayoutSiat},
    {loWebFisco, &TNFSeR::LerRpsLayoutWebFisco},
};

const TNFSeR::TEntradaLayout TNFSeR::kLeitoresNfse[20] = {
    {loABRASFv1, &TNFSeR::LerNfseLayoutABRASFv1},
    {loABRASFv2, &TNFSeR::LerNfseLayoutABRASFv2},
    {loEL, &TNFSeR::LerNfseLayoutEL},
    {loEquiplano, &TNFSeR::LerNfseLayoutEquiplano},
    {loInfisc, &TNFSeR::LerNfseLayoutInfisc},
    {loISSDSF, &TNFSeR::LerNfseLayoutISSDSF},
    {loGoverna, &TNFSeR::LerNfseLayoutGoverna},
    {loSP, &TNFSeR::LerNfseLayoutSP},
    {loCONAM, &TNFSeR::LerNfseLayoutCONAM},
    {loAgili, &TNFSeR::LerNfseLayoutAgili},
    {loSMARAPD, &TNFSeR::LerNfseLayoutSMARAPD},
    {loIPM, &TNFSeR::LerNfseLayoutIPM},
    {loGiap, &TNFSeR::LerNfseLayoutGiap},
    {loSigIss, &TNFSeR::LerNfseLayoutSigIss},
    {loSiat, &TNFSeR::LerNfseLayoutSiat},
    {loEGoverneISS, &TNFSeR::LerNfseLayoutEGoverneISS},
    {loWebFisco, &TNFSeR::LerNfseLayoutWebFisco},
    {loAssessorPublico, &TNFSeR::LerNfseLayoutAssessorPublico},
    {loGeisWeb, &TNFSeR::LerNfseLayoutGeisWeb},
    {loLencois, &TNFSeR::LerNfseLayoutLencois},
};

bool TNFSeR::LerXml() {
  // A fresh group stack for every text: a failed extraction must never find a group of the
  // text read before.
  {
    std::string arquivo = std::move(Leitor.Arquivo);
    const bool escalado = Leitor.FloatIsIntString;
    Leitor = dfe::TLeitor();
    Leitor.Arquivo = RetirarPrefixosDosElementosNFSe(arquivo);
    Leitor.FloatIsIntString = escalado;
  }
  const std::string_view texto = Leitor.Arquivo;
  if (LeituraTemMarca(texto, kMarcasLeituraNfse) || NotaDaCidadeAssessorPublico(texto)) return LerDocumentoNfse();
  if (LeituraTemMarca(texto, kMarcasLeituraRps)) return LerDocumentoRps();
  return false;
}

TnfseProvedor TNFSeR::ProvedorPelaCidade(const std::string& codigo) const {
  // The city list by the settings' rule: PathIniCidades only when set, else beside the program,
  // else the built-in copy.
  std::string caminho;
  const auto cidades =
      LocalizarArquivoParametroNFSe(PathIniCidades, foundation::PastaDoPrograma(), "Cidades.ini", false, caminho);
  if (!cidades) throw foundation::EOrvoException("Arquivo de Parâmetro não encontrado: " + caminho);
  bool ok = false;
  return TextoParaProvedorNFSe(ok, AbrirArquivoParametroNFSe(*cidades)->ReadString(codigo, "Provedor", ""));
}

void TNFSeR::ProvedorPeloGrupo(const char* grupo, const char* campo) {
  if (Provedor != proNenhum || Leitor.rExtrai(1, grupo).empty()) return;
  Provedor = ProvedorPelaCidade(rtl::VarToStr(Leitor.rCampo(tcStr, campo)));
}

void TNFSeR::ProvedorPeloPrestador() {
  if (Provedor != proNenhum || Leitor.rExtrai(1, "PrestadorServico").empty()) return;
  std::string codigo = foundation::FiltrarDigitos(rtl::VarToStr(Leitor.rCampo(tcStr, "CodigoMunicipio")));
  if (codigo.empty()) codigo = rtl::VarToStr(Leitor.rCampo(tcStr, "Cidade"));
  Provedor = ProvedorPelaCidade(codigo);
}

bool TNFSeR::LerDocumentoRps() {
  Leitor.Grupo = Leitor.Arquivo;
  if (Provedor == proNenhum) {
    ProvedorPeloGrupo("OrgaoGerador", "CodigoMunicipio");
    ProvedorPeloGrupo("Servico", "CodigoMunicipio");
    ProvedorPeloPrestador();
    if (Provedor == proNenhum && !Leitor.rExtrai(1, "Cabecalho").empty()) {
      // The header carries the TOM code; the city list is keyed by the IBGE code.
      Provedor = ProvedorPelaCidade(CodigoTOMParaIBGENFSe(rtl::VarToStr(Leitor.rCampo(tcStr, "CodCidade"))));
    }
    if (Provedor == proNenhum) Provedor = ProvedorConf;
  }
  VersaoNFSe = ProvedorParaVersaoNFSe(Provedor);
  LayoutXML = ProvedorParaLayOutXMLNFSe(Provedor);
  for (const TEntradaLayout& entrada : kLeitoresRps) {
    if (entrada.layout == LayoutXML) return (this->*entrada.leitor)();
  }
  return false;
}

bool TNFSeR::LerDocumentoNfse() {
  if (Provedor == proNenhum) {
    const std::string_view texto = Leitor.Arquivo;
    // The layout the note is written in, where it is a provider's own: the municipality then only
    // chooses among the providers of that layout (a DSF city's own file), never another layout.
    const TnfseProvedor pela_forma = ProvedorPelaFormaNFSe(texto);
    ProvedorPeloGrupo("OrgaoGerador", "CodigoMunicipio");
    ProvedorPeloPrestador();
    if (Provedor == proNenhum && pela_forma == proNenhum && texto.find("<nfs") != std::string_view::npos)
      Provedor = proEquiplano;
    ProvedorPeloGrupo("Servico", "CodigoMunicipio");
    ProvedorPeloGrupo("emit", "cMun");
    // A DSF note names its municipality only as the place of the service (a TOM code).
    if (Provedor == proNenhum && ProvedorDSF(pela_forma)) {
      const std::string tom = rtl::Trim(Leitor.rExtrai(1, "MunicipioPrestacao"));
      if (!tom.empty() && tom.size() <= 4 && foundation::FiltrarDigitos(tom) == tom) {
        const TnfseProvedor p = ProvedorPelaCidade(CodigoTOMParaIBGENFSe(tom));
        if (ProvedorDSF(p)) Provedor = p;
      }
    }
    if (pela_forma != proNenhum && (Provedor == proNenhum || (ProvedorParaLayOutXMLNFSe(Provedor) !=
                                                                   ProvedorParaLayOutXMLNFSe(pela_forma) &&
                                                               !(ProvedorDSF(Provedor) && ProvedorDSF(pela_forma)))))
      Provedor = pela_forma;
    if (Provedor == proNenhum) Provedor = ProvedorConf;
    // A DSF note naming no DSF city is the configured DSF-family provider's, where it is one.
    if (Provedor == pela_forma && ProvedorDSF(pela_forma) && ProvedorDSF(ProvedorConf)) Provedor = ProvedorConf;
  }
  VersaoNFSe = ProvedorParaVersaoNFSe(Provedor);
  LayoutXML = ProvedorParaLayOutXMLNFSe(Provedor);

  FNivel = 0;
  // GeisWeb's "Nfse" is its own layout, its dates "dd/mm/aaaa": its reader reads it whole.
  if (Provedor != proGeisWeb &&
      (!Leitor.rExtrai(1, "Nfse").empty() || Leitor.Arquivo.find("Nfse versao=\"2.01\"") != std::string::npos)) {
    LerCabecalhoNfse();
  }
  NFSe.Cancelada = snNao;
  NFSe.Status = srNormal;
  NFSe.Producao = Producao;

  if (Provedor == proGoverna) Leitor.rExtrai(1, "RetornoConsultaRPS");

  bool resultado = false;
  for (const TEntradaLayout& entrada : kLeitoresNfse) {
    if (entrada.layout == LayoutXML) {
      resultado = (this->*entrada.leitor)();
      break;
    }
  }

  // Whatever the layout reader did, the shared groups are read from the whole text.
  Leitor.Grupo = Leitor.Arquivo;
  if (Provedor == proABase) {
    NFSe.Status = leitura::CodigoDaLeitura(Leitor, "Status", TextoParaStatusRPSNFSe);
    NFSe.Cancelada = NFSe.Status == srCancelado ? snSim : snNao;
  }
  LerCancelamentoESubstituicao();
  if (resultado) CompletarMunicipios();
  return resultado;
}

namespace {

// An address's municipality as the table gives it: the name ("Name/UF") and state of its IBGE
// code, or the code of the name it carries (a "0" or "-1" code is none). A code the table does not
// know (a foreign one) is left as it stands.
void CompletarMunicipioNFSe(TEndereco& e) {
  std::string codigo = rtl::Trim(e.CodigoMunicipio);
  if (codigo == "0" || codigo == "-1") codigo.clear();
  int32_t numero = 0;
  if (codigo.empty() && !rtl::Trim(e.xMunicipio).empty()) {
    numero = CidadeNFSeParaCodigoIBGE(e.xMunicipio, e.UF);
    if (numero == 0) {
      e.CodigoMunicipio = codigo;
      return;
    }
    codigo = std::to_string(numero);
  } else if (codigo.size() != 7 || foundation::FiltrarDigitos(codigo) != codigo) {
    e.CodigoMunicipio = codigo;
    return;
  } else {
    numero = std::stoi(codigo);
  }
  const std::string cidade = CodigoIBGEParaCidadeNFSe(numero);
  e.CodigoMunicipio = codigo;
  if (cidade.empty()) return;
  // The name the note gives stays; a note without one takes the table's.
  if (rtl::Trim(e.xMunicipio).empty()) e.xMunicipio = cidade;
  if (rtl::Trim(e.UF).empty()) e.UF = dfe::SiglaUFDoCodigoIBGE(numero / 100000);
}

bool CodigoIBGENFSe(const std::string& codigo) { return codigo.size() == 7 && foundation::FiltrarDigitos(codigo) == codigo; }

}  // namespace

void TNFSeR::CompletarMunicipios() {
  CompletarMunicipioNFSe(NFSe.Tomador.Endereco);
  TEndereco& prestador = NFSe.PrestadorServico.Endereco;
  CompletarMunicipioNFSe(prestador);
  if (CodigoIBGENFSe(rtl::Trim(prestador.CodigoMunicipio))) return;
  // The issuing body the note names is its provider's municipality (the one it is registered in).
  if (!Leitor.rExtrai(1, "OrgaoGerador").empty()) {
    if (const std::string orgao = rtl::Trim(rtl::VarToStr(Leitor.rCampo(tcStr, "CodigoMunicipio"))); CodigoIBGENFSe(orgao)) {
      prestador.CodigoMunicipio = orgao;
      prestador.xMunicipio.clear();
      CompletarMunicipioNFSe(prestador);
      return;
    }
  }
  // A note names its issuing municipality (its provider's, where it holds its registration) in
  // the layouts that have none only by what the component knows: the configured municipality for
  // a note of the configured layout, else the place of the service where the city list puts a
  // provider of the note's layout there.
  const TLayOutXML layout = ProvedorParaLayOutXMLNFSe(Provedor);
  std::string emissor;
  if (MunicipioConf > 0 && ProvedorConf != proNenhum && ProvedorParaLayOutXMLNFSe(ProvedorConf) == layout) {
    emissor = std::to_string(MunicipioConf);
  } else if (const std::string local = rtl::Trim(NFSe.Servico.CodigoMunicipio); CodigoIBGENFSe(local)) {
    try {
      const TnfseProvedor p = ProvedorPelaCidade(local);
      if (p != proNenhum && (ProvedorParaLayOutXMLNFSe(p) == layout || (ProvedorDSF(p) && ProvedorDSF(Provedor))))
        emissor = local;
    } catch (const std::exception&) {
      // no city list: the place tells nothing
    }
  }
  if (emissor.empty()) return;
  prestador.CodigoMunicipio = emissor;
  prestador.xMunicipio.clear();
  CompletarMunicipioNFSe(prestador);
}

void TNFSeR::LerCabecalhoNfse() {
  using rtl::VarToStr;
  dfe::TLeitor& l = Leitor;

  NFSe.InfID.ID = VarToStr(l.rAtributo("Id=", "InfNfse"));
  if (NFSe.InfID.ID.empty()) NFSe.InfID.ID = VarToStr(l.rAtributo("id=", "InfNfse"));

  // The information group: "InfNfse" inside "Nfse" (level 2), else anywhere (level 1), else the
  // whole text; then the level it ends at. A level-1 search covers the whole text, so the level
  // is 1 whenever there is an "InfNfse" or a "Nfse" group.
  if (l.rExtrai(2, "InfNfse").empty() && l.rExtrai(1, "InfNfse").empty()) l.Grupo = l.Arquivo;
  FNivel = 0;
  if (!l.rExtrai(2, "InfNfse").empty()) FNivel = 2;
  const bool comInfNfse = !l.rExtrai(1, "InfNfse").empty();
  if (comInfNfse || !l.rExtrai(1, "Nfse").empty()) FNivel = 1;
  if (FNivel == 0) return;

  const auto texto = [&l](const char* tag) { return VarToStr(l.rCampo(tcStr, tag)); };
  const auto data = [&l](dfe::TOrvoTipoCampo tipo, const char* tag) { return leitura::DataDaLeitura(l, tipo, tag); };
  const rtl::TFormatSettings& formato = rtl::BrazilianFormatSettings();
  // The header's codes are the ABRASF layouts' own; the other layouts' readers read theirs after.
  const bool abrasf = LayoutXML == loABRASFv1 || LayoutXML == loABRASFv2;
  const auto codigo = [&](const char* tag, auto converter) {
    if (abrasf) return leitura::CodigoDaLeitura(l, tag, converter);
    bool ok = false;
    return converter(ok, std::string_view(texto(tag)));
  };

  // The note's own number, code and dates are elements of "InfNfse" itself: every ABRASF schema
  // puts them there. The groups inside it carry elements of the same names (the RPS's "Numero"
  // and "DataEmissao", the address's "Numero"), which must never stand in for the note's: a note
  // the city did not number has no number.
  const std::string grupoNota = l.Grupo;
  const std::string elementosDaNota = comInfNfse ? leitura::ElementosProprios(grupoNota) : grupoNota;

  if (Provedor == proPublica) NFSe.Link = texto("LinkVisualizacaoNfse");
  if (Provedor == ProTecnos || Provedor == proSigCorp) NFSe.Link = texto("LinkNota");
  if (Provedor == proSigep) NFSe.Link = texto("UrlNfse");
  NFSe.SeriePrestacao = texto("Serie");
  l.Grupo = elementosDaNota;
  // The ABRASF layouts number a note with digits: a number that is none is no note's.
  NFSe.Numero = abrasf ? leitura::NumeroDaLeitura(l, "Numero") : texto("Numero");
  NFSe.CodigoVerificacao = texto("CodigoVerificacao");
  if (Provedor == proVersaTecnologia) NFSe.dhRecebimento = data(tcDatHor, "DataEmissao");

  if (LeituraProvedorEm(Provedor, kLeituraDataEmissaoSoData)) {
    NFSe.DataEmissao = data(tcDat, "DataEmissao");
  } else if (Provedor == proNFSeBrasil || Provedor == proSilTecnologia) {
    const std::string emissao = texto("DataEmissao");
    NFSe.DataEmissao = leitura::ConversaoDaLeitura(
        l, "DataEmissao", emissao, [&] { return foundation::TextoParaDataHora(emissao, "DD/MM/YYYY hh:nn:ss"); });
  } else if (Provedor == proELv2 || Provedor == proSigCorp) {
    const std::string emissao = texto("DataEmissao");
    if (emissao.find('M') != std::string::npos) {
      NFSe.DataEmissao =
          leitura::ConversaoDaLeitura(l, "DataEmissao", emissao, [&] { return leitura::DataHoraMesPrimeiro(emissao); });
    } else if (emissao.find('T') != std::string::npos) {
      NFSe.DataEmissao = data(tcDatHor, "DataEmissao");
    } else if (emissao.find('-') != std::string::npos) {
      NFSe.DataEmissao = data(tcDat, "DataEmissao");
    } else {
      NFSe.DataEmissao =
          leitura::ConversaoDaLeitura(l, "DataEmissao", emissao, [&] { return rtl::StrToDate(emissao, formato); });
    }
  } else if (Provedor == proAdm) {
    // Written "yyyy-mm-dd - hh:nn:ss": turned into day/month/year before the time.
    std::string emissao = texto("DataEmissao");
    for (size_t p = emissao.find(" - "); p != std::string::npos; p = emissao.find(" - ", p + 1)) {
      emissao.replace(p, 3, " ");
    }
    const std::string dia = emissao.substr(0, std::min<size_t>(10, emissao.size()));
    const auto parte = [&dia](size_t de, size_t n) { return de < dia.size() ? dia.substr(de, n) : std::string(); };
    const std::string lida = texto("DataEmissao");
    emissao = parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4) + emissao.substr(dia.size());
    NFSe.DataEmissao = leitura::ConversaoDaLeitura(
        l, "DataEmissao", lida, [&] { return foundation::TextoParaDataHora(emissao, "DD/MM/YYYY hh:nn:ss"); });
  } else {
    NFSe.DataEmissao = data(tcDatHor, "DataEmissao");
  }
  l.Grupo = grupoNota;

  const std::string emissaoRps = texto("DataEmissaoRps");
  if (emissaoRps != "0000-00-00") {
    if (Provedor == proNFSeBrasil) {
      NFSe.DataEmissaoRps = leitura::ConversaoDaLeitura(
          l, "DataEmissaoRps", emissaoRps, [&] { return foundation::TextoParaDataHora(emissaoRps, "DD/MM/YYYY"); });
    } else if (Provedor == proSigCorp) {
      if (!rtl::Trim(emissaoRps).empty())
        NFSe.DataEmissaoRps = leitura::ConversaoDaLeitura(l, "DataEmissaoRps", emissaoRps,
                                                          [&] { return rtl::StrToDate(emissaoRps, formato); });
    } else {
      NFSe.DataEmissaoRps = data(tcDat, "DataEmissaoRps");
    }
  }

  NFSe.NaturezaOperacao = codigo("NaturezaOperacao", TextoParaNaturezaOperacaoNFSe);
  NFSe.RegimeEspecialTributacao = codigo("RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
  // A yes/no the note does not carry keeps the note's "no": its absence read as "yes" would print
  // an option or an incentive the note never declared. Adm writes yes and no as texts of its own,
  // which its layout reader reads.
  const bool simNaoProprio = leitura::Abrasf2ProvedorEm(Provedor, leitura::kAbrasf2NfseSimNaoPorTexto);
  const auto simNaoPresente = [&](TnfseSimNao& campo, const char* tag) {
    if (texto(tag).empty()) return;
    // Thema's service answers a "no" as "0" (its schema says 2), as its own replies show.
    if (Provedor == proThema && texto(tag) == "0") {
      campo = snNao;
      return;
    }
    bool ok = false;
    campo = simNaoProprio ? TextoParaSimNaoNFSe(ok, texto(tag)) : codigo(tag, TextoParaSimNaoNFSe);
  };
  simNaoPresente(NFSe.OptanteSimplesNacional, "OptanteSimplesNacional");
  // The competence is the note's own (1.00) or its declaration's (2.0x), never a nested group's.
  if (comInfNfse) {
    l.Grupo = elementosDaNota;
    if (texto("Competencia").empty()) {
      dfe::TLeitor declaracao;
      declaracao.Arquivo = grupoNota;
      declaracao.rExtrai(1, "InfDeclaracaoPrestacaoServico");
      l.Grupo = leitura::ElementosProprios(declaracao.Grupo);
    }
  }
  if (Provedor == ProTecnos) {
    NFSe.Competencia = rtl::DateTimeToStr(data(tcDatHor, "Competencia"), formato);
  } else if (Provedor == proSimplISSv2) {
    NFSe.Competencia = rtl::DateToStr(data(tcDat, "Competencia"), formato);
  } else {
    NFSe.Competencia = texto("Competencia");
  }
  l.Grupo = grupoNota;
  NFSe.OutrasInformacoes = texto("OutrasInformacoes");
  NFSe.ValorCredito = leitura::DecimalDaLeitura(l, tcDe2, "ValorCredito");
  NFSe.InformacoesComplementares = texto("InformacoesComplementares");
  simNaoPresente(NFSe.IncentivadorCultural, Provedor == proVitoria ? "IncentivoFiscal" : "IncentivadorCultural");
  if (Provedor == proISSNet) {
    NFSe.NfseSubstituida.clear();
  } else {
    NFSe.NfseSubstituida = texto("NfseSubstituida");
    if (NFSe.NfseSubstituida.empty()) NFSe.NfseSubstituida = texto("NfseSubstituta");
  }
}

void TNFSeR::LerCancelamentoESubstituicao() {
  dfe::TLeitor& l = Leitor;
  if (!l.rExtrai(1, "NfseCancelamento").empty() || !l.rExtrai(1, "CancelamentoNfse").empty()) {
    TConfirmacaoCancelamento& cancelamento = NFSe.NfseCancelamento;
    cancelamento.DataHora = leitura::DataDaLeitura(l, tcDatHor, "DataHora");
    if (cancelamento.DataHora == 0) {
      cancelamento.DataHora =
          Provedor == proSigCorp
              ? DataHoraCancelamentoSigCorp(l)
              : leitura::DataDaLeitura(l, tcDatHor, "DataHoraCancelamento");
    }
    cancelamento.Pedido.CodigoCancelamento = rtl::VarToStr(l.rCampo(tcStr, "CodigoCancelamento"));
    // These two providers send the group also for a request still pending: only a date tells
    // a note that is really cancelled.
    const bool soComData = Provedor == proBetha || Provedor == proISSIntel;
    if (!soComData || cancelamento.DataHora != 0) {
      NFSe.Cancelada = snSim;
      NFSe.Status = srCancelado;
    }
  }
  if (!l.rExtrai(1, "NfseSubstituicao").empty()) {
    NFSe.NfseSubstituidora = rtl::VarToStr(l.rCampo(tcStr, "NfseSubstituidora"));
  }
}

void TNFSeR::AjustarItemListaServico() {
  dfe::TLeitor& l = Leitor;
  const char* tag = "ItemListaServico";
  std::string texto = rtl::VarToStr(l.rCampo(tcStr, tag));
  std::string item = foundation::FiltrarDigitos(texto);
  if (item.empty()) {
    const std::string codigo = rtl::VarToStr(l.rCampo(tcStr, "CodigoServico"));
    if (!foundation::FiltrarDigitos(codigo).empty() || rtl::Trim(texto).empty()) {
      tag = "CodigoServico";
      texto = codigo;
    }
  }
  if (Provedor == proMegaSoft) {
    tag = "CodigoTributacaoMunicipio";
    texto = rtl::VarToStr(l.rCampo(tcStr, tag));
  }
  item = foundation::FiltrarDigitos(texto);

  // No item at all: none is made up. A text without an item number, or one too long to be one,
  // is the reply's field that does not read.
  if (item.empty() && rtl::Trim(texto).empty()) {
    NFSe.Servico.ItemListaServico.clear();
    NFSe.Servico.xItemListaServico.clear();
    return;
  }
  if (item.empty() || item.size() > 9) leitura::CampoInvalidoDaLeitura(l, tag, texto);
  // A bare item number gets its first sub-item (14 is 14.01).
  const std::string c = dfe::DigitosDoItemDeServico(item);
  const std::string grupo = c.substr(0, 2);
  const std::string subitem = c.substr(2, 2);

  std::string codigo;
  if (Provedor == proAbaco) {
    codigo = std::to_string(std::stoll(c));  // without the zeros in front
  } else if (Provedor == proRJ || Provedor == proSisPMJP) {
    codigo = c;
  } else if (Provedor == proBHISS || Provedor == ProTecnos) {
    codigo = (grupo[0] == '0' ? grupo.substr(1) : grupo) + "." + subitem;
  } else {
    codigo = grupo + "." + subitem;
  }
  NFSe.Servico.ItemListaServico = codigo;
  const std::string digitos = foundation::FiltrarDigitos(codigo);
  NFSe.Servico.xItemListaServico =
      TabServicosExt ? DescricaoTabServicosNFSe(digitos) : ItemListaServicoParaDescricao(digitos);
}

namespace leitura {

std::string ElementosProprios(std::string_view grupo) {
  const size_t fimAbertura = grupo.find('>');
  const size_t fechamento = grupo.rfind("</");
  if (fimAbertura == std::string_view::npos || fimAbertura == 0 || fechamento == std::string_view::npos || fechamento <= fimAbertura ||
      grupo[fimAbertura - 1] == '/') {
    return std::string(grupo);
  }
  const std::string_view dentro = grupo.substr(fimAbertura + 1, fechamento - fimAbertura - 1);
  std::string resultado(grupo.substr(0, fimAbertura + 1));
  int profundidade = 0;
  size_t inicioFilho = 0;
  bool filhoComElementos = false;
  size_t i = 0;
  const auto pular = [&](size_t de, std::string_view ate) {
    const size_t p = dentro.find(ate, de);
    return p == std::string_view::npos ? dentro.size() : p + ate.size();
  };
  while ((i = dentro.find('<', i)) != std::string_view::npos) {
    const std::string_view resto = dentro.substr(i);
    if (resto.starts_with("<!--")) {
      i = pular(i, "-->");
    } else if (resto.starts_with("<![CDATA[")) {
      i = pular(i, "]]>");
    } else if (resto.starts_with("<?") || resto.starts_with("<!")) {
      i = pular(i, ">");
    } else if (resto.starts_with("</")) {
      i = pular(i, ">");
      if (--profundidade == 0 && !filhoComElementos) resultado.append(dentro.substr(inicioFilho, i - inicioFilho));
      if (profundidade < 0) break;  // more end tags than start tags: nothing more is the group's own
    } else {
      const size_t fim = pular(i, ">");
      const bool vazio = fim >= 2 && dentro[fim - 2] == '/';
      if (profundidade == 0) {
        inicioFilho = i;
        filhoComElementos = false;
        if (vazio) resultado.append(dentro.substr(i, fim - i));
      } else {
        filhoComElementos = true;
      }
      if (!vazio) ++profundidade;
      i = fim;
    }
  }
  resultado.append(grupo.substr(fechamento));
  return resultado;
}

std::string CompletarCodigoMunicipio(const std::string& codigo) {
  if (codigo.size() >= 7) return codigo;
  const std::string resto = codigo.size() > 2 ? codigo.substr(2, 5) : std::string();
  int numero = 0;
  if (!resto.empty() && resto.find_first_not_of("0123456789") == std::string::npos) numero = std::stoi(resto);
  std::string cinco = std::to_string(numero);
  cinco.insert(0, 5 - std::min<size_t>(5, cinco.size()), '0');
  return codigo.substr(0, 2) + cinco;
}

std::string RuaSemGrupoAninhado(const std::string& rua) {
  if (rua.compare(0, 10, "<Endereco>") != 0) return rua;
  return rua.substr(10, 125);
}

std::string NomeDoMunicipio(const std::string& codigo) {
  if (codigo.empty() || codigo.size() > 9 || codigo.find_first_not_of("0123456789") != std::string::npos) {
    return CodigoIBGEParaCidadeNFSe(0);
  }
  return CodigoIBGEParaCidadeNFSe(std::stoi(codigo));
}

TDateTime DataHoraMesPrimeiro(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  int meioDia = -1;  // -1: a 24-hour time; 0: AM; 12: PM
  if (t.size() >= 2) {
    const std::string sufixo = t.substr(t.size() - 2);
    if (sufixo == "AM" || sufixo == "am") meioDia = 0;
    if (sufixo == "PM" || sufixo == "pm") meioDia = 12;
    if (meioDia >= 0) t = rtl::Trim(t.substr(0, t.size() - 2));
  }
  TDateTime valor = foundation::TextoParaDataHora(t, "MM/DD/YYYY hh:nn:ss");
  if (meioDia < 0) return valor;
  // The hour as read on the 12-hour clock: 12 counts as 0 before adding the half day.
  const double dia = static_cast<double>(static_cast<int64_t>(valor));
  const double hora = (valor - dia) * 24;
  if (hora >= 12) valor -= 0.5;
  return valor + meioDia / 24.0;
}

Currency ValorLiquidoCalculado(const TValores& v) {
  return v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.ValorPis - v.ValorCofins -
         v.ValorIr - v.ValorInss - v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido;
}

}  // namespace leitura

}  // namespace orvo::nfse_legacy
