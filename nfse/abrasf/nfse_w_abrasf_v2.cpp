// nfse/abrasf/nfse_w_abrasf_v2.cpp — the ABRASF 2.0x RPS: the declaration of service with its
// inner RPS, service and values, provider, taker, intermediary and construction work.
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

#include <cmath>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

std::string TextoDecimalComPonto(double AValor) {
  if (!std::isfinite(AValor)) return "0";
  rtl::TFormatSettings ponto = rtl::BrazilianFormatSettings();
  ponto.DecimalSeparator = '.';
  return rtl::Trim(rtl::FloatToStr(AValor, ponto));
}


using enum TOrvoTipoCampo;

namespace {

constexpr int kPaisBrasil = 1058;
constexpr std::string_view kMunicipioExterior = "9999999";

void AnexarFilho(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

// How a field of "Valores" is written: money (tcDe2, 1-15), a federal rate (the rate format,
// 1-15, unadjusted) or a withholding flag ("1"/"2", 1-1).
enum class FormaDoValor { Dinheiro, Aliquota, Retido };

struct CampoDeValores {
  const char* tag;
  int32_t TNFSeW_ABRASFv2::* ocorrencia;  // null: always written
  double TValores::* valor;
  TnfseSimNao TValores::* retido;
  FormaDoValor forma;
  const char* descricao;
};

using FormaV = FormaDoValor;
using Wv2 = TNFSeW_ABRASFv2;

// "Valores" up to "QuantDiarias", in the layout's order; "Aliquota" and the discounts follow in
// code, the ISS rate being adjusted before it is written.
const CampoDeValores kValores[] = {
    {"BaseCalculoCRS", &Wv2::NrOcorrBaseCalcCRS, &TValores::BaseCalculo, nullptr, FormaV::Dinheiro, "Base de Calculo CRS"},
    {"IrrfIndenizacao", &Wv2::NrOcorrIrrfInd, &TValores::IrrfIndenizacao, nullptr, FormaV::Dinheiro, "IRRF Indenizacao"},
    {"ValorServicos", nullptr, &TValores::ValorServicos, nullptr, FormaV::Dinheiro, "Valor dos Servicos"},
    {"ValorDeducoes", &Wv2::NrOcorrValorDeducoes, &TValores::ValorDeducoes, nullptr, FormaV::Dinheiro, "Valor das Deducoes"},
    {"AliquotaPis", &Wv2::NrOcorrAliquotaPis, &TValores::AliquotaPis, nullptr, FormaV::Aliquota, "Aliquota do PIS"},
    {"RetidoPis", &Wv2::NrOcorrRetidoPis, nullptr, &TValores::RetidoPis, FormaV::Retido, "PIS Retido"},
    {"ValorPis", &Wv2::NrOcorrValorPis, &TValores::ValorPis, nullptr, FormaV::Dinheiro, "Valor do PIS"},
    {"AliquotaCofins", &Wv2::NrOcorrAliquotaCofins, &TValores::AliquotaCofins, nullptr, FormaV::Aliquota, "Aliquota da COFINS"},
    {"RetidoCofins", &Wv2::NrOcorrRetidoCofins, nullptr, &TValores::RetidoCofins, FormaV::Retido, "COFINS Retido"},
    {"ValorCofins", &Wv2::NrOcorrValorCofins, &TValores::ValorCofins, nullptr, FormaV::Dinheiro, "Valor da COFINS"},
    {"AliquotaInss", &Wv2::NrOcorrAliquotaInss, &TValores::AliquotaInss, nullptr, FormaV::Aliquota, "Aliquota do INSS"},
    {"RetidoInss", &Wv2::NrOcorrRetidoInss, nullptr, &TValores::RetidoInss, FormaV::Retido, "INSS Retido"},
    {"ValorInss", &Wv2::NrOcorrValorInss, &TValores::ValorInss, nullptr, FormaV::Dinheiro, "Valor do INSS"},
    {"AliquotaIr", &Wv2::NrOcorrAliquotaIr, &TValores::AliquotaIr, nullptr, FormaV::Aliquota, "Aliquota do IR"},
    {"RetidoIr", &Wv2::NrOcorrRetidoIr, nullptr, &TValores::RetidoIr, FormaV::Retido, "IR Retido"},
    {"ValorIr", &Wv2::NrOcorrValorIr, &TValores::ValorIr, nullptr, FormaV::Dinheiro, "Valor do IR"},
    {"AliquotaCsll", &Wv2::NrOcorrAliquotaCsll, &TValores::AliquotaCsll, nullptr, FormaV::Aliquota, "Aliquota da CSLL"},
    {"RetidoCsll", &Wv2::NrOcorrRetidoCsll, nullptr, &TValores::RetidoCsll, FormaV::Retido, "CSLL Retido"},
    {"ValorCsll", &Wv2::NrOcorrValorCsll, &TValores::ValorCsll, nullptr, FormaV::Dinheiro, "Valor da CSLL"},
    {"AliquotaCpp", &Wv2::NrOcorrAliquotaCpp, &TValores::AliquotaCpp, nullptr, FormaV::Aliquota, "Aliquota da CPP"},
    {"RetidoCpp", &Wv2::NrOcorrRetidoCpp, nullptr, &TValores::RetidoCpp, FormaV::Retido, "CPP Retido"},
    {"ValorCpp", &Wv2::NrOcorrValorCpp, &TValores::ValorCpp, nullptr, FormaV::Dinheiro, "Valor da CPP"},
    {"OutrasRetencoes", &Wv2::NrOcorrOutrasRet, &TValores::OutrasRetencoes, nullptr, FormaV::Dinheiro, "Outras Retencoes"},
    {"ValTotTributos", &Wv2::NrOcorrValTotTrib, &TValores::ValorTotalTributos, nullptr, FormaV::Dinheiro,
     "Valor Total dos Tributos"},
    {"ValorIss", &Wv2::NrOcorrValorIss, &TValores::ValorIss, nullptr, FormaV::Dinheiro, "Valor do ISS"},
    {"ValorTTS", &Wv2::NrOcorrValorTTS, &TValores::ValorTaxaTurismo, nullptr, FormaV::Dinheiro, "Valor da Taxa de Turismo"},
    {"QuantDiarias", &Wv2::NrOcorrQuantDiarias, &TValores::QtdeDiaria, nullptr, FormaV::Dinheiro, "Quantidade de Diarias"},
};

// The six tax-burden elements: a floating value as plain number text.
struct CampoDeCarga {
  const char* tag;
  int32_t TNFSeW_ABRASFv2::* ocorrencia;
  double TNFSe::* valor;
  int16_t max;
};

const CampoDeCarga kCargas[] = {
    {"PercentualCargaTributaria", &Wv2::NrOcorrPercCargaTrib, &TNFSe::PercentualCargaTributaria, 5},
    {"ValorCargaTributaria", &Wv2::NrOcorrValorCargaTrib, &TNFSe::ValorCargaTributaria, 15},
    {"PercentualCargaTributariaMunicipal", &Wv2::NrOcorrPercCargaTribMun, &TNFSe::PercentualCargaTributariaMunicipal, 5},
    {"ValorCargaTributariaMunicipal", &Wv2::NrOcorrValorCargaTribMun, &TNFSe::ValorCargaTributariaMunicipal, 15},
    {"PercentualCargaTributariaEstadual", &Wv2::NrOcorrPercCargaTribEst, &TNFSe::PercentualCargaTributariaEstadual, 5},
    {"ValorCargaTributariaEstadual", &Wv2::NrOcorrValorCargaTribEst, &TNFSe::ValorCargaTributariaEstadual, 15},
};

// The municipality code as a whole number; text that is not one reads as 0.
int CodigoComoNumero(const std::string& ACodigo) {
  int32_t codigo = 0;
  return rtl::TryStrToInt(rtl::Trim(ACodigo), codigo) ? codigo : 0;
}

}  // namespace

// ---- Set-up and document -------------------------------------------------------------------

void TNFSeW_ABRASFv2::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();

