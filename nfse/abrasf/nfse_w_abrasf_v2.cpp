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

using Wv2 = TNFSeW_ABRASFv2;
using TCampoV2 = Wv2::TCampo;
using TValorDoCampo = rtl::Variant (*)(Wv2&);

// The readers of the note's values the lists share.
template <double TValores::* AValor>
rtl::Variant ValorDe(Wv2& AEscritor) {
  return AEscritor.NFSe->Servico.Valores.*AValor;
}
template <TnfseSimNao TValores::* ARetido>
rtl::Variant RetidoDe(Wv2& AEscritor) {
  return AEscritor.Owner().SimNaoToStr(AEscritor.NFSe->Servico.Valores.*ARetido);
}
template <double TNFSe::* ACarga>
rtl::Variant CargaDe(Wv2& AEscritor) {
  return TextoDecimalComPonto(AEscritor.NFSe->*ACarga);
}

// A field of "Valores": money (tcDe2, 1-15), a federal rate (the rate format, 1-15, unadjusted) or
// a withholding flag ("1"/"2", 1-1); an option's occurrence, or always when none is named.
TCampoV2 Dinheiro(std::string_view ATag, int32_t Wv2::* AOcorrencia, TValorDoCampo AValor, std::string_view ADescricao) {
  return {.Chave = ATag, .Tag = ATag, .Id = "#13", .Tipo = tcDe2, .Min = 1, .Max = 15, .Ocorrencia = 1,
          .OcorrenciaDaOpcao = AOcorrencia, .Valor = AValor, .Descricao = ADescricao};
}
TCampoV2 Aliquota(std::string_view ATag, int32_t Wv2::* AOcorrencia, TValorDoCampo AValor, std::string_view ADescricao) {
  return {.Chave = ATag, .Tag = ATag, .Id = "#14", .Min = 1, .Max = 15, .OcorrenciaDaOpcao = AOcorrencia,
          .Valor = AValor, .Descricao = ADescricao, .TipoDaOpcao = &Wv2::FormatoAliq};
}
TCampoV2 Retido(std::string_view ATag, int32_t Wv2::* AOcorrencia, TValorDoCampo AValor, std::string_view ADescricao) {
  return {.Chave = ATag, .Tag = ATag, .Id = "#15", .Min = 1, .Max = 1, .OcorrenciaDaOpcao = AOcorrencia,
          .Valor = AValor, .Descricao = ADescricao};
}
// A text field whose occurrence is the writer's option.
TCampoV2 Texto(std::string_view AChave, std::string_view ATag, std::string_view AId, int16_t AMin, int16_t AMax,
               int32_t Wv2::* AOcorrencia, TValorDoCampo AValor, std::string_view ADescricao) {
  return {.Chave = AChave, .Tag = ATag, .Id = AId, .Min = AMin, .Max = AMax, .OcorrenciaDaOpcao = AOcorrencia,
          .Valor = AValor, .Descricao = ADescricao};
}
// A field written by a hook of the writer (a nested group, an element a municipal writer may
// override).
TCampoV2 Grupo(std::string_view AChave, void (*AEscrever)(Wv2&, dfe::TOrvoXmlNode&)) {
  return {.Chave = AChave, .Escrever = AEscrever};
}

// The municipality code as a whole number; text that is not one reads as 0.
int CodigoComoNumero(const std::string& ACodigo) {
  int32_t codigo = 0;
  return rtl::TryStrToInt(rtl::Trim(ACodigo), codigo) ? codigo : 0;
}

}  // namespace

// ---- Set-up and document -------------------------------------------------------------------

