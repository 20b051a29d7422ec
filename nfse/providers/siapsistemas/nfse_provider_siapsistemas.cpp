// nfse/providers/siapsistemas/nfse_provider_siapsistemas.cpp — SiapSistemas's settings, writer
// options, batch and client.
#include "nfse/providers/siapsistemas/nfse_provider_siapsistemas.h"

#include "dfe/exceptions.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// "nfse:<Operation>.Execute"; the action's name after the alias's action base; the answer element.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSiapSistemas() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRps.Execute", TLocalNameSpace::Envelope,
     "ARECEPCIONARLOTERPS.Execute", "", "", TEmpacotamento::Elementos, {"Enviarloterpsresposta"}},
    {TMetodo::tmRecepcionarSincrono, "nfse:RecepcionarLoteRpsSincrono.Execute", TLocalNameSpace::Envelope,
     "ARECEPCIONARLOTERPSSINCRONO.Execute", "", "", TEmpacotamento::Elementos, {"Enviarloterpssincronoresposta"}},
    {TMetodo::tmGerar, "nfse:GerarNfse.Execute", TLocalNameSpace::Envelope, "AGERARNFSE.Execute", "", "",
     TEmpacotamento::Elementos, {"Gerarnfseresposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRps.Execute", TLocalNameSpace::Envelope,
     "ACONSULTARLOTERPS.Execute", "", "", TEmpacotamento::Elementos, {"Consultarloterpsresposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfse.Execute", TLocalNameSpace::Envelope, "ACANCELARNFSE.Execute", "",
     "", TEmpacotamento::Elementos, {"Cancelarnfseresposta"}},
  };
  return linhas;
}

// The Param "AliasCidade" of the component's municipality; empty without one.
std::string AliasDaCidadeSiapSistemas(TOrvoNFSeX& AOwner) {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get());
  return provedor ? provedor->ConfigGeral().Params.ValorParametro("AliasCidade") : std::string();
}

// The alias, refused when it holds a character that would end or open markup in the envelope.
std::string AliasConferidoSiapSistemas(TOrvoNFSeX& AOwner) {
  std::string alias = AliasDaCidadeSiapSistemas(AOwner);
  if (alias.find_first_of("\"'<>&") != std::string::npos)
    throw dfe::EOrvoDFeException("O parâmetro AliasCidade do município contém caracteres inválidos (\" ' < > &).");
  return alias;
}

}  // namespace

// ---- The writer ----------------------------------------------------------------------------------

// ---- The client ----------------------------------------------------------------------------------

detalhe::TAliasSiapSistemas::TAliasSiapSistemas(TOrvoNFSeX& AOwner) {
  const std::string alias = AliasConferidoSiapSistemas(AOwner);
  FNamespace = " xmlns:nfse=\"" + alias + "RPS\"";
  FSoapAction = alias + "RPSaction/";
  FTabelaDaCidade = TTabelaCliente{OperacoesDoClienteSiapSistemas, FSoapAction, {}};
}

TOrvoNFSeXWebserviceSiapSistemas203::TOrvoNFSeXWebserviceSiapSistemas203(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                         const std::string& AURL,
                                                                         const std::string& AMethod,
                                                                         const std::string& AMimeType)
    : detalhe::TAliasSiapSistemas(AOwner),
      TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, FTabelaDaCidade, FNamespace) {}

std::string TOrvoNFSeXWebserviceSiapSistemas203::ElementoDaOperacao(const TOperacaoCliente& AOperacao,
                                                                    const std::string& ADeclaracao,
                                                                    const std::string& ACabecalho,
                                                                    const std::string& AMensagem) {
  const std::string nome(AOperacao.Elemento);
  return "<" + nome + ADeclaracao + ">" + ACabecalho + AMensagem + "</" + nome + ">";
}

// ---- The provider --------------------------------------------------------------------------------

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSiapSistemas203::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceSiapSistemas203>(*this, Owner(), AMetodo, "text/xml");
}

namespace {

void ConfigurarSiapSistemas203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaNFSe = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.ConsultarRps = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado =
      s.SubstituirNfse = false;
  p.ConfigAssinar().IncluirURI = false;
  p.ConfigWebServices().AtribVerLote.clear();
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.LoteRps.DocElemento = "nfse:Enviarloterpsenvio";
  m.LoteRpsSincrono.DocElemento = "nfse:Enviarloterpssincronoenvio";
  m.ConsultarLote.DocElemento = "nfse:Consultarloterpsenvio";
  m.CancelarNFSe.DocElemento = "nfse:Cancelarnfseenvio";
  m.GerarNFSe.DocElemento = "nfse:Gerarnfseenvio";
  m.DadosCabecalho = "<nfse:Cabecalho xmlns=\"" + m.XmlRps.xmlns +
                     "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>";
  p.ConfigSchemas().Validar = false;
}

void AjustarEscritaSiapSistemas203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.FormatoEmissao = TOrvoTipoCampo::tcDat;
  w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrID = 1;
  w.NrOcorrRegimeEspecialTributacao = -1;
  w.TagTomador = "TomadorServico";
}

}  // namespace

const TOrvoNFSeProviderSiapSistemas203::TLinha kLinhaSiapSistemas203{
    .Configurar = &ConfigurarSiapSistemas203,
    .AjustarEscrita = &AjustarEscritaSiapSistemas203,
    .Declaracao = {},  // the provider makes its client
};

void TOrvoNFSeProviderSiapSistemas203::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response,
                                                              TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& q = Params.Prefixo2;
  const TmodoEnvio modo = Response.ModoEnvio;
  const std::string abre = "<" + p + Params.TagEnvio + Params.NameSpace + ">";
  const std::string fecha = "</" + p + Params.TagEnvio + ">";
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono) {
    Response.ArquivoEnvio = abre + Params.Xml + fecha;
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto elemento = [&q](const std::string& nome, const std::string& valor) {
    return "<" + q + nome + ">" + valor + "</" + q + nome + ">";
  };
  const std::string lote = EscaparValorAbrasf(Response.NumeroLote);
  Response.ArquivoEnvio = abre + "<" + p + "LoteRps" + Params.NameSpace2 + ">" + elemento("NumeroLote", lote) +
                          elemento("Cnpj", MontarTagCnpjCpf(emitente.CNPJ, q)) +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), q) +
                          elemento("QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
                          elemento("ListaRps", Params.Xml) + elemento("Id", "Lote_" + lote) +
                          elemento("Versao", ConfigWebServices().VersaoDados) + "</" + p + "LoteRps>" + fecha;
}

}  // namespace orvo::nfse