  for (int32_t Wv2::* opcao :
       {&Wv2::NrOcorrRazaoSocialInterm, &Wv2::NrOcorrValorDeducoes, &Wv2::NrOcorrRegimeEspecialTributacao,
        &Wv2::NrOcorrValorIss, &Wv2::NrOcorrAliquota, &Wv2::NrOcorrDescIncond, &Wv2::NrOcorrDescCond, &Wv2::NrOcorrMunIncid,
        &Wv2::NrOcorrInscEstInter, &Wv2::NrOcorrOutrasRet, &Wv2::NrOcorrCodigoCNAE, &Wv2::NrOcorrEndereco,
        &Wv2::NrOcorrCodigoPaisTomador, &Wv2::NrOcorrUFTomador, &Wv2::NrOcorrCepTomador, &Wv2::NrOcorrCodTribMun_1,
        &Wv2::NrOcorrNumProcesso, &Wv2::NrOcorrInscMunTomador, &Wv2::NrOcorrCodigoPaisServico, &Wv2::NrOcorrRespRetencao,
        &Wv2::NrOcorrValorInss, &Wv2::NrOcorrCodigoNBS}) {
    this->*opcao = 0;
  }
  for (int32_t Wv2::* opcao :
       {&Wv2::NrOcorrIssRetido, &Wv2::NrOcorrOptanteSimplesNacional, &Wv2::NrOcorrIncentCultural, &Wv2::NrOcorrCompetencia,
        &Wv2::NrOcorrSerieRPS, &Wv2::NrOcorrTipoRPS, &Wv2::NrOcorrDiscriminacao_1, &Wv2::NrOcorrExigibilidadeISS,
        &Wv2::NrOcorrCodigoMunic_1}) {
    this->*opcao = 1;
  }
  for (int32_t Wv2::* opcao :
       {&Wv2::NrOcorrCodTribMun_2, &Wv2::NrOcorrDiscriminacao_2, &Wv2::NrOcorrNaturezaOperacao, &Wv2::NrOcorrIdCidade,
        &Wv2::NrOcorrValorTotalRecebido, &Wv2::NrOcorrInscEstTomador_1, &Wv2::NrOcorrInscEstTomador_2,
        &Wv2::NrOcorrOutrasInformacoes, &Wv2::NrOcorrOutrasInformacoes_2, &Wv2::NrOcorrTipoNota, &Wv2::NrOcorrSiglaUF,
        &Wv2::NrOcorrEspDoc, &Wv2::NrOcorrSerieTal, &Wv2::NrOcorrFormaPag, &Wv2::NrOcorrNumParcelas,
        &Wv2::NrOcorrBaseCalcCRS, &Wv2::NrOcorrIrrfInd, &Wv2::NrOcorrRazaoSocialPrest, &Wv2::NrOcorrPercCargaTrib,
        &Wv2::NrOcorrValorCargaTrib, &Wv2::NrOcorrPercCargaTribMun, &Wv2::NrOcorrValorCargaTribMun,
        &Wv2::NrOcorrPercCargaTribEst, &Wv2::NrOcorrValorCargaTribEst, &Wv2::NrOcorrInformacoesComplemetares,
        &Wv2::NrOcorrValTotTrib, &Wv2::NrOcorrTipoLogradouro, &Wv2::NrOcorrLogradouro, &Wv2::NrOcorrDDD,
        &Wv2::NrOcorrTipoTelefone, &Wv2::NrOcorrProducao, &Wv2::NrOcorrAtualizaTomador, &Wv2::NrOcorrCepTomador_2,
        &Wv2::NrOcorrTomadorExterior, &Wv2::NrOcorrCodigoMunic_2, &Wv2::NrOcorrCodigoMunicInterm, &Wv2::NrOcorrID,
        &Wv2::NrOcorrToken, &Wv2::NrOcorrSenha, &Wv2::NrOcorrFraseSecreta, &Wv2::NrOcorrAliquotaPis, &Wv2::NrOcorrRetidoPis,
        &Wv2::NrOcorrAliquotaCofins, &Wv2::NrOcorrRetidoCofins, &Wv2::NrOcorrAliquotaInss, &Wv2::NrOcorrRetidoInss,
        &Wv2::NrOcorrAliquotaIr, &Wv2::NrOcorrRetidoIr, &Wv2::NrOcorrAliquotaCsll, &Wv2::NrOcorrRetidoCsll,
        &Wv2::NrOcorrAliquotaCpp, &Wv2::NrOcorrRetidoCpp, &Wv2::NrOcorrValorCpp, &Wv2::NrOcorrValorTTS,
        &Wv2::NrOcorrQuantDiarias, &Wv2::NrOcorrDataPagamento, &Wv2::NrOcorrInfAdicional, &Wv2::NrOcorrCidadeNome}) {
    this->*opcao = -1;
  }

