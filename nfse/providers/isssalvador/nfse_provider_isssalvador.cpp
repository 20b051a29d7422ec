// nfse/providers/isssalvador/nfse_provider_isssalvador.cpp — ISSSalvador's settings, its RPS
// additions, its receipt, its refused cancellation and its client table.
#include "nfse/providers/isssalvador/nfse_provider_isssalvador.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSSalvador() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tem:EnviarLoteRPS", TLocalNameSpace::Envelope, "IEnvioLoteRPS/EnviarLoteRPS", "",
     "tem:loteXML", TEmpacotamento::CDATA, {"EnviarLoteRPSResult", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRPS", TLocalNameSpace::Envelope, "IConsultaLoteRPS/ConsultarLoteRPS",
     "", "tem:loteXML", TEmpacotamento::CDATA, {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRPS", TLocalNameSpace::Envelope,
     "IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS", "", "tem:loteXML", TEmpacotamento::CDATA,
     {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfseRPS", TLocalNameSpace::Envelope,
     "IConsultaNfseRPS/ConsultarNfseRPS", "", "tem:consultaxml", TEmpacotamento::CDATA,
     {"ConsultarNfseRPSResult", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", TLocalNameSpace::Envelope, "IConsultaNfse/ConsultarNfse", "",
     "tem:consultaxml", TEmpacotamento::CDATA, {"ConsultarNfseResult", "ConsultarNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaISSSalvador[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

const TTabelaCliente kClienteISSSalvador{OperacoesDoClienteISSSalvador, kNameSpaceISSSalvador, kLimpezaISSSalvador};

using enum TOrvoTipoCampo;

// The receipt date as DD/MM/YYYY; 0 when it cannot be read (the reader of free dates raises).
rtl::TDateTime DataRecebimentoSalvador(const std::string& ATexto) {
  try {
    return foundation::TextoLivreParaData(ATexto, "DD/MM/YYYY");
  } catch (const std::exception&) {
    return 0;
  }
}

void AjustarEscritaISSSalvador(TNFSeW_ABRASFv1& w) {
  w.Opcoes().SuprimirDecimais = true;
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
  for (int32_t* opcao : {&w.NrOcorrValorDeducoes, &w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorIr,
                         &w.NrOcorrValorCsll, &w.NrOcorrValorISSRetido_1, &w.NrOcorrOutrasRet, &w.NrOcorrDescIncond,
                         &w.NrOcorrDescCond})
    *opcao = 1;
  w.FormaIdRps = {"rps", TParteDoId::DigitosDoNumero, false};
  using W = TNFSeW_ABRASFv1;
  w.CamposServico.Acrescentar({.Chave = "NBS", .Tag = "NBS", .Id = "#", .Max = 9,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Código NBS"});
  w.CamposServico.Acrescentar({.Chave = "cClassTrib", .Tag = "cClassTrib", .Id = "#", .Max = 6,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.cClassTrib; },
                               .Descricao = "Código de classificação tributária"});
  w.CamposServico.Acrescentar({.Chave = "INDOP", .Tag = "INDOP", .Id = "#", .Max = 6,
                               .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.INDOP; },
                               .Descricao = "Indicador da operação"});
}

// The operations' prefix "tem" declared on the envelope.
constexpr const char* kDeclaracaoISSSalvador = " xmlns:tem=\"http://tempuri.org/\"";

void AjustarLeituraISSSalvador(TNFSeR_ABRASFv1& ALeitor) {
  ALeitor.CamposServico.Acrescentar(
      {.Chave = "NBS", .Tag = "NBS", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoNBS>});
  ALeitor.CamposServico.Acrescentar(
      {.Chave = "cClassTrib", .Tag = "cClassTrib", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::cClassTrib>});
  ALeitor.CamposServico.Acrescentar(
      {.Chave = "INDOP", .Tag = "INDOP", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::INDOP>});
}

void ConfigurarISSSalvador(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().ServicosDisponibilizados.CancelarNfse = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProviderISSSalvador::TLinha kLinhaISSSalvador{
    .Configurar = &ConfigurarISSSalvador,
    .AjustarEscrita = &AjustarEscritaISSSalvador,
    .AjustarLeitura = &AjustarLeituraISSSalvador,
    .Cliente = &kClienteISSSalvador,
    .Declaracao = kDeclaracaoISSSalvador,
};

void TOrvoNFSeProviderISSSalvador::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = DataRecebimentoSalvador(dfe::resposta::Texto(raiz, "DataRecebimento"));
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
  });
}

void TOrvoNFSeProviderISSSalvador::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  AdicionarErroAbrasf(Response, Cod001, Desc001);
  Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
}

}  // namespace orvo::nfse