void TNFSeW_ABRASFv2::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();

  CamposDeclaracao = ListaDeclaracao();
  CamposIdentificacaoRps = ListaIdentificacaoRps();
  CamposServico = ListaServico();
  CamposValores = ListaValores();
  CamposPrestador = ListaPrestador();
  CamposEndereco = ListaEndereco();
  CamposContato = ListaContato();
  CamposConstrucaoCivil = ListaConstrucaoCivil();
  CamposTomador = ListaTomador();
  CamposIdentificacaoTomador = ListaIdentificacaoTomador();
  CamposIntermediario = ListaIntermediario();
  CamposIdentificacaoIntermediario = ListaIdentificacaoIntermediario();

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
        &Wv2::NrOcorrCodigoMunic_1, &Wv2::NrOcorrStatus}) {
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

// ---- The layout's field lists ------------------------------------------------------------------

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaDeclaracao() {
  static const TCampos lista{
      "InfDeclaracaoPrestacaoServico",
      {
          Texto("Id", "Id", "#1", 1, 15, &Wv2::NrOcorrID, [](Wv2& e) -> rtl::Variant { return e.NFSe->InfID.ID; },
                "Identificador"),
          Grupo("Rps",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  if (!e.NFSe->IdentificacaoRps.Numero.empty() && e.GerarTagRps) no.AppendChild(e.GravarRps());
                }),
          Grupo("ListaServicos", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarListaServicos()); }),
          {.Chave = "Competencia", .Tag = "Competencia", .Id = "#4", .Min = 10, .Max = 10,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrCompetencia,
           .Valor = [](Wv2& e) { return rtl::VarFromDateTime(e.NFSe->Competencia); }, .Descricao = "Competencia",
           .TipoDaOpcao = &Wv2::FormatoCompetencia},
          Grupo("Servico", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarServico()); }),
          Grupo("ServicosAdicionais",
                [](Wv2& e, dfe::TOrvoXmlNode& no) { AnexarTodos(no, e.GravarServicosAdicionais()); }),
          Grupo("Prestador", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarPrestador()); }),
          Grupo("Tomador", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarTomador()); }),
          Grupo("Intermediario", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarIntermediario()); }),
          Grupo("ConstrucaoCivil", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarConstrucaoCivil()); }),
          Grupo("EventoAposConstrucaoCivil",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  if (e.GerarAtividadeEventoAposConstrucaoCivil) no.AppendChild(e.GravarEvento());
                }),
          Texto("RegimeEspecialTributacao", "RegimeEspecialTributacao", "#6", 1, 2,
                &Wv2::NrOcorrRegimeEspecialTributacao,
                [](Wv2& e) -> rtl::Variant {
                  return e.Owner().RegimeEspecialTributacaoToStr(e.NFSe->RegimeEspecialTributacao);
                },
                "Regime Especial de Tributacao"),
          Texto("NaturezaOperacao", "NaturezaOperacao", "#7", 1, 3, &Wv2::NrOcorrNaturezaOperacao,
                [](Wv2& e) -> rtl::Variant { return NaturezaOperacaoParaStr(e.NFSe->NaturezaOperacao); },
                "Natureza da Operacao"),
          Texto("OptanteSimplesNacional", "OptanteSimplesNacional", "#8", 1, 1, &Wv2::NrOcorrOptanteSimplesNacional,
                [](Wv2& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->OptanteSimplesNacional); },
                "Optante Simples Nacional"),
          Texto("IncentivoFiscal", "IncentivoFiscal", "#9", 1, 1, &Wv2::NrOcorrIncentCultural,
                [](Wv2& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->IncentivadorCultural); },
                "Incentivo Fiscal"),
          Grupo("EventoAposIncentivoFiscal",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  if (e.GerarAtividadeEventoAposIncentivoFiscal) no.AppendChild(e.GravarEvento());
                }),
          Texto("PercentualCargaTributaria", "PercentualCargaTributaria", "#10", 1, 5, &Wv2::NrOcorrPercCargaTrib,
                &CargaDe<&TNFSe::PercentualCargaTributaria>, "Carga Tributaria"),
          Texto("ValorCargaTributaria", "ValorCargaTributaria", "#10", 1, 15, &Wv2::NrOcorrValorCargaTrib,
                &CargaDe<&TNFSe::ValorCargaTributaria>, "Carga Tributaria"),
          Texto("PercentualCargaTributariaMunicipal", "PercentualCargaTributariaMunicipal", "#10", 1, 5,
                &Wv2::NrOcorrPercCargaTribMun, &CargaDe<&TNFSe::PercentualCargaTributariaMunicipal>,
                "Carga Tributaria"),
          Texto("ValorCargaTributariaMunicipal", "ValorCargaTributariaMunicipal", "#10", 1, 15,
                &Wv2::NrOcorrValorCargaTribMun, &CargaDe<&TNFSe::ValorCargaTributariaMunicipal>, "Carga Tributaria"),
          Texto("PercentualCargaTributariaEstadual", "PercentualCargaTributariaEstadual", "#10", 1, 5,
                &Wv2::NrOcorrPercCargaTribEst, &CargaDe<&TNFSe::PercentualCargaTributariaEstadual>,
                "Carga Tributaria"),
          Texto("ValorCargaTributariaEstadual", "ValorCargaTributariaEstadual", "#10", 1, 15,
                &Wv2::NrOcorrValorCargaTribEst, &CargaDe<&TNFSe::ValorCargaTributariaEstadual>, "Carga Tributaria"),
          {.Chave = "OutrasInformacoes", .Tag = "OutrasInformacoes", .Id = "#11", .Min = 0, .Max = 255,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrOutrasInformacoes,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->OutrasInformacoes); },
           .Descricao = "Outras Informacoes"},
          {.Chave = "InformacoesComplementares", .Tag = "InformacoesComplementares", .Id = "#12", .Min = 0,
           .Max = 2000, .OcorrenciaDaOpcao = &Wv2::NrOcorrInformacoesComplemetares,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->InformacoesComplementares); },
           .Descricao = "Informacoes Complementares"},
          {.Chave = "TipoNota", .Tag = "TipoNota", .Id = "#13", .Tipo = tcInt, .Min = 1, .Max = 3,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrTipoNota, .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->TipoNota; },
           .Descricao = "Tipo da Nota"},
          Texto("SiglaUF", "SiglaUF", "#14", 2, 2, &Wv2::NrOcorrSiglaUF,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->SiglaUF; }, "Sigla UF"),
          Texto("IdCidade", "IdCidade", "#15", 7, 7, &Wv2::NrOcorrIdCidade,
                [](Wv2& e) -> rtl::Variant {
                  const TNFSe& n = *e.NFSe;
                  return n.Prestador.Endereco.CodigoMunicipio.empty() ? n.Servico.CodigoMunicipio
                                                                      : n.Prestador.Endereco.CodigoMunicipio;
                },
                "Codigo da Cidade"),
          {.Chave = "EspecieDocumento", .Tag = "EspecieDocumento", .Id = "#16", .Tipo = tcInt, .Min = 1, .Max = 3,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrEspDoc,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->EspecieDocumento; }, .Descricao = "Especie do Documento"},
          {.Chave = "SerieTalonario", .Tag = "SerieTalonario", .Id = "#17", .Tipo = tcInt, .Min = 1, .Max = 3,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrSerieTal,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->SerieTalonario; }, .Descricao = "Serie do Talonario"},
          {.Chave = "FormaPagamento", .Tag = "FormaPagamento", .Id = "#18", .Tipo = tcInt, .Min = 1, .Max = 3,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrFormaPag,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->FormaPagamento; }, .Descricao = "Forma de Pagamento"},
          {.Chave = "NumeroParcelas", .Tag = "NumeroParcelas", .Id = "#19", .Tipo = tcInt, .Min = 1, .Max = 3,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrNumParcelas,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->NumeroParcelas; }, .Descricao = "Numero de Parcelas"},
          Texto("Producao", "Producao", "#20", 1, 1, &Wv2::NrOcorrProducao,
                [](Wv2& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->Producao); }, "Producao"),
          {.Chave = "DataPagamento", .Tag = "DataPagamento", .Id = "#21", .Tipo = tcDat, .Min = 10, .Max = 10,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrDataPagamento,
           .Valor = [](Wv2& e) { return rtl::VarFromDateTime(e.NFSe->DataPagamento); },
           .Descricao = "Data de Pagamento"},
          Grupo("ValoresServico", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarValoresServico()); }),
          Grupo("Quartos", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarQuartos()); }),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaIdentificacaoRps() {
  static const TCampos lista{
      "IdentificacaoRps",
      {
          {.Chave = "Numero", .Tag = "Numero", .Id = "#2", .Min = 1, .Max = 15, .Ocorrencia = 1,
           .Valor = [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->IdentificacaoRps.Numero); },
           .Descricao = "Numero do RPS"},
          Texto("Serie", "Serie", "#2", 1, 5, &Wv2::NrOcorrSerieRPS,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->IdentificacaoRps.Serie; }, "Serie do RPS"),
          Grupo("Tipo", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarTipoRps()); }),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaServico() {
  static const TCampos lista{
      "Servico",
      {
          Grupo("Valores", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarValores()); }),
          Texto("IssRetido", "IssRetido", "#21", 1, 1, &Wv2::NrOcorrIssRetido,
                [](Wv2& e) -> rtl::Variant {
                  return e.Owner().SituacaoTributariaToStr(e.NFSe->Servico.Valores.IssRetido);
                },
                "ISS Retido"),
          Texto("ResponsavelRetencao", "ResponsavelRetencao", "#22", 1, 1, &Wv2::NrOcorrRespRetencao,
                [](Wv2& e) -> rtl::Variant {
                  return e.Owner().ResponsavelRetencaoToStr(e.NFSe->Servico.ResponsavelRetencao);
                },
                "Responsavel pela Retencao"),
          Texto("ItemListaServico", "ItemListaServico", "#29", 1, 8, &Wv2::NrOcorrItemListaServico,
                [](Wv2& e) -> rtl::Variant {
                  return AplicarFormatoItemServico(e.NFSe->Servico.ItemListaServico, e.FormatoItemListaServico);
                },
                "Item da Lista de Servico"),
          Texto("CodigoCnae", "CodigoCnae", "#30", 1, 9, &Wv2::NrOcorrCodigoCNAE,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoCnae); },
                "Codigo CNAE"),
          Texto("CodigoTributacaoMunicipio", "CodigoTributacaoMunicipio", "#31", 1, 20, &Wv2::NrOcorrCodTribMun_1,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoTributacaoMunicipio; },
                "Codigo de Tributacao do Municipio"),
          {.Chave = "CodigoNbsAposTributacao", .Tag = "CodigoNbs", .Id = "#32", .Min = 1, .Max = 9,
           .OcorrenciaDe = [](const Wv2& e) -> int16_t {
             return e.GerarCodigoNbsAposTributacao ? static_cast<int16_t>(e.NrOcorrCodigoNBS) : int16_t{-1};
           },
           .Valor = [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoNBS); },
           .Descricao = "Codigo NBS"},
          Texto("Discriminacao", "Discriminacao", "#32", 1, 2000, &Wv2::NrOcorrDiscriminacao_1,
                [](Wv2& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->Servico.Discriminacao); },
                "Discriminacao do Servico"),
          Texto("CodigoMunicipio", "CodigoMunicipio", "#33", 1, 7, &Wv2::NrOcorrCodigoMunic_1,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoMunicipio); },
                "Codigo do Municipio da Prestacao"),
          Texto("CodigoTributacaoMunicipio_2", "CodigoTributacaoMunicipio", "#31", 1, 20, &Wv2::NrOcorrCodTribMun_2,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoTributacaoMunicipio; },
                "Codigo de Tributacao do Municipio"),
          {.Chave = "CodigoServicoNacional", .Tag = "CodigoServicoNacional", .Id = "#34", .Min = 1, .Max = 20,
           .Ocorrencia = 0, .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoServicoNacional; },
           .Descricao = "Codigo do Servico Nacional"},
          {.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#35", .Min = 1, .Max = 9,
           .OcorrenciaDe = [](const Wv2& e) -> int16_t {
             return e.GerarCodigoNbsAposTributacao ? int16_t{-1} : static_cast<int16_t>(e.NrOcorrCodigoNBS);
           },
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; }, .Descricao = "Codigo NBS"},
          Texto("Discriminacao_2", "Discriminacao", "#32", 1, 2000, &Wv2::NrOcorrDiscriminacao_2,
                [](Wv2& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->Servico.Discriminacao); },
                "Discriminacao do Servico"),
          Texto("CodigoMunicipio_2", "CodigoMunicipio", "#33", 1, 7, &Wv2::NrOcorrCodigoMunic_2,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoMunicipio); },
                "Codigo do Municipio da Prestacao"),
          Grupo("CodigoPais", [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarCodigoPaisServico()); }),
          {.Chave = "ExigibilidadeISS", .Tag = "ExigibilidadeISS", .Id = "#36", .Tipo = tcInt,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrExigibilidadeISS,
           .Valor = [](Wv2& e) -> rtl::Variant {
             return rtl::StrToInt(e.Owner().ExigibilidadeISSToStr(e.NFSe->Servico.ExigibilidadeISS));
           },
           .Descricao = "Exigibilidade ISS", .MinDaOpcao = &Wv2::NrMinExigISS, .MaxDaOpcao = &Wv2::NrMaxExigISS},
          Texto("OutrasInformacoes", "OutrasInformacoes", "#37", 0, 255, &Wv2::NrOcorrOutrasInformacoes_2,
                [](Wv2& e) -> rtl::Variant { return e.ComQuebraDoProvedor(e.NFSe->OutrasInformacoes); },
                "Outras Informacoes"),
          {.Chave = "MunicipioIncidencia", .Tag = "MunicipioIncidencia", .Id = "#38", .Tipo = tcInt, .Min = 7,
           .Max = 7, .OcorrenciaDaOpcao = &Wv2::NrOcorrMunIncid,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.MunicipioIncidencia; },
           .Descricao = "Municipio de Incidencia"},
          Texto("NumeroProcesso", "NumeroProcesso", "#39", 1, 30, &Wv2::NrOcorrNumProcesso,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.NumeroProcesso; }, "Numero do Processo"),
          Texto("InfAdicional", "InfAdicional", "#40", 1, 255, &Wv2::NrOcorrInfAdicional,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Servico.InfAdicional; }, "Informacao Adicional"),
          Grupo("GrupoAposInfAdicional",
                [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarGrupoAposInfAdicional()); }),
          Grupo("ListaItensServico",
                [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarListaItensServico()); }),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaValores() {
  static const TCampos lista{
      "Valores",
      {
          Dinheiro("BaseCalculoCRS", &Wv2::NrOcorrBaseCalcCRS, &ValorDe<&TValores::BaseCalculo>, "Base de Calculo CRS"),
          Dinheiro("IrrfIndenizacao", &Wv2::NrOcorrIrrfInd, &ValorDe<&TValores::IrrfIndenizacao>, "IRRF Indenizacao"),
          Dinheiro("ValorServicos", nullptr, &ValorDe<&TValores::ValorServicos>, "Valor dos Servicos"),
          Dinheiro("ValorDeducoes", &Wv2::NrOcorrValorDeducoes, &ValorDe<&TValores::ValorDeducoes>, "Valor das Deducoes"),
          Aliquota("AliquotaPis", &Wv2::NrOcorrAliquotaPis, &ValorDe<&TValores::AliquotaPis>, "Aliquota do PIS"),
          Retido("RetidoPis", &Wv2::NrOcorrRetidoPis, &RetidoDe<&TValores::RetidoPis>, "PIS Retido"),
          Dinheiro("ValorPis", &Wv2::NrOcorrValorPis, &ValorDe<&TValores::ValorPis>, "Valor do PIS"),
          Aliquota("AliquotaCofins", &Wv2::NrOcorrAliquotaCofins, &ValorDe<&TValores::AliquotaCofins>,
                   "Aliquota da COFINS"),
          Retido("RetidoCofins", &Wv2::NrOcorrRetidoCofins, &RetidoDe<&TValores::RetidoCofins>, "COFINS Retido"),
          Dinheiro("ValorCofins", &Wv2::NrOcorrValorCofins, &ValorDe<&TValores::ValorCofins>, "Valor da COFINS"),
          Aliquota("AliquotaInss", &Wv2::NrOcorrAliquotaInss, &ValorDe<&TValores::AliquotaInss>, "Aliquota do INSS"),
          Retido("RetidoInss", &Wv2::NrOcorrRetidoInss, &RetidoDe<&TValores::RetidoInss>, "INSS Retido"),
          Dinheiro("ValorInss", &Wv2::NrOcorrValorInss, &ValorDe<&TValores::ValorInss>, "Valor do INSS"),
          Aliquota("AliquotaIr", &Wv2::NrOcorrAliquotaIr, &ValorDe<&TValores::AliquotaIr>, "Aliquota do IR"),
          Retido("RetidoIr", &Wv2::NrOcorrRetidoIr, &RetidoDe<&TValores::RetidoIr>, "IR Retido"),
          Dinheiro("ValorIr", &Wv2::NrOcorrValorIr, &ValorDe<&TValores::ValorIr>, "Valor do IR"),
          Aliquota("AliquotaCsll", &Wv2::NrOcorrAliquotaCsll, &ValorDe<&TValores::AliquotaCsll>, "Aliquota da CSLL"),
          Retido("RetidoCsll", &Wv2::NrOcorrRetidoCsll, &RetidoDe<&TValores::RetidoCsll>, "CSLL Retido"),
          Dinheiro("ValorCsll", &Wv2::NrOcorrValorCsll, &ValorDe<&TValores::ValorCsll>, "Valor da CSLL"),
          Aliquota("AliquotaCpp", &Wv2::NrOcorrAliquotaCpp, &ValorDe<&TValores::AliquotaCpp>, "Aliquota da CPP"),
          Retido("RetidoCpp", &Wv2::NrOcorrRetidoCpp, &RetidoDe<&TValores::RetidoCpp>, "CPP Retido"),
          Dinheiro("ValorCpp", &Wv2::NrOcorrValorCpp, &ValorDe<&TValores::ValorCpp>, "Valor da CPP"),
          Dinheiro("OutrasRetencoes", &Wv2::NrOcorrOutrasRet, &ValorDe<&TValores::OutrasRetencoes>, "Outras Retencoes"),
          Dinheiro("ValTotTributos", &Wv2::NrOcorrValTotTrib, &ValorDe<&TValores::ValorTotalTributos>,
                   "Valor Total dos Tributos"),
          Dinheiro("ValorIss", &Wv2::NrOcorrValorIss, &ValorDe<&TValores::ValorIss>, "Valor do ISS"),
          Dinheiro("ValorTTS", &Wv2::NrOcorrValorTTS, &ValorDe<&TValores::ValorTaxaTurismo>, "Valor da Taxa de Turismo"),
          Dinheiro("QuantDiarias", &Wv2::NrOcorrQuantDiarias, &ValorDe<&TValores::QtdeDiaria>, "Quantidade de Diarias"),
          // The ISS rate as the city takes it (divided by 100 when DivAliq100 asks).
          {.Chave = "Aliquota", .Tag = "Aliquota", .Id = "#25", .Min = 1, .Max = 5,
           .OcorrenciaDaOpcao = &Wv2::NrOcorrAliquota,
           .Valor = [](Wv2& e) -> rtl::Variant {
             return AjustarAliquota(e.DivAliq100, e.NFSe->Servico.Valores.Aliquota);
           },
           .Descricao = "Aliquota", .TipoDaOpcao = &Wv2::FormatoAliq},
          {.Chave = "DescontoIncondicionado", .Tag = "DescontoIncondicionado", .Id = "#27", .Tipo = tcDe2, .Min = 1,
           .Max = 15, .OcorrenciaDaOpcao = &Wv2::NrOcorrDescIncond,
           .Valor = &ValorDe<&TValores::DescontoIncondicionado>, .Descricao = "Desconto Incondicionado"},
          {.Chave = "DescontoCondicionado", .Tag = "DescontoCondicionado", .Id = "#28", .Tipo = tcDe2, .Min = 1,
           .Max = 15, .OcorrenciaDaOpcao = &Wv2::NrOcorrDescCond, .Valor = &ValorDe<&TValores::DescontoCondicionado>,
           .Descricao = "Desconto Condicionado"},
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaPrestador() {
  static const TCampos lista{
      "Prestador",
      {
          Grupo("CpfCnpj",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  no.AppendChild(e.GravarCpfCnpj(e.NFSe->Prestador.IdentificacaoPrestador.CpfCnpj));
                }),
          Texto("RazaoSocial", "RazaoSocial", "#35", 1, 115, &Wv2::NrOcorrRazaoSocialPrest,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Prestador.RazaoSocial; }, "Razao Social do Prestador"),
          {.Chave = "InscricaoMunicipal", .Tag = "InscricaoMunicipal", .Id = "#36", .Min = 1, .Max = 15,
           .Ocorrencia = 0,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Prestador.IdentificacaoPrestador.InscricaoMunicipal; },
           .Descricao = "Inscricao Municipal do Prestador"},
          Texto("Token", "Token", "#37", 1, 255, &Wv2::NrOcorrToken,
                [](Wv2& e) -> rtl::Variant { return e.ChaveAutoriz; }, "Token"),
          Texto("Senha", "Senha", "#38", 1, 255, &Wv2::NrOcorrSenha, [](Wv2& e) -> rtl::Variant { return e.Senha; },
                "Senha"),
          Texto("FraseSecreta", "FraseSecreta", "#39", 1, 255, &Wv2::NrOcorrFraseSecreta,
                [](Wv2& e) -> rtl::Variant { return e.FraseSecreta; }, "Frase Secreta"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaEndereco() {
  static const TCampos lista{
      "Endereco",
      {
          Texto("Endereco", "Endereco", "#39", 1, 125, &Wv2::NrOcorrEndereco,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Endereco; }, "Endereco do Tomador"),
          Texto("TipoLogradouro", "TipoLogradouro", "#39", 1, 50, &Wv2::NrOcorrTipoLogradouro,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.TipoLogradouro; }, "Tipo do Logradouro"),
          Texto("Logradouro", "Logradouro", "#39", 1, 125, &Wv2::NrOcorrLogradouro,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Endereco; }, "Logradouro do Tomador"),
          {.Chave = "Numero", .Tag = "Numero", .Id = "#40", .Min = 1, .Max = 10, .Ocorrencia = 0,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Numero; },
           .Descricao = "Numero do Endereco do Tomador"},
          Texto("Complemento", "Complemento", "#41", 1, 60, &Wv2::NrOcorrComplTomador,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Complemento; },
                "Complemento do Endereco do Tomador"),
          {.Chave = "Bairro", .Tag = "Bairro", .Id = "#42", .Min = 1, .Max = 60, .Ocorrencia = 0,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.Bairro; },
           .Descricao = "Bairro do Tomador"},
          Texto("Cep_2", "Cep", "#45", 8, 8, &Wv2::NrOcorrCepTomador_2,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CEP); },
                "CEP do Tomador"),
          {.Chave = "CodigoMunicipio", .Tag = "CodigoMunicipio", .Id = "#43", .Min = 7, .Max = 7, .Ocorrencia = 0,
           .Valor = [](Wv2& e) -> rtl::Variant {
             return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CodigoMunicipio);
           },
           .Descricao = "Codigo do Municipio do Tomador"},
          Texto("CidadeNome", "CidadeNome", "#43", 1, 50, &Wv2::NrOcorrCidadeNome,
                [](Wv2& e) -> rtl::Variant {
                  std::string uf, nome;
                  e.LerMunicipioIbge(CodigoComoNumero(e.NFSe->Tomador.Endereco.CodigoMunicipio), uf, nome);
                  return nome;
                },
                "Nome da Cidade do Tomador"),
          Texto("Uf", "Uf", "#44", 2, 2, &Wv2::NrOcorrUFTomador,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.UF; }, "UF do Tomador"),
          // The country for a taker abroad (the municipality "9999999"), or always when the option
          // asks for it.
          Grupo("CodigoPais",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  if (foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CodigoMunicipio) == kMunicipioExterior ||
                      e.NrOcorrCodigoPaisTomador == 1)
                    no.AppendChild(e.GravarCodigoPaisEndereco());
                }),
          Texto("Cep", "Cep", "#45", 8, 8, &Wv2::NrOcorrCepTomador,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Endereco.CEP); },
                "CEP do Tomador"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaContato() {
  static const TCampos lista{
      "Contato",
      {
          Texto("Telefone", "Telefone", "#46", 1, 11, &Wv2::NrOcorrFoneTomador,
                [](Wv2& e) -> rtl::Variant { return foundation::FiltrarDigitos(e.NFSe->Tomador.Contato.Telefone); },
                "Telefone do Tomador"),
          Texto("Ddd", "Ddd", "#46", 1, 3, &Wv2::NrOcorrDDD,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Contato.DDD; }, "DDD do Tomador"),
          Texto("TipoTelefone", "TipoTelefone", "#46", 1, 2, &Wv2::NrOcorrTipoTelefone,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Contato.TipoTelefone; }, "Tipo do Telefone"),
          Texto("Email", "Email", "#47", 1, 80, &Wv2::NrOcorrEmailTomador,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.Contato.Email; }, "E-mail do Tomador"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaTomador() {
  static const TCampos lista{
      "Tomador",
      {
          // The identification only with a document or a municipal registration.
          Grupo("IdentificacaoTomador",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  const TIdentificacao& id = e.NFSe->Tomador.IdentificacaoTomador;
                  if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty())
                    no.AppendChild(e.GravarIdentificacaoTomador());
                }),
          // The NIF of a taker abroad ("EX"), where the writer asks for it.
          {.Chave = "NifTomador", .Tag = "NifTomador", .Id = "#38", .Max = 40,
           .OcorrenciaDe = [](const Wv2& e) -> int16_t {
             const TDadosTomador& t = e.NFSe->Tomador;
             return e.GerarTagNifTomador && t.Endereco.UF == "EX" && !t.IdentificacaoTomador.Nif.empty() ? int16_t{1}
                                                                                                          : int16_t{-1};
           },
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.Nif; },
           .Descricao = "NIF do Tomador"},
          {.Chave = "RazaoSocial", .Tag = "RazaoSocial", .Id = "#38", .Max = 115,
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.RazaoSocial; },
           .Descricao = "Razao Social do Tomador"},
          // A country left at 0 is Brazil, as an address read without a country code has it: only a
          // country filled and other than Brazil makes the address a foreign one.
          Grupo("Endereco",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  const int pais = e.NFSe->Tomador.Endereco.CodigoPais;
                  no.AppendChild(e.GerarEnderecoExterior && pais != 0 && pais != kPaisBrasil ? e.GravarEnderecoExterior()
                                                                                             : e.GravarEndereco());
                }),
          Grupo("Contato",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  const TContato& c = e.NFSe->Tomador.Contato;
                  if (!c.Telefone.empty() || !c.Email.empty()) no.AppendChild(e.GravarContato());
                }),
          Texto("InscricaoEstadual", "InscricaoEstadual", "#48", 1, 20, &Wv2::NrOcorrInscEstTomador_2,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.InscricaoEstadual; },
                "Inscricao Estadual do Tomador"),
          Texto("AtualizaTomador", "AtualizaTomador", "#49", 1, 1, &Wv2::NrOcorrAtualizaTomador,
                [](Wv2& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->Tomador.AtualizaTomador); },
                "Atualiza Tomador"),
          Texto("TomadorExterior", "TomadorExterior", "#50", 1, 1, &Wv2::NrOcorrTomadorExterior,
                [](Wv2& e) -> rtl::Variant { return e.Owner().SimNaoToStr(e.NFSe->Tomador.TomadorExterior); },
                "Tomador Exterior"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaIdentificacaoTomador() {
  static const TCampos lista{
      "IdentificacaoTomador",
      {
          Grupo("CpfCnpj",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  const std::string& documento = e.NFSe->Tomador.IdentificacaoTomador.CpfCnpj;
                  if (!documento.empty()) no.AppendChild(e.GravarCpfCnpj(documento));
                }),
          Texto("InscricaoMunicipal", "InscricaoMunicipal", "#37", 1, 15, &Wv2::NrOcorrInscMunTomador,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.InscricaoMunicipal; },
                "Inscricao Municipal do Tomador"),
          Texto("InscricaoEstadual", "InscricaoEstadual", "#38", 1, 20, &Wv2::NrOcorrInscEstTomador_1,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Tomador.IdentificacaoTomador.InscricaoEstadual; },
                "Inscricao Estadual do Tomador"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaIntermediario() {
  static const TCampos lista{
      "Intermediario",
      {
          Grupo("IdentificacaoIntermediario",
                [](Wv2& e, dfe::TOrvoXmlNode& no) { no.AppendChild(e.GravarIdentificacaoIntermediario()); }),
          Texto("RazaoSocial", "RazaoSocial", "#48", 1, 115, &Wv2::NrOcorrRazaoSocialInterm,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Intermediario.RazaoSocial; },
                "Razao Social do Intermediario"),
          Texto("CodigoMunicipio", "CodigoMunicipio", "#49", 7, 7, &Wv2::NrOcorrCodigoMunicInterm,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Intermediario.CodigoMunicipio; },
                "Codigo do Municipio do Intermediario"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaIdentificacaoIntermediario() {
  static const TCampos lista{
      "IdentificacaoIntermediario",
      {
          Grupo("CpfCnpj",
                [](Wv2& e, dfe::TOrvoXmlNode& no) {
                  no.AppendChild(e.GravarCpfCnpj(e.NFSe->Intermediario.Identificacao.CpfCnpj));
                }),
          Texto("InscricaoMunicipal", "InscricaoMunicipal", "#47", 1, 15, &Wv2::NrOcorrInscEstInter,
                [](Wv2& e) -> rtl::Variant { return e.NFSe->Intermediario.Identificacao.InscricaoMunicipal; },
                "Inscricao Municipal do Intermediario"),
      }};
  return lista;
}

const TNFSeW_ABRASFv2::TCampos& TNFSeW_ABRASFv2::ListaConstrucaoCivil() {
  // The work's code, else its ART: the one the note gives is required.
  static const TCampos lista{
      "ConstrucaoCivil",
      {
          {.Chave = "CodigoObra", .Tag = "CodigoObra", .Id = "#51", .Min = 1, .Max = 15,
           .OcorrenciaDe = [](const Wv2& e) -> int16_t { return e.NFSe->ConstrucaoCivil.CodigoObra.empty() ? 0 : 1; },
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->ConstrucaoCivil.CodigoObra; },
           .Descricao = "Codigo da Obra"},
          {.Chave = "Art", .Tag = "Art", .Id = "#52", .Min = 1, .Max = 15,
           .OcorrenciaDe = [](const Wv2& e) -> int16_t { return e.NFSe->ConstrucaoCivil.CodigoObra.empty() ? 1 : 0; },
           .Valor = [](Wv2& e) -> rtl::Variant { return e.NFSe->ConstrucaoCivil.Art; }, .Descricao = "Art"},
      }};
  return lista;
}

void TNFSeW_ABRASFv2::ResponsavelSoComRetencao(TNFSeW_ABRASFv2& AEscritor) {
  AEscritor.NrOcorrRespRetencao =
      AEscritor.NFSe->Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
}

void TNFSeW_ABRASFv2::AliquotaSempreNoSimples(TNFSeW_ABRASFv2& AEscritor) {
  AEscritor.NrOcorrAliquota = AEscritor.NFSe->OptanteSimplesNacional == TnfseSimNao::snSim ? 1 : 0;
}

bool TNFSeW_ABRASFv2::GerarXml() {
  if (OpcoesDaNota) OpcoesDaNota(*this);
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
  for (const auto& [prefixo, nameSpace] : NameSpacesDoRps) raiz->SetNamespace(nameSpace, prefixo);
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

std::string TNFSeW_ABRASFv2::ObterNameSpaceRps() { return std::string(NameSpaceRps); }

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
  CamposDeclaracao.Gravar(*this, *no);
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
  CamposIdentificacaoRps.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarTipoRps() {
  return GerarCampo(tcStr, "#2", "Tipo", 1, 1, static_cast<int16_t>(NrOcorrTipoRPS),
                    Owner().TipoRPSToStr(NFSe->IdentificacaoRps.Tipo), "Tipo do RPS");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarStatus() {
  return GerarCampo(tcStr, "#3", "Status", 1, 1, static_cast<int16_t>(NrOcorrStatus),
                    Owner().StatusRPSToStr(NFSe->StatusRps), "Status do RPS");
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
  if (GerarTagServicos) {
    CamposServico.Gravar(*this, *no);
  } else {
    AnexarFilho(*no, GravarValores());
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarCodigoPaisServico() {
  return GerarCampo(tcInt, "#36", "CodigoPais", TamanhoCodigoPais, TamanhoCodigoPais,
                    static_cast<int16_t>(NrOcorrCodigoPaisServico), NFSe->Servico.CodigoPais, "Codigo do Pais");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarValores() {
  TNode no = NovoElemento("Valores");
  CamposValores.Gravar(*this, *no);
  return no;
}

// ---- Provider --------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarPrestador() {
  TNode no = NovoElemento("Prestador");
  CamposPrestador.Gravar(*this, *no);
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
  CamposTomador.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIdentificacaoTomador() {
  TNode no = NovoElemento("IdentificacaoTomador");
  CamposIdentificacaoTomador.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
      e.CEP.empty()) {
    return nullptr;
  }
  TNode no = NovoElemento("Endereco");
  CamposEndereco.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarCodigoPaisEndereco() {
  return GerarCampo(tcInt, "#44", "CodigoPais", TamanhoCodigoPais, TamanhoCodigoPais,
                    static_cast<int16_t>(NrOcorrCodigoPaisTomador), NFSe->Tomador.Endereco.CodigoPais,
                    "Codigo do Pais do Tomador");
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEnderecoExterior() {
  if (EnderecoExteriorDaCidade) return EnderecoExteriorDaCidade(*this);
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
  TNode no = NovoElemento("Contato");
  CamposContato.Gravar(*this, *no);
  return no;
}

// ---- Intermediary and construction work ----------------------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento(TagIntermediario);
  CamposIntermediario.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarIdentificacaoIntermediario() {
  if (NFSe->Intermediario.Identificacao.CpfCnpj.empty()) return nullptr;
  TNode no = NovoElemento("IdentificacaoIntermediario");
  CamposIdentificacaoIntermediario.Gravar(*this, *no);
  return no;
}

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  if (cc.CodigoObra.empty() && cc.Art.empty()) return nullptr;
  TNode no = NovoElemento("ConstrucaoCivil");
  CamposConstrucaoCivil.Gravar(*this, *no);
  return no;
}

// ---- Hooks the base leaves empty, for the municipal writers ------------------------------------

TNFSeWClass::TNode TNFSeW_ABRASFv2::GravarEvento() { return EventoDaCidade ? EventoDaCidade(*this) : nullptr; }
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