  GerarTagServicos = true;
  GerarIDDeclaracao = true;
  GerarTagNifTomador = false;
  GerarEnderecoExterior = false;
  GerarTagRps = true;
  GerarAtividadeEventoAposConstrucaoCivil = false;
  GerarAtividadeEventoAposIncentivoFiscal = false;

  FormatoEmissao = tcDat;
  FormatoCompetencia = tcDat;
  TagTomador = "Tomador";
  TagIntermediario = "Intermediario";
}

bool TNFSeW_ABRASFv2::GerarXml() {
  ListaDeAlertas.Clear();

  // The layout version decides these three on every call, whatever the set-up said.
  switch (VersaoNFSe) {
    case TVersaoNFSe::ve203:
      GerarTagNifTomador = true;
      NrOcorrCodigoMunicInterm = 1;
      break;
    case TVersaoNFSe::ve204:
      GerarTagNifTomador = true;
      GerarEnderecoExterior = true;
      NrOcorrCodigoMunicInterm = 1;
      break;
    default:
      GerarTagNifTomador = false;
      GerarEnderecoExterior = false;
      NrOcorrCodigoMunicInterm = -1;
      break;
  }

  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  if (GerarNSRps) raiz->SetNamespace(Owner().ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum) MontarDiscriminacao();
  AnexarFilho(*rps, GravarInfDeclaracaoPrestacaoServico());
  return true;
}

std::string TNFSeW_ABRASFv2::ComQuebraDoProvedor(const std::string& ATexto) {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // A real line break, too, becomes the provider's text: left to the field writer it would become
  // the configured one, which the municipality would show as it is.
  return foundation::TrocarQuebrasDeLinha(foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, quebra),
                                          quebra);
}

void TNFSeW_ABRASFv2::AnexarTodos(dfe::TOrvoXmlNode& ANo, std::vector<TNode> AElementos) {
  for (TNode& elemento : AElementos) AnexarFilho(ANo, std::move(elemento));
}

// ---- Declaration -----------------------------------------------------------------------------

std::string TNFSeW_ABRASFv2::ObterNameSpaceRps() { return {}; }

TNFSeWClass::TNode TNFSeW_ABRASFv2::NovaInfDeclaracaoPrestacaoServico() {
  const std::string ns = ObterNameSpaceRps();
  TNode no = NovoElemento("InfDeclaracaoPrestacaoServico");
  if (!ns.empty()) no->SetNamespace(ns);

  DefinirIdDeclaracao();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) no->SetAttribute(identificador, NFSe->InfID.ID);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarInfDeclaracaoPrestacaoServico() {
  TNode no = NovaInfDeclaracaoPrestacaoServico();
  TNFSe& n = *NFSe;
  AnexarFilho(*no, GerarCampo(tcStr, "#1", "Id", 1, 15, static_cast<int16_t>(NrOcorrID), n.InfID.ID, "Identificador"));
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) AnexarFilho(*no, GravarRps());
  AnexarFilho(*no, GravarListaServicos());
  AnexarFilho(*no, GerarCampo(FormatoCompetencia, "#4", "Competencia", 10, 10, static_cast<int16_t>(NrOcorrCompetencia),
                         rtl::VarFromDateTime(n.Competencia), "Competencia"));
  AnexarFilho(*no, GravarServico());
  AnexarTodos(*no, GravarServicosAdicionais());
  AnexarFilho(*no, GravarPrestador());
  AnexarFilho(*no, GravarTomador());
  AnexarFilho(*no, GravarIntermediario());
  AnexarFilho(*no, GravarConstrucaoCivil());
  if (GerarAtividadeEventoAposConstrucaoCivil) AnexarFilho(*no, GravarEvento());

  IOrvoNFSeXProvider& p = Owner();
  AnexarFilho(*no, GerarCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 2,
                         static_cast<int16_t>(NrOcorrRegimeEspecialTributacao),
                         p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao), "Regime Especial de Tributacao"));
  AnexarFilho(*no, GerarCampo(tcStr, "#7", "NaturezaOperacao", 1, 3, static_cast<int16_t>(NrOcorrNaturezaOperacao),
                         NaturezaOperacaoParaStr(n.NaturezaOperacao), "Natureza da Operacao"));
  AnexarFilho(*no, GerarCampo(tcStr, "#8", "OptanteSimplesNacional", 1, 1,
                         static_cast<int16_t>(NrOcorrOptanteSimplesNacional), p.SimNaoToStr(n.OptanteSimplesNacional),
                         "Optante Simples Nacional"));
  AnexarFilho(*no, GerarCampo(tcStr, "#9", "IncentivoFiscal", 1, 1, static_cast<int16_t>(NrOcorrIncentCultural),
                         p.SimNaoToStr(n.IncentivadorCultural), "Incentivo Fiscal"));
  if (GerarAtividadeEventoAposIncentivoFiscal) AnexarFilho(*no, GravarEvento());

  for (const CampoDeCarga& c : kCargas) {
    AnexarFilho(*no, GerarCampo(tcStr, "#10", c.tag, 1, c.max, static_cast<int16_t>(this->*c.ocorrencia),
                           TextoDecimalComPonto(n.*c.valor), "Carga Tributaria"));
  }
  AnexarFilho(*no, GerarCampo(tcStr, "#11", "OutrasInformacoes", 0, 255, static_cast<int16_t>(NrOcorrOutrasInformacoes),
                         ComQuebraDoProvedor(n.OutrasInformacoes), "Outras Informacoes"));
  AnexarFilho(*no, GerarCampo(tcStr, "#12", "InformacoesComplementares", 0, 2000,
                         static_cast<int16_t>(NrOcorrInformacoesComplemetares),
                         ComQuebraDoProvedor(n.InformacoesComplementares), "Informacoes Complementares"));
  AnexarFilho(*no, GerarCampo(tcInt, "#13", "TipoNota", 1, 3, static_cast<int16_t>(NrOcorrTipoNota), n.TipoNota,
                         "Tipo da Nota"));
  AnexarFilho(*no, GerarCampo(tcStr, "#14", "SiglaUF", 2, 2, static_cast<int16_t>(NrOcorrSiglaUF), n.SiglaUF, "Sigla UF"));
  const std::string& cidade =
      n.Prestador.Endereco.CodigoMunicipio.empty() ? n.Servico.CodigoMunicipio : n.Prestador.Endereco.CodigoMunicipio;
  AnexarFilho(*no, GerarCampo(tcStr, "#15", "IdCidade", 7, 7, static_cast<int16_t>(NrOcorrIdCidade), cidade,
                         "Codigo da Cidade"));
  AnexarFilho(*no, GerarCampo(tcInt, "#16", "EspecieDocumento", 1, 3, static_cast<int16_t>(NrOcorrEspDoc),
                         n.EspecieDocumento, "Especie do Documento"));
  AnexarFilho(*no, GerarCampo(tcInt, "#17", "SerieTalonario", 1, 3, static_cast<int16_t>(NrOcorrSerieTal),
                         n.SerieTalonario, "Serie do Talonario"));
  AnexarFilho(*no, GerarCampo(tcInt, "#18", "FormaPagamento", 1, 3, static_cast<int16_t>(NrOcorrFormaPag),
                         n.FormaPagamento, "Forma de Pagamento"));
  AnexarFilho(*no, GerarCampo(tcInt, "#19", "NumeroParcelas", 1, 3, static_cast<int16_t>(NrOcorrNumParcelas),
                         n.NumeroParcelas, "Numero de Parcelas"));
  AnexarFilho(*no, GerarCampo(tcStr, "#20", "Producao", 1, 1, static_cast<int16_t>(NrOcorrProducao),
                         p.SimNaoToStr(n.Producao), "Producao"));
  AnexarFilho(*no, GerarCampo(tcDat, "#21", "DataPagamento", 10, 10, static_cast<int16_t>(NrOcorrDataPagamento),
                         rtl::VarFromDateTime(n.DataPagamento), "Data de Pagamento"));
  AnexarFilho(*no, GravarValoresServico());
  AnexarFilho(*no, GravarQuartos());
  return no;
}

// ---- Inner RPS -------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarRps() {
  TNode no = NovoElemento("Rps");
  DefinirIdRps();
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDRps) no->SetAttribute(identificador, NFSe->InfID.ID);

  AnexarFilho(*no, GravarIdentificacaoRps());
  TNFSe& n = *NFSe;
  if (n.DataEmissaoRps == 0) n.DataEmissaoRps = n.DataEmissao;
  const TDateTime emissao = foundation::DataHoraDaUFCodigo(CodMunEmit / 100000, n.DataEmissaoRps);
  AnexarFilho(*no, GerarCampo(FormatoEmissao, "#2", "DataEmissao", 10, 10, 1, rtl::VarFromDateTime(emissao),
                         "Data de Emissao"));
  AnexarFilho(*no, GravarStatus());
  AnexarFilho(*no, GravarRpsSubstituido());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIdentificacaoRps() {
  TNode no = NovoElemento("IdentificacaoRps");
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  AnexarFilho(*no, GerarCampo(tcStr, "#2", "Numero", 1, 15, 1, foundation::FiltrarDigitos(id.Numero), "Numero do RPS"));
  AnexarFilho(*no, GerarCampo(tcStr, "#2", "Serie", 1, 5, static_cast<int16_t>(NrOcorrSerieRPS), id.Serie, "Serie do RPS"));
  AnexarFilho(*no, GravarTipoRps());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarTipoRps() {
  return GerarCampo(tcStr, "#2", "Tipo", 1, 1, static_cast<int16_t>(NrOcorrTipoRPS),
                    Owner().TipoRPSToStr(NFSe->IdentificacaoRps.Tipo), "Tipo do RPS");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarStatus() {
  return GerarCampo(tcStr, "#3", "Status", 1, 1, 1, Owner().StatusRPSToStr(NFSe->StatusRps), "Status do RPS");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarRpsSubstituido() {
  const TIdentificacaoRps& sub = NFSe->RpsSubstituido;
  if (sub.Numero.empty()) return nullptr;
  TNode no = NovoElemento("RpsSubstituido");
  AnexarFilho(*no, GerarCampo(tcStr, "#3", "Numero", 1, 15, 1, foundation::FiltrarDigitos(sub.Numero),
                         "Numero do RPS Substituido"));
  AnexarFilho(*no, GerarCampo(tcStr, "#3", "Serie", 1, 5, 1, sub.Serie, "Serie do RPS Substituido"));
  AnexarFilho(*no, GerarCampo(tcStr, "#3", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(sub.Tipo), "Tipo do RPS Substituido"));
  return no;
}

// ---- Service and values ------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarServico() {
  TNode no = NovoElemento("Servico");
  AnexarFilho(*no, GravarValores());
  if (!GerarTagServicos) return no;

  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  auto ocorr = [](int32_t valor) { return static_cast<int16_t>(valor); };
  const std::string discriminacao = ComQuebraDoProvedor(s.Discriminacao);
  const std::string municipio = foundation::FiltrarDigitos(s.CodigoMunicipio);

  AnexarFilho(*no, GerarCampo(tcStr, "#21", "IssRetido", 1, 1, ocorr(NrOcorrIssRetido),
                         p.SituacaoTributariaToStr(s.Valores.IssRetido), "ISS Retido"));
  AnexarFilho(*no, GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, ocorr(NrOcorrRespRetencao),
                         p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  AnexarFilho(*no, GerarCampo(tcStr, "#29", "ItemListaServico", 1, 8, ocorr(NrOcorrItemListaServico),
                         AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                         "Item da Lista de Servico"));
  AnexarFilho(*no, GerarCampo(tcStr, "#30", "CodigoCnae", 1, 9, ocorr(NrOcorrCodigoCNAE),
                         foundation::FiltrarDigitos(s.CodigoCnae), "Codigo CNAE"));
  AnexarFilho(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, ocorr(NrOcorrCodTribMun_1),
                         s.CodigoTributacaoMunicipio, "Codigo de Tributacao do Municipio"));
  if (GerarCodigoNbsAposTributacao)
    AnexarFilho(*no, GerarCampo(tcStr, "#32", "CodigoNbs", 1, 9, ocorr(NrOcorrCodigoNBS),
                           foundation::FiltrarDigitos(s.CodigoNBS), "Codigo NBS"));
  AnexarFilho(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, ocorr(NrOcorrDiscriminacao_1), discriminacao,
                         "Discriminacao do Servico"));
  AnexarFilho(*no, GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, ocorr(NrOcorrCodigoMunic_1), municipio,
                         "Codigo do Municipio da Prestacao"));
  AnexarFilho(*no, GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, ocorr(NrOcorrCodTribMun_2),
                         s.CodigoTributacaoMunicipio, "Codigo de Tributacao do Municipio"));
  AnexarFilho(*no, GerarCampo(tcStr, "#34", "CodigoServicoNacional", 1, 20, 0, s.CodigoServicoNacional,
                         "Codigo do Servico Nacional"));
  if (!GerarCodigoNbsAposTributacao)
    AnexarFilho(*no, GerarCampo(tcStr, "#35", "CodigoNbs", 1, 9, ocorr(NrOcorrCodigoNBS), s.CodigoNBS, "Codigo NBS"));
  AnexarFilho(*no, GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, ocorr(NrOcorrDiscriminacao_2), discriminacao,
                         "Discriminacao do Servico"));
  AnexarFilho(*no, GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, ocorr(NrOcorrCodigoMunic_2), municipio,
                         "Codigo do Municipio da Prestacao"));
  AnexarFilho(*no, GravarCodigoPaisServico());
  AnexarFilho(*no, GerarCampo(tcInt, "#36", "ExigibilidadeISS", static_cast<int16_t>(NrMinExigISS),
                         static_cast<int16_t>(NrMaxExigISS), ocorr(NrOcorrExigibilidadeISS),
                         rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)), "Exigibilidade ISS"));
  AnexarFilho(*no, GerarCampo(tcStr, "#37", "OutrasInformacoes", 0, 255, ocorr(NrOcorrOutrasInformacoes_2),
                         ComQuebraDoProvedor(NFSe->OutrasInformacoes), "Outras Informacoes"));
  AnexarFilho(*no, GerarCampo(tcInt, "#38", "MunicipioIncidencia", 7, 7, ocorr(NrOcorrMunIncid), s.MunicipioIncidencia,
                         "Municipio de Incidencia"));
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "NumeroProcesso", 1, 30, ocorr(NrOcorrNumProcesso), s.NumeroProcesso,
                         "Numero do Processo"));
  AnexarFilho(*no, GerarCampo(tcStr, "#40", "InfAdicional", 1, 255, ocorr(NrOcorrInfAdicional), s.InfAdicional,
                         "Informacao Adicional"));
  AnexarFilho(*no, GravarGrupoAposInfAdicional());
  AnexarFilho(*no, GravarListaItensServico());
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarCodigoPaisServico() {
  return GerarCampo(tcInt, "#36", "CodigoPais", 4, 4, static_cast<int16_t>(NrOcorrCodigoPaisServico),
                    NFSe->Servico.CodigoPais, "Codigo do Pais");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarValores() {
  TNode no = NovoElemento("Valores");
  const TValores& v = NFSe->Servico.Valores;
  IOrvoNFSeXProvider& p = Owner();
  for (const CampoDeValores& c : kValores) {
    const int16_t ocorrencia = c.ocorrencia ? static_cast<int16_t>(this->*c.ocorrencia) : int16_t{1};
    switch (c.forma) {
      case FormaV::Dinheiro:
        AnexarFilho(*no, GerarCampo(tcDe2, "#13", c.tag, 1, 15, ocorrencia, v.*c.valor, c.descricao));
        break;
      case FormaV::Aliquota:
        AnexarFilho(*no, GerarCampo(FormatoAliq, "#14", c.tag, 1, 15, ocorrencia, v.*c.valor, c.descricao));
        break;
      case FormaV::Retido:
        AnexarFilho(*no, GerarCampo(tcStr, "#15", c.tag, 1, 1, ocorrencia, p.SimNaoToStr(v.*c.retido), c.descricao));
        break;
    }
  }
  AnexarFilho(*no, GerarCampo(FormatoAliq, "#25", "Aliquota", 1, 5, static_cast<int16_t>(NrOcorrAliquota),
                         AjustarAliquota(DivAliq100, v.Aliquota), "Aliquota"));
  AnexarFilho(*no, GerarCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, static_cast<int16_t>(NrOcorrDescIncond),
                         v.DescontoIncondicionado, "Desconto Incondicionado"));
  AnexarFilho(*no, GerarCampo(tcDe2, "#28", "DescontoCondicionado", 1, 15, static_cast<int16_t>(NrOcorrDescCond),
                         v.DescontoCondicionado, "Desconto Condicionado"));
  return no;
}

// ---- Provider --------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarPrestador() {
  TNode no = NovoElemento("Prestador");
  const TDadosPrestador& pr = NFSe->Prestador;
  AnexarFilho(*no, GravarCpfCnpj(pr.IdentificacaoPrestador.CpfCnpj));
  AnexarFilho(*no, GerarCampo(tcStr, "#35", "RazaoSocial", 1, 115, static_cast<int16_t>(NrOcorrRazaoSocialPrest),
                         pr.RazaoSocial, "Razao Social do Prestador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#36", "InscricaoMunicipal", 1, 15, 0, pr.IdentificacaoPrestador.InscricaoMunicipal,
                         "Inscricao Municipal do Prestador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#37", "Token", 1, 255, static_cast<int16_t>(NrOcorrToken), ChaveAutoriz, "Token"));
  AnexarFilho(*no, GerarCampo(tcStr, "#38", "Senha", 1, 255, static_cast<int16_t>(NrOcorrSenha), Senha, "Senha"));
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "FraseSecreta", 1, 255, static_cast<int16_t>(NrOcorrFraseSecreta),
                         FraseSecreta, "Frase Secreta"));
  return no;
}

// ---- Taker -----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento(TagTomador);
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty()) {
    AnexarFilho(*no, GravarIdentificacaoTomador());
  }
  if (GerarTagNifTomador && t.Endereco.UF == "EX" && !t.IdentificacaoTomador.Nif.empty()) {
    AnexarFilho(*no, GerarCampo(tcStr, "#38", "NifTomador", 1, 40, 1, t.IdentificacaoTomador.Nif, "NIF do Tomador"));
  }
  AnexarFilho(*no, GerarCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razao Social do Tomador"));
  // A country left at 0 is Brazil, as an address read without a country code has it: only a
  // country filled and other than Brazil makes the address a foreign one.
  const int pais = t.Endereco.CodigoPais;
  if (GerarEnderecoExterior && pais != 0 && pais != kPaisBrasil) {
    AnexarFilho(*no, GravarEnderecoExterior());
  } else {
    AnexarFilho(*no, GravarEndereco());
  }
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) AnexarFilho(*no, GravarContato());
  IOrvoNFSeXProvider& p = Owner();
  AnexarFilho(*no, GerarCampo(tcStr, "#48", "InscricaoEstadual", 1, 20, static_cast<int16_t>(NrOcorrInscEstTomador_2),
                         t.IdentificacaoTomador.InscricaoEstadual, "Inscricao Estadual do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#49", "AtualizaTomador", 1, 1, static_cast<int16_t>(NrOcorrAtualizaTomador),
                         p.SimNaoToStr(t.AtualizaTomador), "Atualiza Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#50", "TomadorExterior", 1, 1, static_cast<int16_t>(NrOcorrTomadorExterior),
                         p.SimNaoToStr(t.TomadorExterior), "Tomador Exterior"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  const TIdentificacao& id = NFSe->Tomador.IdentificacaoTomador;
  if (!id.CpfCnpj.empty()) AnexarFilho(*no, GravarCpfCnpj(id.CpfCnpj));
  AnexarFilho(*no, GerarCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, static_cast<int16_t>(NrOcorrInscMunTomador),
                         id.InscricaoMunicipal, "Inscricao Municipal do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, static_cast<int16_t>(NrOcorrInscEstTomador_1),
                         id.InscricaoEstadual, "Inscricao Estadual do Tomador"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento("Endereco");
  const std::string cep = foundation::FiltrarDigitos(e.CEP);
  const std::string municipio = foundation::FiltrarDigitos(e.CodigoMunicipio);
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "Endereco", 1, 125, static_cast<int16_t>(NrOcorrEndereco), e.Endereco,
                         "Endereco do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "TipoLogradouro", 1, 50, static_cast<int16_t>(NrOcorrTipoLogradouro),
                         e.TipoLogradouro, "Tipo do Logradouro"));
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "Logradouro", 1, 125, static_cast<int16_t>(NrOcorrLogradouro), e.Endereco,
                         "Logradouro do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Numero do Endereco do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#41", "Complemento", 1, 60, static_cast<int16_t>(NrOcorrComplTomador),
                         e.Complemento, "Complemento do Endereco do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#45", "Cep", 8, 8, static_cast<int16_t>(NrOcorrCepTomador_2), cep,
                         "CEP do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Codigo do Municipio do Tomador"));
  if (NrOcorrCidadeNome >= 0) {
    std::string uf, nome;
    LerMunicipioIbge(CodigoComoNumero(e.CodigoMunicipio), uf, nome);
    AnexarFilho(*no, GerarCampo(tcStr, "#43", "CidadeNome", 1, 50, static_cast<int16_t>(NrOcorrCidadeNome), nome,
                           "Nome da Cidade do Tomador"));
  }
  AnexarFilho(*no, GerarCampo(tcStr, "#44", "Uf", 2, 2, static_cast<int16_t>(NrOcorrUFTomador), e.UF, "UF do Tomador"));
  if (municipio == kMunicipioExterior || NrOcorrCodigoPaisTomador == 1) AnexarFilho(*no, GravarCodigoPaisEndereco());
  AnexarFilho(*no, GerarCampo(tcStr, "#45", "Cep", 8, 8, static_cast<int16_t>(NrOcorrCepTomador), cep, "CEP do Tomador"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarCodigoPaisEndereco() {
  return GerarCampo(tcInt, "#44", "CodigoPais", 4, 4, static_cast<int16_t>(NrOcorrCodigoPaisTomador),
                    NFSe->Tomador.Endereco.CodigoPais, "Codigo do Pais do Tomador");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEnderecoExterior() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  if (e.Endereco.empty()) return nullptr;
  TNode no = NovoElemento("EnderecoExterior");
  AnexarFilho(*no, GravarCodigoPaisExterior());
  AnexarFilho(*no, GerarCampo(tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco,
                         "Endereco Completo no Exterior"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarCodigoPaisExterior() {
  return GerarCampo(tcInt, "#39", "CodigoPais", 4, 4, 0, NFSe->Tomador.Endereco.CodigoPais, "Codigo do Pais");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarContato() {
  const TContato& c = NFSe->Tomador.Contato;
  TNode no = NovoElemento("Contato");
  AnexarFilho(*no, GerarCampo(tcStr, "#46", "Telefone", 1, 11, static_cast<int16_t>(NrOcorrFoneTomador),
                         foundation::FiltrarDigitos(c.Telefone), "Telefone do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#46", "Ddd", 1, 3, static_cast<int16_t>(NrOcorrDDD), c.DDD, "DDD do Tomador"));
  AnexarFilho(*no, GerarCampo(tcStr, "#46", "TipoTelefone", 1, 2, static_cast<int16_t>(NrOcorrTipoTelefone),
                         c.TipoTelefone, "Tipo do Telefone"));
  AnexarFilho(*no, GerarCampo(tcStr, "#47", "Email", 1, 80, static_cast<int16_t>(NrOcorrEmailTomador), c.Email,
                         "E-mail do Tomador"));
  return no;
}

// ---- Intermediary and construction work ----------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento(TagIntermediario);
  AnexarFilho(*no, GravarIdentificacaoIntermediario());
  AnexarFilho(*no, GerarCampo(tcStr, "#48", "RazaoSocial", 1, 115, static_cast<int16_t>(NrOcorrRazaoSocialInterm),
                         i.RazaoSocial, "Razao Social do Intermediario"));
  AnexarFilho(*no, GerarCampo(tcStr, "#49", "CodigoMunicipio", 7, 7, static_cast<int16_t>(NrOcorrCodigoMunicInterm),
                         i.CodigoMunicipio, "Codigo do Municipio do Intermediario"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIdentificacaoIntermediario() {
  const TIdentificacao& id = NFSe->Intermediario.Identificacao;
  if (id.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento("IdentificacaoIntermediario");
  AnexarFilho(*no, GravarCpfCnpj(id.CpfCnpj));
  AnexarFilho(*no, GerarCampo(tcStr, "#47", "InscricaoMunicipal", 1, 15, static_cast<int16_t>(NrOcorrInscEstInter),
                         id.InscricaoMunicipal, "Inscricao Municipal do Intermediario"));
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  if (cc.CodigoObra.empty() && cc.Art.empty()) return nullptr;
  TNode no = NovoElemento("ConstrucaoCivil");
  AnexarFilho(*no, GerarCampo(tcStr, "#51", "CodigoObra", 1, 15, cc.CodigoObra.empty() ? 0 : 1, cc.CodigoObra,
                         "Codigo da Obra"));
  AnexarFilho(*no, GerarCampo(tcStr, "#52", "Art", 1, 15, cc.CodigoObra.empty() ? 1 : 0, cc.Art, "Art"));
  return no;
}

// ---- Hooks the base leaves empty, for the municipal writers ------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEnderecoEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEndExtEvento() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarListaServicos() { return nullptr; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv2::GravarServicosAdicionais() { return {}; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv2::GravarValoresItens(int) { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarValoresServico() { return nullptr; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarListaItensServico() { return nullptr; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv2::GravarItemServico() { return {}; }
TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarQuartos() { return nullptr; }
std::vector<TNFSeWClass::TNode> TNFSeW_ABRASFv2::GravarQuarto() { return {}; }

}  // namespace orvo::nfse
